/*
 * Compares the screen's ratio with the shared design ratio once, at start, and shrinks the
 * camera's viewport to a centred area when they differ. A second camera then fills what is left.
 */
#include "game/player/letterbox_camera.h"

#include <cmath>

#include "core/runtime.h"
#include "core/screen.h"
#include "engine/render/camera.h"
#include "game/player/functions.h"

using namespace nh;

namespace {
// In double, so a ratio such as 1.34 is not truncated to 1.33 by float rounding.
double truncate2(double v) {
    return std::trunc(v * 100.0) / 100.0;
}
} // namespace

void FixAspectRatio::Start() {
    double a = double(Screen::width()) / double(Screen::height());
    double r = double(Functions::aspectRatio);
    Camera* cam = getComponent<Camera>();
    if (!cam) return;
    // Two decimals decide: a 4:3 screen, 1.333, matches 1.33 and gets no bars.
    if (truncate2(a) == truncate2(r)) {
        cam->rect = ViewportRect{0, 0, 1, 1};
        return;
    }
    // A 16:9 screen against 1.33 gets a width of about 0.75, starting at 0.125.
    if (a > r)
        cam->rect = ViewportRect{float((1 - r / a) / 2), 0, float(r / a), 1};
    else
        cam->rect = ViewportRect{0, float((1 - a / r) / 2), 1, float(a / r)};

    GameObject* background = Runtime::current().createObject("BackgroundCamera");
    auto* bg = background->addComponent<Camera>();
    // The low depth draws it before the game's camera, and the empty mask leaves only the black
    // clear.
    bg->depth = -10;
    bg->clearFlags = Camera::ClearFlags::SolidColor;
    bg->backgroundColor = Color{0, 0, 0, 1};
    bg->cullingMask = 0;
}
