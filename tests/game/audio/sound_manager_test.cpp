/*
 * Checks how a sound manager caps and scales overlapping one-shots, stores its mute and music
 * switches, moves between music states and keeps a single live instance. The fixture installs
 * in-memory settings and an audio service, builds a manager beside a quiet source, and reads
 * results back from the service's voices, the source and the settings. Time passes when a test
 * steps or runs its world, so Start, the end of a copy's count and the removal of destroyed
 * objects show after such a call. Tests that vary caps, delays or stored mutes use a fresh world
 * per pass, because a manager added beside a live one is removed.
 */
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include "content/game_sounds.h"
#include "content/scene_loader.h"
#include "core/runtime.h"
#include "core/settings.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_service.h"
#include "game/audio/sound_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

using State = SoundManager::PlayingState;

// Clips at 1 kHz: exact lengths and few samples.
std::shared_ptr<AudioClip> clipOf(const std::string& name, double seconds) {
    return AudioClip::tone(name, 100, seconds, 0.5f, 1000);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager reads its switches through the current settings, so these must be in place
        // before a test builds one. GoogleTest makes a new fixture for every test, so nothing
        // stored by one test reaches the next.
        Settings::setCurrent(&settings);
        audio = world.runtime.addService(std::make_unique<AudioService>());
    }
    // Unhooks the global pointer while the settings object still exists; the members are destroyed
    // after TearDown.
    void TearDown() override { Settings::setCurrent(nullptr); }

    // A manager on its own object with a quiet source, as a scene would carry it.
    SoundManager* makeManager(const std::string& name = "SoundManager") {
        GameObject* o = world.object(name);
        // The source goes on before the manager, so it is already there when the manager is added.
        // With playOnAwake off, the voices a test counts are those it asked for.
        o->addComponent<AudioSource>()->playOnAwake = false;
        auto* m = o->addComponent<SoundManager>();
        m->hit.clip = clipOf("hit", 1.0);
        m->button.clip = clipOf("button", 1.0);
        m->background.clip = clipOf("background", 2.0);
        return m;
    }

    // The volumes of the one-shots of `clip` now sounding, in start order.
    std::vector<float> oneShots(const std::string& clip) const {
        std::vector<float> out;
        // Music on the manager's source is not a one-shot and is left out, so the sizes and
        // volumes returned belong to PlaySound requests alone. A muted copy is still listed, with
        // volume 0.
        for (const VoiceInfo& v : audio->voices())
            if (v.oneShot && v.clipName == clip) out.push_back(v.volume);
        return out;
    }

    // Any root of that name, one already queued for destruction included.
    GameObject* rootNamed(const std::string& name) const {
        // Returns the first match, or null when no root has the name. The removal test relies on
        // both: it finds the copy right after the load and gets null one step later.
        for (GameObject* r : world.runtime.roots())
            if (r->name == name) return r;
        return nullptr;
    }

    // A loader that builds scene 1 from scene-file text.
    void sceneFrom(std::string text) {
        // The text is captured by value because the loader runs later, when the test calls
        // loadSceneNow, after this function's argument is gone. The scene number is ignored, so
        // whichever number is loaded builds the same text.
        world.runtime.setSceneLoader([text](Runtime& rt, int) {
            content::SceneLoader loader(rt, "");
            content::LoadErrors errors;
            bool ok = loader.loadText(text, "scene.json", errors);
            EXPECT_TRUE(ok) << errors.text();
            return ok;
        });
    }

    Settings settings; // memory only
    // Declared after the settings and so destroyed before them: managers that go down with the
    // world still have a live settings object behind them.
    World world;
    // Borrowed: the runtime inside the world owns the service, so the pointer is good for as long
    // as the world is.
    AudioService* audio = nullptr;
};

