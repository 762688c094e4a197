// The audio service: 3D rolloff from the listener, output groups, master volume and pauses,
// real time against game time, what the backend is handed, and the state dump.
#include <gtest/gtest.h>

#include <limits>

#include "audio_fixture.h"
#include "core/runtime.h"

namespace nh {
namespace {

using test::AudioWorld;
using test::clipOf;

// Full 3D volume is minDistance / distance, held at 1 inside minDistance and no longer falling
// past maxDistance: 2 m gives 0.5, 20 m gives 0.05 and 40 m still gives 0.05. The blend mixes that
// with the unattenuated volume, so 0.5 at 2 m gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
TEST(AudioServiceDistance, ThreeDSourcesFadeWithDistanceFromTheListener) {
    struct Case {
        float spatialBlend;
        float distance;
        float volume;
    };
    const Case cases[] = {
        {1, 0.5f, 1},   {1, 1, 1},  {1, 2, 0.5f}, {1, 10, 0.1f},    {1, 20, 0.05f},
        {1, 40, 0.05f}, {0, 10, 1}, {0, 40, 1},   {0.5f, 2, 0.75f},
    };
    for (const Case& c : cases) {
        AudioWorld w;
        // The listener stands away from the origin and is turned, so a distance measured from the
        // origin, or one that depended on yaw, would fail.
        w.listener({3, 1, -2}, 30);
        // The offset (0.6, 0, 0.8) has length 1, so multiplying it by the distance puts the source
        // exactly that many metres away.
        AudioSource* s =
            w.source("Clown", clipOf("laugh", 1), Vec3(3, 1, -2) + Vec3(0.6f, 0, 0.8f) * c.distance);
        s->spatialBlend = c.spatialBlend;
        s->minDistance = 1;
        s->maxDistance = 20;
        s->volume = 0.8f;
        s->Play();
        ASSERT_EQ(w.voices().size(), 1u);
        EXPECT_NEAR(w.voices()[0].volume, 0.8f * c.volume, 1e-5)
            << "blend " << c.spatialBlend << " at " << c.distance << " m";
    }
}

// The source stays at x = 10 and the volume shows which point it is heard from: x = 8 is 2 m away
// and gives 0.5, x = 0 gives 0.1, x = 6 gives 0.25. Disabling or moving a listener shows in the
// next query without a step.
TEST(AudioServiceDistance, TheLatestEnabledListenerHearsAndFollowsItsObject) {
    AudioWorld w;
    AudioSource* s = w.source("Radio", clipOf("song", 5), {10, 0, 0});
    s->spatialBlend = 1;
    s->Play();
    AudioListener* far = w.listener({0, 0, 0});
    AudioListener* near = w.listener({8, 0, 0});
    EXPECT_EQ(w.audio->listener(), near);
    EXPECT_NEAR(w.voices()[0].volume, 0.5f, 1e-5);
    near->setEnabled(false);
    EXPECT_EQ(w.audio->listener(), far);
    EXPECT_NEAR(w.voices()[0].volume, 0.1f, 1e-5);
    far->transform().setPosition({6, 0, 0});
    EXPECT_NEAR(w.voices()[0].volume, 0.25f, 1e-5);
    Destroy(far->gameObject());
    // The destroyed object leaves during the step. The other listener is still disabled, so none
    // remains and the distance is taken from the origin, 10 m away.
    w.step();
    EXPECT_EQ(w.audio->listener(), nullptr);
    EXPECT_NEAR(w.voices()[0].volume, 0.1f, 1e-5) << "no listener: distance from the origin";
}

// Directions are unit vectors with x to the listener's right and z ahead. A yaw of 90 degrees
// faces the listener along +x, so a source at +x is straight ahead and one at +z is to the left,
// (-1, 0, 0). A 2D source, and one at the listener's own position where no direction exists, are
// reported as straight ahead.
TEST(AudioServiceDistance, TheBackendHearsEachVoiceFromItsDirectionInTheListenersFrame) {
    struct Case {
        Vec3 source;
        float listenerYaw;
        float spatialBlend;
        Vec3 direction;
    };
    const Case cases[] = {
        {{5, 0, 0}, 0, 1, {1, 0, 0}},  {{0, 0, 5}, 0, 1, {0, 0, 1}},   {{0, 0, -5}, 0, 1, {0, 0, -1}},
        {{5, 0, 0}, 90, 1, {0, 0, 1}}, {{0, 0, 5}, 90, 1, {-1, 0, 0}}, {{5, 0, 0}, 0, 0, {0, 0, 1}},
        {{0, 0, 0}, 0, 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        AudioWorld w;
        w.listener({0, 0, 0}, c.listenerYaw);
        AudioSource* s = w.source("Tv", clipOf("static", 1), c.source);
        s->spatialBlend = c.spatialBlend;
        s->Play();
        // The backend is handed its voices during a step, so its list is read after one, whereas
        // voices() already answers right after Play.
        w.step();
        ASSERT_EQ(w.heard().heard().size(), 1u);
        const Vec3 d = w.heard().heard()[0].direction;
        EXPECT_NEAR(d.x, c.direction.x, 1e-5)
            << "source " << c.source.x << "," << c.source.z << " yaw " << c.listenerYaw;
        EXPECT_NEAR(d.y, c.direction.y, 1e-5);
        EXPECT_NEAR(d.z, c.direction.z, 1e-5)
            << "source " << c.source.x << "," << c.source.z << " yaw " << c.listenerYaw;
    }
}

// Source volume, one-shot scale and group volume multiply: B gives 0.5 * 0.5 * 0.5 = 0.125, and
// 0.05 once the group is at 0.2. C has no group and stays at 1. The group is shared by pointer, so
// a change reaches voices that are already running.
TEST(AudioServiceGroups, AnOutputGroupScalesAndMutesEverySourceInIt) {
    AudioWorld w;
    auto effects = std::make_shared<AudioMixerGroup>();
    effects->name = "Effects";
    effects->volume = 0.5f;
    AudioSource* a = w.source("A", clipOf("a", 2));
    AudioSource* b = w.source("B");
    AudioSource* c = w.source("C", clipOf("c", 2));
    a->outputAudioMixerGroup = effects;
    b->outputAudioMixerGroup = effects;
    b->volume = 0.5f;
    a->Play();
    b->PlayOneShot(clipOf("b", 2), 0.5f);
    c->Play();
    auto expectVolumes = [&](std::vector<float> want, const char* when) {
        auto v = w.voices();
        // A wrong count leaves the lambda here, before the loop can index past the end of the
        // voices.
        ASSERT_EQ(v.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(v[i].volume, want[i], 1e-6) << when << ", voice " << i;
    };
    expectVolumes({0.5f, 0.125f, 1}, "group at half");
    effects->volume = 0.2f;
    expectVolumes({0.2f, 0.05f, 1}, "group turned down");
    effects->mute = true;
    expectVolumes({0, 0, 1}, "group muted");
}

// Half a second at scale 0 and half a second at scale 0.5 both count in full, which puts the clip
// at 1 s. On game time it would have reached 0.25 s.
TEST(AudioServiceClock, VoicesRunOnRealTimeWhateverTheTimeScale) {
    AudioWorld w;
    AudioSource* s = w.source("Menu", clipOf("theme", 2));
    s->Play();
    w.runtime.setTimeScale(0);
    w.run(0.5);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    w.runtime.setTimeScale(0.5f);
    w.run(0.5);
    EXPECT_NEAR(s->time(), 1, 1e-6);
}

TEST(AudioServiceClock, FocusLossAndTheListenerPauseHoldEveryVoice) {
    AudioWorld w;
    AudioSource* s = w.source("Menu", clipOf("theme", 2));
    s->Play();
    s->PlayOneShot(clipOf("click", 1));
    w.audio->setPaused(true);
    w.run(0.5);
    for (auto& v : w.voices()) {
        EXPECT_EQ(v.time, 0);
        EXPECT_TRUE(v.paused);
        EXPECT_FALSE(v.endsAt);
    }
    EXPECT_TRUE(s->isPlaying()) << "the source itself was not paused";
    for (auto& v : w.heard().heard()) EXPECT_TRUE(v.paused);
    // The second hold is set before the first is released, so no frame runs between them with the
    // voices free.
    AudioListener::setPaused(true);
    w.audio->setPaused(false);
    w.run(0.5);
    EXPECT_EQ(s->time(), 0) << "the listener's pause holds on its own";
    EXPECT_TRUE(AudioListener::paused());
    AudioListener::setPaused(false);
    w.run(0.5);
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
    for (auto& v : w.heard().heard()) EXPECT_FALSE(v.paused);
}

// The master volume is limited to 0..1 as it is set: 2 becomes 1 and -1 becomes 0. NaN becomes 0
// and needs its own care, because comparisons with it are false and a plain clamp can let it
// through to the gain.
TEST(AudioServiceVolume, MasterVolumeScalesEverythingAndStaysInRange) {
    struct Case {
        float set;
        float got;
    };
    const Case cases[] = {
        {0.5f, 0.5f}, {0, 0}, {2, 1}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        AudioWorld w;
        AudioSource* s = w.source("Menu", clipOf("theme", 2));
        s->volume = 0.5f;
        s->Play();
        AudioListener::setVolume(c.set);
        EXPECT_FLOAT_EQ(w.audio->masterVolume(), c.got);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.got);
        EXPECT_NEAR(w.voices()[0].volume, 0.5f * c.got, 1e-6);
        w.step();
        EXPECT_NEAR(w.heard().heard()[0].gain, 0.5f * c.got, 1e-6);
    }
}

// Voices are listed in the order they started, so Radio comes first although Feet was created
// before it. After 0.5 s at pitch 0.9 the step is 0.5 * 0.9 = 0.45 s into its clip, and its end is
// 1 / 0.9 = 1.11 s on the runtime's clock, since it started at zero. A looping voice has no end
// and reports -1.
TEST(AudioServiceDump, ReportsEachVoiceWithItsSourceClipVolumePitchAndTime) {
    AudioWorld w;
    GameObject* player = w.object("Player");
    AudioSource* feet = w.source("Feet", nullptr, Vec3(0), player);
    AudioSource* radio = w.source("Radio", clipOf("song", 2));
    radio->loop = true;
    radio->Play();
    feet->pitch = 0.9f;
    feet->PlayOneShot(clipOf("step", 1), 0.3f);
    w.run(0.5);

    ValueRecord dump = w.audio->dumpState(w.runtime);
    ASSERT_EQ(dump.size(), 1u);
    ASSERT_EQ(dump[0].first, "voices");
    const auto& list = dump[0].second.as<ValueArray>();
    ASSERT_EQ(list.size(), 2u);
    auto field = [](const Value& record, const std::string& key) -> const Value& {
        for (auto& [k, v] : record.as<ValueRecord>())
            if (k == key) return v;
        // The lambda returns a reference, so the fallback for a missing key must outlive the call.
        static Value none;
        ADD_FAILURE() << "no " << key;
        return none;
    };
    EXPECT_EQ(field(list[0], "source").as<std::string>(), "/Radio");
    EXPECT_EQ(field(list[0], "clip").as<std::string>(), "song");
    EXPECT_FALSE(field(list[0], "oneShot").as<bool>());
    EXPECT_TRUE(field(list[0], "loop").as<bool>());
    EXPECT_EQ(field(list[0], "endsAt").as<double>(), -1);
    EXPECT_EQ(field(list[1], "source").as<std::string>(), "/Player/Feet");
    EXPECT_TRUE(field(list[1], "oneShot").as<bool>());
    EXPECT_NEAR(field(list[1], "volume").as<double>(), 0.3, 1e-6);
    EXPECT_NEAR(field(list[1], "pitch").as<double>(), 0.9, 1e-6);
    EXPECT_NEAR(field(list[1], "time").as<double>(), 0.45, 1e-6);
    EXPECT_NEAR(field(list[1], "endsAt").as<double>(), 1 / 0.9, 1e-6);
}

// The state is read through the component's type rather than its own methods, and the order of the
// two fields is part of what is checked.
TEST(AudioServiceDump, TheSourceReportsWhetherItPlaysAndWhere) {
    AudioWorld w;
    AudioSource* s = w.source("Radio", clipOf("song", 2));
    s->Play();
    w.run(0.5);
    ValueRecord state = s->type().dumpState(s);
    ASSERT_EQ(state.size(), 2u);
    EXPECT_EQ(state[0].first, "isPlaying");
    EXPECT_TRUE(state[0].second.as<bool>());
    EXPECT_EQ(state[1].first, "time");
    EXPECT_NEAR(state[1].second.as<double>(), 0.5, 1e-6);
}

} // namespace
} // namespace nh
