#pragma once
// The game's shared static helpers: a sound with a pitch spread, angle wrapping, a smooth turn
// toward a point, and the fade-in of the black quad in front of the main camera.
#include <memory>

#include "core/math.h"
#include "core/ref.h"
#include "core/routine.h"

namespace nh {
class AudioClip;
class AudioSource;
class Transform;
} // namespace nh

struct Functions {
    static inline nh::Ref<nh::Transform> fadeQuad;
    static inline nh::Ref<nh::AudioSource> myAudio;
    static inline bool audioOff = false;
    static inline float aspectRatio = 1.33f;

    // Once over `source`, or over the main camera's source when none is given, at `volume`,
    // with the source's pitch set at random within 1 ± adjust.
    static void PlaySound(std::shared_ptr<nh::AudioClip> sound, nh::AudioSource* source, float volume,
                          float adjust);
    // Wraps once by 360 into -360..360, then clamps to min..max.
    static float ClampAngle(float angle, float min, float max);
    // Turns `t` toward `position` by at most `speed` degrees a second.
    static void SmoothLookAt(nh::Transform& t, nh::Vec3 position, float speed, bool clampY);
    // Clears the "Fade" quad of the main camera at `fadeSpeed` alpha a second. Started by the
    // caller on one of its own components.
    static nh::Routine FadeIn(float fadeSpeed);
};
