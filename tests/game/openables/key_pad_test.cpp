// The code door: the drawn code, the panel brought up by the keypad in the world, the display of
// the entry, right and wrong codes, and the doorbell that opens its door once.
#include "game/openables/openables_fixture.h"

namespace nh::test {
namespace {

// Plain pointers into the world that codeDoor filled, good only while that OpenablesWorld lives.
// keyPad and display belong to the UI panel, while keypad is the box the player presses; the two
// names differ only in a capital letter.
struct CodeDoor {
    GameObject* panel = nullptr;
    KeyPad* keyPad = nullptr;
    Text* display = nullptr;
    GameObject* keypad = nullptr; // in the world
    Door door;
    Item* key = nullptr;
};

// Wires the door, its key and the keypad together but runs no frame, so a test must step the world
// before it relies on the drawn code.
CodeDoor codeDoor(OpenablesWorld& w) {
    CodeDoor c;
    c.door = w.door("FrontDoor", Interact::Type::Vertical, {0, 0, 3});
    c.key = w.item("FrontDoorKey", Item::Type::Take, {5, 2.1f, 5});
    // The lock and targetScript below point at the same key, one as a GameObject and one as an
    // Item. That link is what lets a right code unlock this door.
    c.door.interact->lockedWith = Ref<GameObject>(c.key->gameObject());

    c.keypad = w.box("KeyPadBox", {1, 1.5f, 2.9f}, {0.2f, 0.3f, 0.05f}, 0, "Interact");
    c.keypad->addComponent<AudioSource>()->playOnAwake = false;
    auto* button = c.keypad->addComponent<Interact>();
    button->type = Interact::Type::Button;
    OpenablesWorld::giveSounds(button);
    c.keypad->addComponent<KeyPadInteract>();

    c.panel = w.w.object("KeyPadPanel");
    c.display = w.w.object("Display", c.panel)->addComponent<Text>();
    auto* wrong = c.panel->addComponent<AudioSource>();
    wrong->playOnAwake = false;
    wrong->clip = namedSound("wrongCode");
    c.keyPad = c.panel->addComponent<KeyPad>();
    c.keyPad->entryText = Ref<Text>(c.display);
    c.keyPad->targetScript = Ref<Item>(c.key);
    c.keyPad->doorToOpen = Ref<GameObject>(c.door.door);
    c.keyPad->keyPadObject = Ref<GameObject>(c.keypad);
    // Hidden last, once its components and references are in place, so a test can tell that a
    // press brought it up.
    c.panel->setActive(false);
    w.pc->keyPadUI = Ref<GameObject>(c.panel);
    return c;
}

// Plays a string of keys on the panel: '<' removes the last digit, other characters are entered
// one by one. "12<" enters 1 and 2, then takes the 2 away.
void type(KeyPad* k, const std::string& keys) {
    for (char ch : keys) {
        if (ch == '<')
            k->remove();
        else
            k->enter(std::string(1, ch));
    }
}

TEST(KeyPad, PressOnTheKeypadBringsUpThePanelAndBlocksThePlayer) {
    OpenablesWorld w;
    CodeDoor c = codeDoor(w);
    w.run(0.5); // past the opening fade
    ASSERT_TRUE(w.mainControlUI->activeSelf());
    w.place({1, 0.08f, 1.5f});
    w.press(c.keypad);
    EXPECT_TRUE(c.panel->activeSelf());
    EXPECT_TRUE(w.get<bool>("UiCanvasInteractionOnGoing"));
    EXPECT_FALSE(w.mainControlUI->activeSelf());
    EXPECT_EQ(c.display->text, "----");
    // Closing without the code: the panel goes, the controls come back.
    w.player->sendMessage("stoptKeyPad");
    EXPECT_FALSE(c.panel->activeSelf());
    EXPECT_FALSE(w.get<bool>("UiCanvasInteractionOnGoing"));
    EXPECT_TRUE(w.mainControlUI->activeSelf());
}

TEST(KeyPad, DisplayPadsTheEntryWithDashes) {
    struct Case {
        std::string keys;
        std::string entry, display;
    };
    // A fifth digit is dropped, so "12345" stays 1234, and removing from an empty entry does
    // nothing. "1234<9" ends as 1239: a removal makes room for another digit.
    const Case cases[] = {
        {"", "", "----"},         {"1", "1", "1---"},        {"12", "12", "12--"},
        {"1234", "1234", "1234"}, {"12345", "1234", "1234"}, {"<", "", "----"},
        {"12<", "1", "1---"},     {"12<<<", "", "----"},     {"1234<9", "1239", "1239"},
    };
    OpenablesWorld w;
    CodeDoor c = codeDoor(w);
    w.frames(2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        // Showing the panel clears the entry, so digits left by the case before don't leak into
        // this one.
        w.pc->startKeyPad();
        type(c.keyPad, k.keys);
        EXPECT_EQ(stateOf<std::string>(c.keyPad, "entry"), k.entry);
        EXPECT_EQ(c.display->text, k.display);
        w.pc->stoptKeyPad();
    }
}

TEST(KeyPad, WrongCodesBeepAndKeepTheEntry) {
    OpenablesWorld w;
    CodeDoor c = codeDoor(w);
    w.frames(2);
    const std::string code = w.get<std::string>("doorCode");
    std::string oneDigitOff = code;
    // Moves the last digit on by one, with 9 wrapping to 0, so the attempt keeps four digits and
    // always differs: 1234 gives 1235, 1239 gives 1230.
    oneDigitOff[3] = oneDigitOff[3] == '9' ? '0' : char(oneDigitOff[3] + 1);
    // Right so far but too short, full length with one digit wrong, and nothing typed at all.
    for (const std::string& attempt : {code.substr(0, 3), oneDigitOff, std::string()}) {
        SCOPED_TRACE(attempt);
        w.pc->startKeyPad();
        EXPECT_EQ(c.display->text, "----") << "cleared on every showing";
        type(c.keyPad, attempt);
        EXPECT_EQ(w.heard([&] { c.keyPad->validate(); }), std::vector<std::string>{"wrongCode"});
        EXPECT_EQ(stateOf<std::string>(c.keyPad, "entry"), attempt);
        EXPECT_TRUE(c.panel->activeSelf());
        w.pc->stoptKeyPad();
    }
    // A right code hands over the key a quarter of a second later, so a full second would expose a
    // handover started by mistake.
    w.run(1);
    EXPECT_FALSE(w.pc->HasItem(c.key->gameObject()));
    EXPECT_EQ(c.door.interact->state, Interact::State::Closed);
}

TEST(KeyPad, RightCodeHandsOverTheKeyAndSetsTheDoorAjar) {
    OpenablesWorld w;
    CodeDoor c = codeDoor(w);
    w.run(0.5);
    w.place({1, 0.08f, 1.5f});
    w.press(c.keypad);
    type(c.keyPad, w.pc->DoorCode());
    c.keyPad->validate();
    EXPECT_FALSE(c.panel->activeSelf());
    EXPECT_TRUE(w.mainControlUI->activeSelf());
    // Switched off at once, ahead of the delayed handover, so the keypad can't be used again
    // meanwhile.
    EXPECT_FALSE(c.keypad->getComponent<Interact>()->enabled());
    EXPECT_FALSE(c.keypad->getComponent<BoxCollider>()->enabled());
    // The two runs bracket the 0.25 s delay: no key yet at 0.2 s, handed over by 0.3 s.
    w.run(0.2);
    EXPECT_FALSE(w.pc->HasItem(c.key->gameObject())) << "a quarter of a second later";
    w.run(0.1);
    EXPECT_TRUE(w.pc->HasItem(c.key->gameObject()));
    EXPECT_FALSE(c.key->gameObject()->activeSelf());
    EXPECT_EQ(c.key->transform().localPosition(), Vec3(0));
    // Unlocked and set ajar; the player pushes it open by walking in.
    EXPECT_FALSE(c.door.interact->lockedWith);
    EXPECT_EQ(c.door.interact->state, Interact::State::Ajar);
}

TEST(KeyPad, DrawnCodeHasFourDigitsFrom1000To9998AndIsOnTheSign) {
    for (uint64_t seed = 0; seed < 40; ++seed) {
        OpenablesWorld w;
        // Seeded after the world is built but before its first frame, in which the code is drawn.
        Random::seed(seed);
        w.frame();
        const std::string code = w.pc->DoorCode();
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 4u);
        const int n = std::stoi(code);
        EXPECT_GE(n, 1000);
        EXPECT_LE(n, 9998);
        EXPECT_EQ(w.codeSign->text, code);
    }
}

TEST(DoorBell, RingingHandsOverOnceAndPressesTheDoorThreeTimes) {
    OpenablesWorld w;
    Door door = w.door("BackDoor", Interact::Type::Vertical, {0, 0, 3});
    auto* recorder = door.door->addComponent<ToggleRecorder>();
    Item* key = w.item("BackDoorKey", Item::Type::Take, {5, 2.1f, 5});
    door.interact->lockedWith = Ref<GameObject>(key->gameObject());
    GameObject* bell = w.box("Bell", {1, 1.5f, 2.9f}, {0.1f, 0.1f, 0.05f}, 0, "Interact");
    bell->addComponent<AudioSource>()->playOnAwake = false;
    auto* button = bell->addComponent<Interact>();
    button->type = Interact::Type::Button;
    OpenablesWorld::giveSounds(button);
    auto* doorBell = bell->addComponent<DoorBell>();
    doorBell->targetScript = Ref<Item>(key);
    doorBell->doorToOpen = Ref<GameObject>(door.door);
    w.frames(2);
    w.place({1.5f, 0.08f, 3});
    w.press(bell);
    w.run(0.3);
    // This press comes 0.3 s into the wait and must neither restart it nor add a second round: no
    // toggles yet at 0.7 s, exactly three at 0.8 s.
    w.press(bell);
    w.run(0.4);
    EXPECT_EQ(recorder->toggles, 0);
    w.run(0.1);
    EXPECT_EQ(recorder->toggles, 3);
    EXPECT_TRUE(w.pc->HasItem(key->gameObject()));
    // Unlock, ajar, open, from the player's side.
    EXPECT_EQ(door.interact->state, Interact::State::Open);
    w.press(bell);
    w.run(2);
    EXPECT_EQ(recorder->toggles, 3);
    EXPECT_EQ(w.heard([&] { w.press(bell); }), std::vector<std::string>{"open"}) << "only the button's sound";
}

} // namespace
} // namespace nh::test
