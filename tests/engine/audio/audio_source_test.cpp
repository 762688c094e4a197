// Audio sources on a headless service: one-shots beside the clip, pitch, pause, loop, stop,
// disabling and the exact frame a voice ends on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "audio_fixture.h"
#include "core/runtime.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

using test::AudioWorld;
using test::clipOf;

// The part of a voice the tests compare: its clip, whether it is a one-shot, its final volume and
// its position in the clip in seconds.
struct Heard {
    std::string clip;
    bool oneShot;
    float volume;
    double time;
};

// Voices are compared by index, so the order in which they started matters as well as their
// values. A wrong count returns at once, before anything is indexed.
void expectVoices(const std::vector<VoiceInfo>& got, const std::vector<Heard>& want,
                  const std::string& when) {
    ASSERT_EQ(got.size(), want.size()) << when;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].clipName, want[i].clip) << when << ", voice " << i;
        EXPECT_EQ(got[i].oneShot, want[i].oneShot) << when << ", voice " << i;
        EXPECT_NEAR(got[i].volume, want[i].volume, 1e-5) << when << ", voice " << i;
        EXPECT_NEAR(got[i].time, want[i].time, 1e-6) << when << ", voice " << i;
    }
}

TEST(AudioSourceOneShots, OverlapTheClipAndEachOtherWithoutStoppingAnything) {
    AudioWorld w;
    auto music = clipOf("music", 2);
    auto beep = clipOf("beep", 0.5);
    auto boom = clipOf("boom", 1);
    AudioSource* s = w.source("Manager", music);
    s->volume = 0.8f;
    s->loop = true;

    // The steps share one world and each builds on the one before, so they cannot be reordered or
    // run alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Heard> after;
    };
    // A one-shot's volume is the source's volume times its own scale, 0.8 * 0.5 = 0.4 for the
    // second beep. Play drops the old clip voice and adds a new one, so music moves to the end of
    // the list. The first beep is 0.5 s long and ends after two quarter seconds, while the second
    // is only halfway and plays on.
    const std::vector<Step> steps = {
        {"clip plays", [&] { s->Play(); }, {{"music", false, 0.8f, 0}}},
        {"a one-shot joins it",
         [&] { s->PlayOneShot(beep); },
         {{"music", false, 0.8f, 0}, {"beep", true, 0.8f, 0}}},
        {"a quarter second on, two more at their own scales",
         [&] {
             w.run(0.25);
             s->PlayOneShot(beep, 0.5f);
             s->PlayOneShot(boom, 0.25f);
         },
         {{"music", false, 0.8f, 0.25},
          {"beep", true, 0.8f, 0.25},
          {"beep", true, 0.4f, 0},
          {"boom", true, 0.2f, 0}}},
        {"Play restarts the clip and leaves the one-shots",
         [&] { s->Play(); },
         {{"beep", true, 0.8f, 0.25},
          {"beep", true, 0.4f, 0},
          {"boom", true, 0.2f, 0},
          {"music", false, 0.8f, 0}}},
        {"the first beep ends alone",
         [&] { w.run(0.25); },
         {{"beep", true, 0.4f, 0.25}, {"boom", true, 0.2f, 0.25}, {"music", false, 0.8f, 0.25}}},
        {"the source's volume reaches running one-shots",
         [&] { s->volume = 0.4f; },
         {{"beep", true, 0.2f, 0.25}, {"boom", true, 0.1f, 0.25}, {"music", false, 0.4f, 0.25}}},
        {"mute silences them all but they play on",
         [&] {
             // Muting comes before the run, so the positions show that silent voices still
             // advance: boom and music reach 0.5 s, and the second beep runs out and leaves the
             // list.
             s->mute = true;
             w.run(0.25);
         },
         {{"boom", true, 0, 0.5}, {"music", false, 0, 0.5}}},
    };
    for (const Step& step : steps) {
        step.act();
        expectVoices(w.voices(), step.after, step.what);
    }
    EXPECT_TRUE(s->isPlaying());
}

// The three voices share one clip object, so the scale must be kept with the voice. If it were
// kept with the clip or the source, the last call would set all three to 0.3.
TEST(AudioSourceOneShots, OverlappingScalesOfOneSoundEachKeepTheirVolume) {
    AudioWorld w;
    auto hit = clipOf("hit", 1);
    AudioSource* s = w.source("Manager");
    for (float scale : {0.9f, 0.45f, 0.3f}) s->PlayOneShot(hit, scale);
    expectVoices(w.voices(), {{"hit", true, 0.9f, 0}, {"hit", true, 0.45f, 0}, {"hit", true, 0.3f, 0}},
                 "three copies");
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
}

