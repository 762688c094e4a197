#pragma once
// A point in the scene that plays sound: its own clip (played, paused, looped, stopped) and any
// number of overlapping one-shots, all following its current volume, pitch, mute and group.
//
// - Play() restarts the clip from the start and leaves one-shots alone; Pause()/UnPause()
//   hold and resume the clip only; Stop() ends the clip and the source's one-shots.
// - isPlaying() and time() are about the source's own clip, not its one-shots.
// - A disabled source (or one on an inactive object) is silent: disabling ends its voices and
//   Play or PlayOneShot do nothing. Nothing resumes on re-enabling, but a source with
//   playOnAwake starts its clip from the start whenever it becomes enabled.
// - Without an AudioService in the runtime a source stays silent and never plays.
#include <cstdint>
#include <memory>

#include "core/component.h"
#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"

namespace nh {

class AudioService;

class AudioSource : public Behaviour {
    NH_COMPONENT(AudioSource);

public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    bool mute = false;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;        // 0..1
    float pitch = 1;         // playback rate; 0 or below holds the sound
    float spatialBlend = 0;  // 0 = 2D (no distance), 1 = 3D
    float minDistance = 1;   // metres of full volume
    float maxDistance = 500; // metres after which it gets no quieter

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // `clip` once, at volume × volumeScale, beside whatever else the source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the source's own clip; 0 when stopped.
    float time() const;
    // Moves the playing or paused clip; ignored when nothing plays.
    void setTime(float seconds);

private:
    friend class AudioService;
    void leaveService();

    AudioService* service_ = nullptr;
    uint64_t clipVoice_ = 0; // the voice of the source's own clip, 0 for none

public:
    static void Describe(ComponentInfo<AudioSource>& c) {
        c.NH_FIELD(clip)
            .NH_FIELD(outputAudioMixerGroup)
            .NH_FIELD(mute)
            .NH_FIELD(playOnAwake)
            .NH_FIELD(loop)
            .NH_FIELD(volume)
            .NH_FIELD(pitch)
            .NH_FIELD(spatialBlend)
            .NH_FIELD(minDistance)
            .NH_FIELD(maxDistance)
            .NH_MESSAGE(Play)
            .NH_MESSAGE(Pause)
            .NH_MESSAGE(UnPause)
            .NH_MESSAGE(Stop)
            .state([](const AudioSource& s) {
                return ValueRecord{{"isPlaying", s.isPlaying()}, {"time", double(s.time())}};
            });
    }
};

} // namespace nh
