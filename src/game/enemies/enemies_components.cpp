/*
 * Registers the enemies' component types with the engine, one call for each, and then installs the
 * debug overlay. A new component of this group needs its header included above and a line of its
 * own below.
 */
#include "game/enemies/enemies_components.h"

#include "core/describe.h"
#include "game/enemies/character_footstep_audio.h"
#include "game/enemies/clown.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_demo.h"
#include "game/enemies/enemy_follow.h"
#include "game/enemies/enemy_los.h"
#include "game/enemies/enemy_overlay.h"
#include "game/enemies/enemy_patrol.h"
#include "game/enemies/enemy_vision.h"
#include "game/enemies/patrolling_enemy.h"
#include "game/enemies/self_destruct.h"
#include "game/enemies/suspense.h"

void registerEnemiesComponents() {
    nh::registerComponent<Sightline::Enemy>();
    nh::registerComponent<Sightline::EnemyPatrol>();
    nh::registerComponent<Sightline::EnemyLOS>();
    nh::registerComponent<Sightline::EnemyVision>();
    nh::registerComponent<Sightline::EnemyFollow>();
    nh::registerComponent<Sightline::EnemyDemo>();
    nh::registerComponent<CharacterFootstepAudio>();
    nh::registerComponent<suspense>();
    nh::registerComponent<SelfDestruct>();
    // The patrolling enemy's class in the global namespace, a different type from the
    // Sightline::Enemy mover registered first. Dropping the qualifier there would register this
    // type twice and the mover not at all.
    nh::registerComponent<Enemy>();
    nh::registerComponent<PlayerLocationWatchDog>();
    nh::registerComponent<lazerAlarm>();
    nh::registerComponent<Clown>();
    nh::registerComponent<GameLogic>();
    nh::registerComponent<Trap>();
    nh::registerComponent<slowDownClownIntro>();
    Sightline::installEnemyOverlay();
}
