/*
 * Plays a route goal by goal: each call of Bot::frame reads the scene through a fresh View and
 * returns that frame's inputs. The first goal not yet done is worked on, and in the game scene
 * that is judged from the game's state. The ending, death, hidden controls, the urge and threats
 * are looked at before the goal and may take the frame over. A goal in the game goes through Walk,
 * Aim and Settle: follow the path to stand_, turn to the target and press, then wait and aim
 * again. Detours borrow path_, so stand_ keeps the real destination.
 */
#include "apps/autoplay/bot.h"

#include <cmath>

#include "apps/autoplay/view.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/fixed_joystick.h"
#include "game/openables/interact.h"
#include "game/player/item.h"
#include "game/player/player_control.h"

namespace nh::autoplay {
namespace {
using K = app::ScriptCommand::Kind;

constexpr float walkSpeed = 2.7f;     // a little under the player's, for the urge's sums
constexpr float urgeMargin = 6;       // seconds kept in hand when heading for the toilet
constexpr float pressMargin = 2.5f;   // at the thing already: the press takes less
constexpr double settleTime = 0.6;    // after a press, for the thing to move and the flags to settle
constexpr double creepAfter = 2.0;    // aiming this long without a hit: step closer
constexpr double reAimAfter = 6.0;    // and this long: look for another place to stand
constexpr int maxPressesPerStand = 6; // presses that change nothing: stand elsewhere
constexpr double menuPause = 0.4;
constexpr float lookAhead = 10;    // metres of the way ahead checked for watchers
constexpr double maxWait = 15;     // then go on regardless
constexpr float nearEnough = 1.0f; // stuck this near the spot counts as there
constexpr float doorReach = 2.2f;  // a door this near ahead is in the way
const char* const privacyAccept = "/Canvas/PrivacyPanel/Box/AcceptButton";

// Distance over the ground only, height left out: from (0, 0, 0) to (3, 5, 4) it is 5.
float across(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

// The generator takes a 32-bit seed, so the two halves of the 64-bit one are folded together and
// both count: 0x0000000100000002 gives 1 ^ 2 = 3.
Bot::Bot(Route route, uint64_t seed)
    : route_(std::move(route)), rng_(uint32_t(seed ^ (seed >> 32))), flush_(flushGoal()) {
    performed_.assign(route_.goals.size(), false);
}

std::string Bot::lastGoal() const {
    if (goal_ == -2) return "\"" + flush_.name + "\"";
    if (goal_ < 0 || size_t(goal_) >= route_.goals.size()) return "none";
    return std::to_string(goal_ + 1) + " \"" + route_.goals[size_t(goal_)].name + "\"";
}

void Bot::say(const std::string& line) const {
    log::info("autoplay: " + line);
}

std::vector<app::ScriptCommand> Bot::frame(Runtime& rt) {
    std::vector<app::ScriptCommand> out;
    // The remembered objects belong to the scene they were found in, so they go before the View
    // reads through them.
    if (rt.sceneIndex() != lastScene_) objects_.clear();
    View view(rt, objects_);
    if (view.scene() != lastScene_) {
        const bool leftGame = lastScene_ == 2;
        lastScene_ = view.scene();
        look_.release(out);
        // A reached ending is finished only when the game scene (index 2) is left after it;
        // leaving that scene while still Playing means the run is lost.
        if (outcome_ == Outcome::Reached && leftGame) finished_ = true;
        if (outcome_ == Outcome::Playing && leftGame) {
            outcome_ = Outcome::Lost;
            finished_ = true;
            say("gave up at goal " + lastGoal() + ": the game ended without the ending, after " +
                std::to_string(deaths_) + " deaths");
        }
    }
    if (outcome_ != Outcome::Playing) return out;

    if (route_.ending)
        if (auto reached = route_.ending(view)) {
            outcome_ = Outcome::Reached;
            ending_ = *reached;
            say("reached " + ending_ + " at " + std::to_string(int(view.time())) + " s, after " +
                std::to_string(deaths_) + " deaths");
            look_.release(out);
            return out;
        }

    // The first goal not yet done is the one to work on.
    int index = -1;
    // Searched from the top every frame, so a goal whose condition stops holding is taken up
    // again, such as carrying a thing that was dropped. A condition must therefore also accept the
    // states that come after it.
    for (size_t i = 0; i < route_.goals.size(); ++i) {
        const Goal& g = route_.goals[i];
        const bool menuGoal = g.kind == Goal::Kind::Click || g.kind == Goal::Kind::Select;
        // A goal without a condition counts as done once its input was sent, or, for the menu's,
        // as soon as the game scene runs.
        const bool done = g.done ? g.done(view) : (performed_[i] || (menuGoal && view.scene() == 2));
        if (!done) {
            index = int(i);
            break;
        }
    }
    if (index < 0) return out;
    const Goal& goal = route_.goals[size_t(index)];
    if (goal.kind == Goal::Kind::Click || goal.kind == Goal::Kind::Select) {
        if (goal_ != index) startGoal(view, index);
        menuStep(view, goal, out);
        return out;
    }
    if (view.scene() != 2 || !view.player()) return out;

    if (view.dead()) {
        if (!wasDead_) {
            ++deaths_;
            std::string near;
            float nearest = 1e9f;
            for (const View::Threat& t : view.threats()) {
                const float d = glm::length(t.position - view.feet());
                if (d < nearest) {
                    nearest = d;
                    near = t.what;
                }
            }
            // The distance is cut to a tenth, then to four characters: 3.27 m reads "3.20" and
            // 12.34 m reads "12.3".
            say("died (" + std::to_string(deaths_) + ") at goal " + lastGoal() +
                (near.empty() ? std::string()
                              : ", " + near + " " + std::to_string(int(nearest * 10) / 10.0f).substr(0, 4) +
                                    " m away"));
        }
        wasDead_ = true;
        look_.release(out);
        return out;
    }
    if (wasDead_) {
        wasDead_ = false;
        goal_ = -1; // a new day starts at the start: plan afresh
    }
    if (!view.controlsShown()) {
        look_.release(out);
        return out;
    }

    // The urge comes first: nothing else can be done once it has run out.
    const Goal* current = &goal;
    int currentIndex = index;
    if (auto left = view.urgeLeft()) {
        // A trip to the toilet, once begun, lasts until the flush is done. The sum below changes
        // as the way shortens and could otherwise send the bot back halfway.
        const bool flushing = goal_ == -2 && !flush_.done(view);
        bool need = flushing;
        if (!need && !view.carryingAnything()) {
            auto toilet = PathFollower::distance(view.feet(), *flush_.stand);
            // Seconds to the toilet: 27 m at 2.7 m/s is 10, so the bot sets off with less than 16
            // s left, or less than 12.5 s when already past the walk to its thing. Without a
            // complete path 20 s are assumed.
            const float way = toilet ? *toilet / walkSpeed : 20.0f;
            const bool atIt = goal_ == index && phase_ != Phase::Walk;
            need = *left < way + (atIt ? pressMargin : urgeMargin);
            // Once at a thing to carry, the whole carry and the way on to the toilet must fit.
            GameObject* target = view.object(goal.target);
            Item* item = target ? target->getComponent<Item>() : nullptr;
            if (item && item->type == Item::Type::Carry && goal_ == index && phase_ != Phase::Walk &&
                !item->hints.empty() && item->hints.front()) {
                const Vec3 drop = item->hints.front()->transform().position();
                auto carry = PathFollower::distance(view.feet(), drop);
                auto back = PathFollower::distance(drop, *flush_.stand);
                // No trip is begun while carrying, so the time is checked before the pick-up. With
                // 13.5 m to the drop and 27 m from there to the toilet, 40.5 / 2.7 + 6 = 21 s are
                // needed; a leg without a complete path counts as 20 m.
                const float needed = (carry.value_or(20) + back.value_or(20)) / walkSpeed + urgeMargin;
                if (*left < needed) need = true;
            }
        }
        if (need) {
            current = &flush_;
            currentIndex = -2;
        }
    }
    if (currentIndex != goal_) startGoal(view, currentIndex);

    if (auto escape = threats_.assess(view)) {
        if (!wasEscaping_) say("getting away from " + escape->from);
        wasEscaping_ = true;
        detour_ = escape->to;
        // Renewed on each frame the threat lasts, so the detour can run on for up to a second
        // after the last of them.
        detourUntil_ = view.time() + 1.0;
    } else if (wasEscaping_) {
        // The threat is over. The player may have left the spot, so whatever phase the goal was
        // in, it begins with the walk again.
        wasEscaping_ = false;
        phase_ = Phase::Walk;
        path_.go(view, stand_);
    }
    // Out of sight is safest: let a watcher on the way ahead walk on before going on, for a while.
    if (!wasEscaping_ && phase_ == Phase::Walk && currentIndex != -2) {
        auto watcher = threats_.onTheWay(view, path_.ahead(view.feet(), lookAhead));
        if (watcher && view.time() - waitingSince_ < maxWait) {
            if (waitingSince_ < 0) {
                waitingSince_ = view.time();
                say("waiting for " + *watcher + " to pass");
            }
            stick(view, Vec2(0), out);
            stuck_.reset(view.time(), view.feet());
            return out;
        }
        if (!watcher) waitingSince_ = -1;
    }
    gameStep(view, *current, out);
    return out;
}

void Bot::startGoal(const View& view, int index) {
    goal_ = index;
    phase_ = Phase::Walk;
    phaseSince_ = view.time();
    presses_ = 0;
    detour_.reset();
    const Goal& g = index == -2 ? flush_ : route_.goals[size_t(index)];
    say("goal " + lastGoal() + " at " + std::to_string(int(view.time())) + " s");
    if (g.kind == Goal::Kind::Use) {
        stand_ = standFor(view, g);
        // False also covers a partial path; the walk goes ahead all the same.
        if (!path_.go(view, stand_))
            say("no full path for " + g.name + "; walking as near as the mesh allows");
        stuck_.reset(view.time(), view.feet());
    }
}

// Takes the goal's own spot if it has one, else the target's aim point, else where the player is.
// Paths are planned on the mesh, so the spot is moved onto it when a point lies within reach, and
// used as it is otherwise.
Vec3 Bot::standFor(const View& view, const Goal& goal) {
    Vec3 want =
        goal.stand ? *goal.stand : (view.object(goal.target) ? aimPoint(view, goal.target) : view.feet());
    if (auto on = PathFollower::onMesh(want, 1.5f)) return *on;
    return want;
}

// Sends one input at most, then pauses. The caller must already have made this goal the current
// one, because performed_ is marked through goal_.
void Bot::menuStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out) {
    if (view.time() < nextMenuAction_) return;
    // The privacy panel goes before any goal and marks none as done, so the goal's own press still
    // follows after the pause.
    if (view.active(privacyAccept)) {
        click(privacyAccept, out);
        nextMenuAction_ = view.time() + menuPause;
        return;
    }
    GameObject* o = view.object(goal.target);
    if (!o || !o->activeInHierarchy()) return;
    if (goal.kind == Goal::Kind::Click) {
        click(goal.target, out);
    } else {
        app::ScriptCommand c;
        c.kind = K::Select;
        c.path = goal.target;
        c.index = goal.option;
        out.push_back(c);
    }
    performed_[size_t(goal_)] = true;
    nextMenuAction_ = view.time() + menuPause;
}

void Bot::gameStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out) {
    if (goal.kind == Goal::Kind::Wait) {
        stick(view, Vec2(0), out);
        look_.release(out);
        return;
    }
    // A detour comes before the phases. It ends when reached or out of time, and the way to stand_
    // is then planned again because path_ led elsewhere.
    if (detour_) {
        if (view.time() > detourUntil_ || across(view.feet(), *detour_) < PathFollower::arriveRadius) {
            detour_.reset();
            path_.go(view, stand_);
        } else {
            const Vec3 keep = stand_;
            // An escape may shift its spot every frame; only a shift of over half a metre is worth
            // a new path.
            if (across(path_.spot(), *detour_) > 0.5f) path_.go(view, *detour_);
            walkTo(view, out);
            stand_ = keep;
            return;
        }
    }
    switch (phase_) {
    case Phase::Walk:
        walkTo(view, out);
        return;
    case Phase::Aim:
        aimStep(view, goal, out);
        return;
    // Success is not looked for here: frame() changes the goal once its condition holds. Still
    // being on this goal after the pause means aiming and pressing again.
    case Phase::Settle:
        stick(view, Vec2(0), out);
        look_.release(out);
        if (view.time() - phaseSince_ > settleTime) {
            phase_ = Phase::Aim;
            phaseSince_ = view.time();
        }
        return;
    }
}

void Bot::walkTo(const View& view, std::vector<app::ScriptCommand>& out, float pitch) {
    Steer s = path_.steer(view);
    // Reaching a detour's end must not start the aiming, which belongs to the goal's own spot.
    if (s.arrived && !detour_) {
        stick(view, Vec2(0), out);
        phase_ = Phase::Aim;
        phaseSince_ = view.time();
        return;
    }
    if (stuck_.check(view.time(), view.feet())) {
        // Held off the spot by something the mesh does not know (an open drawer): near is enough.
        if (across(view.feet(), stand_) < nearEnough) {
            stick(view, Vec2(0), out);
            phase_ = Phase::Aim;
            phaseSince_ = view.time();
            return;
        }
        // Pressed against something: a sidestep either way, then the path again.
        std::uniform_real_distribution<float> side(-1, 1);
        // Any direction over the ground: an angle of 0 steps 1.2 m along +x, a quarter turn along
        // +z.
        const float a = side(rng_) * float(M_PI);
        const Vec3 feet = view.feet();
        detour_ = feet + Vec3(std::cos(a), 0, std::sin(a)) * 1.2f;
        detourUntil_ = view.time() + 0.8;
        if (stuck_.count() % 4 == 0)
            say("stuck at " + std::to_string(feet.x) + " " + std::to_string(feet.y) + " " +
                std::to_string(feet.z) + " on goal " + lastGoal());
    }
    openDoorAhead(view, out);
    stick(view, s.stick, out);
    look_.steer(view, s.heading, pitch, out);
}

void Bot::openDoorAhead(const View& view, std::vector<app::ScriptCommand>& out) {
    // A shut door across the way: walking only pushes one that stands ajar, so press it first.
    if (view.time() < nextDoorPress_ || !view.interactionShown()) return;
    // The look follows the walk's heading, so the thing aimed at is what lies ahead. An open door
    // is left alone.
    GameObject* aimed = view.aimed();
    Interact* door = aimed ? aimed->getComponent<Interact>() : nullptr;
    if (!door || door->state == Interact::State::Open) return;
    if (door->type != Interact::Type::Vertical) return;
    if (glm::length(aimed->transform().position() - view.eye()) > doorReach) return;
    click(view.interactionButtonPath(), out);
    nextDoorPress_ = view.time() + settleTime;
}

void Bot::aimStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out) {
    GameObject* target = view.object(goal.target);
    if (!target || !target->activeInHierarchy()) {
        // Not there (yet): a handover still on its way, a drop spot that shows once carrying.
        if (!target && !missingSaid_) say("no object " + goal.target + " for goal " + lastGoal());
        missingSaid_ = !target;
        stick(view, Vec2(0), out);
        return;
    }
    const Vec3 point = aimPoint(view, goal.target);
    const Vec3 eye = view.eye();
    const Vec3 d = point - eye;
    const float flat = std::hypot(d.x, d.z);
    const float yaw = headingOf(d);
    // A point 1 m below the eye and 1 m away over the ground needs a pitch of -45 degrees.
    const float pitch = float(std::atan2(d.y, std::max(flat, 1e-3f)) * 180.0 / M_PI);
    const Vec2 togo = look_.steer(view, yaw, pitch, out);

    GameObject* aimed = view.aimed();
    // togo was measured before this frame's drag, so a press needs the view itself to be within 6
    // degrees on both axes, besides the target under the aim and the button shown.
    if (aimed && isWithin(aimed, target) && view.interactionShown() && std::abs(togo.x) < 6 &&
        std::abs(togo.y) < 6) {
        stick(view, Vec2(0), out);
        click(view.interactionButtonPath(), out);
        ++presses_;
        phase_ = Phase::Settle;
        phaseSince_ = view.time();
        // startGoal sets the count to zero, so this many presses have left the goal undone. A spot
        // up to 0.6 m off along x and z, put back on the mesh if possible, gives another angle.
        if (presses_ >= maxPressesPerStand) {
            presses_ = 0;
            stand_ = standFor(view, goal) + Vec3(std::uniform_real_distribution<float>(-0.6f, 0.6f)(rng_), 0,
                                                 std::uniform_real_distribution<float>(-0.6f, 0.6f)(rng_));
            if (auto on = PathFollower::onMesh(stand_)) stand_ = *on;
            path_.go(view, stand_);
            phase_ = Phase::Walk;
        }
        return;
    }
    const double aiming = view.time() - phaseSince_;
    // Tested before the creeping below, which returns early and has the shorter limit, so it would
    // hide this one.
    if (aiming > reAimAfter) {
        std::uniform_real_distribution<float> off(-0.8f, 0.8f);
        stand_ = standFor(view, goal) + Vec3(off(rng_), 0, off(rng_));
        if (auto on = PathFollower::onMesh(stand_)) stand_ = *on;
        path_.go(view, stand_);
        stuck_.reset(view.time(), view.feet());
        phase_ = Phase::Walk;
        phaseSince_ = view.time();
        return;
    }
    // Forward goes where the body faces, so creeping waits until the yaw is within 10 degrees, and
    // it stops at 0.8 m over the ground.
    if (aiming > creepAfter && flat > 0.8f && std::abs(togo.x) < 10) {
        stick(view, Vec2(0, 0.35f), out);
        return;
    }
    stick(view, Vec2(0), out);
}

