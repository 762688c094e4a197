/*
 * Turns a press into a change of state, and lets Update ease the moving part toward the pose of
 * that state. Toggle tests the requirements, then the lock, and then either forwards the press as
 * a message or picks the next state. The easing reads the state afresh each frame, so a press in
 * mid-movement just changes the target. Start must first record the closed pose and find the pivot
 * or the markers; if something is missing the component goes inert, and Toggle and Update return
 * at once.
 */
#include "game/openables/interact.h"

#include <cmath>

#include "core/game_object.h"
#include "core/log.h"
#include "core/time.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "game/player/functions.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// Shares of the remaining way covered per second: in a frame of 0.02 seconds a closing part covers
// 0.1 of the gap, an opening one 0.04.
constexpr float rateClosed = 5, rateOpen = 2, rateAjar = 1;
// A door with an openAngle of 90 stands ajar at 18 degrees.
constexpr float ajarShare = 0.2f;
constexpr float knobSeconds = 0.5f;
constexpr float knobDegreesPerSecond = 50;
constexpr float enableOnUseReach = 0.1f;
// Below this the pose is taken as reached and left alone, so idle doors cost nothing.
constexpr float settled = 1e-4f;

bool near(const Vec3& a, const Vec3& b, float tolerance) {
    const Vec3 d = glm::abs(a - b);
    return d.x < tolerance && d.y < tolerance && d.z < tolerance;
}
} // namespace

bool Interact::rotating() const {
    return type == Type::Horizontal || type == Type::Vertical || type == Type::VerticalInverse;
}

void Interact::Start() {
    // With no player found, a locked object and a Vertical door refuse every press, as both need
    // to ask the player something.
    if (GameObject* p = GameObject::findWithTag("Player")) playerTransform = Ref<Transform>(&p->transform());
    if (type == Type::Vertical) knob = Ref<Transform>(transform().find("DoorKnob"));
    // Has to come before the set-up below, which uses the parent and the markers without testing
    // them.
    if (!checkSetUp()) {
        inert = true;
        return;
    }
    if (rotating()) {
        // The parent is the hinge: turning it swings this object around it.
        myTransform = Ref<Transform>(transform().parent());
        closedRotation = myTransform->eulerAngles();
        // This x-axis target serves Horizontal; the two vertical kinds replace it with a y-axis
        // one when pressed.
        openedRotation = closedRotation + Vec3(openAngle, 0, 0);
        currentRotation = closedRotation;
    } else if (type == Type::Linear) {
        myTransform = Ref<Transform>(&transform());
        openedPosition = Ref<Transform>(transform().find("Open"));
        closedPosition = Ref<Transform>(transform().find("Closed"));
        // The markers stay where they are while the object slides.
        openedPosition->setParent(transform().parent());
        closedPosition->setParent(transform().parent());
    }
}

bool Interact::checkSetUp() {
    const std::string where = "Interact " + gameObject()->path() + ": ";
    auto fail = [&](const std::string& why) {
        log::warning(where + why + "; it is left inert");
        return false;
    };
    if (rotating() && !transform().parent())
        return fail("a turning kind needs a parent to turn about (its pivot)");
    if (type == Type::Linear && (!transform().find("Open") || !transform().find("Closed")))
        return fail("a drawer needs the marker children \"Open\" and \"Closed\"");
    // An empty entry would count as unmet at each press and block the object for good, so it is
    // reported here.
    for (auto* list : {&requiredToBeClosed, &requiredToBeOpen})
        for (auto& r : *list)
            if (!r) return fail("a requirement entry names no Interact");
    return true;
}

PlayerControl* Interact::player() const {
    return playerTransform ? playerTransform->gameObject()->getComponent<PlayerControl>() : nullptr;
}

void Interact::play(const std::shared_ptr<AudioClip>& clip, bool ownSource) {
    AudioSource* source = nullptr;
    if (ownSource)
        source = getComponent<AudioSource>();
    else if (Transform* parent = transform().parent())
        source = parent->gameObject()->getComponent<AudioSource>();
    Functions::PlaySound(clip, source, 1, 0.1f);
}

void Interact::Toggle() {
    if (inert) return;
    // Requirements come before the lock, so a blocked press does not use up the key's unlocking.
    if (!passesRequirements() || !passesLock()) return;
    switch (type) {
    case Type::Button:
        gameObject()->sendMessage("PushButton");
        play(openSound, true);
        return;
    case Type::Lock:
        gameObject()->sendMessage("Unlock");
        play(openSound, true);
        return;
    case Type::Vertical:
        // This may already have closed the door, so the switch on state below must come after it.
        if (!sideOfVertical()) return;
        break;
    case Type::VerticalInverse:
        openedRotation = closedRotation + Vec3(0, openAngle, 0);
        break;
    case Type::Horizontal:
    case Type::Linear:
        break;
    }
    switch (state) {
    case State::Ajar:
        Open();
        break;
    case State::Open:
        Close();
        break;
    case State::Closed:
        if (type == Type::Vertical) {
            // A twist still under way is left to finish. A full one turns the knob 25 degrees in
            // half a second, then turnKnob reverses it for as long.
            if (turn <= 0) {
                turn = knobSeconds;
                turnDir = 1;
            }
            state = State::Ajar;
            play(ajarSound, false);
        } else {
            Open();
        }
        break;
    }
}

