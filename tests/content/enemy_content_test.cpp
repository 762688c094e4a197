// The girls' content: step sounds whose lengths set the pace, suspense cues, her looks, her clips.
#include "content/enemy_content.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/registry.h"
#include "core/asset.h"
#include "core/material.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"

namespace nh::content {
namespace {

float peak(const AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
}

TEST(EnemyContent, StepsKeepTheirPaceAndTheCuesAreLoudEnough) {
    registerAllComponents();
    auto& assets = AssetRegistry::instance();
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // A walking step every 0.62 s, a running one every 0.3 s; cues of a couple of seconds.
    const Case cases[] = {{"girlWalk1", 0.61, 0.63},   {"girlWalk4", 0.61, 0.63}, {"girlRun1", 0.29, 0.31},
                          {"girlRun3", 0.29, 0.31},    {"suspenseStab", 1.5, 3},  {"suspenseBreath", 1.5, 3},
                          {"suspenseMusicBox", 1.5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = assets.find<AudioClip>(c.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->lengthSeconds(), c.minSeconds);
        EXPECT_LE(clip->lengthSeconds(), c.maxSeconds);
        EXPECT_GT(peak(*clip), 0.5f);
        EXPECT_LE(peak(*clip), 1.0f);
        // Every clip fades out, so a loop of steps never clicks at a join.
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
    }
    for (const char* m : {"GirlSkin", "GirlWhiteDress", "GirlLongHair", "VisionConeLight", "ExclamaRed"})
        EXPECT_TRUE(assets.find<Material>(m)) << m;
    for (const char* a : {"GirlWalk", "GirlRun", "GirlIdle", "GirlHit", "GirlBlowCamera"})
        EXPECT_TRUE(assets.find<AnimationClip>(a)) << a;
    // The blow ends with the camera low: the player has collapsed.
    auto blow = assets.find<AnimationClip>("GirlBlowCamera");
    ASSERT_TRUE(blow && blow->curvesFor(""));
    EXPECT_LT(blow->samplePosition(*blow->curvesFor(""), blow->length).y, -1.4f);
}

} // namespace
} // namespace nh::content
