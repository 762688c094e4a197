// The radio and its dials, the Morse keyer, the television's buttons and beam, the antenna.
#include <cmath>
#include <vector>

#include "devices_fixture.h"
#include "game/devices/signals.h"

namespace nh::test {
namespace {

// A set: a holder with the station holder (or screen) at `holderName`, its `n` sound children,
// the "Speaker" and whatever controls the test adds under the set.
struct SignalWorld : DeviceWorld {
    GameObject* set = nullptr;
    GameObject* holder = nullptr;
    std::vector<AudioSource*> sounds;

    // The set is named after its holder, so "Radio" hangs under "RadioSet". The tests put their
    // controls and the speaker under the set, beside the holder, while the sounds are the holder's
    // own children.
    GameObject* buildSet(const char* holderName, int n, const Vec3& at = {0, 1, 3}) {
        set = w.object(std::string(holderName) + "Set");
        set->transform().setPosition(at);
        holder = w.object(holderName, set);
        for (int i = 0; i < n; ++i) {
            GameObject* s = w.object("Sound" + std::to_string(i), holder);
            auto* a = s->addComponent<AudioSource>();
            a->clip = AudioClip::tone("sound" + std::to_string(i), 100, 10.0, 0.5f, 1000);
            // Looped, so a sound does not run out during a test. Which station is tuned is then a
            // matter of volume alone, and that is what audible() looks at.
            a->loop = true;
            sounds.push_back(a);
        }
        return holder;
    }
    // A control pressed through its own Interact.
    GameObject* control(const std::string& name, GameObject* parent) {
        GameObject* c = w.object(name, parent);
        c->tag = "Interact";
        c->addComponent<BoxCollider>()->size = Vec3(0.05f);
        c->addComponent<Interact>()->type = Interact::Type::Button;
        return c;
    }
    // The index of the only audible child, -1 for none, -2 for more than one.
    int audible() const {
        // The first audible child replaces -1 with its index and a second turns that into -2. A
        // third keeps it there, because -2 is not -1 either: volumes 0, 1, 0 give 1, while 1, 1, 1
        // give -2.
        int on = -1;
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i]->volume > 0) on = on == -1 ? int(i) : -2;
        return on;
    }
};

// ---------------------------------------------------------------- radio

struct RadioWorld : SignalWorld {
    Radio* radio = nullptr;
    RadioDial *power = nullptr, *station = nullptr;
    GameObject* speaker = nullptr;

    // The power state and the station dial's type are set before open(), so the radio and its
    // dials wake with them. The speaker is not assigned to the radio; the first test checks that
    // the radio has found it.
    explicit RadioWorld(bool on, int n = 3) {
        radio = buildSet("Radio", n)->addComponent<Radio>();
        radio->isOn = on;
        speaker = w.object("Speaker", set);
        power = control("PowerDial", set)->addComponent<RadioDial>();
        station = control("StationDial", set)->addComponent<RadioDial>();
        station->type = RadioDial::Type::Station;
        open();
    }
};

TEST(Radio, StartsOnARandomStationHeardOnlyWhileOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        RadioWorld w(on);
        EXPECT_EQ(w.radio->stations, 3);
        EXPECT_EQ(w.radio->speaker.get(), &w.speaker->transform());
        // The first station is random, so the test can hold it to the range 0 to 2 and compare the
        // audible child with whatever was chosen.
        EXPECT_GE(w.radio->stationOn, 0);
        EXPECT_LT(w.radio->stationOn, 3);
        EXPECT_EQ(w.audible(), on ? w.radio->stationOn : -1);
        EXPECT_EQ(w.power->turnDir, on ? -1 : 1) << "switching on always turns the dial the same way";
    }
}

