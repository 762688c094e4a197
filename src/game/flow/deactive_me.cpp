#include "game/flow/deactive_me.h"

#include "core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/fade_controller.h"

using namespace nh;

void deactiveMe::OnEnable() {
    invoke(&deactiveMe::sleep, sleepTime);
    if (!changeParentCalled) {
        changeParentCalled = true;
        invoke(&deactiveMe::changePapa, 0.25);
    }
}

void deactiveMe::sleep() {
    gameObject()->setActive(false);
}

void deactiveMe::changePapa() {
    Canvas* canvas = FadeController::canvas();
    if (!canvas) return;
    // The fader's canvas scales differently from the scene's: keep the line where it was shown.
    setParentKeepingScreenRect(*gameObject(), &canvas->transform());
    transform().setAsLastSibling();
}
