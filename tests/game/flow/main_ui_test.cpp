// The main menu played on the real menu scene: its start-up, the difficulty choice, the options
// panel's darkening, the ways into the game scene and the button sounds.
#include "game/flow/main_ui.h"

#include <gtest/gtest.h>

#include "content/registry.h"
#include "content/scene_loader.h"
#include "core/settings.h"
#include "core/time.h"
#include "engine/audio/audio_service.h"
#include "engine/platform/platform.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_commands.h"
#include "game/audio/sound_manager.h"
#include "support/world.h"

namespace {

using namespace nh;

// Used for any scene index other than 1, so the tests can see that the game scene was entered
// without loading the real one.
constexpr const char* kGameStandIn = R"({"name": "game", "objects": [{"name": "Stand-in"}]})";

// Clicks and selections go through the UI commands on the loaded menu scene, so its wiring is
// tested together with the handlers. The settings live in memory and outlast a scene load, while
// the menu component is made anew each time.
class MainUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerAllComponents();
        Settings::setCurrent(&settings);
        audio = world.runtime.addService(std::make_unique<AudioService>());
        world.runtime.addService(std::make_unique<TweenService>());
        Platform::clearOpenedUrls();
        // The lambda reads the fixture's members when a load happens, not when it is set up. A
        // test can therefore assign the menu text first and have it used in place of the file.
        world.runtime.setSceneLoader([this](Runtime& rt, int index) {
            content::SceneLoader loader(rt, NH_SOURCE_DIR "/scenes/templates");
            content::LoadErrors errors;
            bool ok = index != 1         ? loader.loadText(kGameStandIn, "game.json", errors)
                      : menuText.empty() ? loader.loadFile(menuFile, errors)
                                         : loader.loadText(menuText, "menu.json", errors);
            EXPECT_TRUE(ok) << errors.text();
            return ok;
        });
    }
    void TearDown() override {
        Settings::setCurrent(nullptr);
        Platform::clearOpenedUrls();
    }

    // The menu, started: its first frame has run.
    mainUi* openMenu() {
        // Loads the scene on the spot; the step that follows runs the first frame, without which
        // the menu's start-up would not have happened yet.
        EXPECT_TRUE(world.runtime.loadSceneNow(1));
        world.step();
        return menu();
    }
    // Looked up afresh on each call, since a load replaces the component. It gives null once
    // another scene without a menu manager is in place.
    mainUi* menu() {
        GameObject* o = world.runtime.findByPath("/MenuManager");
        return o ? o->getComponent<mainUi>() : nullptr;
    }
    GameObject* at(const std::string& path) { return world.runtime.findByPath(path); }
    // Asks about the whole chain of parents, so a control inside a hidden panel counts as hidden
    // even when it is itself active. A missing object counts as hidden too.
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // A missing object or text component gives a marker string, so the comparison fails with a
    // readable message instead of a null access.
    std::string textAt(const std::string& path) {
        GameObject* o = at(path);
        auto* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    // One-shots started on the sound manager since `since` voices were counted.
    std::vector<std::string> soundsStarted() {
        // Only voices marked as one-shots are listed, which leaves out the menu's music. Tests
        // compare the size before and after a click to see whether it made a sound.
        std::vector<std::string> out;
        for (const VoiceInfo& v : audio->voices())
            if (v.oneShot) out.push_back(v.clipName);
        return out;
    }
    void click(const std::string& path) {
        std::string error;
        // A failed assertion here leaves only this helper; the test that called it goes on and may
        // report further failures.
        ASSERT_TRUE(ui::click(at(path), error)) << path << ": " << error;
    }
    void select(int index) {
        std::string error;
        ASSERT_TRUE(ui::select(at("/Canvas/OptionsPanel/Difficulty"), index, error)) << error;
    }
    // From the start panel to the options panel with its controls shown.
    void toOptions() {
        click("/Canvas/PrivacyPanel/Box/AcceptButton");
        click("/Canvas/StartPanel/PlayButton");
        // Outlasts the one-second darkening, after which the panel's controls are active and can
        // be clicked.
        world.run(1.1);
    }

    std::string menuFile = NH_SOURCE_DIR "/scenes/menu.json";
    std::string menuText; // instead of the menu file when set
    Settings settings;    // memory only
    test::World world;
    AudioService* audio = nullptr;
};