TEST(Radio, DialsCycleTheStationsAndSwitchThePower) {
    RadioWorld w(false);
    // Remembered because it is random: the steps below count on from it, so they hold for any
    // first station.
    const int first = w.radio->stationOn;
    struct Step {
        const char* press; // "power" or "station"
        bool on;
        int station; // counted on from the first station
    };
    // The station after a step is (first + station) % 3. Starting from station 2, the first press
    // while on gives (2 + 1) % 3 = 0, and a count of 3 is back at 2. Switching off and on again
    // must not move it.
    const Step steps[] = {
        {"station", false, 0}, // an off radio's dial turns and changes nothing
        {"power", true, 0},    {"station", true, 1},
        {"station", true, 2},  {"station", true, 3}, // past the last station: station 0 again
        {"power", false, 3},   {"power", true, 3},   // the same station as before
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " -> station " + std::to_string(s.station));
        RadioDial* dial = std::string(s.press) == "power" ? w.power : w.station;
        const int dir = dial->turnDir;
        const Quat before = dial->transform().localRotation();
        w.press(dial->gameObject());
        // `turn` is set to 1 by the press and has run out after 1.1 s, so the wait below also lets
        // one turn end before the next step presses a dial.
        EXPECT_FLOAT_EQ(dial->turn, 1);
        // The direction flips with the press itself, so the next turn goes back the other way.
        EXPECT_EQ(dial->turnDir, -dir);
        w.run(1.1);
        EXPECT_LE(dial->turn, 0);
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and its sign carries no meaning because q and -q are the same rotation. Below 0.999 the
        // dial stands more than about five degrees from where it was.
        EXPECT_LT(std::fabs(glm::dot(before, dial->transform().localRotation())), 0.999f)
            << "the dial turned";
        EXPECT_EQ(w.radio->isOn, s.on);
        EXPECT_EQ(w.radio->stationOn, (first + s.station) % 3);
        EXPECT_EQ(w.audible(), s.on ? w.radio->stationOn : -1);
    }
}

TEST(Radio, TheSpeakerTremblesOnlyWhilePlaying) {
    RadioWorld w(false);
    w.run(1);
    // Exactly one: while the radio is off the scale is not touched at all.
    EXPECT_EQ(w.speaker->transform().localScale(), Vec3(1));
    w.press(w.power->gameObject());
    w.run(1);
    const float s = w.speaker->transform().localScale().x;
    // Read at one moment after a second of playing. The scale must have left 1 and stay within a
    // twentieth of it.
    EXPECT_NE(s, 1.0f);
    EXPECT_GE(s, 0.95f);
    EXPECT_LE(s, 1.05f);
}

// ---------------------------------------------------------------- Morse

TEST(Morse, TranslatesLettersDigitsAndSpacesOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Letters follow each other without a separator, and other signs are dropped. "19" is ".----"
    // and "----." run together, and lower case gives the same as upper case. Spaces are kept one
    // for one, so two of them in the input are two in the output.
    const Case cases[] = {
        {"SOS", "...---..."}, {"A B", ".- -..."}, {"sos", "...---..."}, {"S-O!S?", "...---..."},
        {"19", ".--------."}, {"", ""},           {"?!", ""},           {"E  T", ".||-"},
    };
    for (const Case& c : cases) {
        // In the table '|' stands for a space, so ".||-" becomes a dot, two spaces and a dash
        // before it is compared.
        std::string want = c.out;
        for (char& ch : want)
            if (ch == '|') ch = ' ';
        EXPECT_EQ(Morse::TranslateMessage(c.in), want) << c.in;
    }
}

// The source's enabled state sampled every frame for `seconds`.
std::vector<bool> keyed(DeviceWorld& w, AudioSource* a, double seconds) {
    std::vector<bool> out;
    // Sixty frames make a second, so 3 s give 180 samples. Rounding keeps a product just under a
    // whole number from losing a frame.
    const int frames = int(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
        // The frame runs first, so a sample shows the state the keyer left behind. The keyer
        // switches the source on and off, which is why `enabled` is read and not the volume.
        w.frame();
        out.push_back(a->enabled());
    }
    return out;
}

// Frames of sound and silence in turn, starting with silence.
std::vector<int> runs(const std::vector<bool>& s) {
    // One element holding zero, not an empty list: the silence before the first sound. Two silent
    // samples, three sounding and one silent give {2, 3, 1}. If the first sample sounds, the zero
    // stays, so odd indices are sound and even ones silence in either case.
    std::vector<int> out{0};
    bool cur = false;
    for (bool b : s) {
        if (b != cur) {
            out.push_back(0);
            cur = b;
        }
        ++out.back();
    }
    return out;
}

struct Keyer {
    DeviceWorld w;
    GameObject* o = nullptr;
    Morse* morse = nullptr;
    AudioSource* a = nullptr;
    // Sets the message and the resting state before the first frame. The looping tone goes on for
    // as long as the source is enabled, so the length of a dot or dash is decided by the keyer
    // alone.
    Keyer(const char* message, bool offByDefault = true) {
        o = w.w.object("Keyer");
        a = o->addComponent<AudioSource>();
        a->clip = AudioClip::tone("morseTone", 100, 10.0, 0.5f, 1000);
        a->loop = true;
        morse = o->addComponent<Morse>();
        morse->message = message;
        morse->offByDefault = offByDefault;
    }
};

