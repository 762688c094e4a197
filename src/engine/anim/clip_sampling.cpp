#include "engine/anim/clip_sampling.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_object.h"

namespace nh {

void applyClip(const AnimationClip& clip, float clipTime, Transform& root) {
    for (const auto& c : clip.curves) {
        Transform* target = c.path.empty() ? &root : root.find(c.path);
        if (!target) continue;
        // Unchanged poses are not written, so a still part does not look moved to physics.
        if (!c.position.empty()) {
            Vec3 p = clip.samplePosition(c, clipTime);
            if (p != target->localPosition()) target->setLocalPosition(p);
        }
        if (!c.rotation.empty()) {
            Quat q = clip.sampleRotation(c, clipTime);
            // The transform normalises what it is given, so an exact comparison never matches.
            Quat d = q - target->localRotation();
            if (std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z), std::abs(d.w)}) > 1e-6f)
                target->setLocalRotation(q);
        }
    }
}

void sendClipEvents(const AnimationClip& clip, double from, double to, bool loops, GameObject& target) {
    if (clip.events.empty() || !(to > from)) return;
    const double len = clip.length;
    // Collected first: a handler may change the clip's player, never this list.
    std::vector<std::string> due;
    if (!loops || !(len > 0)) {
        for (const auto& e : clip.events) {
            double t = std::min(double(e.time), len);
            bool atEnd = t >= len;
            if ((!atEnd && from <= t && t < to) || (atEnd && from < len && to >= len))
                due.push_back(e.function);
        }
    } else {
        // A huge step over a tiny clip would send an event thousands of times; the last three
        // cycles' worth is enough to keep listeners in step.
        const double last = std::floor(to / len);
        const double first = std::max(std::floor(from / len), last - 2);
        for (double k = first; k <= last; ++k)
            for (const auto& e : clip.events) {
                double t = k * len + (e.time >= len ? 0.0 : double(e.time));
                if (from <= t && t < to) due.push_back(e.function);
            }
    }
    for (const auto& name : due) target.sendMessage(name);
}

} // namespace nh
