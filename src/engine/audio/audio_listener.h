#pragma once
// The ears of the scene, carried by the main camera: 3D sources are heard by their distance
// from it and their direction in its frame. The most recently enabled listener is the one used.
// Its static pause and volume act on all sound, as game code expects of a listener.
#include "core/component.h"
#include "core/describe.h"

namespace nh {

class AudioService;

class AudioListener : public Behaviour {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Holds every voice where it is (separately from the pause on focus loss).
    static void setPaused(bool paused);
    static bool paused();
    // Master volume, 0..1.
    static void setVolume(float volume);
    static float volume();

private:
    friend class AudioService;
    void leaveService();
    AudioService* service_ = nullptr;

public:
    static void Describe(ComponentInfo<AudioListener>&) {}
};

} // namespace nh
