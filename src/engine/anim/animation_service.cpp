/*
 * Keeps the list of registered players and steps the live, enabled ones on each update pass. An
 * entry pairs the raw pointer with a life token taken at registration, and the pass checks that
 * token before it follows the pointer. While a pass runs, removal only blanks entries; the pass
 * compacts the list once it ends.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "core/runtime.h"
#include "engine/anim/animated_behaviour.h"

namespace nh {

void AnimationService::add(AnimatedBehaviour* player) {
    for (auto& e : players_)
        if (e.player == player) return;
    players_.push_back({player, player->lifetime().token()});
}

void AnimationService::remove(AnimatedBehaviour* player) {
    for (auto& e : players_)
        if (e.player == player) e = {nullptr, nullptr};
    // Erasing during a pass would shift later entries down, so the index loop would skip one and
    // could run past the end.
    if (!advancing_)
        players_.erase(
            std::remove_if(players_.begin(), players_.end(), [](const Entry& e) { return !e.player; }),
            players_.end());
}

size_t AnimationService::playerCount() const {
    return size_t(std::count_if(players_.begin(), players_.end(), [](const Entry& e) { return e.player; }));
}

void AnimationService::afterUpdate(Runtime& rt) {
    const float dt = rt.deltaTime();
    advancing_ = true;
    // Players enabled during the pass (by an event handler) start with the next frame.
    const size_t n = players_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, because an event handler run by advance may add a player and reallocate the
        // vector.
        Entry e = players_[i];
        if (!e.player || !e.life || !e.life->alive) continue;
        if (e.player->destroyed() || !e.player->isActiveAndEnabled()) continue;
        e.player->advance(dt);
    }
    advancing_ = false;
    players_.erase(std::remove_if(players_.begin(), players_.end(),
                                  [](const Entry& e) { return !e.player || !e.life || !e.life->alive; }),
                   players_.end());
}

} // namespace nh