TEST_F(MainUiTest, EveryStartResetsTheStaticsFadesInAndRunsAtFullSpeed) {
    // Puts values from an earlier game in the statics and stops time, as a paused game would leave
    // it, so the checks below cannot pass on defaults.
    mainUi::lives = 5;
    mainUi::difficultyIndex = 4;
    Time::setTimeScale(0);
    mainUi* m = openMenu();
    ASSERT_TRUE(m);
    EXPECT_EQ(mainUi::lives, 3);
    EXPECT_EQ(mainUi::difficultyIndex, 2);
    EXPECT_EQ(&mainUi::lives, &MenuStatics::lives) << "the game scene reads the same statics";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(at("/FadeControllerObject")) << "the fader fades in";
    EXPECT_TRUE(at("/MenuManager")->getComponent<AudioSource>()->isPlaying()) << "the menu's music";
    // Selection 2 at start filled in every description.
    EXPECT_EQ(textAt("/Canvas/OptionsPanel/GirlsInfo"), "2 Girls watching you");
    EXPECT_EQ(textAt("/Canvas/ObjectivesPanel/GirlsInfo"), "2 Girls watching you");
    EXPECT_EQ(textAt("/Canvas/ObjectivesPanel/DifficultyInfo"), "difficulty : Restless night");

    // A game at difficulty 4 with 5 lives, then back to the menu: reset again.
    toOptions();
    select(4);
    // A completed video sets the lives to 5 and asks for the game scene without the usual wait, so
    // one step is enough to be there. The chosen difficulty must come along unchanged.
    m->rewardedVideoComplete(true, "test");
    world.step();
    ASSERT_EQ(world.runtime.sceneIndex(), 2);
    EXPECT_EQ(mainUi::lives, 5);
    EXPECT_EQ(mainUi::difficultyIndex, 4);
    world.runtime.loadScene(1);
    // A requested load is carried out by a later frame, and the new menu must then start before
    // its resets can be seen, hence more than one step.
    world.step(2);
    EXPECT_EQ(mainUi::lives, 3);
    EXPECT_EQ(mainUi::difficultyIndex, 2);
}

TEST_F(MainUiTest, EachDifficultyShowsItsDescriptionAndLabel) {
    struct Case {
        int index;
        const char* description;
        const char* info;
    };
    // Choice 2 comes last because the menu already starts on it. Selecting it first would be no
    // change, its handler would not run, and the case would only see the texts left by the start.
    const std::vector<Case> cases = {
        {0, "Girls are sleeping", "difficulty : Practice: they sleep"},
        {1, "1 Girl watching you", "difficulty : Light sleepers"},
        {3, "4 Girls watching you", "difficulty : Wide awake"},
        {4, "5 Girls watching you", "difficulty : Sleepless"},
        {2, "2 Girls watching you", "difficulty : Restless night"},
    };
    openMenu();
    toOptions();
    for (const auto& c : cases) {
        select(c.index);
        EXPECT_EQ(mainUi::difficultyIndex, c.index);
        EXPECT_EQ(textAt("/Canvas/OptionsPanel/GirlsInfo"), c.description) << c.index;
        EXPECT_EQ(textAt("/Canvas/ObjectivesPanel/GirlsInfo"), c.description) << c.index;
        EXPECT_EQ(textAt("/Canvas/ObjectivesPanel/DifficultyInfo"), c.info) << c.index;
    }
    // Any index outside 0 to 4, below as well as above, gets the text of the highest difficulty.
    for (int other : {-1, 5, 99}) EXPECT_STREQ(mainUi::DifficultyDescription(other), "5 Girls watching you");
}

