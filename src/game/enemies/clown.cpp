/*
 * Moves the clown and decides when he appears. GameLogic checks the player's position and the
 * state of doors, window and blind every frame, puts the clown at a marker and starts one of his
 * modes through climb, SlideDown, Chase or AttackFromLadder. Clown::Update then carries out the
 * mode until a strike sets hit, which stops his movement, and the strike ends in a "Kill" message
 * to the player. Most of the scares have a flag of their own so that they happen once.
 */
#include "game/enemies/clown.h"

#include <algorithm>

#include "core/random.h"
#include "core/runtime.h"
#include "core/time.h"
#include "game/player/functions.h"

using namespace nh;

namespace {

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

} // namespace

// ---------------------------------------------------------------- the clown

void Clown::Start() {
    anim = Ref<Animation>(getComponentInChildren<Animation>(true));
    steps_ = Ref<CharacterFootstepAudio>(getComponent<CharacterFootstepAudio>());
    if (!anim) return;
    anim->setSpeed("Idle", 0.3f);
    anim->setSpeed("IdleLadder", 0.3f);
}

// May be called every frame with the same clip. Of all the clips only "Chase" has steps; any other
// silences them.
void Clown::play(const char* clip) {
    if (clip_ != clip) {
        // The steps follow the clip once per change, not every frame.
        if (steps_) {
            if (std::string(clip) == "Chase")
                steps_->PlayWalk();
            else
                steps_->StopAllSounds();
        }
        clip_ = clip;
    }
    if (anim) anim->Play(clip);
}

void Clown::Update() {
    if (hit) return;
    const float dt = Time::deltaTime();
    if (slide) {
        play("IdleLadder");
        // The delay keeps counting below zero and so times the descent too: he waits 3 to 7 s on
        // the ladder, then sinks one unit a second until -2, about two units in all.
        slideDelay -= dt;
        if (slideDelay > 0) return;
        if (slideDelay > -2)
            transform().setPosition(transform().position() - Vec3(0, dt, 0));
        else
            slide = false;
    }
    if (climb) {
        if (!ladderTop) return;
        const Vec3 at = transform().position();
        const Vec3 top = ladderTop->position();
        // The climb covers a share of the remaining distance each frame and would never arrive
        // exactly, so 0.1 counts as the top. From 3 units away that takes about 3.4 s.
        if (distance(at, top) > 0.1f) {
            transform().setPosition(at + (top - at) * std::clamp(dt, 0.0f, 1.0f));
            play("Climb");
        } else {
            play("IdleLadder");
            climb = false;
        }
    }
    if (canChase) {
        if (!player) return;
        if (distance(transform().position(), player->position()) > attackDistance) {
            // He walks along his own forward axis, not straight at the player. The turn at the end
            // of Update does the steering, so he curves after a player who dodges.
            transform().translate(Vec3(0, 0, chaseSpeed * dt), Space::Self);
            play("Chase");
        } else {
            startCoroutine(&Clown::Attack);
        }
    }
    // Tested again because the attack started above may have set it during this frame; he then
    // stops turning towards the player.
    if (hit) return;
    if (!climb && !slide && !canChase) play("Idle");
    if (player) Functions::SmoothLookAt(transform(), player->position(), 100, true);
}

void Clown::Chase() {
    canChase = true;
    if (player) {
        transform().setRotation(math::lookRotation(player->position() - transform().position()));
        // Keeps only the heading. A player above or below would otherwise tilt him, and his
        // forward walk would leave the ground.
        transform().setEulerAngles(Vec3(0, transform().eulerAngles().y, 0));
    }
    Functions::PlaySound(chaseSound, nullptr, 1, 0.1f);
}

void Clown::SlideDown() {
    slide = true;
    slideDelay = Random::range(3.0f, 7.0f);
}

Routine Clown::strike(const char* clip) {
    // Blocks Update from here on, so no other clip replaces the blow and no second attack starts.
    // strike leaves it set afterwards.
    hit = true;
    play(clip);
    co_await seconds(0.7);
    // The distance is not checked again after the 0.7 s, so stepping back during the swing does
    // not save the player.
    if (player) player->gameObject()->sendMessage("Kill", {}, true);
}

Routine Clown::Attack() {
    return strike("Hit");
}

Routine Clown::AttackFromLadder() {
    return strike("HitLadder");
}

// ---------------------------------------------------------------- the scene's cues

bool GameLogic::place(const Ref<Transform>& at) {
    if (!clown || !at) return false;
    clown->setPosition(at->position());
    return true;
}

bool GameLogic::blindOpen() const {
    if (!bathroomBlind) return false;
    // Finds the blind's state by field name, without knowing the component's type. The first
    // component with an "open" field decides, and a value that is not a bool counts as closed.
    for (const auto& c : bathroomBlind->components()) {
        const FieldInfo* f = c->type().field("open");
        if (!f) continue;
        const Value v = f->get(c.get());
        return v.is<bool>() && v.as<bool>();
    }
    return false;
}

