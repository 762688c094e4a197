/*
 * Turns menu button presses into panel changes and, in the end, a load of scene 2. Start resets
 * the choices and connects the dropdown; loadGame reaches the scene after a delay, while
 * showRewardedVideo reaches it through the reward card and rewardedVideoComplete, with more lives.
 * Both lives and difficultyIndex are static, so what the menu writes there outlasts its own
 * object.
 */
#include "game/flow/main_ui.h"

#include "core/scene_manager.h"
#include "core/settings.h"
#include "core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/flow/fade_controller.h"

using namespace nh;

#ifndef NH_PRIVACY_URL
#define NH_PRIVACY_URL "https://nighthouse.example.org/privacy"
#endif

namespace {

// An unset panel is skipped, so a handler can still do the rest of its work when one is not
// assigned.
void show(const Ref<GameObject>& panel, bool on) {
    if (panel) panel->setActive(on);
}

} // namespace

const char* mainUi::PrivacyPolicyUrl() {
    return NH_PRIVACY_URL;
}

const char* mainUi::DifficultyDescription(int index) {
    switch (index) {
    case 0:
        return "Girls are sleeping";
    case 1:
        return "1 Girl watching you";
    case 2:
        return "2 Girls watching you";
    case 3:
        return "4 Girls watching you";
    // Takes 4 and also any index outside the list, negative ones included, so a text is returned
    // for every value.
    default:
        return "5 Girls watching you";
    }
}

void mainUi::Start() {
    // Statics keep their value between visits to the menu, so the 5 lives of an earlier reward are
    // put back to 3 here.
    lives = 3;
    difficultyIndex = 2;
    FadeController::Instance()->FadeIn(0.1f);
    audioSource = Ref<AudioSource>(getComponent<AudioSource>());
    Time::setTimeScale(1);
    if (optionsPanel) {
        if (Transform* third = optionsPanel->transform().child(2))
            if (auto* d = third->gameObject()->getComponent<Dropdown>()) {
                dropdown_ = Ref<Dropdown>(d);
                // The listener holds handles that are tested on each call, so a change event
                // arriving after the menu or the dropdown is gone does nothing.
                Ref<mainUi> self(this);
                Ref<Dropdown> source(d);
                d->onValueChanged.add([self, source](int) {
                    if (self && source) self->DropdownValueChanged(*source);
                });
                // Set after the listener is added, so that the change can reach
                // DropdownValueChanged and fill the texts. The value matches the difficultyIndex
                // given above.
                d->setValue(2);
            }
    }
    if (audioSource) audioSource->Play();
}

void mainUi::buttonSound() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->button, true, 0.9f);
}

void mainUi::play() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->evilLaughFemale, true, 0.9f);
    show(startPanel, false);
    startCoroutine(&mainUi::openGameOptions);
}

void mainUi::quitApp() {
    buttonSound();
    Platform::quit();
}

void mainUi::openPP() {
    buttonSound();
    Platform::openUrl(PrivacyPolicyUrl());
}

void mainUi::AcceptPP() {
    buttonSound();
    Settings::current().setInt("AcceptPP", 1);
    show(privacyPanel, false);
}

void mainUi::acceptTargetedAds() {
    buttonSound();
}
void mainUi::declineTargetedAds() {
    buttonSound();
}

void mainUi::showAdsOptions() {
    buttonSound();
    show(AdsPanel, true);
}

void mainUi::continueToGameObjectives() {
    buttonSound();
    show(playwithExtraLives, false);
    show(objectivesPanel, true);
    show(optionsPanel, false);
}

void mainUi::backToOptionsPanel() {
    buttonSound();
    show(objectivesPanel, false);
    show(optionsPanel, true);
}

void mainUi::loadGame() {
    buttonSound();
    show(objectivesPanel, false);
    show(loadingPanel, true);
    // The loading panel stays up for 2 seconds before the scene change; rewardedVideoComplete
    // makes the same change without this delay.
    invoke(&mainUi::loadGameByInvoke, 2.0);
}

void mainUi::loadGameByInvoke() {
    SceneManager::LoadScene(2);
}

void mainUi::showTipsPanel() {
    buttonSound();
    show(tipsPanel, true);
}

void mainUi::hideTipsPanel() {
    buttonSound();
    show(tipsPanel, false);
}

void mainUi::showRewardedVideo() {
    if (audioSource) audioSource->Stop();
    // No advert plays: a card of the house's own stands in for it, then the reward is granted.
    startCoroutine(&mainUi::showRewardCard);
}

Routine mainUi::showRewardCard() {
    show(rewardCard, true);
    co_await seconds(rewardCardSeconds);
    show(rewardCard, false);
    rewardedVideoComplete(true, "nighthouse");
}

void mainUi::rewardedVideoComplete(bool completed, const std::string& advertiser) {
    if (!completed) return;
    // Written before the load because the game scene reads it. A video that was not completed has
    // returned by now and leaves the lives as they were.
    lives = 5;
    show(objectivesPanel, false);
    show(loadingPanel, true);
    SceneManager::LoadScene(2);
}

void mainUi::interstitialFinished() {
    if (audioSource) audioSource->Play();
}

void mainUi::DropdownValueChanged(Dropdown& change) {
    difficultyIndex = change.value();
    for (auto& t : clownNumberInfo)
        if (t) t->text = DifficultyDescription(difficultyIndex);
    if (difficultyInfo) {
        // The caption the dropdown displays is preferred; without a caption text the label of the
        // selected option is used.
        const std::string label = change.captionText ? change.captionText->text : change.selectedLabel();
        difficultyInfo->text = "difficulty : " + label;
    }
}

Routine mainUi::openGameOptions() {
    if (!optionsPanel) co_return;
    optionsPanel->setActive(true);
    Ref<Image> background(optionsPanel->getComponent<Image>());
    if (!background) co_return;
    background->color = Color{0, 0, 0, 0};
    float t = 0;
    while (true) {
        co_await nextFrame();
        // The elapsed time serves as the alpha: frames of 0.25 seconds give 0.25, 0.5, 0.75 and 1,
        // and the next sum, 1.25, ends the loop before it is written.
        t += Time::deltaTime();
        if (t > 1) break;
        // The panel may be destroyed while the coroutine waits for a frame, so the handle is
        // tested again on each pass.
        if (!background) co_return;
        background->color = Color{0, 0, 0, t};
    }
    if (!optionsPanel) co_return;
    // Kept in a local vector because activating a child can run code that adds or removes
    // children, which would upset a loop over the live list.
    const std::vector<Transform*> children = optionsPanel->transform().children();
    for (Transform* child : children) child->gameObject()->setActive(true);
}
