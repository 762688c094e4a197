#include "content/registry.h"

#include "content/device_sounds.h"
#include "content/enemy_content.h"
#include "content/front_end_assets.h"
#include "content/game_materials.h"
#include "content/game_sounds.h"
#include "content/narration.h"
#include "content/scene_navigation.h"
#include "content/scene_placeholder.h"
#include "content/threat_content.h"
#include "core/core_components.h"
#include "core/describe.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/animation_assets.h"
#include "engine/audio/audio_components.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/register_physics.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "game/audio/sound_components.h"
#include "game/devices/devices_components.h"
#include "game/enemies/enemies_components.h"
#include "game/flow/flow_components.h"
#include "game/openables/openables_components.h"
#include "game/player/player_components.h"
#include "game/props/props_components.h"

namespace nh::content {

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCoreComponents();
    registerComponent<ScenePlaceholder>("ScenePlaceholder");
    registerComponent<NavMeshSettings>("NavMeshSettings");
    registerRenderComponents();
    registerRenderAssets();
    registerGameMaterials();
    registerFrontEndAssets();
    registerAnimComponents();
    registerAnimationAssets();
    registerUiComponents();
    registerAudioComponents();
    registerPhysicsComponents();
    registerNavComponents();
    registerGameSounds();
    registerDeviceSounds();
    registerNarration();
    registerFlowComponents();
    registerSoundComponents();
    registerPlayerComponents();
    registerEnemiesComponents();
    registerEnemyContent();
    registerThreatContent();
    registerOpenablesComponents();
    registerPropsComponents();
    registerDevicesComponents();
}

} // namespace nh::content
