#pragma once
// The bot's plans: for each ending, the goals in the order a player works through them, each with
// the object it handles, where to stand for it and how to tell it is done. Goals are looked at
// afresh every frame: the first one not done is the one to work on, so a death that drops the
// carried bomb simply sends the bot back for it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"

namespace nh::autoplay {

class View;

struct Goal {
    enum class Kind {
        Click,  // a menu control, once it shows
        Select, // a dropdown's option
        Use,    // walk there, aim at it, press the interaction button
        Wait,   // stand still until done
    };
    Kind kind = Kind::Use;
    std::string name; // for the log
    std::string target;
    int option = 0;
    std::optional<Vec3> stand; // unset: the mesh's point nearest the target
    // Null: done once performed.
    std::function<bool(const View&)> done;
};

enum class RouteKind { Bomb, Escape, Toilet };

struct Route {
    RouteKind kind = RouteKind::Bomb;
    std::string name;
    std::vector<Goal> goals;
    // The ending this route is after: when it shows, its name for the log.
    std::function<std::optional<std::string>(const View&)> ending;
};

Route makeRoute(RouteKind kind, int difficulty);
std::optional<RouteKind> routeNamed(const std::string& name);
const char* routeName(RouteKind kind);

// The toilet's flush, which the urge sends the bot to whatever it is doing.
Goal flushGoal();

} // namespace nh::autoplay
