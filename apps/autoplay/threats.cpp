/*
 * Picks where to run from the nearest dangerous threat, and tells whether an idle one stands near
 * a planned path. Both questions start from the threats the view reports at the time of the call.
 * The first weighs distance on the player's floor and probes the navigation mesh for a way off;
 * the second measures each threat against the path's segments.
 */
#include "apps/autoplay/threats.h"

#include <algorithm>
#include <cmath>

#include "apps/autoplay/path_follower.h"
#include "apps/autoplay/view.h"
#include "engine/nav/navigation_service.h"

namespace nh::autoplay {

std::optional<Escape> ThreatWatch::assess(const View& view) const {
    const Vec3 me = view.feet();
    // Kept for the loop and after it: `worst` points into it.
    const std::vector<View::Threat> all = view.threats();
    const View::Threat* worst = nullptr;
    float worstDistance = 1e9f;
    for (const View::Threat& t : all) {
        if (std::abs(t.position.y - me.y) > storey) continue;
        const float d = std::hypot(t.position.x - me.x, t.position.z - me.z);
        const bool danger = (t.hunting && d < huntRange) || d < closeRange;
        if (danger && d < worstDistance) {
            worst = &t;
            worstDistance = d;
        }
    }
    if (!worst) return std::nullopt;
    NavigationService* nav = NavigationService::current();
    if (!nav) return std::nullopt;
    Vec3 away = me - worst->position;
    away.y = 0;
    // A threat straight above or below gives no direction, and normalizing a zero vector would
    // give NaN.
    if (glm::length(away) < 1e-3f) away = Vec3(1, 0, 0);
    away = glm::normalize(away);
    // The straightest way off that the mesh allows, trying a fan of headings about "away".
    Escape best{me, worst->what};
    float bestGain = 0;
    for (float turn : {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 110.0f, -110.0f}) {
        const float a = turn * float(M_PI) / 180.0f;
        const Vec3 dir(away.x * std::cos(a) - away.z * std::sin(a), 0,
                       away.x * std::sin(a) + away.z * std::cos(a));
        NavRaycastHit hit = nav->raycast(me, me + dir * 7.0f);
        const Vec3 end = hit.hit ? hit.position : me + dir * 7.0f;
        const float gain = glm::length(end - worst->position) - worstDistance;
        // A later heading must beat the best by over half a unit, so near ties keep the straighter
        // one. From a threat 3 away, an open straight run gains 7 and 35 degrees about 6.6, so
        // straight stays.
        if (gain > bestGain + 0.5f) {
            bestGain = gain;
            best.to = end;
        }
    }
    if (bestGain <= 0.5f) return std::nullopt;
    return best;
}

std::optional<std::string> ThreatWatch::onTheWay(const View& view, const std::vector<Vec3>& way) const {
    for (const View::Threat& t : view.threats()) {
        if (t.hunting) continue;
        for (size_t i = 0; i + 1 < way.size(); ++i) {
            const Vec3 a = way[i], b = way[i + 1];
            if (std::abs(t.position.y - a.y) > storey && std::abs(t.position.y - b.y) > storey) continue;
            Vec3 ab = b - a, ap = t.position - a;
            ab.y = ap.y = 0;
            const float len2 = glm::dot(ab, ab);
            // Clamped to the segment's ends; a zero-length segment counts as its start point.
            const float k = len2 > 1e-6f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const Vec3 off = ap - ab * k;
            if (std::hypot(off.x, off.z) < wayClearance) return t.what;
        }
    }
    return std::nullopt;
}

} // namespace nh::autoplay