TEST_F(SoundManagerTest, CopiesOfOneSoundAreCapped) {
    struct Case {
        int cap, requests, played;
    };
    // With cap 7, the eighth request is refused and the count stays at 7, while three requests all
    // play. A cap of 0 silences the sound altogether.
    for (auto [cap, requests, played] : std::vector<Case>{{7, 8, 7}, {7, 3, 3}, {1, 2, 1}, {0, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "cap " << cap << ", " << requests << " requests");
        // The world and its manager go at the end of the pass, so the next case starts with no
        // copies counted and no instance already in place.
        World w;
        w.runtime.addService(std::make_unique<AudioService>());
        GameObject* o = w.object("SoundManager");
        o->addComponent<AudioSource>()->playOnAwake = false;
        auto* m = o->addComponent<SoundManager>();
        m->hit.clip = clipOf("hit", 1.0);
        m->maxSimultaneousSounds = cap;
        for (int i = 0; i < requests; ++i) m->PlaySound(m->hit, true, 0.9f);
        // Count and voices are compared separately: a refused request must neither sound nor raise
        // the count, or later copies would be blocked or scaled for a sound nobody hears.
        EXPECT_EQ(m->hit.simultaneousPlayCount, played);
        EXPECT_EQ(int(w.runtime.service<AudioService>()->voices().size()), played);
    }
}

// With scaling on, a new copy gets the maximum divided by the copies now counting, itself
// included: 0.9 / 1, then 0.9 / 2 = 0.45, then 0.9 / 3 = 0.3. Copies already sounding keep the
// volume they started with, which is why all three values can be read back together at the end.
// With scaling off, each copy gets the full maximum.
TEST_F(SoundManagerTest, OverlappingCopiesShareTheVolumeWhenAsked) {
    struct Case {
        bool autoScale;
        float maxVolume;
        std::vector<float> volumes;
    };
    const std::vector<Case> cases = {
        {true, 0.9f, {0.9f, 0.45f, 0.3f}},
        {true, 0.5f, {0.5f, 0.25f, 0.5f / 3}},
        {false, 0.3f, {0.3f, 0.3f, 0.3f}},
    };
    SoundManager* m = makeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "autoScale " << c.autoScale << ", max " << c.maxVolume);
        for (size_t i = 0; i < c.volumes.size(); ++i) m->PlaySound(m->hit, c.autoScale, c.maxVolume);
        auto heard = oneShots("hit");
        ASSERT_EQ(heard.size(), c.volumes.size());
        for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], c.volumes[i], 1e-5);
        m->StopMusic(); // ends the one-shots too
        // Stopping silences the voices, but the count falls with time. 0.75 s is past the 0.7 s
        // for which a one-second clip counts, so the next case divides by 1 again.
        world.run(0.75);
        ASSERT_EQ(m->hit.simultaneousPlayCount, 0);
    }
}

// The clip lasts 1 s, so a copy counts for 0.7 s. At 0.6 s the first still counts and the second
// gets 0.9 / 2 = 0.45; at 0.75 s it no longer counts, so the second gets the full 0.9 although
// both sound; at 1.1 s the first has ended and one voice is left.
TEST_F(SoundManagerTest, ACopyStopsCountingAfterSevenTenthsOfItsClip) {
    struct Case {
        double later;
        float secondVolume;
        int heard;
    };
    for (auto [later, secondVolume, heard] :
         std::vector<Case>{{0.6, 0.45f, 2}, {0.75, 0.9f, 2}, {1.1, 0.9f, 1}}) {
        SCOPED_TRACE(later);
        World w;
        w.runtime.addService(std::make_unique<AudioService>());
        GameObject* o = w.object("SoundManager");
        o->addComponent<AudioSource>()->playOnAwake = false;
        auto* m = o->addComponent<SoundManager>();
        m->hit.clip = clipOf("hit", 1.0);
        m->PlaySound(m->hit, true, 0.9f);
        w.run(later);
        m->PlaySound(m->hit, true, 0.9f);
        auto voices = w.runtime.service<AudioService>()->voices();
        // The first copy is still heard to its end, though it no longer counts.
        ASSERT_EQ(int(voices.size()), heard);
        // Voices are in start order, so the last one is the second request.
        EXPECT_NEAR(voices.back().volume, secondVolume, 1e-5);
    }
}

TEST_F(SoundManagerTest, CapsArePerSound) {
    SoundManager* m = makeManager();
    for (int i = 0; i < 7; ++i) m->PlaySound(m->button, true, 0.9f);
    // The eighth request, one over the default cap of 7, which makeManager leaves as it is. The
    // refusal must not touch the other sound: the hit that follows plays at the full 0.9, not at a
    // share.
    m->PlaySound(m->button, true, 0.9f);
    m->PlaySound(m->hit, true, 0.9f);
    EXPECT_EQ(oneShots("button").size(), 7u);
    ASSERT_EQ(oneShots("hit").size(), 1u);
    EXPECT_NEAR(oneShots("hit")[0], 0.9f, 1e-5);
}

