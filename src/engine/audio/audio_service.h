#pragma once
// The audio engine service: owns every playing voice, advances it each frame by the real frame
// time (unscaled, so sound goes on while the game is paused by time scale) times its source's
// pitch, ends voices that reach their clip's end, and hands the result to a backend (headless or
// OpenAL). Voices are read back for tests and state dumps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"
#include "core/service.h"
#include "engine/audio/audio_backend.h"

namespace nh {

class AudioListener;
class AudioSource;

// One playing (or paused) voice as it sounds now.
struct VoiceInfo {
    std::string sourcePath; // the source's object, "/A/B"
    std::string clipName;
    bool oneShot = false;
    bool loop = false;
    bool paused = false; // by the source, the listener or focus loss
    float volume = 0;    // source volume × one-shot scale × group × 3D rolloff × master; 0 muted
    float pitch = 1;
    double time = 0; // seconds into the clip
    // Unscaled runtime time at which it ends; none while looping, paused or held by pitch 0.
    std::optional<double> endsAt;
    Vec3 position{0}; // the source's world position
};

class AudioService : public EngineService {
public:
    // No backend means headless.
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioService() override;
    // Sound through OpenAL Soft on the default output device, or on the named one. When no
    // device opens, the service runs headless and says so once in the log.
    static std::unique_ptr<AudioService> withOpenAL(const std::string& deviceName = {});
    // The current runtime's service, or null.
    static AudioService* current();

    const char* name() const override { return "audio"; }
    void frameEnd(Runtime& runtime) override;
    ValueRecord dumpState(const Runtime& runtime) const override;

    AudioBackend& backend() { return *backend_; }
    std::vector<VoiceInfo> voices() const;

    // Everything holds while paused: for focus loss.
    void setPaused(bool paused) { focusPaused_ = paused; }
    bool paused() const { return focusPaused_; }
    // The listener's own pause (AudioListener::setPaused), kept apart from focus loss.
    void setListenerPaused(bool paused) { listenerPaused_ = paused; }
    bool listenerPaused() const { return listenerPaused_; }
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        uint64_t id = 0;
        AudioSource* source = nullptr;
        std::shared_ptr<AudioClip> clip;
        bool oneShot = false;
        float scale = 1;
        double time = 0;  // seconds into the clip
        double clock = 0; // the unscaled runtime time `time` was last brought up to
        bool paused = false;
        unsigned seeks = 0;
    };
    struct Ears {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };

    void join(AudioSource& source);
    void leave(AudioSource& source);
    uint64_t startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float scale);
    void endVoice(uint64_t id);
    void endVoices(const AudioSource& source);
    Voice* voice(uint64_t id);
    const Voice* voice(uint64_t id) const;
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    bool held() const { return focusPaused_ || listenerPaused_; }
    Ears ears() const;
    float rate(const Voice& v) const;
    bool loops(const Voice& v) const;
    float gain(const Voice& v, const Ears& ears) const;
    VoiceInfo describe(const Voice& v, const Ears& ears) const;
    BackendVoice handOver(const Voice& v, const Ears& ears) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    uint64_t nextId_ = 1;
    float masterVolume_ = 1;
    bool focusPaused_ = false;
    bool listenerPaused_ = false;
};

} // namespace nh