void GameLogic::Update() {
    frame();
}

// Runs the cues in a fixed order and returns false at the first missing reference, which skips
// everything below it for that frame, the rain included. A new cue's place in the order therefore
// decides which references it depends on.
bool GameLogic::frame() {
    if (!player || !clown) return false;
    const Vec3 p = player->position();
    const float dt = Time::deltaTime();

    if (!diningDoor || !kitchenDoor) return false;
    if (distance(p, diningDoor->position()) < doorCueDistance ||
        distance(p, kitchenDoor->position()) < doorCueDistance) {
        if (!playerScript) return false;
        // This cue has no flag: he is put at the marker again in every frame the player spends
        // near either door. Holding the key sends him to the street instead of the sliding marker.
        if (!place(playerScript->HasItem(slidingKey.get()) ? clownStreet : clownSliding)) return false;
    }

    if (isTrapped && distance(p, clown->position()) < trapReachDistance) {
        player->gameObject()->sendMessage("EndGame", {}, true);
        // Cleared at once so that "EndGame" is sent a single time.
        isTrapped = false;
    }

    if (!frontDoor) return false;
    if (distance(p, frontDoor->position()) < doorCueDistance && !place(clownStreet)) return false;

    if (!appearedInGarden) {
        if (!rabbitHutch) return false;
        if (distance(p, rabbitHutch->position()) < rabbitCueDistance) {
            // The flag is set only after the placing succeeds, so a missing marker leaves the cue
            // to be tried again next frame.
            if (!clownScript || !place(clownRabbit)) return false;
            appearedInGarden = true;
            clownScript->Chase();
        }
    }

    if (!appearedAtBathroom) {
        if (!bathroomBlind) return false;
        if (blindOpen()) {
            // place comes last because it is the one test that changes something: if a ladder or
            // the script is missing, the clown has not been moved.
            if (!ladderBathroom || !ladderStudy || !clownScript || !place(clownBathroom)) return false;
            appearedAtBathroom = true;
            ladderBathroom->setActive(true);
            ladderStudy->setActive(false);
            clownScript->climb = true;
        }
    }

    if (!attacked) {
        if (!bathroomWindow) return false;
        if (bathroomWindow->state == Interact::State::Open) {
            if (!clownScript) return false;
            // Set before the coroutine starts, since the window stays open and would start another
            // strike every frame.
            attacked = true;
            startCoroutine(clownScript->AttackFromLadder());
        }
    }

    if (!appearedAtStudy) {
        if (!studyDoor) return false;
        if (studyDoor->state == Interact::State::Open) {
            if (!ladderBathroom || !ladderStudy || !clownScript || !place(clownStudy)) return false;
            appearedAtStudy = true;
            ladderStudy->setActive(true);
            ladderBathroom->setActive(false);
            clownScript->SlideDown();
        }
    }

    // The height test keeps a player below ground, under the same stretch of street, from setting
    // off the chase.
    if (!chasedInStreet && p.y > -5 && p.x < -18) {
        if (!clownScript) return false;
        chasedInStreet = true;
        clownScript->Chase();
    }

    // The player's own fall watch gives the fall its hit and fade; a second kill of a dead
    // player is ignored, so one fall costs one life whichever of the two sees it first.
    if (!fell && p.y < -15) {
        fell = true;
        player->gameObject()->sendMessage("Kill", {}, true);
    }

    const bool indoors = p.z > -5 && p.z < 12;
    // The volume drifts at rainRate a second instead of jumping when the player crosses the
    // threshold. std::clamp needs rainIndoors to be no greater than rainOutdoors.
    volume = std::clamp(volume + (indoors ? -rainRate : rainRate) * dt, rainIndoors, rainOutdoors);
    if (!rain) return false;
    rain->volume = volume;
    return true;
}

void GameLogic::TrapPlayer() {
    // Only arms the ending: frame sends "EndGame" once the player is within trapReachDistance of
    // the clown, who is moved to the sewer marker here.
    isTrapped = true;
    if (cellDoor) cellDoor->gameObject()->sendMessage("Close", {}, true);
    place(clownSewer);
}

void Trap::TrapPlayer() {
    // The receiver is found by method name, so this string has to change together with the name of
    // the method it calls.
    if (GameObject* scene = Runtime::current().find("Scene")) scene->sendMessage("TrapPlayer", {}, true);
}

void slowDownClownIntro::Start() {
    // Each instance draws its own speed, so several of them side by side would not sway in step.
    if (auto* a = getComponentInChildren<Animation>(true)) a->setSpeed("Idle", Random::range(0.15f, 0.3f));
}