TEST_F(SoundManagerTest, CopiesAreCountedWhileMuted) {
    settings.setInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
    SoundManager* m = makeManager();
    // The first step runs Start, which copies the stored mute to the source. The preference
    // therefore has to be written before this step.
    world.step();
    EXPECT_TRUE(m->AudioSource()->mute);
    m->PlaySound(m->hit, true, 0.9f);
    m->PlaySound(m->hit, true, 0.9f);
    // Muted copies take up places under the cap just as audible ones do, and their voices exist at
    // volume 0.
    EXPECT_EQ(m->hit.simultaneousPlayCount, 2);
    EXPECT_EQ(oneShots("hit"), (std::vector<float>{0, 0}));
}

// The two keys have opposite senses: 1 under the mute key means muted, while 0 under the music key
// means off. With nothing stored, sound and music are both on. One manager serves all the cases,
// so this also shows that the getters read the settings at each call and keep no copy.
TEST_F(SoundManagerTest, StoredPreferencesAndTheirDefaults) {
    struct Case {
        const char* key;
        int stored; // -1: nothing stored
        bool muted, musicOff;
    };
    const std::vector<Case> cases = {
        {nullptr, -1, false, false},
        {SoundManager::MUTE_PREF_KEY, 1, true, false},
        {SoundManager::MUTE_PREF_KEY, 0, false, false},
        {SoundManager::MUSIC_PREF_KEY, 0, false, true},
        {SoundManager::MUSIC_PREF_KEY, 1, false, false},
    };
    SoundManager* m = makeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.key ? c.key : "nothing") << " = " << c.stored);
        settings.deleteAll();
        if (c.key) settings.setInt(c.key, c.stored);
        EXPECT_EQ(m->IsMuted(), c.muted);
        EXPECT_EQ(m->IsMusicOff(), c.musicOff);
    }
}

TEST_F(SoundManagerTest, StartAppliesTheStoredMute) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        settings.deleteAll();
        if (stored) settings.setInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
        World w;
        GameObject* o = w.object("SoundManager");
        auto* source = o->addComponent<AudioSource>();
        // Set to the opposite of what is expected, so the test passes only if Start writes the
        // flag both ways, clearing a mute as well as setting one.
        source->mute = !stored;
        o->addComponent<SoundManager>();
        w.step();
        EXPECT_EQ(source->mute, stored);
    }
}

TEST_F(SoundManagerTest, ToggleMuteStoresAndMutesWithoutSaving) {
    SoundManager* m = makeManager();
    world.step();
    // Saving first gives a clean starting point. If a toggle saved by itself, the settings would
    // no longer be dirty at the end.
    ASSERT_TRUE(settings.save());
    m->ToggleMute();
    EXPECT_EQ(settings.getInt(SoundManager::MUTE_PREF_KEY, -1), SoundManager::MUTED);
    EXPECT_TRUE(m->AudioSource()->mute);
    m->ToggleMute();
    EXPECT_EQ(settings.getInt(SoundManager::MUTE_PREF_KEY, -1), SoundManager::UN_MUTED);
    EXPECT_FALSE(m->AudioSource()->mute);
    // SetMute leaves the preference alone: after SetMute(true) the stored value is still UN_MUTED.
    // ToggleMute is the call that records the player's choice.
    m->SetMute(true);
    EXPECT_EQ(settings.getInt(SoundManager::MUTE_PREF_KEY, -1), SoundManager::UN_MUTED);
    EXPECT_TRUE(settings.dirty());
}

TEST_F(SoundManagerTest, ToggleMusicPausesAndResumesWhereItWas) {
    SoundManager* m = makeManager();
    AudioSource* source = m->AudioSource();
    // The clip is 2 s long, so 0.5 s before the pause and 0.25 s after it stay inside the first
    // loop and the positions can be compared without wrapping.
    m->PlayMusic(m->background, true);
    EXPECT_TRUE(source->loop);
    world.run(0.5);
    m->ToggleMusic();
    EXPECT_EQ(settings.getInt(SoundManager::MUSIC_PREF_KEY, -1), SoundManager::MUSIC_OFF);
    EXPECT_EQ(m->musicState, State::Paused);
    EXPECT_FALSE(source->isPlaying());
    const float pausedAt = source->time();
    EXPECT_NEAR(pausedAt, 0.5f, 0.02f);
    world.run(1.0);
    EXPECT_FLOAT_EQ(source->time(), pausedAt);

    // While music is off a new track does not start.
    m->PlayMusic(m->hit, false);
    EXPECT_EQ(m->musicState, State::Paused);
    EXPECT_EQ(source->clip, m->background.clip);

    // Switching back on resumes the paused background track at about 0.5 s. The track refused in
    // between has left no trace on the source.
    m->ToggleMusic();
    EXPECT_EQ(settings.getInt(SoundManager::MUSIC_PREF_KEY, -1), SoundManager::MUSIC_ON);
    EXPECT_EQ(m->musicState, State::Playing);
    world.run(0.25);
    EXPECT_NEAR(source->time(), pausedAt + 0.25f, 0.02f);
    EXPECT_TRUE(settings.dirty());
}