TEST(AudioSourceOneShots, WithoutAClipNothingPlaysAndTheCallSaysSo) {
    AudioWorld w;
    AudioSource* s = w.source("Manager");
    // The recorder has to exist before the call, or the message would be missed.
    test::LogRecorder log;
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(w.voices().empty());
    EXPECT_TRUE(log.contains("no audio clip"));
}

// Pitch is the playback rate: after 0.25 s a voice is 0.25 * pitch into the clip, and a 1 s clip
// ends at 1 / pitch. Pitch 2 gives 0.5 s in and an end at 0.5 s. At pitch 0 the voice stays at its
// start, so it has no end time, yet it remains in the list.
TEST(AudioSourcePitch, SetBeforeAOneShotSetsItsRateAndEnd) {
    struct Case {
        float pitch;
        double timeAfterQuarter; // seconds into the 1 s clip after 0.25 s
        std::optional<double> endsAt;
    };
    const Case cases[] = {
        {1, 0.25, 1.0}, {2, 0.5, 0.5}, {0.5, 0.125, 2.0}, {1.1f, 0.275, 1 / 1.1}, {0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        AudioWorld w;
        AudioSource* s = w.source("Feet");
        s->pitch = c.pitch;
        s->PlayOneShot(clipOf("step", 1));
        auto v = w.voices();
        ASSERT_EQ(v.size(), 1u);
        EXPECT_FLOAT_EQ(v[0].pitch, c.pitch);
        // Both sides must agree on having an end before either one is dereferenced.
        ASSERT_EQ(v[0].endsAt.has_value(), c.endsAt.has_value()) << "pitch " << c.pitch;
        if (c.endsAt) {
            EXPECT_NEAR(*v[0].endsAt, *c.endsAt, 1e-6) << "pitch " << c.pitch;
        }
        w.run(0.25);
        ASSERT_EQ(w.voices().size(), 1u) << "pitch " << c.pitch;
        EXPECT_NEAR(w.voices()[0].time, c.timeAfterQuarter, 1e-5) << "pitch " << c.pitch;
    }
}

// At 0.25 s there are 0.75 s of clip left, which take 0.375 s at pitch 2, so the end moves from 1
// s to 0.625 s. The two runs that follow stop on either side of it, at 0.6 s and 0.65 s.
TEST(AudioSourcePitch, ChangingItMovesTheEndOfRunningVoices) {
    AudioWorld w;
    AudioSource* s = w.source("Feet");
    s->PlayOneShot(clipOf("step", 1));
    w.run(0.25);
    s->pitch = 2;
    ASSERT_TRUE(w.voices()[0].endsAt);
    EXPECT_NEAR(*w.voices()[0].endsAt, 0.25 + 0.75 / 2, 1e-6);
    w.run(0.35);
    EXPECT_EQ(w.voices().size(), 1u);
    w.run(0.05);
    EXPECT_TRUE(w.voices().empty());
}

TEST(AudioSourceEnd, AVoiceEndsOnTheFrameItsClipRunsOut) {
    struct Case {
        double length;
        float pitch;
        int frames; // at 1/60 s
    };
    const Case cases[] = {{0.5, 1, 30}, {0.5, 2, 15}, {0.25, 0.5, 30}, {0.05, 3, 1}};
    for (const Case& c : cases) {
        AudioWorld w;
        AudioSource* s = w.source("Speaker", clipOf("line", c.length));
        s->pitch = c.pitch;
        s->Play();
        ASSERT_TRUE(w.voices()[0].endsAt);
        EXPECT_NEAR(*w.voices()[0].endsAt, c.frames / 60.0, 1e-6);
        // For the one-frame case this steps zero frames, so the check below sees the source as
        // Play left it.
        w.step(c.frames - 1);
        EXPECT_TRUE(s->isPlaying()) << c.length << " s at pitch " << c.pitch;
        w.step();
        EXPECT_FALSE(s->isPlaying()) << c.length << " s at pitch " << c.pitch;
        EXPECT_TRUE(w.voices().empty());
        EXPECT_EQ(s->time(), 0);
    }
}

TEST(AudioSourceEnd, AVoiceStartedDuringAFrameCountsFromThatFrame) {
    // Started in Update of the first frame, it has played nothing when that frame ends.
    struct Starter : Behaviour {
        AudioSource* target = nullptr;
        void Update() override {
            // The target is cleared after the first Update. Otherwise each later frame would
            // restart the clip and it would not reach its end.
            if (target) target->Play();
            target = nullptr;
        }
    };
    AudioWorld w;
    AudioSource* s = w.source("Speaker", clipOf("line", 0.5));
    w.object("Starter")->addComponent<Starter>()->target = s;
    w.step();
    ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    // The voice counts from the end of the first frame, so its end is 1/60 + 0.5 s. It still plays
    // after frame 30, and stops on frame 31.
    EXPECT_NEAR(*w.voices()[0].endsAt, 1 / 60.0 + 0.5, 1e-9);
    w.step(29);
    EXPECT_TRUE(s->isPlaying());
    w.step();
    EXPECT_FALSE(s->isPlaying());
}

// A pause keeps the voice and its position but removes its end time, because that depends on when
// it resumes. The end is worked out afresh on UnPause: 0.5 s of the 2 s clip have played, so it
// lies 1.5 s after the current time, however long the pause was.
TEST(AudioSourcePause, PauseAndUnPauseKeepThePosition) {
    AudioWorld w;
    AudioSource* s = w.source("Radio", clipOf("song", 2));
    s->Play();
    w.run(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(w.voices()[0].endsAt) << "a paused voice has no end yet";
    w.run(1);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    ASSERT_EQ(w.voices().size(), 1u) << "paused, not gone";
    EXPECT_TRUE(w.voices()[0].paused);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(*w.voices()[0].endsAt, w.now() + 1.5, 1e-6);
    w.run(0.25);
    EXPECT_NEAR(s->time(), 0.75, 1e-6);
    // Play after a pause starts over.
    s->Pause();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

// The clip's pause reaches neither the one-shot already running nor the one started afterwards.
// Both clicks advance to 0.5 s while the music stays at 0.
TEST(AudioSourcePause, PauseHoldsOnlyTheClipNotTheOneShots) {
    AudioWorld w;
    AudioSource* s = w.source("Manager", clipOf("music", 2));
    s->Play();
    s->PlayOneShot(clipOf("click", 1));
    s->Pause();
    s->PlayOneShot(clipOf("click", 1));
    w.run(0.5);
    auto v = w.voices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].time, 0, 1e-9);
    EXPECT_NEAR(v[1].time, 0.5, 1e-6);
    EXPECT_NEAR(v[2].time, 0.5, 1e-6);
}

// Unlike Pause, Stop takes the source's one-shots along with its clip. The second source plays the
// same sound to show that voices are removed by source, not by clip name.
TEST(AudioSourceStop, StopEndsTheClipAndItsOneShotsAndForgetsThePosition) {
    AudioWorld w;
    AudioSource* s = w.source("Manager", clipOf("music", 2));
    AudioSource* other = w.source("Other");
    s->Play();
    s->PlayOneShot(clipOf("click", 1));
    other->PlayOneShot(clipOf("click", 1));
    w.run(0.5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    ASSERT_EQ(w.voices().size(), 1u);
    EXPECT_EQ(w.voices()[0].sourcePath, "/Other");
    s->UnPause();
    EXPECT_FALSE(s->isPlaying()) << "nothing to resume after a stop";
}

// A looping voice has no end time. After 1.25 s the 0.5 s clip has wrapped twice and is at 0.25 s.
// Clearing loop lets the current pass finish, so the end appears 0.25 s ahead.
TEST(AudioSourceLoop, ALoopingClipWrapsUntilLoopIsCleared) {
    AudioWorld w;
    AudioSource* s = w.source("Fan", clipOf("hum", 0.5));
    s->loop = true;
    s->Play();
    EXPECT_FALSE(w.voices()[0].endsAt);
    w.run(1.25);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-6);
    s->loop = false;
    ASSERT_TRUE(w.voices()[0].endsAt);
    EXPECT_NEAR(*w.voices()[0].endsAt, w.now() + 0.25, 1e-6);
    w.run(0.25);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceLoop, OneShotsNeverLoop) {
    AudioWorld w;
    AudioSource* s = w.source("Fan");
    s->loop = true;
    s->PlayOneShot(clipOf("click", 0.5));
    w.run(0.5);
    EXPECT_TRUE(w.voices().empty());
}

// A position set before Play is dropped, not kept for later. While the clip plays, moving to 0.6 s
// leaves 0.4 s until its end. A position past the end is held to the clip's length, 1 s, and the
// voice is still there until the next step ends it.
TEST(AudioSourceTime, SetTimeMovesTheClipWithinItsLength) {
    AudioWorld w;
    AudioSource* s = w.source("Radio", clipOf("song", 1));
    s->setTime(0.5f);
    EXPECT_EQ(s->time(), 0) << "nothing plays yet";
    s->Play();
    s->setTime(0.6f);
    EXPECT_NEAR(s->time(), 0.6, 1e-6);
    EXPECT_NEAR(*w.voices()[0].endsAt, w.now() + 0.4, 1e-6);
    s->setTime(5);
    EXPECT_NEAR(s->time(), 1, 1e-6);
    w.step();
    EXPECT_FALSE(s->isPlaying()) << "moved to the end, it ends";
}

// Disabling a source removes its voices, one-shots included, instead of pausing them, and
// deactivating its object or a parent does the same. Enabling it again starts the clip from zero
// only with playOnAwake, and the one-shots do not come back.
TEST(AudioSourceEnabled, ADisabledSourceIsSilentAndItsPlayDoesNothing) {
    struct Case {
        const char* what;
        bool playOnAwake;
        std::function<void(AudioWorld&, AudioSource&)> act;
        size_t voices;
        bool playing;
    };
    auto oneShot = clipOf("click", 1);
    const Case cases[] = {
        {"Play on a disabled source", false,
         [](AudioWorld&, AudioSource& s) {
             s.setEnabled(false);
             s.Play();
         },
         0, false},
        {"PlayOneShot on a disabled source", false,
         [&](AudioWorld&, AudioSource& s) {
             s.setEnabled(false);
             s.PlayOneShot(oneShot);
         },
         0, false},
        {"disabling while playing", false,
         [&](AudioWorld&, AudioSource& s) {
             s.Play();
             s.PlayOneShot(oneShot);
             s.setEnabled(false);
         },
         0, false},
        {"re-enabling does not resume", false,
         [&](AudioWorld& w, AudioSource& s) {
             s.Play();
             w.run(0.5);
             s.setEnabled(false);
             s.setEnabled(true);
         },
         0, false},
        {"re-enabling with playOnAwake starts over", true,
         [&](AudioWorld& w, AudioSource& s) {
             // The clip is half a second in and a one-shot runs beside it when the source is
             // disabled. A single voice at time zero afterwards shows that the clip started anew
             // and the one-shot is gone.
             w.run(0.5);
             s.PlayOneShot(oneShot);
             s.setEnabled(false);
             s.setEnabled(true);
         },
         1, true},
        {"deactivating the object", false,
         [&](AudioWorld&, AudioSource& s) {
             s.Play();
             s.gameObject()->setActive(false);
             // Play is called again on the inactive object to show that it is refused there too,
             // not just on a disabled component.
             s.Play();
         },
         0, false},
        {"deactivating a parent", false,
         [&](AudioWorld&, AudioSource& s) {
             s.Play();
             s.transform().parent()->gameObject()->setActive(false);
         },
         0, false},
        {"destroying the source", false,
         [&](AudioWorld& w, AudioSource& s) {
             s.Play();
             s.PlayOneShot(oneShot);
             // The source is gone after the step, so nothing below may use its pointer until the
             // object has been asked whether it still has one.
             Destroy(&s);
             w.step();
         },
         0, false},
    };
    for (const Case& c : cases) {
        AudioWorld w;
        GameObject* parent = w.object("Radio");
        GameObject* o = w.object("Speaker", parent);
        auto* s = o->addComponent<AudioSource>();
        s->clip = clipOf("song", 2);
        s->playOnAwake = c.playOnAwake;
        // The clip and playOnAwake are set after the component was added to a live object. Turning
        // it off and on makes the source see both values as it is enabled, so the playOnAwake case
        // is already playing when its action begins.
        s->setEnabled(false);
        s->setEnabled(true);
        c.act(w, *s);
        EXPECT_EQ(w.voices().size(), c.voices) << c.what;
        if (c.playing) {
            ASSERT_FALSE(o->destroyed());
            EXPECT_TRUE(s->isPlaying()) << c.what;
            EXPECT_EQ(s->time(), 0) << c.what;
            EXPECT_FALSE(w.voices()[0].oneShot) << c.what;
        } else if (!o->getComponents<AudioSource>().empty()) {
            EXPECT_FALSE(s->isPlaying()) << c.what;
        }
    }
}

// A detached object's components are not enabled until bringToLife, so the clip can be set first
// and no off-and-on cycle is needed. playOnAwake is left at its default here, which is on.
TEST(AudioSourceEnabled, PlayOnAwakeStartsTheClipWhenTheObjectComesAlive) {
    AudioWorld w;
    GameObject* o = w.runtime.createDetached("Rain");
    auto* s = o->addComponent<AudioSource>();
    s->clip = clipOf("rain", 2);
    s->loop = true;
    EXPECT_TRUE(w.voices().empty()) << "not alive yet";
    w.runtime.bringToLife(o);
    EXPECT_TRUE(s->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying()) << "a playOnAwake source starts whenever it is enabled";
}

// This uses the plain world, which adds no audio service. Each call on the source must then do
// nothing and return, leaving it not playing and at time zero.
TEST(AudioSourceService, WithoutAServiceASourceStaysSilent) {
    test::World w;
    auto* s = w.object("Lonely")->addComponent<AudioSource>();
    s->clip = clipOf("song", 1);
    s->Play();
    s->PlayOneShot(s->clip);
    s->setTime(0.5f);
    w.step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

} // namespace
} // namespace nh
