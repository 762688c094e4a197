#pragma once
// The proportions of the simple box figures the enemies are built from, and the paths of their
// parts below the animated object, shared by the figure builder and the clips that move it.
#include <initializer_list>

namespace nh {

namespace humanoid {
inline constexpr const char* Hips = "Hips";
inline constexpr const char* Torso = "Hips/Torso";
inline constexpr const char* Head = "Hips/Torso/Head";
inline constexpr const char* LeftArm = "Hips/Torso/LeftArm";
inline constexpr const char* RightArm = "Hips/Torso/RightArm";
inline constexpr const char* LeftLeg = "Hips/LeftLeg";
inline constexpr const char* RightLeg = "Hips/RightLeg";
} // namespace humanoid

// Metres. Each part turns about its joint: legs at the hips, arms at the shoulders, the head at
// the neck, the torso at the hips.
struct HumanoidShape {
    float hipHeight = 0.9f;    // hip joints above the feet; also the legs' length
    float hipSpacing = 0.11f;  // each hip joint from the middle
    float torsoLength = 0.58f; // hips to neck
    float torsoWidth = 0.40f;
    float torsoDepth = 0.22f;
    float shoulderDrop = 0.04f; // shoulder joints below the neck
    float shoulderSpacing = 0.26f;
    float armLength = 0.64f;
    float limbThickness = 0.13f;
    float headSize = 0.24f;

    float height() const { return hipHeight + torsoLength + headSize; }
    // The default proportions, scaled to stand `metres` tall.
    static HumanoidShape ofHeight(float metres) {
        HumanoidShape s;
        float k = metres / s.height();
        for (float* f : {&s.hipHeight, &s.hipSpacing, &s.torsoLength, &s.torsoWidth, &s.torsoDepth,
                         &s.shoulderDrop, &s.shoulderSpacing, &s.armLength, &s.limbThickness, &s.headSize})
            *f *= k;
        return s;
    }
};

} // namespace nh
