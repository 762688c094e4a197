/*
 * Drives the radio, Morse, television and antenna devices. Radio stations and television channels
 * are child objects that all exist at once, and tuning only sets their volumes, so a hidden one
 * loses no place. Morse keys its message by switching its audio source on and off, which leaves
 * the volume to whichever set it is tuned on. Dials and buttons find their set by name, change its
 * fields and then send the message that retunes it. The antenna is a single timed action that
 * holds the player until it ends.
 */
#include "game/devices/signals.h"

#include <cctype>

#include "core/coro.h"
#include "core/game_object.h"
#include "core/random.h"
#include "core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/openables/key_pad.h"
#include "game/player/player_control.h"

using namespace nh;

namespace {
// Only the child at `on` is heard, and none when `on` is negative.
void tuneChildren(Transform& holder, int on) {
    // A child without an audio source is skipped but still takes up an index, so it can be tuned
    // to and heard as silence.
    for (size_t i = 0; i < holder.childCount(); ++i)
        if (auto* a = holder.child(i)->gameObject()->getComponent<AudioSource>())
            a->volume = int(i) == on ? 1.0f : 0.0f;
}

Transform* sibling(Component& c, const char* name) {
    Transform* parent = c.transform().parent();
    return parent ? parent->find(name) : nullptr;
}

const char* morseCode(char ch) {
    static const char* letters[] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                    ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                    "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
    static const char* digits[] = {"-----", ".----", "..---", "...--", "....-",
                                   ".....", "-....", "--...", "---..", "----."};
    // Relies on letters and digits having consecutive character codes; anything else gives null,
    // which TranslateMessage drops.
    if (ch >= 'A' && ch <= 'Z') return letters[ch - 'A'];
    if (ch >= 'a' && ch <= 'z') return letters[ch - 'a'];
    if (ch >= '0' && ch <= '9') return digits[ch - '0'];
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------- radio

void Radio::Start() {
    speaker = Ref<Transform>(sibling(*this, "Speaker"));
    stations = int(transform().childCount());
    stationOn = Random::range(0, stations);
    ChangeStation();
}

void Radio::ChangeStation() {
    // Switched off, the radio keeps stationOn, so switching it on returns to the same station.
    tuneChildren(transform(), isOn ? stationOn : -1);
}

void Radio::Update() {
    if (!isOn) return;
    if (flicker < 0.2f) {
        flicker += Time::deltaTime();
        return;
    }
    const float s = Random::range(0.95f, 1.05f);
    if (speaker) speaker->setLocalScale(Vec3(s, s, s));
    // Starting again between 0 and 0.1 leaves 0.1 to 0.2 s until the next change, an uneven pulse
    // of up to 5% in size.
    flicker = Random::range(0.0f, 0.1f);
}

void RadioDial::Start() {
    Transform* r = sibling(*this, "Radio");
    radio = Ref<Radio>(r ? r->gameObject()->getComponent<Radio>() : nullptr);
    // The push flips the direction before turning, so a radio that starts switched on needs its
    // power dial set the other way first.
    if (type == Type::Power && radio && radio->isOn) turnDir = -1;
}

void RadioDial::PushButton() {
    if (!radio) return;
    if (type == Type::Power) {
        radio->isOn = !radio->isOn;
    } else if (radio->isOn && radio->stations > 0) {
        // Wraps round: with three stations, 2 is followed by 0. The check above keeps the
        // remainder from dividing by zero.
        radio->stationOn = (radio->stationOn + 1) % radio->stations;
    }
    // Seconds of turning left for Update to spend. The dial turns even when the radio is off and
    // the station stays.
    turn = 1;
    turnDir = -turnDir;
    radio->gameObject()->sendMessage("ChangeStation");
}

void RadioDial::Update() {
    if (turn <= 0) return;
    turn -= Time::deltaTime();
    // A fixed step a frame: the dial's sweep follows the frame rate.
    transform().rotate(Vec3(0, 1, 0), -5.0f * float(turnDir));
}

// ---------------------------------------------------------------- Morse

std::string Morse::TranslateMessage(const std::string& message) {
    // "A 1" becomes ".- .----": spaces are kept as word gaps, and characters without a code
    // vanish.
    std::string out;
    for (char ch : message) {
        if (ch == ' ')
            out += ' ';
        else if (const char* code = morseCode(ch))
            out += code;
    }
    return out;
}

void Morse::Awake() {
    // Silent from the first moment, before any radio's start tunes its station up: whichever
    // starts first, the tuned station is heard.
    morseObject = Ref<AudioSource>(getComponent<AudioSource>());
    if (morseObject) morseObject->volume = 0;
}

void Morse::Start() {
    if (morseObject) morseObject->setEnabled(!offByDefault);
    std::string upper = message;
    // The cast matters, as toupper is undefined for negative values, which a plain char can hold.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    pattern_ = TranslateMessage(upper);
    // Set once the pattern exists; until then OnEnable returns early, so enabling and starting do
    // not launch two routines.
    started_ = true;
    startKeying();
}

void Morse::OnEnable() {
    // A channel of a television is switched off with its screen, which ends the keying; the set
    // switched on again keys the message again from its start.
    if (!started_) return;
    if (morseObject) morseObject->setEnabled(!offByDefault);
    startKeying();
}

void Morse::startKeying() {
    startCoroutine(&Morse::PlayMorseMessage, pattern_);
}

// Takes the text by value, so the coroutine keeps its own copy across its waits.
Routine Morse::PlayMorseMessage(std::string m) {
    // One routine loops for good: a pass that starts the next one would nest without end.
    for (;;) {
        co_await seconds(letterDelay);
        if (m.empty()) {
            // Nothing to key: wait between passes, never loop within one frame.
            co_await seconds(emptyPassWait);
            continue;
        }
        for (size_t i = 0; i < m.size(); ++i) {
            const char ch = m[i];
            if (ch == '.' || ch == '-') {
                // The source rests at !offByDefault and takes the opposite state during a mark:
                // with offByDefault true a dot is a burst of sound, otherwise a gap in it.
                if (morseObject) morseObject->setEnabled(offByDefault);
                co_await seconds(ch == '.' ? dotDelay : dashDelay);
                if (morseObject) morseObject->setEnabled(!offByDefault);
            } else if (ch == ' ') {
                if (morseObject) morseObject->setEnabled(!offByDefault);
                co_await seconds(wordDelay);
            }
            // The last symbol skips this gap because the next pass opens with the same
            // letterDelay.
            if (i + 1 < m.size()) co_await seconds(letterDelay);
        }
    }
}

// ---------------------------------------------------------------- television

void TVScreen::Start() {
    channels = int(transform().childCount());
    channelOn = Random::range(0, channels);
    if (auto* r = getComponent<Renderer>()) mat = r->material();
    // Hidden at zero size until Update first gives it a height.
    transform().setLocalScale(Vec3(0));
    ChangeChannel();
}

void TVScreen::ChangeChannel() {
    tuneChildren(transform(), isOn ? channelOn : -1);
}

void TVScreen::Update() {
    const float dt = Time::deltaTime();
    if (delay > 0) {
        delay -= dt;
    } else {
        // Probes for an obstacle above every 0.1 s rather than each frame. The ray on the left is
        // cast only if the right one misses, and the length is measured from the centre: a hit 0.3
        // across and 0.4 up is 0.5 away, giving 0.4.
        delay = 0.1f;
        const Vec3 at = transform().position();
        const Vec3 right = transform().right();
        const Vec3 up = transform().up();
        if (Physics::raycast(at + right * 0.3f, up, 1, hit) ||
            Physics::raycast(at - right * 0.3f, up, 1, hit))
            maxLength = glm::length(hit.point - at) - 0.1f;
        else
            maxLength = 1;
    }
    if (flicker < 0.2f) {
        flicker += dt;
        return;
    }
    tint = Random::range(0.4f, 0.6f);
    if (mat) mat->setColor("_TintColor", Color{0.5f, 0.5f, 0.5f, tint * 0.5f});
    // With tint between 0.4 and 0.6 the height factor runs from 0.78 to 0.82, so brightness and
    // height flicker together.
    transform().setLocalScale(Vec3(1, maxLength * (tint * 0.2f + 0.7f), 1));
    flicker = Random::range(0.0f, 0.1f);
}

void TVButton::Start() {
    Transform* parent = transform().parent();
    Transform* set = parent ? parent->parent() : nullptr;
    Transform* s = set ? set->find("Screen") : nullptr;
    screen = Ref<TVScreen>(s ? s->gameObject()->getComponent<TVScreen>() : nullptr);
    // Only the power button does this, so the screen object starts out matching isOn.
    if (type == Type::Power && screen) screen->gameObject()->setActive(screen->isOn);
}

void TVButton::PushButton() {
    if (!screen) return;
    if (type == Type::Power) {
        screen->isOn = !screen->isOn;
        // Deactivating the object also stops what runs on its channels, which is why Morse starts
        // over in OnEnable.
        screen->gameObject()->setActive(screen->isOn);
    } else {
        if (!screen->isOn) return;
        if (screen->channels > 0) screen->channelOn = (screen->channelOn + 1) % screen->channels;
    }
    screen->gameObject()->sendMessage("ChangeChannel");
}

// ---------------------------------------------------------------- antenna

void Antenna::PushButton() {
    if (actionDone) return;
    PlayerControl* p = findPlayerControl();
    if (!p || !p->GetPlayerHasSatCoord()) return;
    p->blockPlayer();
    // Set before the routine starts, so a second push during the turn is ignored.
    actionDone = true;
    startCoroutine("rotateSat");
}

Routine Antenna::rotateSat() {
    if (auto* motor = getComponent<AudioSource>()) motor->Play();
    // Fifteen steps of 0.2 s take about 3 s and add up to -46.5 on one axis and 90 on the other.
    for (int i = 0; i < 15; ++i) {
        co_await seconds(0.2);
        if (xAxis) xAxis->rotate(Vec3(1, 0, 0), -3.1f);
        if (yAxis) yAxis->rotate(Vec3(0, 1, 0), 6.0f);
    }
    if (PlayerControl* p = findPlayerControl()) {
        // Releases the block set in PushButton, before the puzzle is reported.
        p->unBlockPlayer();
        p->SolvedPuzzle();
    }
}