TEST_F(MainUiTest, ADropdownAlreadyOnTwoNotifiesNobodyAndTheDescriptionsStayBlank) {
    // The trap the menu scene avoids: its dropdown starts on 0, so selecting 2 is a change.
    const char* scene = R"({"name": "menu", "objects": [
      {"name": "Menu", "components": [{"type": "mainUi", "fields": {
        "optionsPanel": "/Options", "clownNumberInfo": ["/Info"], "difficultyInfo": "/Label"}}]},
      {"name": "Options", "children": [{"name": "A"}, {"name": "B"},
        {"name": "Choice", "components": [{"type": "Dropdown", "fields": {
          "options": ["a", "b", "c", "d", "e"], "value": 2}}]}]},
      {"name": "Info", "components": [{"type": "Text", "fields": {"text": ""}}]},
      {"name": "Label", "components": [{"type": "Text", "fields": {"text": ""}}]}]})";
    // Set to 4 beforehand, so finding 2 afterwards can only come from the menu's start.
    mainUi::difficultyIndex = 4;
    menuText = scene;
    ASSERT_TRUE(world.runtime.loadSceneNow(1));
    world.step();
    EXPECT_EQ(mainUi::difficultyIndex, 2) << "reset by the start, not by the handler";
    EXPECT_EQ(textAt("/Info"), "");
    EXPECT_EQ(textAt("/Label"), "");
    // Another choice does reach the handler.
    std::string error;
    // Going from 2 to 3 is a real change, so the handler runs. The label takes the text of the
    // fourth option, "d", which shows that it comes from the dropdown and not from a fixed list.
    ASSERT_TRUE(ui::select(at("/Options/Choice"), 3, error)) << error;
    EXPECT_EQ(textAt("/Info"), "4 Girls watching you");
    EXPECT_EQ(textAt("/Label"), "difficulty : d");
}

// The darkening raises the panel's alpha from 0 by the time passed: about 0.5 after half a second
// and over 0.95 at 0.98 s. The controls must stay hidden until the full second is over, at the
// 1.03 s check.
TEST_F(MainUiTest, PlayDarkensTheOptionsPanelOverOneSecondThenShowsItsControls) {
    openMenu();
    click("/Canvas/PrivacyPanel/Box/AcceptButton");
    click("/Canvas/StartPanel/PlayButton");
    EXPECT_FALSE(shown("/Canvas/StartPanel"));
    ASSERT_TRUE(shown("/Canvas/OptionsPanel"))
        << "the routine runs on the menu object, not on a hidden panel";
    auto* image = at("/Canvas/OptionsPanel")->getComponent<Image>();
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(image->color.r, 0);
    world.run(0.5);
    EXPECT_NEAR(image->color.a, 0.5, 0.02);
    EXPECT_FALSE(shown("/Canvas/OptionsPanel/Difficulty"));
    world.run(0.48);
    EXPECT_GT(image->color.a, 0.95);
    EXPECT_FALSE(shown("/Canvas/OptionsPanel/ContinueButton"));
    world.run(0.05);
    EXPECT_GT(image->color.a, 0.98);
    EXPECT_LE(image->color.a, 1.0f) << "left just below 1";
    // Looks at each direct child, so a control added to the panel later is covered without
    // changing the test.
    for (Transform* child : at("/Canvas/OptionsPanel")->transform().children())
        EXPECT_TRUE(child->gameObject()->activeSelf()) << child->gameObject()->name;

    // Back to the start and Play again: the controls wait for the darkening again.
    click("/Canvas/OptionsPanel/BackButton");
    EXPECT_TRUE(shown("/Canvas/StartPanel"));
    EXPECT_FALSE(shown("/Canvas/OptionsPanel"));
    click("/Canvas/StartPanel/PlayButton");
    // Halfway through the second darkening the controls must be hidden again, although they were
    // active when the panel was left. Going back therefore must not leave them switched on for the
    // next visit.
    world.run(0.5);
    EXPECT_FALSE(shown("/Canvas/OptionsPanel/Difficulty"));
    world.run(0.55);
    EXPECT_TRUE(shown("/Canvas/OptionsPanel/Difficulty"));
}