// Frames of a run as seconds: every wait ends on the first frame at or past its length, so a
// run may last up to one frame longer than keyed.
void expectLasts(int frames, double seconds, const char* what) {
    // A dot of 0.1 s may take 6 or 7 frames. A gap of 0.02 s is 1.2 frames long and so always
    // takes 2. The small margin absorbs rounding in the division.
    EXPECT_GE(frames / 60.0, seconds - 1e-6) << what;
    EXPECT_LT(frames / 60.0, seconds + 1.0 / 60.0 + 1e-6) << what;
}

TEST(Morse, KeysOneLetterAndLoopsWithOnlyTheLetterGapBetweenPasses) {
    // "A": 0.02 gap, 0.1 dot, 0.02 gap, 0.2 dash; then the next pass's 0.02 gap and dot.
    Keyer k("a");
    k.w.frame();
    EXPECT_EQ(k.morse->morseObject.get(), k.a);
    EXPECT_FLOAT_EQ(k.a->volume, 0) << "heard only when its station is tuned";
    // With the waits rounded up to whole frames a pass takes at most 2 + 7 + 2 + 13 = 24 frames,
    // so 180 frames hold seven passes of four runs each. r[0] is not measured, because the frame
    // run above already used part of the first gap.
    const auto r = runs(keyed(k.w, k.a, 3.0));
    ASSERT_GE(r.size(), 8u);
    expectLasts(r[1], 0.1, "dot");
    expectLasts(r[2], 0.02, "letter gap");
    expectLasts(r[3], 0.2, "dash");
    expectLasts(r[4], 0.02, "between passes only the letter gap");
    expectLasts(r[5], 0.1, "the next pass's dot");
    expectLasts(r[6], 0.02, "letter gap");
    expectLasts(r[7], 0.2, "dash");
    // r[4] to r[7] are the second pass and r[8] to r[11] the third. An extra wait between passes,
    // or one that grew, would make the sums differ.
    EXPECT_EQ(r[4] + r[5] + r[6] + r[7], r[8] + r[9] + r[10] + r[11]) << "every pass alike";
    EXPECT_EQ(r[1], r[5]);
    EXPECT_EQ(r[3], r[7]);
}

TEST(Morse, AWordSpaceIsSilentAndTheInvertedKeyerSoundsBetween) {
    // The second argument turns the keyer round: the source is enabled at rest and switched off
    // for the dots.
    Keyer k("e e", false);
    k.w.frame();
    EXPECT_TRUE(k.a->enabled()) << "an inverted keyer sounds at rest";
    const auto r = runs(keyed(k.w, k.a, 2.0));
    // Inverted: the runs start with a sounding one, the rest of the first gap.
    ASSERT_GE(r.size(), 5u);
    // The first sample already sounds, so the leading run of silence is empty. The dots, silent
    // here, are therefore found at the even indices 2 and 4.
    EXPECT_EQ(r[0], 0);
    expectLasts(r[2], 0.1, "the dot is silent");
    EXPECT_GE(r[3] / 60.0, 0.02 + 0.1 + 0.02 - 1e-6) << "gap, word space and gap all sound";
    // Three waits are joined in this run and each may end up to a frame late, hence three frames
    // of allowance on 0.14 s.
    EXPECT_LT(r[3] / 60.0, 0.14 + 3.0 / 60.0);
    expectLasts(r[4], 0.1, "the second dot");
}

TEST(Morse, ANothingToKeyMessageWaitsBetweenPassesAndStaysSilent) {
    for (const char* message : {"", "?!,"}) {
        SCOPED_TRACE(message);
        Keyer k(message);
        // That this returns at all is part of the test: a keyer that looped over nothing without
        // waiting would never give the frame back.
        const auto s = keyed(k.w, k.a, 5.0);
        // Not one sample may be enabled, so even a single frame of tone would fail here.
        for (bool b : s) EXPECT_FALSE(b);
        EXPECT_FALSE(k.a->isPlaying());
    }
}

// ---------------------------------------------------------------- television

