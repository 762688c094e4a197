/*
 * Turns a push into motion that runs down over the following frames. PushButton sets a timer, a
 * speed or a setting, and Update plays it out, moving the part and its sound together. The crank
 * and the gramophone are separate objects joined by one flag: the crank's Update writes isOn and
 * the gramophone's Update follows it. The music box and the balloon have no push and follow an
 * Interact's state. The book's pages move only between Read and Reset.
 */
#include "game/props/fixtures.h"

#include <algorithm>

#include "core/random.h"
#include "core/time.h"
#include "game/player/functions.h"
#include "game/props/household.h"

using namespace nh;

namespace {
// A missing reference counts as closed: the music box then stays silent and the balloon stays put.
bool isOpen(const Ref<Interact>& i) {
    return i && i->state == Interact::State::Open;
}
} // namespace

void CeilingFan::Start() {
    startPosition = transform().position();
    pulledPosition = startPosition - Vec3(0, 0.3f, 0);
}

// The pull eases at rate 1 for one second, so this object covers roughly 63% of the 0.3 units down
// before it turns back.
void CeilingFan::Update() {
    const float dt = Time::deltaTime();
    Vec3 target = startPosition;
    if (pull > 0) {
        pull -= dt;
        target = pulledPosition;
    }
    transform().setPosition(props::ease(transform().position(), target, 1, dt));
    speed = props::ease(speed, float(setting) * 2, 1, dt);
    if (blades) blades->rotate(Vec3(0, 0, 1), speed * 50 * dt);
    if (bladeSound) bladeSound->volume = std::clamp(speed, 0.0f, 1.0f);
}

void CeilingFan::PushButton() {
    if (pull > 0) return;
    pull = 1;
    // Counts down and wraps: 0, 3, 2, 1, 0. The first push from off thus gives the fastest
    // setting.
    setting = setting - 1 < 0 ? 3 : setting - 1;
}

// Speed drops by 1 a second from 5, so a push lasts five seconds; pushing again restarts at 5 and
// does not add up.
void Globe::Update() {
    speed = std::clamp(speed - Time::deltaTime(), 0.0f, 5.0f);
    transform().rotate(Vec3(0, 0, 1), -40 * speed * Time::deltaTime());
}

void Globe::PushButton() {
    speed = 5;
}

void Gramophone::Start() {
    music = getComponent<AudioSource>();
    record = transform().find("Record");
    topPivot = transform().find("Top");
}

void Gramophone::Update() {
    const float dt = Time::deltaTime();
    if (isOn) {
        if (speed < 5) speed += dt;
        // From rest the music swells only after about four seconds and is full a second later.
        // Switched off, it fades within a second while the record needs about five to stop.
        if (speed > 4) volume_ = std::clamp(volume_ + dt, 0.0f, 1.0f);
        if (flicker < 0.2f) {
            flicker += dt;
        } else {
            if (topPivot) topPivot->setLocalScale(Vec3(1) * Random::range(0.95f, 1.05f));
            // Starting between 0 and 0.1 leaves 0.1 to 0.2 seconds until the next change of size,
            // so the rhythm stays irregular.
            flicker = Random::range(0.0f, 0.1f);
        }
    } else {
        if (speed > 0) speed -= dt;
        volume_ = std::clamp(volume_ - dt, 0.0f, 1.0f);
    }
    if (music) music->volume = volume_;
    if (record) record->rotate(Vec3(0, 0, 1), speed * 10 * dt);
}

void GramophoneHandle::Start() {
    Transform* p = transform().parent();
    Transform* pp = p ? p->parent() : nullptr;
    if (pp) gramophone = pp->gameObject()->getComponent<Gramophone>();
}

// From rest, three seconds of winding bring speed to 3 and switch the gramophone on; the other
// seven hold it there. Then speed falls from 3 to -10 in thirteen seconds, and only at the bottom
// is the gramophone switched off.
void GramophoneHandle::Update() {
    const float dt = Time::deltaTime();
    if (turn > 0) {
        if (speed < 3)
            speed += dt;
        else if (gramophone)
            gramophone->isOn = true;
        turn -= dt;
    } else if (gramophone && gramophone->isOn) {
        if (speed > -10)
            speed -= dt;
        else
            gramophone->isOn = false;
    }
    // Once a frame, not by the frame time: the crank's look, not its timing.
    if (speed > 0 && transform().parent()) transform().parent()->rotate(Vec3(1, 0, 0), -speed);
}