// Walks to the objectives, back to the options and forward again before loading, so that the
// return trip is shown to lose nothing: difficulty 3 and the ordinary 3 lives both reach the game
// scene.
TEST_F(MainUiTest, LoadGameShowsTheLoadingPanelAndLoadsTheGameTwoSecondsLater) {
    openMenu();
    toOptions();
    select(3);
    click("/Canvas/OptionsPanel/ContinueButton");
    EXPECT_FALSE(shown("/Canvas/OptionsPanel"));
    EXPECT_FALSE(shown("/Canvas/OptionsPanel/ExtraLives"));
    ASSERT_TRUE(shown("/Canvas/ObjectivesPanel"));
    click("/Canvas/ObjectivesPanel/BackButton");
    EXPECT_TRUE(shown("/Canvas/OptionsPanel"));
    EXPECT_FALSE(shown("/Canvas/ObjectivesPanel"));
    click("/Canvas/OptionsPanel/ContinueButton");
    click("/Canvas/ObjectivesPanel/LoadButton");
    EXPECT_FALSE(shown("/Canvas/ObjectivesPanel"));
    EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
    // The delayed call is found by its method name, so renaming the method without changing the
    // string would break both the call and this check.
    EXPECT_TRUE(menu()->isInvoking("loadGameByInvoke"));
    // The two runs reach 1.95 s and 2.05 s, one on each side of the two-second wait.
    world.run(1.95);
    EXPECT_EQ(world.runtime.sceneIndex(), 1);
    world.run(0.1);
    EXPECT_EQ(world.runtime.sceneIndex(), 2);
    EXPECT_EQ(mainUi::difficultyIndex, 3);
    EXPECT_EQ(mainUi::lives, 3);
}

TEST_F(MainUiTest, TheExtraLivesOfferPlaysItsCardAndStartsAtOnceWithFiveLives) {
    openMenu();
    toOptions();
    AudioSource* music = at("/MenuManager")->getComponent<AudioSource>();
    // Counted after the way to the options, whose clicks made sounds of their own.
    size_t before = soundsStarted().size();
    click("/Canvas/OptionsPanel/ExtraLives/ExtraLivesButton");
    EXPECT_EQ(soundsStarted().size(), before) << "no button sound";
    EXPECT_FALSE(music->isPlaying()) << "the menu's audio stops";
    EXPECT_TRUE(shown("/Canvas/RewardCard"));
    // Taken from the component rather than written as a number, so changing the card's length in
    // the scene does not break the test. The next run ends 0.05 s after the card does.
    world.run(menu()->rewardCardSeconds - 0.1);
    EXPECT_EQ(world.runtime.sceneIndex(), 1);
    world.run(0.15);
    EXPECT_EQ(world.runtime.sceneIndex(), 2) << "no two-second wait";
    EXPECT_EQ(mainUi::lives, 5);
}