struct TVWorld : SignalWorld {
    TVScreen* screen = nullptr;
    TVButton *power = nullptr, *channel = nullptr;

    explicit TVWorld(bool on, int n = 3, const Vec3& at = {0, 1, 3}) {
        GameObject* s = buildSet("Screen", n, at);
        // The screen's own material, whose tint the beam test reads later through screen->mat.
        s->addComponent<MeshRenderer>()->setMaterial(std::make_shared<Material>());
        screen = s->addComponent<TVScreen>();
        screen->isOn = on;
        // The buttons sit on a panel beside the screen and not under it, because the screen's
        // object is inactive while the set is off.
        GameObject* panel = w.object("Panel", set);
        power = control("PowerButton", panel)->addComponent<TVButton>();
        channel = control("ChannelButton", panel)->addComponent<TVButton>();
        channel->type = TVButton::Type::Station;
        open();
    }
};

TEST(TV, ButtonsSwitchTheSetAndCycleChannelsOnlyWhileOn) {
    TVWorld w(false);
    EXPECT_EQ(w.power->screen.get(), w.screen);
    EXPECT_FALSE(w.screen->gameObject()->activeSelf());
    EXPECT_EQ(w.audible(), -1);
    // Channels are counted on from the one the set starts with, and (first + channel) % 3 wraps as
    // it does for the radio.
    const int first = w.screen->channelOn;
    struct Step {
        bool powerButton;
        bool on;
        int channel;
    };
    // A channel press on a dark set changes nothing, both at the start and after switching off;
    // the set comes back on the channel it had.
    const Step steps[] = {{false, false, 0}, {true, true, 0},  {false, true, 1},  {false, true, 2},
                          {false, true, 3},  {true, false, 3}, {false, false, 3}, {true, true, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.powerButton ? "power" : "channel") + " -> " + std::to_string(s.channel));
        w.press((s.powerButton ? w.power : w.channel)->gameObject());
        w.frame();
        EXPECT_EQ(w.screen->isOn, s.on);
        EXPECT_EQ(w.screen->gameObject()->activeSelf(), s.on);
        EXPECT_EQ(w.screen->channelOn, (first + s.channel) % 3);
        EXPECT_EQ(w.audible(), s.on ? w.screen->channelOn : -1);
    }
}

