#pragma once
// Lays interface objects out on the screen: each object's rectangle in pixels (origin at the
// bottom-left corner, y up), worked out from its canvas down through the rect transforms.
#include <functional>
#include <optional>
#include <vector>

#include "core/math.h"
#include "core/value.h"

namespace nh {

class Canvas;
class GameObject;
class Runtime;

struct UiRect {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// An object's place on the screen: its rectangle, and how many pixels one of its own units
// spans (the canvas scale times the local scales down to it).
struct UiFrame {
    UiRect rect;
    Vec2 scale{1};
};

// A screen-space canvas's own frame: the whole screen, in units of its scale factor.
UiFrame canvasFrame(const Canvas& canvas, Vec2 screenSize);
// A world-space canvas's own frame, in its own units (its object's x-y plane before the object's
// transform): its rect transform's size around its pivot, at the origin; 100 x 100 without one.
UiFrame worldCanvasFrame(const Canvas& canvas);
// A child's frame inside its parent's. Objects without a rect transform fill their parent.
UiFrame childFrame(const UiFrame& parent, const GameObject& child);
// The outermost canvas on the object or above it.
const Canvas* rootCanvas(const GameObject& obj);
// The frame of an object under a screen-space canvas; empty for anything else.
std::optional<UiFrame> screenFrame(const GameObject& obj);

// Active, enabled screen-space root canvases, in drawing order: by sorting order, then those of
// the scene before those that survive scene loads, then in hierarchy order.
std::vector<const Canvas*> screenCanvases(const Runtime& rt);
// Every object the canvas draws, depth first in hierarchy order, with its frame; inactive
// objects and those under a disabled nested canvas are left out with their children.
void forEachCanvasObject(const Canvas& canvas, Vec2 screenSize,
                         const std::function<void(const GameObject&, const UiFrame&)>& visit);
// The same from a given frame of the canvas (a world-space canvas's own).
void forEachCanvasObject(const Canvas& canvas, const UiFrame& canvasFrame,
                         const std::function<void(const GameObject&, const UiFrame&)>& visit);
// Active, enabled world-space root canvases, in hierarchy order.
std::vector<const Canvas*> worldCanvases(const Runtime& rt);

Vec2 screenSize();
// A rectangle for dumps: {"min": [x, y], "max": [x, y]}.
Value rectValue(const UiRect& r);

} // namespace nh
