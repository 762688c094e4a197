/*
 * Stores keyframes and works out the pose for a given time. Adding keys keeps each curve sorted by
 * time, which the binary searches in sampling depend on. For playback, wrapTime() first turns
 * unbounded playback time into a time within the clip; the samplers then find the neighbouring
 * keys, ease the fraction between them if the clip is smooth, and interpolate.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace nh {

namespace {
template <class Key, class V> void insertKey(std::vector<Key>& keys, float time, const V& value) {
    auto it =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // Times must be exactly equal to replace a key; nearly equal ones both stay.
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, Key{time, value});
}

// The pair of keys around `time` and how far between them it lies; both the same key outside.
template <class Key> void bracket(const std::vector<Key>& keys, float time, size_t& a, size_t& b, float& t) {
    // Needs at least one key, which the samplers check first. With keys at 0, 1 and 3, time 2
    // finds the key at 3, so a is 1, b is 2 and t is 0.5.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float x, const Key& k) { return x < k.time; });
    if (it == keys.begin()) {
        a = b = 0;
        t = 0;
        return;
    }
    if (it == keys.end()) {
        a = b = keys.size() - 1;
        t = 0;
        return;
    }
    b = size_t(it - keys.begin());
    a = b - 1;
    float span = keys[b].time - keys[a].time;
    t = span > 0 ? (time - keys[a].time) / span : 0;
}
} // namespace

// The reference holds only until another path is added, since the vector may then move its
// elements.
TransformCurves& AnimationClip::curvesOrNew(const std::string& path) {
    if (auto* c = curvesFor(path)) return *c;
    curves.push_back(TransformCurves{path, {}, {}});
    return curves.back();
}

TransformCurves* AnimationClip::curvesFor(const std::string& path) {
    for (auto& c : curves)
        if (c.path == path) return &c;
    return nullptr;
}

const TransformCurves* AnimationClip::curvesFor(const std::string& path) const {
    return const_cast<AnimationClip*>(this)->curvesFor(path);
}

void AnimationClip::addPositionKey(const std::string& path, float time, const Vec3& p) {
    insertKey(curvesOrNew(path).position, time, p);
    length = std::max(length, time);
}

void AnimationClip::addRotationKey(const std::string& path, float time, const Quat& q) {
    // Slerp expects unit quaternions, so they are normalised on the way in.
    insertKey(curvesOrNew(path).rotation, time, glm::normalize(q));
    length = std::max(length, time);
}

void AnimationClip::addEulerKey(const std::string& path, float time, const Vec3& degrees) {
    addRotationKey(path, time, math::euler(degrees));
}

void AnimationClip::addEvent(float time, const std::string& function) {
    // Searching for the first later event keeps events of equal time in the order they were added.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(it, AnimationEvent{time, function});
    length = std::max(length, time);
}

// The smooth curve maps 0, 0.5 and 1 to themselves and is flat at both ends; 0.25 becomes about
// 0.16.
float AnimationClip::blend(float t) const {
    return smooth ? t * t * (3 - 2 * t) : t;
}

Vec3 AnimationClip::samplePosition(const TransformCurves& c, float time) const {
    // A curve without position keys gives the origin, not the transform's present position.
    if (c.position.empty()) return Vec3(0);
    size_t a, b;
    float t;
    bracket(c.position, time, a, b, t);
    return math::lerp(c.position[a].value, c.position[b].value, blend(t));
}

Quat AnimationClip::sampleRotation(const TransformCurves& c, float time) const {
    if (c.rotation.empty()) return Quat(1, 0, 0, 0);
    size_t a, b;
    float t;
    bracket(c.rotation, time, a, b, t);
    return glm::normalize(glm::slerp(c.rotation[a].value, c.rotation[b].value, blend(t)));
}

WrapMode AnimationClip::resolve(WrapMode mode) const {
    if (mode != WrapMode::Default) return mode;
    // Never returns Default, so the switch in wrapTime() always gets a concrete mode.
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

float AnimationClip::wrapTime(double time, WrapMode mode) const {
    // Keeps fmod from dividing by zero; written this way it catches NaN too.
    if (!(length > 0)) return 0;
    double len = length;
    switch (resolve(mode)) {
    case WrapMode::Loop: {
        double t = std::fmod(time, len);
        // fmod keeps the sign: with length 2, time -0.5 becomes 1.5. Exactly 2 shows the start
        // again.
        return float(t < 0 ? t + len : t);
    }
    case WrapMode::PingPong: {
        double t = std::fmod(time, 2 * len);
        if (t < 0) t += 2 * len;
        // The second half of the double-length cycle runs backwards: with length 2, time 3 shows
        // 1.
        return float(t <= len ? t : 2 * len - t);
    }
    // Once and ClampForever both hold the nearest end.
    default:
        return float(std::clamp(time, 0.0, len));
    }
}

} // namespace nh
