// The book's page on screen: opened by using the book, turned by its buttons through the scene's
// bindings, showing the spread the book is at, and closed again with the book reset.
#include "game/props/book_view.h"

#include <gtest/gtest.h>

#include "content/scene_loader.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_service.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_components.h"
#include "game/props/props_components.h"
#include "support/world.h"

namespace nh::test {
namespace {

// The book on a table and, on the canvas, its page: a text, two turn buttons and a close button.
constexpr const char* kReading = R"({"objects": [
    {"name": "Table", "children": [{"name": "Diary", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": false}},
        {"type": "Book", "fields": {"pages": ["/Table/Diary/Book/Page0", "/Table/Diary/Book/Page1"]}},
        {"type": "EventBinding", "fields": {"onPushButton": [
            {"target": "/Table/Diary", "component": "Book", "method": "Read"},
            {"target": "/Canvas/Page", "component": "GameObject", "method": "SetActive", "argument": "true"}]}}],
        "children": [{"name": "Book", "children": [{"name": "Text"}, {"name": "Page0"}, {"name": "Page1"}]}]}]},
    {"name": "Canvas", "children": [{"name": "Page", "active": false, "components": [
        {"type": "BookPageView", "fields": {"book": "/Table/Diary", "page": "/Canvas/Page/Words",
         "cover": "DIARY", "spreads": ["first night", "second night"],
         "previous": "/Canvas/Page/Back", "next": "/Canvas/Page/On"}}],
        "children": [
            {"name": "Words", "components": [{"type": "Text"}]},
            {"name": "Back", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "/Table/Diary", "component": "Book", "method": "TurnPage", "argument": "-1"}]}}]},
            {"name": "On", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "/Table/Diary", "component": "Book", "method": "TurnPage", "argument": "1"}]}}]},
            {"name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "/Table/Diary", "component": "Book", "method": "Reset"},
                {"target": "/Canvas/Page", "component": "GameObject", "method": "SetActive", "argument": "false"}]}}]}]}]}
]})";

// Loads a scene from text and plays the reader: press clicks a button on the page, and words
// returns what the page shows. The tests reach the book through the scene's own bindings, so a
// wrong path or method name in the JSON fails them just as a fault in the book would. Steps follow
// each action because the page catches up with the book while the world runs.
struct Reading : ::testing::Test {
    World world;
    AudioService* audio = world.runtime.addService(std::make_unique<AudioService>());

    void load(const std::string& text) {
        // The three registrations come first, since the loader creates components from the type
        // names in the text.
        registerPropsComponents();
        registerAudioComponents();
        registerUiComponents();
        content::SceneLoader loader(world.runtime, ::testing::TempDir());
        content::LoadErrors errors;
        // A failed assertion in a helper leaves just the helper, so the test body carries on after
        // a failed load.
        ASSERT_TRUE(loader.loadText(text, "fixture.json", errors)) << errors.text();
        // Waking objects may change the list of roots, so a copy is walked.
        for (auto* r : std::vector<GameObject*>(world.runtime.roots())) world.runtime.bringToLife(r);
        world.step();
    }
    // Inactive objects are found too, which the tests need: the page starts switched off.
    GameObject* object(const std::string& path) { return world.runtime.findByPath(path); }
    void press(const char* button) {
        // The click runs the button's onClick bindings in the scene, here TurnPage with -1 or 1,
        // or the two calls of Close.
        object(std::string("/Canvas/Page/") + button)->getComponent<Button>()->click();
        world.step();
    }
    std::string words() { return object("/Canvas/Page/Words")->getComponent<Text>()->text; }
};

TEST_F(Reading, UsingTheBookOpensItsPageAndTheButtonsTurnIt) {
    load(kReading);
    GameObject* view = object("/Canvas/Page");
    Book* book = object("/Table/Diary")->getComponent<Book>();
    ASSERT_TRUE(view && book);
    EXPECT_FALSE(view->activeSelf());

    // The message fires both onPushButton bindings: Read on the book, then SetActive on the page.
    object("/Table/Diary")->sendMessage("PushButton"); // what its Interact sends when used
    world.step();
    EXPECT_TRUE(view->activeSelf());
    EXPECT_TRUE(book->reading);
    EXPECT_FALSE(object("/Table/Diary/Book/Text")->activeSelf()) << "the title hides while reading";

    // Each step: the button pressed, then the spread shown and which turn buttons remain.
    struct Step {
        const char* button;
        int page;
        const char* shown;
        bool back, on;
    };
    // The cover counts as page -1, so two spreads give the range -1 to 1. Back is hidden at the
    // lower end and On at the upper.
    const Step steps[] = {
        {nullptr, -1, "DIARY", false, true},    {"On", 0, "first night", true, true},
        {"On", 1, "second night", true, false}, {"Back", 0, "first night", true, true},
        {"Back", -1, "DIARY", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button ? s.button : "opened");
        // The first entry has no button and checks the page as it was opened.
        if (s.button) press(s.button);
        EXPECT_EQ(book->currentPage(), s.page);
        EXPECT_EQ(words(), s.shown);
        EXPECT_EQ(object("/Canvas/Page/Back")->activeSelf(), s.back);
        EXPECT_EQ(object("/Canvas/Page/On")->activeSelf(), s.on);
    }

    // Turning to page 0 first makes the reset visible; closed from the cover, the page would be -1
    // anyway.
    press("On");
    press("Close");
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(book->reading);
    EXPECT_EQ(book->currentPage(), -1);
    EXPECT_TRUE(object("/Table/Diary/Book/Text")->activeSelf());

    // Opened again, it starts from the cover.
    object("/Table/Diary")->sendMessage("PushButton");
    world.step();
    EXPECT_TRUE(view->activeSelf());
    EXPECT_EQ(words(), "DIARY");
}

TEST_F(Reading, ASpreadWithoutTextShowsABlankPageAndNoBookLeavesTheViewAlone) {
    std::string scene = kReading;
    // The 31 is the exact length of the text replaced, brackets and quotes included, and has to
    // follow any change to those spreads. The book keeps its two pages, so the second is left
    // without words.
    scene.replace(scene.find(R"(["first night", "second night"])"), 31, R"(["only one"])");
    load(scene);
    object("/Table/Diary")->sendMessage("PushButton");
    world.step();
    press("On");
    // The second press goes to page 1, which the book has but the list of texts does not.
    press("On");
    EXPECT_EQ(object("/Table/Diary")->getComponent<Book>()->currentPage(), 1);
    EXPECT_EQ(words(), "");

    // A view whose book is gone keeps what it showed and its buttons as they were.
    world.runtime.destroy(object("/Table/Diary"));
    // The destroyed book is gone after this step, and the view has run once without it.
    world.step();
    EXPECT_EQ(words(), "");
    // The blank page with On hidden is the state of the last spread. A view that fell back to the
    // cover would show DIARY and bring the button back.
    EXPECT_FALSE(object("/Canvas/Page/On")->activeSelf());
}

} // namespace
} // namespace nh::test