// The switch pauses or resumes music that is under way. With nothing started, turning it on again
// must not begin a track.
TEST_F(SoundManagerTest, ToggleMusicWhileStoppedOnlyStores) {
    SoundManager* m = makeManager();
    m->ToggleMusic();
    EXPECT_TRUE(m->IsMusicOff());
    EXPECT_EQ(m->musicState, State::Stopped);
    m->ToggleMusic();
    EXPECT_FALSE(m->IsMusicOff());
    EXPECT_EQ(m->musicState, State::Stopped);
    EXPECT_FALSE(m->AudioSource()->isPlaying());
}

// All nine pairs of state and operation: pausing acts from Playing, resuming from Paused, and
// stopping leads to Stopped from anywhere. The other pairs must leave the state as it was.
TEST_F(SoundManagerTest, MusicOperationsOnlyActFromTheirStates) {
    enum class Op { Pause, Resume, Stop };
    struct Case {
        State before;
        Op op;
        State after;
    };
    const std::vector<Case> cases = {
        {State::Stopped, Op::Pause, State::Stopped},  {State::Stopped, Op::Resume, State::Stopped},
        {State::Stopped, Op::Stop, State::Stopped},   {State::Playing, Op::Pause, State::Paused},
        {State::Playing, Op::Resume, State::Playing}, {State::Playing, Op::Stop, State::Stopped},
        {State::Paused, Op::Pause, State::Paused},    {State::Paused, Op::Resume, State::Playing},
        {State::Paused, Op::Stop, State::Stopped},
    };
    SoundManager* m = makeManager();
    AudioSource* source = m->AudioSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << int(c.before) << ", op " << int(c.op));
        // Brings the manager back to Stopped whatever the previous case left, so the rows do not
        // depend on their order.
        m->StopMusic();
        if (c.before != State::Stopped) m->PlayMusic(m->background, true);
        if (c.before == State::Paused) m->PauseMusic();
        // Moves a playing track away from its start; without this a wrongful restart would sit at
        // the same position and go unnoticed.
        world.run(0.1);
        const float at = source->time();
        switch (c.op) {
        case Op::Pause:
            m->PauseMusic();
            break;
        case Op::Resume:
            m->ResumeMusic();
            break;
        case Op::Stop:
            m->StopMusic();
            break;
        }
        EXPECT_EQ(m->musicState, c.after);
        EXPECT_EQ(source->isPlaying(), c.after == State::Playing);
        // Resuming what plays neither restarts nor moves it.
        if (c.after != State::Stopped) {
            EXPECT_FLOAT_EQ(source->time(), at);
        }
    }
}

