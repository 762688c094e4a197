#include "game/flow/deactive_me.h"

#include "core/game_object.h"

using namespace nh;

void deactiveMe::OnEnable() {
    invoke(&deactiveMe::sleep, sleepTime);
    if (!changeParentCalled) {
        changeParentCalled = true;
        invoke(&deactiveMe::changePapa, 0.25);
    }
}

void deactiveMe::sleep() { gameObject()->setActive(false); }

void deactiveMe::changePapa() {
    GameObject* canvas = GameObject::find("/FadeControllerObject/FadeCnavas");
    if (!canvas) return;
    transform().setParent(&canvas->transform());
    transform().setAsLastSibling();
}