void GramophoneHandle::PushButton() {
    turn = 10;
    // From -10 the climb to 3 would take thirteen seconds, longer than the ten a push gives.
    if (speed < 0) speed = 0;
}

void OvenKnob::Start() {
    if (Transform* s = transform().find("Sound")) {
        gasSound = s->gameObject();
        gasSound->setActive(false);
    }
}

void OvenKnob::Update() {
    if (turn > 0) {
        turn -= Time::deltaTime();
        transform().rotate(Vec3(0, 1, 0), 50.0f * float(dir) * Time::deltaTime());
    } else if (!isOn && gasSound) {
        // Reached only when the knob has finished turning back, so the gas is heard until then.
        gasSound->setActive(false);
    }
}

void OvenKnob::PushButton() {
    turn = 1.5f;
    isOn = !isOn;
    if (isOn) {
        if (gasSound) gasSound->setActive(true);
        dir = 1;
    } else {
        dir = -1;
    }
}

void ToyMobile::Start() {
    audioSource = getComponent<AudioSource>();
}

void ToyMobile::Update() {
    const float dt = Time::deltaTime();
    if (turning > 0) {
        turning -= dt;
        speed += 0.5f * dt;
    } else {
        speed -= 0.5f * dt;
    }
    speed = std::clamp(speed, 0.0f, 1.0f);
    transform().rotate(Vec3(0, 0, 1), -40 * speed * dt);
}

void ToyMobile::PushButton() {
    turning = 10;
    if (!audioSource) return;
    if (audioSource->isPlaying())
        audioSource->Stop();
    else
        audioSource->Play();
}

void MusicBox::Start() {
    myAudio = getComponent<AudioSource>();
}

void MusicBox::Update() {
    if (isOpen(interaction)) {
        if (myAudio) myAudio->volume = 1;
        transform().rotate(Vec3(1, 0, 0), 30 * Time::deltaTime());
    } else if (myAudio) {
        myAudio->volume = 0;
    }
}

void Balloon::Update() {
    if (isOpen(inside) && transform().position().y < 0)
        transform().translate(Vec3(0, 0.8f * Time::deltaTime(), 0), Space::World);
}

void Book::Start() {
    myTransform = transform().find("Book");
    if (myTransform) title = myTransform->find("Text");
    pageAngle[0] = pageAngle[1] = 0;
}

void Book::Update() {
    if (!reading) return;
    const float dt = Time::deltaTime();
    xPos = currentPage_ < 0 ? 0.1f : currentPage_ == 0 ? 0.0f : -0.1f;
    if (myTransform)
        myTransform->setLocalPosition(props::ease(myTransform->localPosition(), Vec3(-xPos, 0, 0), 2, dt));
    for (int i = 0; i < 2; ++i) {
        // Page i counts as turned when currentPage_ is at least i: at 0 the first goes to 170 and
        // the second stays at 0. A full turn takes 170 / 150, about 1.1 seconds.
        pageAngle[i] = std::clamp(pageAngle[i] + (currentPage_ >= i ? 150 : -150) * dt, 0.0f, 170.0f);
        if (size_t(i) < pages.size() && pages[size_t(i)])
            pages[size_t(i)]->setLocalEulerAngles(Vec3(0, 0, pageAngle[i]));
    }
}

void Book::Read() {
    xPos = 0.1f;
    reading = true;
    // The same place Update eases to for the cover, so a closed book does not slide when reading
    // begins.
    if (myTransform) myTransform->setLocalPosition(Vec3(-0.1f, 0, 0));
    transform().setLocalEulerAngles(Vec3(-90, 0, 0));
    if (title) title->gameObject()->setActive(false);
}

// Keeps currentPage_ within -1 to 1. A refused turn returns before the sound is played.
void Book::TurnPage(int dir) {
    if (dir == 1 && currentPage_ <= 0)
        ++currentPage_;
    else if (dir == -1 && currentPage_ >= 0)
        --currentPage_;
    else
        return;
    Functions::PlaySound(sound, getComponent<AudioSource>(), 1, 0.1f);
}

void Book::Reset() {
    reading = false;
    currentPage_ = -1;
    if (myTransform) myTransform->setLocalPosition(Vec3(0));
    if (title) title->gameObject()->setActive(true);
    for (auto& p : pages)
        if (p) p->setLocalEulerAngles(Vec3(0));
    // Must go back together with the pages, or the next reading would start from the old angles.
    pageAngle[0] = pageAngle[1] = 0;
}