TEST_F(MainUiTest, AnIncompleteVideoChangesNothingAndInterstitialsResumeTheMusic) {
    mainUi* m = openMenu();
    AudioSource* music = at("/MenuManager")->getComponent<AudioSource>();
    m->rewardedVideoComplete(false, "test");
    world.step();
    EXPECT_EQ(world.runtime.sceneIndex(), 1);
    EXPECT_EQ(mainUi::lives, 3);
    // Stopped by hand first, so that music playing afterwards can only be the work of the
    // interstitial callback.
    music->Stop();
    m->interstitialFinished();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(MainUiTest, AcceptingThePrivacyPolicyIsStoredAndTheQuestionIsNotAskedAgain) {
    openMenu();
    EXPECT_TRUE(shown("/Canvas/PrivacyPanel")) << "asked on the first start";
    click("/Canvas/PrivacyPanel/Box/ReadButton");
    ASSERT_EQ(Platform::openedUrls().size(), 1u);
    EXPECT_EQ(Platform::openedUrls()[0], mainUi::PrivacyPolicyUrl());
    EXPECT_TRUE(Platform::urlRefusal(mainUi::PrivacyPolicyUrl()).empty());
    // Reading the policy is not agreeing to it: the key appears only once the accept button is
    // clicked.
    EXPECT_FALSE(settings.hasKey("AcceptPP"));
    click("/Canvas/PrivacyPanel/Box/AcceptButton");
    EXPECT_EQ(settings.getInt("AcceptPP"), 1);
    EXPECT_FALSE(shown("/Canvas/PrivacyPanel"));
    // The settings object stays current across the load, so the new menu finds the stored answer
    // and keeps its panel hidden.
    world.runtime.loadScene(1);
    world.step(2);
    EXPECT_FALSE(shown("/Canvas/PrivacyPanel"));
    // It can still be read from the start panel.
    click("/Canvas/StartPanel/PrivacyButton");
    EXPECT_TRUE(shown("/Canvas/PrivacyPanel"));
}

TEST_F(MainUiTest, EveryOperationButTheAdvertisingCallbacksPlaysTheButtonSound) {
    struct Case {
        const char* path;
        const char* sound;
    };
    // The order matters, as each opening click shows the panel that the next one closes. The ads
    // panel is opened twice to try both answers, and Play stands last because it hides the start
    // panel the others need. Play is also the one with a different sound.
    const std::vector<Case> cases = {
        {"/Canvas/PrivacyPanel/Box/AcceptButton", "button"},
        {"/Canvas/StartPanel/TipsButton", "button"},
        {"/Canvas/TipsPanel/Box/CloseButton", "button"},
        {"/Canvas/StartPanel/AdsButton", "button"},
        {"/Canvas/AdsPanel/Box/AcceptButton", "button"},
        {"/Canvas/StartPanel/AdsButton", "button"},
        {"/Canvas/AdsPanel/Box/DeclineButton", "button"},
        {"/Canvas/StartPanel/SettingsButton", "button"},
        {"/Canvas/SettingsPanel/Box/CloseButton", "button"},
        {"/Canvas/StartPanel/PlayButton", "evilLaughFemale"},
    };
    openMenu();
    for (const auto& c : cases) {
        size_t before = soundsStarted().size();
        click(c.path);
        auto after = soundsStarted();
        ASSERT_EQ(after.size(), before + 1) << c.path;
        EXPECT_EQ(after.back(), c.sound) << c.path;
        world.run(0.6); // past seven tenths of the click, so the next one is not scaled down
    }
    EXPECT_FALSE(shown("/Canvas/AdsPanel")) << "either answer closes the panel";
    EXPECT_EQ(settings.hasKey("TargetedAds"), false);
    // Lets the darkening begun by the Play click finish, since the continue button is hidden until
    // then.
    world.run(1.1);
    size_t before = soundsStarted().size();
    click("/Canvas/OptionsPanel/ContinueButton");
    click("/Canvas/ObjectivesPanel/BackButton");
    click("/Canvas/OptionsPanel/ContinueButton");
    click("/Canvas/ObjectivesPanel/LoadButton");
    // Four clicks with no frame between them must give four sounds, so none of them may be merged
    // or dropped.
    EXPECT_EQ(soundsStarted().size(), before + 4);
    // Quitting only records a request in the runtime, which is why the test can carry on and read
    // it.
    menu()->quitApp();
    EXPECT_TRUE(world.runtime.quitRequested());
}

} // namespace
