/*
 * Registers component types, assets and sounds on the calling thread while the sound clips are
 * synthesised beside it. startSoundSynthesis queues five futures in the list held by synthesis(),
 * and registerAllComponents collects them as its last step, adds their clips to the AssetRegistry
 * and empties the list. Both functions do their work once per run; a second call returns at once.
 */
#include "content/registry.h"

#include <future>
#include <system_error>
#include <vector>

#include "content/device_sounds.h"
#include "content/enemy_content.h"
#include "content/front_end_assets.h"
#include "content/game_materials.h"
#include "content/game_sounds.h"
#include "content/narration.h"
#include "content/scene_navigation.h"
#include "content/scene_placeholder.h"
#include "content/threat_content.h"
#include "core/asset.h"
#include "core/core_components.h"
#include "core/describe.h"
#include "engine/anim/anim_components.h"
#include "engine/anim/animation_assets.h"
#include "engine/audio/audio_clip.h"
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

namespace {

using Clips = std::vector<std::shared_ptr<AudioClip>>;

// On a worker when one can be started (the synthesis is pure, with noise of its own), else here.
std::future<Clips> synthesise(Clips (*make)(size_t, size_t), size_t first, size_t count) {
    // The standard library throws system_error from launch::async when it can't start a thread,
    // which is the case the handler catches.
    try {
        return std::async(std::launch::async, make, first, count);
    } catch (const std::system_error&) {
        // A deferred call runs inside get(), so this part is then made on the thread that collects
        // it in registerAllComponents.
        return std::async(std::launch::deferred, make, first, count);
    }
}

// Takes two numbers only to fit the function pointer in synthesise; neither is used.
Clips deviceSounds(size_t, size_t) {
    return makeDeviceSounds();
}

std::vector<std::future<Clips>>& synthesis() {
    static std::vector<std::future<Clips>> parts;
    return parts;
}

} // namespace

void startSoundSynthesis() {
    static bool started = false;
    // A plain flag without a lock, so the calls must not overlap on different threads.
    if (started) return;
    started = true;
    constexpr size_t kParts = 4;
    for (size_t part = 0; part < kParts; ++part)
        synthesis().push_back(synthesise(makeGameSounds, part, kParts));
    synthesis().push_back(synthesise(deviceSounds, 0, 0));
}

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    startSoundSynthesis();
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
    // get() blocks until the part is done and rethrows whatever it threw. Reading the futures in
    // queue order keeps the clips' order the same whichever worker finishes first.
    for (auto& part : synthesis())
        for (auto& clip : part.get()) AssetRegistry::instance().add(clip);
    synthesis().clear();
}

} // namespace nh::content