TEST_F(SoundManagerTest, TheFirstManagerIsTheInstanceAndSurvivesLoads) {
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* m = makeManager();
    EXPECT_EQ(SoundManager::Instance(), m);
    // Played before the load, so that a copy is still counting when the scene changes. The voice
    // has to survive as well, or the count would stand for a sound that has gone.
    m->PlaySound(m->hit, true, 0.9f);
    world.step();

    sceneFrom(R"({"objects": [{"name": "Floor"}]})");
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    EXPECT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(world.runtime.findByPath("/SoundManager"), m->gameObject());
    // Its play routine came along: the copy still counts, and stops counting on time.
    EXPECT_EQ(m->hit.simultaneousPlayCount, 1);
    EXPECT_EQ(oneShots("hit").size(), 1u);
    world.run(0.75);
    EXPECT_EQ(m->hit.simultaneousPlayCount, 0);
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItsObjectAndLeavesTheInstance) {
    SoundManager* first = makeManager();
    world.step();
    // Written after the first manager's Start has run, so that manager stays unmuted. If the
    // copy's Start ran later, it would apply this value, and the check at the end looks for that.
    settings.setInt(SoundManager::MUTE_PREF_KEY, SoundManager::MUTED);
    sceneFrom(R"({"objects": [{"name": "SceneSound", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "SoundManager", "fields": {"hit": {"clip": "hit"}}}]}]})");
    // The scene text names component types and a clip, so they are registered before the load that
    // looks them up.
    registerAudioComponents();
    registerSoundComponents();
    content::registerGameSounds();
    ASSERT_TRUE(world.runtime.loadSceneNow(1));

    EXPECT_EQ(SoundManager::Instance(), first);
    GameObject* copy = rootNamed("SceneSound");
    ASSERT_NE(copy, nullptr);
    // Destruction is queued: until the next step the copy can still be found, but it is already
    // marked and inactive. That gap is when stray calls could reach it.
    EXPECT_TRUE(copy->destroyed());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->survivesLoads());
    // Nothing of the copy runs before it goes, not even a button bound to it.
    copy->sendMessage("ToggleMute");
    // A toggle that got through would have flipped this to UN_MUTED.
    EXPECT_EQ(settings.getInt(SoundManager::MUTE_PREF_KEY), SoundManager::MUTED);
    auto* doomed = copy->getComponent<SoundManager>();
    // Called directly, past the message system, so the manager itself has to refuse. The count
    // staying at 0 shows that it does.
    doomed->PlaySound(doomed->hit, true, 0.9f);
    EXPECT_EQ(doomed->hit.simultaneousPlayCount, 0);

    world.step();
    EXPECT_EQ(rootNamed("SceneSound"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_FALSE(first->AudioSource()->mute); // the copy's Start did not apply the stored mute
}

TEST_F(SoundManagerTest, TheInstanceClearsWhenItsManagerGoes) {
    SoundManager* first = makeManager();
    Destroy(first->gameObject());
    // The instance is checked after the step because Destroy takes effect there. Once it is
    // cleared, a manager on an object of another name can take the place.
    world.step();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* next = makeManager("Next");
    EXPECT_EQ(SoundManager::Instance(), next);
}

TEST_F(SoundManagerTest, SceneFilesNameEveryFieldAndUiCanBindTheOperations) {
    registerAudioComponents();
    registerSoundComponents();
    content::registerGameSounds();
    const TypeInfo& type = typeOf<SoundManager>();
    std::vector<std::string> fields;
    for (const FieldInfo& f : type.fields) fields.push_back(f.name);
    // Compares names and order exactly, so adding, renaming or moving a registered field means
    // changing this list too. Scene files refer to the fields by these names.
    EXPECT_EQ(fields, (std::vector<std::string>{"maxSimultaneousSounds",
                                                "background",
                                                "button",
                                                "chase",
                                                "error",
                                                "explosion",
                                                "preDeath",
                                                "hit",
                                                "startBell",
                                                "objectiveDone",
                                                "oilDrip",
                                                "dial911",
                                                "policeSiren",
                                                "gogo",
                                                "carNotStart",
                                                "evilLaugh",
                                                "evilLaughFemale",
                                                "shhhhh",
                                                "donotstop",
                                                "poolAmbiance",
                                                "audioSource",
                                                "musicState"}));
    for (const char* op : {"PauseMusic", "ResumeMusic", "StopMusic", "ToggleMute", "ToggleMusic", "SetMute"})
        EXPECT_NE(type.message(op), nullptr) << op;

    sceneFrom(R"({"objects": [{"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "SoundManager", "fields": {"maxSimultaneousSounds": 3, "startBell": {"clip": "startBell"},
                                            "policeSiren": {"clip": "policeSiren"}, "audioSource": "/Sound"}}]}]})");
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    auto* m = world.runtime.findByPath("/Sound")->getComponent<SoundManager>();
    ASSERT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(m->maxSimultaneousSounds, 3);
    ASSERT_TRUE(m->startBell.clip);
    EXPECT_EQ(m->startBell.clip->name, "startBell");
    EXPECT_EQ(m->policeSiren.clip->name, "policeSiren");
    // The scene gives the source as an object path, "/Sound", and loading must turn it into the
    // AudioSource component on that object.
    EXPECT_EQ(m->audioSource.get(), m->getComponent<AudioSource>());
    EXPECT_EQ(m->musicState, State::Stopped);

    world.step();
    m->gameObject()->sendMessage("ToggleMute");
    EXPECT_TRUE(m->AudioSource()->mute);
    // Sent with an argument, unlike the toggle before it, so the bool has to travel through the
    // message to the method.
    m->gameObject()->sendMessage("SetMute", false);
    EXPECT_FALSE(m->AudioSource()->mute);
}

} // namespace
} // namespace nh::test
