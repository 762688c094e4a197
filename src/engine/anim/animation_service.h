#pragma once
// Advances every enabled animator and clip player once a frame, after the behaviours' Update,
// by the frame's game time: a time scale of 0 holds every pose.
#include <memory>
#include <vector>

#include "core/ref.h"
#include "core/service.h"

namespace nh {

class AnimatedBehaviour;

class AnimationService : public EngineService {
public:
    const char* name() const override { return "animation"; }
    void afterUpdate(Runtime& rt) override;

    // Called by the players as they are enabled and disabled.
    void add(AnimatedBehaviour* player);
    void remove(AnimatedBehaviour* player);
    size_t playerCount() const;

private:
    struct Entry {
        AnimatedBehaviour* player;
        std::shared_ptr<LifeToken> life;
    };
    // Removed entries are emptied, not erased, so a player leaving during the pass is safe.
    std::vector<Entry> players_;
    bool advancing_ = false;
};

} // namespace nh
