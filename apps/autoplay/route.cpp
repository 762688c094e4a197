/*
 * Builds the ordered list of goals for each ending, with the test that tells the ending was
 * reached. A goal names a target by its scene path, a spot to stand on and a condition read from
 * the scene through a View. The bot works on the first goal whose condition fails, so the order in
 * which the add functions are called is the order of play. Conditions are asked again every frame,
 * so those of early steps also accept the signs of later ones; otherwise the bot would turn back
 * to a step already used up.
 */
#include "apps/autoplay/route.h"

#include "apps/autoplay/view.h"
#include "core/game_object.h"
#include "engine/physics/collider.h"
#include "game/openables/interact.h"
#include "game/player/player_control.h"

namespace nh::autoplay {
namespace {

namespace paths {
// Paths from the scene's root, used to look objects up and, in the menu, as the target of the
// input. A path that matches nothing does not fail the run: the bot finds no object and waits at
// that goal.
const char* const play = "/Canvas/StartPanel/PlayButton";
const char* const difficulty = "/Canvas/OptionsPanel/Difficulty";
const char* const proceed = "/Canvas/OptionsPanel/ContinueButton";
const char* const load = "/Canvas/ObjectivesPanel/LoadButton";
const char* const doorBell = "/Openables/GroundFloor/DoorBell";
const char* const sideDoor = "/Openables/GroundFloor/SideDoorHinge/SideDoor";
const char* const carBomb = "/Items/Basement/CarBomb";
const char* const bombSpot = "/Items/Garden/BombSpot";
const char* const kitchenDrawer = "/Openables/Kitchen/KitchenDrawerRunners/KitchenDrawer";
// Things that lie in a drawer are moved into it when the game starts.
const char* const padlockKey = "/Openables/Kitchen/KitchenDrawerRunners/KitchenDrawer/PadlockKey";
const char* const padlock = "/Openables/Basement/ToolCabinet/Padlock";
const char* const padlockBlocker = "/Openables/Basement/ToolCabinet/PadlockBlocker";
const char* const cabinetDoor = "/Openables/Basement/ToolCabinet/ToolCabinetDoorHinge/ToolCabinetDoor";
const char* const crowbar = "/Items/Basement/Crowbar";
const char* const bedroomDoor = "/Openables/UpperFloor/EastBedroomDoorHinge/EastBedroomDoor";
const char* const phoneDrawer = "/Openables/EastBedroom/NightstandEast/PhoneDrawerRunners/PhoneDrawer";
const char* const phone = "/Openables/EastBedroom/NightstandEast/PhoneDrawerRunners/PhoneDrawer/smartphone";
const char* const flush = "/Devices/Bathroom/Toilet/Handle/Lever";
const char* const oldJar = "/Devices/Bathroom/OldJar";
const char* const bathroomLock = "/Bathroom/BathroomLock";
const char* const toiletEnding = "/ToiletEnding";
} // namespace paths

// A missing object, or one without an Interact, counts as not open, so a goal resting on this
// stays undone.
bool isOpen(const View& v, const std::string& path) {
    GameObject* o = v.object(path);
    Interact* i = o ? o->getComponent<Interact>() : nullptr;
    return i && i->state == Interact::State::Open;
}

// Read from the player's ending having started, not from the phone itself, so it keeps its answer
// whatever becomes of the phone object.
bool phoneTaken(const View& v) {
    PlayerControl* p = v.player();
    return p && p->hasEndingStarted();
}

bool bombPlaced(const View& v) {
    PlayerControl* p = v.player();
    return p && p->bombPlaced;
}

Goal menu(Goal::Kind kind, std::string name, std::string target, int option = 0) {
    Goal g;
    g.kind = kind;
    g.name = std::move(name);
    g.target = std::move(target);
    g.option = option;
    return g;
}

// kind is left at the Goal's default. The stand's height picks the floor: the spots below use -3
// for the basement, 0 for the ground floor and 3.2 for the upper one.
Goal use(std::string name, std::string target, std::optional<Vec3> stand,
         std::function<bool(const View&)> done) {
    Goal g;
    g.name = std::move(name);
    g.target = std::move(target);
    g.stand = stand;
    g.done = std::move(done);
    return g;
}

void addMenu(Route& r, int difficulty) {
    // Once in the game, the menu is behind: those goals count as done.
    auto menuGoal = [](Goal g) {
        // Without a condition the bot falls back on its own record of inputs sent, or on the game
        // scene being up.
        g.done = nullptr;
        return g;
    };
    r.goals.push_back(menuGoal(menu(Goal::Kind::Click, "press Play", paths::play)));
    r.goals.push_back(
        menuGoal(menu(Goal::Kind::Select, "choose the difficulty", paths::difficulty, difficulty)));
    r.goals.push_back(menuGoal(menu(Goal::Kind::Click, "continue to the objectives", paths::proceed)));
    r.goals.push_back(menuGoal(menu(Goal::Kind::Click, "load the game", paths::load)));
}

void addWayIn(Route& r) {
    // The doorbell, round the kitchen's east wall: the family opens the side door.
    r.goals.push_back(use("ring the doorbell", paths::doorBell, Vec3(9.75f, 0, 11.0f),
                          [](const View& v) { return isOpen(v, paths::sideDoor); }));
}

void addBomb(Route& r) {
    // Carrying ends once the bomb is placed, so bombPlaced has to count here too, or the bot would
    // go back for it. If it is dropped on the way, neither holds and this goal comes up again.
    r.goals.push_back(use("carry the car bomb", paths::carBomb, Vec3(-6.4f, -3, -3.35f),
                          [](const View& v) { return bombPlaced(v) || v.carrying(paths::carBomb); }));
    r.goals.push_back(use("place the car bomb", paths::bombSpot, Vec3(6.0f, 0, 2.9f), bombPlaced));
}

void addMedicine(Route& r) {
    // The old jar in the bathroom cabinet goes in the bin.
    r.goals.push_back(
        use("throw away the old medicine", paths::oldJar, Vec3(3.85f, 3.2f, 1.45f), [](const View& v) {
            PlayerControl* p = v.player();
            return p && p->JarRemoved;
        }));
}

void addPhone(Route& r) {
    // The four tests below follow one chain: the key opens the padlock, the padlock frees the
    // cabinet, the cabinet gives the crowbar, and the crowbar forces the bedroom door.
    auto hasKey = [](const View& v) { return v.hasItem(paths::padlockKey); };
    // Gone once it has dropped and freed the cabinet door.
    auto padlockGone = [](const View& v) {
        GameObject* blocker = v.object(paths::padlockBlocker);
        Collider* c = blocker ? blocker->getComponent<Collider>() : nullptr;
        // A missing blocker, one without a collider and one whose collider is off all mean the way
        // is free.
        return !c || !c->enabled();
    };
    auto hasCrowbar = [](const View& v) {
        // The open bedroom door stands in for the crowbar: once the door is forced, the tool is no
        // longer needed, whether or not it is still held.
        return v.hasItem(paths::crowbar) || isOpen(v, paths::bedroomDoor);
    };
    // The small tests are captured by copy because the goals outlive this function. Any later sign
    // finishes the step: with the padlock gone, a drawer that was shut again does not call the bot
    // back.
    r.goals.push_back(
        use("open the kitchen drawer", paths::kitchenDrawer, Vec3(4.6f, 0, 10.25f), [=](const View& v) {
            return isOpen(v, paths::kitchenDrawer) || hasKey(v) || padlockGone(v) || hasCrowbar(v);
        }));
    r.goals.push_back(use("take the padlock key", paths::padlockKey, Vec3(4.6f, 0, 9.95f),
                          [=](const View& v) { return hasKey(v) || padlockGone(v) || hasCrowbar(v); }));
    r.goals.push_back(use("unlock the padlock", paths::padlock, Vec3(-8.2f, -3, 2.45f),
                          [=](const View& v) { return padlockGone(v) || hasCrowbar(v); }));
    // The crowbar in hand also settles this one, so the cabinet door may fall shut afterwards.
    r.goals.push_back(use("open the tool cabinet", paths::cabinetDoor, Vec3(-8.2f, -3, 2.45f),
                          [=](const View& v) { return isOpen(v, paths::cabinetDoor) || hasCrowbar(v); }));
    r.goals.push_back(use("take the crowbar", paths::crowbar, Vec3(-8.2f, -3, 2.45f), hasCrowbar));
    r.goals.push_back(use("force the bedroom door", paths::bedroomDoor, Vec3(-5.6f, 3.2f, 4.85f),
                          [](const View& v) { return isOpen(v, paths::bedroomDoor); }));
    // Taking the phone counts as well, so the drawer's state stops mattering from then on.
    r.goals.push_back(use("open the nightstand's drawer", paths::phoneDrawer, Vec3(-3.03f, 3.2f, 7.25f),
                          [](const View& v) { return isOpen(v, paths::phoneDrawer) || phoneTaken(v); }));
    r.goals.push_back(use("take the smartphone", paths::phone, Vec3(-3.03f, 3.2f, 7.25f), phoneTaken));
}

} // namespace

// Kept out of the routes: the bot holds this goal by itself and puts it before the others when
// time runs short. It must have a stand, because the bot measures the way to it without checking.
Goal flushGoal() {
    // Done as soon as the urge has its full time back.
    return use("flush the toilet", paths::flush, Vec3(7.65f, 3.2f, 3.0f), [](const View& v) {
        auto left = v.urgeLeft();
        // With no urge to report there is nothing to flush for, so that counts as done too.
        return !left || *left > 55;
    });
}

// Names must match exactly, in lower case, and agree with routeName() below; any other gives none.
std::optional<RouteKind> routeNamed(const std::string& name) {
    if (name == "bomb") return RouteKind::Bomb;
    if (name == "escape") return RouteKind::Escape;
    if (name == "toilet") return RouteKind::Toilet;
    return std::nullopt;
}

const char* routeName(RouteKind kind) {
    switch (kind) {
    case RouteKind::Bomb:
        return "bomb";
    case RouteKind::Escape:
        return "escape";
    case RouteKind::Toilet:
        return "toilet";
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return "bomb";
}

Route makeRoute(RouteKind kind, int difficulty) {
    Route r;
    r.kind = kind;
    r.name = routeName(kind);
    addMenu(r, difficulty);
    addWayIn(r);
    switch (kind) {
    case RouteKind::Bomb:
        // With girls watching, the bathroom cabinet's detour along the upper corridor costs the
        // bot more lives than the bomb ending can spare: only the practice game takes it.
        if (difficulty == 0) addMedicine(r);
        // The bomb is placed before the phone is fetched, since the phone's goals end with the
        // player's ending started.
        addBomb(r);
        addPhone(r);
        r.ending = [](const View& v) -> std::optional<std::string> {
            PlayerControl* p = v.player();
            if (!p) return std::nullopt;
            if (v.message() == "End Of Practice") return std::string("End Of Practice");
            // The explosion object is part of the player's data and may be unset, so it is tested
            // before asking whether it shows.
            if (p->endCarExplosion && p->endCarExplosion->activeInHierarchy())
                return std::string("the car explosion");
            return std::nullopt;
        };
        break;
    case RouteKind::Escape:
        addPhone(r);
        r.ending = [](const View& v) -> std::optional<std::string> {
            // rfind from position 0 tests the beginning only, so more text after these words still
            // matches.
            if (v.message().rfind("The girls escaped", 0) == 0) return std::string("the girls escaped");
            return std::nullopt;
        };
        break;
    case RouteKind::Toilet:
        // The goal and the ending share one test. The bot asks for the ending first, so the run
        // closes before this goal is ever counted as done.
        r.goals.push_back(use("lock the bathroom", paths::bathroomLock, Vec3(5.65f, 3.2f, 3.0f),
                              [](const View& v) { return v.active(paths::toiletEnding); }));
        r.ending = [](const View& v) -> std::optional<std::string> {
            if (v.active(paths::toiletEnding)) return std::string("the toilet ending");
            return std::nullopt;
        };
        break;
    }
    return r;
}

} // namespace nh::autoplay