// Prefers the box's centre, since an object's origin may lie at its edge. A missing object gives
// the world's origin, so both callers look the object up first.
Vec3 Bot::aimPoint(const View& view, const std::string& path) const {
    GameObject* o = view.object(path);
    if (!o) return Vec3(0);
    if (auto* box = o->getComponent<BoxCollider>()) return o->transform().transformPoint(box->center);
    return o->transform().position();
}

// Axes longer than 1 are scaled down, (1, 1) to about (0.71, 0.71). A command goes out only when
// the joystick reads differently by 0.02 or more on an axis, so a held stick sends no repeats.
void Bot::stick(const View& view, Vec2 axes, std::vector<app::ScriptCommand>& out) {
    const float len = glm::length(axes);
    if (len > 1) axes /= len;
    PlayerControl* p = view.player();
    if (!p || !p->fixedJoystick) return;
    const Vec2 now = p->fixedJoystick->direction();
    if (std::abs(now.x - axes.x) < 0.02f && std::abs(now.y - axes.y) < 0.02f) return;
    app::ScriptCommand c;
    c.kind = K::Joystick;
    c.h = axes.x;
    c.v = axes.y;
    out.push_back(c);
}

void Bot::click(const std::string& path, std::vector<app::ScriptCommand>& out) {
    app::ScriptCommand c;
    c.kind = K::Click;
    c.path = path;
    out.push_back(c);
}

} // namespace nh::autoplay
