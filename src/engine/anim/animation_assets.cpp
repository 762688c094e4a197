/*
 * Fills the shared asset registry with clips freshly built by the humanoid clip makers, one for
 * each maker called.
 */
#include "engine/anim/animation_assets.h"

#include "core/asset.h"
#include "engine/anim/humanoid_clips.h"

namespace nh {

void registerAnimationAssets() {
    auto& assets = AssetRegistry::instance();
    assets.add(makeWalkClip());
    assets.add(makeRunClip());
    assets.add(makeClimbClip());
    assets.add(makeIdleClip());
    assets.add(makeScreamClip());
    assets.add(makeStrikeClip());
}

} // namespace nh
