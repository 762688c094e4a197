#pragma once
// A named piece of motion shared as an asset: keyframe curves that drive the local position and
// rotation of transforms found by path below the animated object, and events at given times.
#include <string>
#include <vector>

#include "core/asset.h"
#include "core/describe.h"
#include "core/math.h"

namespace nh {

// What happens when playback passes the end of a clip.
NH_NAMESPACE_ENUM(WrapMode,
                  Default,     // as the clip says (a clip saying Default plays once)
                  Once,        // stops at the end
                  Loop,        // starts again from the beginning
                  PingPong,    // runs back and forth
                  ClampForever // keeps playing, holding the last pose
);

struct PositionKey {
    float time = 0;
    Vec3 value{0};
};

struct RotationKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
};

// The keys of one animated transform. An empty path is the animated object itself.
struct TransformCurves {
    std::string path;
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;
};

// A named message sent to the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

class AnimationClip : public Asset {
public:
    static constexpr const char* AssetKind = "AnimationClip";
    const char* kind() const override { return AssetKind; }

    float length = 0; // seconds; adding a later key extends it
    WrapMode wrapMode = WrapMode::Once;
    // Eases in and out between keys instead of moving at a constant rate, so a few keys read as
    // a swing rather than a zigzag.
    bool smooth = false;
    std::vector<TransformCurves> curves;
    std::vector<AnimationEvent> events; // kept in time order

    // Keys may come in any order; a key at the time of an existing one replaces it.
    void addPositionKey(const std::string& path, float time, const Vec3& localPosition);
    void addRotationKey(const std::string& path, float time, const Quat& localRotation);
    void addEulerKey(const std::string& path, float time, const Vec3& localEulerDegrees);
    void addEvent(float time, const std::string& function);

    TransformCurves* curvesFor(const std::string& path);
    const TransformCurves* curvesFor(const std::string& path) const;

    // Between keys linearly (or smoothly); before the first and after the last key, held.
    Vec3 samplePosition(const TransformCurves& c, float time) const;
    Quat sampleRotation(const TransformCurves& c, float time) const;

    // The time within [0, length] that playback time `time` shows under `mode`.
    float wrapTime(double time, WrapMode mode) const;
    // The clip's own mode when `mode` is Default.
    WrapMode resolve(WrapMode mode) const;

private:
    TransformCurves& curvesOrNew(const std::string& path);
    float blend(float t) const;
};

} // namespace nh
