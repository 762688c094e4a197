/*
 * Declares components whose Describe functions list what the engine is told of them: fields, kept
 * state and the messages they answer. Sound is plain data held by value in AudioManager_Fuse,
 * whose Play and StopPlaying take a sound's name. DualMusicToggleController has a handler for each
 * of its two toggles, and both are reachable as messages. The static pointer to the bank is the
 * one piece of changeable state here that belongs to no single object.
 */
#pragma once
// The small audio pieces beside the sound manager: a bank of named sounds played with a spread of
// volume and pitch, the music on/off toggle pair with its stored setting, a random music track,
// a volume pinned every frame, a control's click and the pool's ambience trigger.
#include <memory>
#include <string>
#include <vector>

#include "core/describe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/toggle.h"

namespace nh {
// Used just as a reference parameter below, so this declaration is enough; code that reads the
// collider needs its full definition.
class Collider;
} // namespace nh

// A different type from SoundManager::Sound, which has no name and counts playing copies; the two
// are not interchangeable.
struct Sound {
    NH_RECORD(Sound);

    std::string name;
    std::shared_ptr<nh::AudioClip> clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1;
    float pitchVariance = 0.1f;
    bool loop = false;
    // Left out of Describe below, unlike the other members, so it is not part of the described
    // record.
    nh::Ref<nh::AudioSource> source;

    static void Describe(nh::RecordInfo<Sound>& r) {
        r.NH_FIELD(name)
            .NH_FIELD(clip)
            .NH_FIELD(volume)
            .NH_FIELD(volumeVariance)
            .NH_FIELD(pitch)
            .NH_FIELD(pitchVariance)
            .NH_FIELD(loop);
    }
};

class AudioManager_Fuse : public nh::Behaviour {
    NH_COMPONENT(AudioManager_Fuse);

public:
    // One pointer for the whole program, as it is static inline. It owns nothing and is null until
    // something sets it.
    static inline AudioManager_Fuse* instance = nullptr;
    std::shared_ptr<nh::AudioMixerGroup> mixerGroup;
    std::vector<Sound> sounds;

    void Awake() override;
    void OnDestroy() override;
    void Play(std::string sound);
    void StopPlaying(std::string sound);

private:
    Sound* find(const std::string& sound);

public:
    static void Describe(nh::ComponentInfo<AudioManager_Fuse>& c) {
        c.NH_FIELD(mixerGroup).NH_FIELD(sounds).NH_MESSAGE(Play).NH_MESSAGE(StopPlaying);
    }
};

class DualMusicToggleController : public nh::Behaviour {
    NH_COMPONENT(DualMusicToggleController);

public:
    // Not the key under which SoundManager stores its own music choice: writing one setting leaves
    // the other as it was.
    static constexpr const char* MUSIC_PREF_KEY = "MusicOn";

    nh::Ref<nh::Toggle> toggleOn;
    nh::Ref<nh::Toggle> toggleOff;
    nh::Ref<nh::GameObject> labelOn;
    nh::Ref<nh::GameObject> labelOff;
    nh::Ref<nh::AudioSource> musicSource;

    void Start() override;
    void OnMusicOnToggle(bool isOn);
    void OnMusicOffToggle(bool isOn);

private:
    void show(bool on);

public:
    static void Describe(nh::ComponentInfo<DualMusicToggleController>& c) {
        c.NH_FIELD(toggleOn)
            .NH_FIELD(toggleOff)
            .NH_FIELD(labelOn)
            .NH_FIELD(labelOff)
            .NH_FIELD(musicSource)
            .NH_MESSAGE(OnMusicOnToggle)
            .NH_MESSAGE(OnMusicOffToggle);
    }
};

class Music : public nh::Behaviour {
    NH_COMPONENT(Music);

public:
    std::vector<nh::Ref<nh::GameObject>> track;

    void Start() override;

    static void Describe(nh::ComponentInfo<Music>& c) { c.NH_FIELD(track); }
};

class AudioVolume : public nh::Behaviour {
    NH_COMPONENT(AudioVolume);

public:
    float maxVolume = 1;

    void Start() override;
    void Update() override;

private:
    nh::Ref<nh::AudioSource> source;

public:
    static void Describe(nh::ComponentInfo<AudioVolume>& c) { c.NH_FIELD(maxVolume).NH_STATE(source); }
};

class Playsound : public nh::Behaviour {
    NH_COMPONENT(Playsound);

public:
    void Clicky();

    static void Describe(nh::ComponentInfo<Playsound>& c) { c.NH_MESSAGE(Clicky); }
};

class PoolAmbiance : public nh::Behaviour {
    NH_COMPONENT(PoolAmbiance);

public:
    void OnTriggerEnter(nh::Collider& other) override;

    static void Describe(nh::ComponentInfo<PoolAmbiance>&) {}
};
