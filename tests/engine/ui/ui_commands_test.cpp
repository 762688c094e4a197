// The runner's click, select and slide on small scenes, through the handlers bound in scene data.
#include "engine/ui/ui_commands.h"

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "receiver.h"
#include "support/log_recorder.h"
#include "ui_fixture.h"

namespace nh::test {
namespace {

// Builds one canvas and a menu object carrying a Receiver, then drives ui::click, ui::select and
// ui::slide and checks what reaches the receiver or the widgets. Buttons go through the same route
// as scene data: a detached object gets its onClick field set by name and is then brought to life,
// which resolves the binding. Refused commands return false and leave the reason in the caller's
// error string, so the tests read both. The receiver's list of calls is the shared record of what
// was invoked.
struct CommandScene : UiScene {
    GameObject* root = canvas("Canvas");
    GameObject* menu = w.object("Menu");
    Receiver* receiver = nullptr;
    CommandScene() {
        Receiver::registerOnce();
        receiver = menu->addComponent<Receiver>();
    }
    // A button loaded from scene data whose onClick calls Receiver.`method` on /Menu.
    GameObject* loadButton(const std::string& name, const std::string& method,
                           const std::string& argument = {}) {
        // The object stays detached until bringToLife, because the binding is checked at that
        // moment. Setting onClick any later would miss the check that reports a wrong operation
        // name.
        GameObject* o = w.runtime.createDetached(name, &root->transform());
        o->addComponent<RectTransform>();
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        setField(b, "onClick", std::vector<UiCall>{{Ref<GameObject>(menu), "Receiver", method, argument}});
        w.runtime.bringToLife(o);
        return o;
    }
};

TEST_F(CommandScene, ClickCallsTheBoundOperation) {
    GameObject* play = loadButton("Floor2", "ChangeFloor", "2");
    int byCode = 0;
    // The code handler looks at the receiver from inside the click, so it proves the order of the
    // two kinds of handler and not just that both ran.
    play->getComponent<Button>()->onClick.add([&] {
        ++byCode;
        EXPECT_EQ(receiver->calls.size(), 1u); // scene handlers run first
    });
    std::string error;
    ASSERT_TRUE(ui::click(play, error)) << error;
    // The receiver records the operation and its argument joined by a space, so "ChangeFloor" with
    // "2" reads "ChangeFloor 2".
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"ChangeFloor 2"});
    EXPECT_EQ(byCode, 1);
}

TEST_F(CommandScene, AMisspeltOperationIsReportedWhenTheSceneComesToLife) {
    LogRecorder log;
    GameObject* b = loadButton("Play", "Prss");
    EXPECT_TRUE(log.contains("/Canvas/Play: Button.onClick[0]: no operation \"Prss\" on Receiver"));
    std::string error;
    EXPECT_TRUE(ui::click(b, error)); // the click happens; the broken handler is logged again
    EXPECT_TRUE(receiver->calls.empty());
    // One error comes from bringing the button to life and the second from the click.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

TEST_F(CommandScene, ControlsThatCannotBeUsedRefuseTheCommand) {
    GameObject* b = loadButton("Play", "Press");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"hidden", [&] { b->setActive(false); }, "/Canvas/Play is hidden"},
        {"disabled", [&] { b->getComponent<Button>()->setEnabled(false); }, "the button is disabled"},
        {"not interactable", [&] { b->getComponent<Button>()->interactable = false; }, "not interactable"},
    };
    for (auto& c : cases) {
        c.arrange();
        std::string error;
        EXPECT_FALSE(ui::click(b, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Everything is put back after each case, so the next refusal can come only from its own
        // arrangement. Without this the hidden state of the first case would mask the later
        // reasons.
        b->setActive(true);
        b->getComponent<Button>()->setEnabled(true);
        b->getComponent<Button>()->interactable = true;
    }
    EXPECT_TRUE(receiver->calls.empty());
    std::string error;
    // The menu is active and has a component, but nothing that can be clicked, so the message
    // names its path and what is lacking.
    EXPECT_FALSE(ui::click(menu, error));
    EXPECT_EQ(error, "/Menu has no button or toggle");
    EXPECT_FALSE(ui::click(nullptr, error));
}

TEST_F(CommandScene, ClickFlipsAToggle) {
    auto* t = widget("Music", root)->addComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.add([&](bool v) { seen.push_back(v); });
    std::string error;
    ASSERT_TRUE(ui::click(t->gameObject(), error)) << error;
    ASSERT_TRUE(ui::click(t->gameObject(), error)) << error;
    // The first click reports false because a new toggle starts on; the second brings it back to
    // true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(CommandScene, SelectAndSlide) {
    auto* d = widget("Difficulty", root)->addComponent<Dropdown>();
    d->options = {"a", "b", "c"};
    auto* s = widget("Sensitivity", root)->addComponent<Slider>();
    std::string error;
    EXPECT_TRUE(ui::select(d->gameObject(), 2, error)) << error;
    EXPECT_EQ(d->value(), 2);
    // Options count from 0, so three options allow 0 to 2 and index 3 is the first one refused.
    EXPECT_FALSE(ui::select(d->gameObject(), 3, error));
    EXPECT_NE(error.find("no option 3 (it has 3)"), std::string::npos) << error;
    EXPECT_FALSE(ui::select(s->gameObject(), 0, error));
    EXPECT_TRUE(ui::slide(s->gameObject(), 1.7f, error)) << error;
    // 1.7 is accepted and clamped to 1, the top of the slider's default range, rather than
    // refused.
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_FALSE(ui::slide(d->gameObject(), 0.5f, error));
}

TEST_F(CommandScene, FindsTheActiveJoystick) {
    EXPECT_EQ(ui::findJoystick(w.runtime), nullptr);
    GameObject* hidden = widget("Hidden", root);
    hidden->addComponent<FixedJoystick>();
    // The hidden joystick is made first, so a search that ignored the active state would return it
    // instead of the shown one.
    hidden->setActive(false);
    auto* shown = widget("Stick", root)->addComponent<FixedJoystick>();
    EXPECT_EQ(ui::findJoystick(w.runtime), shown);
}

} // namespace
} // namespace nh::test
