#pragma once
// The playthrough bot: plays the game from the menu to one of its endings through a player's own
// inputs only (the on-screen joystick, a look finger, the interaction button, the menu's
// controls), read from what the scene shows. Each frame it hands the runner the inputs of that
// frame, which the runner feeds in as it feeds a script's.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "apps/autoplay/look.h"
#include "apps/autoplay/path_follower.h"
#include "apps/autoplay/route.h"
#include "apps/autoplay/stuck.h"
#include "apps/autoplay/threats.h"
#include "apps/autoplay/view.h"
#include "apps/script.h"

namespace nh {
class Runtime;
}

namespace nh::autoplay {

class Bot {
public:
    Bot(Route route, uint64_t seed);

    // This frame's inputs, read off the scene as it stands before the frame.
    std::vector<app::ScriptCommand> frame(Runtime& rt);

    enum class Outcome { Playing, Reached, Lost };
    Outcome outcome() const { return outcome_; }
    // The ending reached, once reached.
    const std::string& ending() const { return ending_; }
    // The goal worked on last, for the log of a run that does not end.
    std::string lastGoal() const;
    // Whether the run may stop: the ending reached and its scene change done.
    bool finished() const { return finished_; }
    int deaths() const { return deaths_; }

private:
    enum class Phase { Walk, Aim, Settle };
    void startGoal(const View& view, int index);
    void menuStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out);
    void gameStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out);
    void walkTo(const View& view, std::vector<app::ScriptCommand>& out, float pitch = 0);
    void openDoorAhead(const View& view, std::vector<app::ScriptCommand>& out);
    void aimStep(const View& view, const Goal& goal, std::vector<app::ScriptCommand>& out);
    void stick(const View& view, Vec2 axes, std::vector<app::ScriptCommand>& out);
    void click(const std::string& path, std::vector<app::ScriptCommand>& out);
    Vec3 aimPoint(const View& view, const std::string& path) const;
    Vec3 standFor(const View& view, const Goal& goal);
    void say(const std::string& line) const;

    Route route_;
    ObjectCache objects_;
    std::mt19937 rng_;
    LookDrag look_;
    PathFollower path_;
    StuckWatch stuck_;
    ThreatWatch threats_;

    int goal_ = -1; // index into the route, or -2 for the flush
    Goal flush_;
    std::vector<bool> performed_;
    Phase phase_ = Phase::Walk;
    double phaseSince_ = 0;
    double nextMenuAction_ = 0;
    double nextDoorPress_ = 0;
    int presses_ = 0;
    Vec3 stand_{0};
    std::optional<Vec3> detour_; // a sidestep after being stuck, or a way away from a threat
    double detourUntil_ = 0;
    bool wasDead_ = false;
    double waitingSince_ = -1;
    bool missingSaid_ = false;
    bool wasEscaping_ = false;
    int lastScene_ = -1;
    int deaths_ = 0;

    Outcome outcome_ = Outcome::Playing;
    std::string ending_;
    bool finished_ = false;
};

} // namespace nh::autoplay
