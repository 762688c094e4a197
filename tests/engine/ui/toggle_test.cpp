// Toggles: change events, handlers added and removed by code, the check mark, taps.
#include "engine/ui/toggle.h"

#include "ui_fixture.h"

namespace nh::test {
namespace {

// Two toggles whose handlers switch each other off: a pair that acts as two radio buttons.
struct TogglePair : UiScene {
    GameObject* root = canvas("Canvas");
    Toggle* on = nullptr;
    Toggle* off = nullptr;
    Image* onMark = nullptr;
    std::vector<std::string> calls;
    // Kept so that a test can remove one handler without clearing the whole list.
    Event<bool>::Id onId = 0, offId = 0;

    TogglePair() {
        on = imageWidget("On", root, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {40, 40}, {-100, 0}})
                 ->addComponent<Toggle>();
        off = imageWidget("Off", root, {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {40, 40}, {100, 0}})
                  ->addComponent<Toggle>();
        onMark = widget("Check", on->gameObject())->addComponent<Image>();
        on->graphic = Ref<Image>(onMark);
        // The starting state is set quietly and before the handlers are connected, so calls is
        // empty when a test begins. The mark is already attached, so it can follow this first
        // value.
        on->setIsOnWithoutNotify(true);
        off->setIsOnWithoutNotify(false);
        connect();
    }
    void connect() {
        onId = on->onValueChanged.add([this](bool v) {
            // Recorded before the other toggle is switched, so the log shows the cause ahead of
            // its effect: "off:1", then "on:0".
            calls.push_back(std::string("on:") + (v ? "1" : "0"));
            // Reacting to true alone is what ends the exchange. The other toggle is told false,
            // its handler records that and switches nothing back, and if it was off already no
            // event is raised.
            if (v) off->setIsOn(false);
        });
        offId = off->onValueChanged.add([this](bool v) {
            calls.push_back(std::string("off:") + (v ? "1" : "0"));
            if (v) on->setIsOn(false);
        });
    }
};

TEST_F(TogglePair, TurningOneOnTurnsTheOtherOff) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        // A pointer to member, so the table can name a toggle of the fixture; it is resolved
        // against this when the case runs.
        Toggle* TogglePair::*toggle;
        bool set;
        bool onAfter, offAfter;
        Calls calls;
    };
    // The cases build on one another, starting with on set. The third leaves both off, as the
    // handlers do not force one of the pair to stay on, so the fourth records "on:1" with no
    // "off:0" after it.
    const std::vector<Case> cases = {
        {"on again", &TogglePair::on, true, true, false, {}},
        {"off on", &TogglePair::off, true, false, true, {"off:1", "on:0"}},
        {"off off by hand", &TogglePair::off, false, false, false, {"off:0"}},
        {"on on", &TogglePair::on, true, true, false, {"on:1"}},
    };
    for (auto& c : cases) {
        calls.clear();
        (this->*c.toggle)->setIsOn(c.set);
        EXPECT_EQ(on->isOn(), c.onAfter) << c.what;
        EXPECT_EQ(off->isOn(), c.offAfter) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(onMark->enabled(), on->isOn()) << c.what;
    }
}

TEST_F(TogglePair, RemovedHandlersNoLongerRun) {
    on->onValueChanged.remove(onId);
    off->onValueChanged.clear();
    // With no handlers connected both toggles are now on, a state the pair does not otherwise
    // reach. That is why turning on off and on again below ends with "off:0".
    off->setIsOn(true);
    EXPECT_TRUE(on->isOn()); // nobody switched it off
    EXPECT_TRUE(calls.empty());
    connect(); // added again, they work as before
    on->setIsOn(false);
    on->setIsOn(true);
    EXPECT_FALSE(off->isOn());
    EXPECT_EQ(calls, (std::vector<std::string>{"on:0", "on:1", "off:0"}));
}

TEST_F(TogglePair, ATapFlipsTheToggleUnderTheFinger) {
    tap({500, 300}); // the off toggle, at x 480..520
    EXPECT_TRUE(off->isOn());
    EXPECT_FALSE(on->isOn());
    // The press starts on the toggle and ends 200 pixels away from it.
    tap({500, 300}, {700, 300}); // lifted elsewhere: no flip
    EXPECT_TRUE(off->isOn());
    off->interactable = false;
    tap({500, 300});
    EXPECT_TRUE(off->isOn());
}

} // namespace
} // namespace nh::test