TEST(TV, TheBeamStretchesToTheNearestSurfaceAboveTheScreen) {
    struct Case {
        const char* name;
        bool obstacle;
        Vec3 at, size; // the obstacle, the screen at (0, 1, 3) pointing up
        Vec3 hit;      // where the beam meets it
    };
    // The hit lies on the obstacle's underside, to one side of the centre. The shelf's is at 1.6 -
    // 0.1 = 1.5, so the distance from (0, 1, 3) to (0.3, 1.5, 3) is 0.583 and the beam 0.483. The
    // box on the left gives 0.671 and 0.571. The last one starts 1.2 above the screen, out of
    // reach, so the length stays 1.
    const Case cases[] = {
        {"nothing above", false, {}, {}, {}},
        {"a shelf over both sides", true, {0, 1.6f, 3}, {1, 0.2f, 0.2f}, {0.3f, 1.5f, 3}},
        {"only over the left side", true, {-0.3f, 1.7f, 3}, {0.2f, 0.2f, 0.2f}, {-0.3f, 1.6f, 3}},
        {"beyond the ray", true, {0, 2.3f, 3}, {1, 0.2f, 0.2f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVWorld w(true);
        GameObject* box = nullptr;
        if (c.obstacle) box = w.box("Shelf", c.at, c.size);
        w.run(0.5);
        // Measured from the screen's centre, less a tenth; 1 when neither side meets anything.
        const float want = c.hit == Vec3(0) ? 1.0f : glm::length(c.hit - Vec3(0, 1, 3)) - 0.1f;
        EXPECT_NEAR(w.screen->maxLength, want, 1e-3f);
        const float y = w.screen->transform().localScale().y;
        // The drawn height flickers around four fifths of the measured length, so a range is
        // checked: for the shelf's 0.483 it runs from about 0.377 to 0.396.
        EXPECT_GE(y, want * 0.78f - 1e-4f);
        EXPECT_LE(y, want * 0.82f + 1e-4f);
        const Color tint = w.screen->mat->colors["_TintColor"];
        EXPECT_GE(tint.a, 0.2f - 1e-4f);
        EXPECT_LE(tint.a, 0.3f + 1e-4f);
        // The cases without an obstacle have nothing to take away and end here.
        if (!box) continue;
        // Taken away: measured again within a tenth of a second.
        box->transform().setPosition(Vec3(50, 50, 50));
        // A little over the tenth of a second between measurements, so a new one has been made by
        // now, and with nothing above the length is 1 again.
        w.run(0.12);
        EXPECT_NEAR(w.screen->maxLength, 1.0f, 1e-3f);
    }
}

TEST(TV, AMorseChannelKeysAgainAfterTheSetIsSwitchedOffAndOn) {
    // One channel, so the set must be tuned to it whenever it is on.
    TVWorld w(true, 1);
    Morse* m = w.sounds[0]->gameObject()->addComponent<Morse>();
    m->message = "T";
    w.frame();
    auto* a = w.sounds[0];
    // Counts the frames in `s` seconds during which the keyer holds the source enabled.
    auto sounding = [&](double s) {
        int n = 0;
        for (int i = 0; i < int(s * 60); ++i) {
            w.frame();
            n += a->enabled() ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(sounding(1), 0);
    w.press(w.power->gameObject());
    w.run(1);
    w.press(w.power->gameObject());
    w.frame();
    // "T" is one dash: about 2 frames of gap and 12 or 13 of sound, so a second holds well over 40
    // sounding frames. More than 20 rules out a keyer that gives one last dash and stops.
    EXPECT_GT(sounding(1), 20) << "the dashes are keyed again";
    // The keyer alone leaves its source at volume 0, as the first keying test shows. Full volume
    // means the set has tuned the channel in again.
    EXPECT_FLOAT_EQ(a->volume, 1);
}

// ---------------------------------------------------------------- antenna

struct AntennaWorld : DeviceWorld {
    Antenna* antenna = nullptr;
    GameObject *x = nullptr, *y = nullptr;
    AntennaWorld() {
        GameObject* d = device("AntennaControl");
        antenna = d->addComponent<Antenna>();
        // Made first because the tilt hangs under it: turning the pan carries the tilt along.
        y = w.object("Pan");
        x = w.object("Tilt", y);
        antenna->xAxis = Ref<Transform>(&x->transform());
        antenna->yAxis = Ref<Transform>(&y->transform());
        open();
    }
    // The player counts as blocked while the main control display is hidden.
    bool blocked() const { return !mainControlUI->activeSelf(); }
};

TEST(Antenna, TurnsForThreeSecondsWithThePlayerBlockedOnceTheCoordinatesAreKnown) {
    AntennaWorld w;
    w.press(w.antenna->gameObject());
    // Longer than the three seconds a turn takes, so one started by mistake would have been
    // finished and counted by now.
    w.run(4);
    EXPECT_FALSE(w.antenna->actionDone) << "nothing without the coordinates";
    EXPECT_EQ(w.solved(), 0);
    EXPECT_FALSE(w.blocked());

    w.pc->SetPlayerHasSatCoord();
    const double start = w.now();
    w.press(w.antenna->gameObject());
    // Set by the press itself, whereas the objective is not counted until the turn ends three
    // seconds later.
    EXPECT_TRUE(w.antenna->actionDone);
    EXPECT_TRUE(w.blocked());
    // 2.9 and 3.05 s stand close on either side of the end, which pins the length of the block and
    // shows that the release and the count come together.
    w.until(start, 2.9);
    EXPECT_TRUE(w.blocked());
    EXPECT_EQ(w.solved(), 0);
    w.until(start, 3.05);
    EXPECT_FALSE(w.blocked());
    EXPECT_EQ(w.solved(), 1);
    EXPECT_NEAR(w.y->transform().localEulerAngles().y, 90, 0.1f);
    // The angle is taken from the turned forward direction, which does not depend on how the
    // rotation is split into Euler angles: -46.5 could also be read as 313.5. fabs then leaves the
    // direction of the tilt open.
    const Vec3 tilt = w.x->transform().localRotation() * Vec3(0, 0, 1);
    EXPECT_NEAR(std::fabs(glm::degrees(std::atan2(tilt.y, tilt.z))), 46.5f, 0.1f) << "tilted 46.5 degrees";

    w.press(w.antenna->gameObject());
    w.run(4);
    EXPECT_EQ(w.solved(), 1) << "once only";
    EXPECT_FALSE(w.blocked());
}

} // namespace
} // namespace nh::test