bool Interact::passesRequirements() {
    for (auto& r : requiredToBeOpen)
        if (!r || r->state != State::Open) {
            play(lockedSound, false);
            return false;
        }
    // Unlike the list above, this one refuses without a sound.
    for (auto& r : requiredToBeClosed)
        if (!r || r->state != State::Closed) return false;
    return true;
}

bool Interact::passesLock() {
    if (!lockedWith) return true;
    PlayerControl* p = player();
    if (!p) return false;
    const bool own = type == Type::Lock;
    if (p->HasItem(lockedWith.get())) {
        play(unlockSound, own);
        // Forgetting the item leaves the object unlocked from now on. The press ends here all the
        // same; it takes another to move the object.
        lockedWith.reset();
        return false;
    }
    play(lockedSound, own);
    if (!own && lockedWith->name == "Crowbar") p->sendPlayerMessage("You need a crowbar");
    return false;
}

bool Interact::sideOfVertical() {
    if (!playerTransform) return false;
    Vec3 d = playerTransform->position() - transform().position();
    const float length = glm::length(d);
    // A player standing right at the object's origin would make this a division by zero; the zero
    // vector used instead counts as Back.
    d = length > 1e-5f ? d / length : Vec3(0);
    const Side side = glm::dot(d, transform().right()) > 0 ? Side::Front : Side::Back;
    const Side other = side == Side::Front ? Side::Back : Side::Front;
    // Pressed again from the side it was opened from, an open door is closed here and Toggle goes
    // on from Closed, which leaves it ajar. From the other side Toggle's own switch closes it.
    if (state == State::Open && openedFrom == side) {
        Close();
    } else if (state == State::Ajar && openedFrom == other) {
        Close();
        return false;
    }
    const Vec3 up(0, 1, 0);
    const float sign = side == Side::Front ? -1.0f : 1.0f;
    // Closed at y 90 with an openAngle of 90, a press from the front gives 0 for open and 72 for
    // ajar; from the back it gives 180 and 108.
    openedRotation = closedRotation + sign * up * openAngle;
    ajarRotation = closedRotation + sign * up * openAngle * ajarShare;
    openedFrom = side;
    return true;
}

void Interact::Open() {
    if (singleUse) {
        gameObject()->tag = "Untagged";
        if (gameObject()->name == "Bolt")
            if (auto* c = getComponent<Collider>()) c->setEnabled(false);
    }
    // Read before state is overwritten; a repeated Open plays its sound again but sends no
    // message.
    const bool wasOpen = state == State::Open;
    state = State::Open;
    play(openSound, false);
    // Scene bindings on this object (EventBinding's onOpened) hear of each opening once.
    if (!wasOpen) gameObject()->sendMessage("Opened");
}

void Interact::Close() {
    state = State::Closed;
    play(closeSound, false);
}

void Interact::Update() {
    if (inert) return;
    turnKnob();
    if (rotating())
        easeRotation();
    else if (type == Type::Linear)
        easeLinear();
}

void Interact::turnKnob() {
    if (!knob) return;
    if (turn > 0) {
        turn -= Time::deltaTime();
        // The knob turns about its own x axis, so the twist stays right whatever way the door has
        // swung.
        knob->rotate(Vec3(1, 0, 0), -knobDegreesPerSecond * Time::deltaTime() * float(turnDir), Space::Self);
    } else if (turnDir == 1) {
        turn = knobSeconds;
        turnDir = -1;
    }
}

void Interact::easeRotation() {
    if (!myTransform) return;
    Vec3 target = closedRotation;
    float rate = rateClosed;
    if (state == State::Open) {
        target = openedRotation;
        rate = rateOpen;
    } else if (state == State::Ajar) {
        target = ajarRotation;
        rate = rateAjar;
    }
    if (near(currentRotation, target, settled)) {
        if (currentRotation == target) return;
        // The first frame within the tolerance lands exactly on the target; the following ones see
        // equality and leave the transform untouched.
        currentRotation = target;
    } else {
        // The clamp keeps a long frame from overshooting: rate 5 over 0.3 seconds gives 1.5, cut
        // to 1.
        const float f = math::clamp01(rate * Time::deltaTime());
        currentRotation += (target - currentRotation) * f;
    }
    myTransform->setEulerAngles(currentRotation);
}

void Interact::easeLinear() {
    if (!myTransform || !openedPosition || !closedPosition) return;
    const bool open = state == State::Open;
    // World positions are read from the markers each frame, so a drawer follows if its parent
    // moves.
    const Vec3 target = open ? openedPosition->position() : closedPosition->position();
    const Vec3 at = myTransform->position();
    if (!near(at, target, settled)) {
        const float f = math::clamp01((open ? rateOpen : rateClosed) * Time::deltaTime());
        myTransform->setPosition(at + (target - at) * f);
    }
    // Tested by distance and not by state, so the object appears once the drawer is nearly open.
    // Dropping the reference makes it happen once.
    if (enableOnUse && glm::length(myTransform->position() - openedPosition->position()) < enableOnUseReach) {
        enableOnUse->setActive(true);
        enableOnUse.reset();
    }
}
