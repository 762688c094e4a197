// Aiming from the screen centre, the interaction button's visibility, the press dispatched by the
// aimed object's tag, and the short message line.
#include "core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
constexpr float reach = 3;
}

// False when there is no second cursor texture to show, which ends the player's frame before
// aiming and movement.
bool PlayerControl::setCrosshair() {
    if (!cursorR || cursor.size() < 2) return false;
    cursorR->material()->setTexture("_MainTex", cursor[1]);
    return true;
}

bool PlayerControl::aim() {
    if (!interactionButton) return false;
    // Hidden first, so each early return below leaves no button from the previous frame.
    interactionButton->setActive(false);
    Camera* camera = Camera::main();
    if (!camera) return false;
    const CameraRay ray =
        camera->screenPointToRay(Vec2(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f));
    // Hitting nothing is a normal result, so the frame goes on; castRay has already cleared the
    // stored hit, and a press then finds no object.
    if (!castRay(ray.origin, ray.direction, reach, defaultLayer)) return true;
    const GameObject* aimed = hitObject();
    const bool emptyHands = !carried;
    // Items need empty hands and no ladder, while Interact objects need only empty hands.
    const bool usable =
        ((aimed->compareTag("Item") && !onLadder) || aimed->compareTag("Interact")) && emptyHands;
    if (usable || aimed->compareTag("Hint")) interactionButton->setActive(true);
    return true;
}

// Casts no ray of its own but uses the last stored hit. The carrying and ladder conditions are
// tested again because they may have changed since the button was shown.
void PlayerControl::InteractWithObject() {
    GameObject* aimed = hitObject();
    if (!aimed) return;
    if (aimed->compareTag("Hint")) {
        if (carried) PlaceCarried(*aimed);
    } else if (aimed->compareTag("Interact")) {
        if (!carried) aimed->sendMessage("Toggle");
    } else if (aimed->compareTag("Item")) {
        if (!carried && !onLadder) UseItem(*aimed);
    }
}

void PlayerControl::sendPlayerMessage(const std::string& m) {
    if (!indicationText) return;
    auto* text = indicationText->getComponent<Text>();
    if (!text) return;
    text->text = m;
    indicationText->setActive(true);
}
