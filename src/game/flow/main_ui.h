#pragma once
// The main menu: its seven panels, the difficulty choice, the lives of the next game and the
// way into the game scene. The difficulty and the lives are the menu statics, kept through the
// scene change for the game scene to read.
#include <string>
#include <vector>

#include "core/describe.h"
#include "core/menu_statics.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"

class mainUi : public nh::Behaviour {
    NH_COMPONENT(mainUi);

public:
    nh::Ref<nh::GameObject> startPanel;
    nh::Ref<nh::GameObject> privacyPanel;
    nh::Ref<nh::GameObject> AdsPanel;
    // Carries a background image; its third child carries the difficulty dropdown.
    nh::Ref<nh::GameObject> optionsPanel;
    nh::Ref<nh::GameObject> objectivesPanel;
    nh::Ref<nh::GameObject> tipsPanel;
    nh::Ref<nh::GameObject> loadingPanel;
    std::vector<nh::Ref<nh::Text>> clownNumberInfo;
    nh::Ref<nh::Text> difficultyInfo;
    nh::Ref<nh::GameObject> playwithExtraLives;
    // Shown in place of an advert while the extra lives are granted; there are no adverts.
    nh::Ref<nh::GameObject> rewardCard;
    float rewardCardSeconds = 3.5f;

    // The menu statics under the menu's own names.
    static inline int& lives = nh::MenuStatics::lives;
    static inline int& difficultyIndex = nh::MenuStatics::difficultyIndex;

    // The address the privacy button opens: a setting of the build.
    static const char* PrivacyPolicyUrl();
    // The description of a difficulty, shown in every clownNumberInfo text.
    static const char* DifficultyDescription(int index);

    void Start() override;

    void play();
    void quitApp();
    void openPP();
    void AcceptPP();
    void acceptTargetedAds();
    void declineTargetedAds();
    void showAdsOptions();
    void continueToGameObjectives();
    void backToOptionsPanel();
    void loadGame();
    void showTipsPanel();
    void hideTipsPanel();
    void showRewardedVideo();
    void rewardedVideoComplete(bool completed, const std::string& advertiser);
    void interstitialFinished();
    void DropdownValueChanged(nh::Dropdown& change);

    nh::Routine openGameOptions();
    void loadGameByInvoke();

private:
    void buttonSound();
    nh::Routine showRewardCard();

    nh::Ref<nh::AudioSource> audioSource;
    nh::Ref<nh::Dropdown> dropdown_;

public:
    static void Describe(nh::ComponentInfo<mainUi>& c) {
        c.NH_FIELD(startPanel)
            .NH_FIELD(privacyPanel)
            .NH_FIELD(AdsPanel)
            .NH_FIELD(optionsPanel)
            .NH_FIELD(objectivesPanel)
            .NH_FIELD(tipsPanel)
            .NH_FIELD(loadingPanel)
            .NH_FIELD(clownNumberInfo)
            .NH_FIELD(difficultyInfo)
            .NH_FIELD(playwithExtraLives)
            .NH_FIELD(rewardCard)
            .NH_FIELD(rewardCardSeconds)
            .NH_STATE(audioSource)
            .NH_MESSAGE(play)
            .NH_MESSAGE(quitApp)
            .NH_MESSAGE(openPP)
            .NH_MESSAGE(AcceptPP)
            .NH_MESSAGE(acceptTargetedAds)
            .NH_MESSAGE(declineTargetedAds)
            .NH_MESSAGE(showAdsOptions)
            .NH_MESSAGE(continueToGameObjectives)
            .NH_MESSAGE(backToOptionsPanel)
            .NH_MESSAGE(loadGame)
            .NH_MESSAGE(showTipsPanel)
            .NH_MESSAGE(hideTipsPanel)
            .NH_MESSAGE(showRewardedVideo)
            .NH_MESSAGE(interstitialFinished)
            .NH_ROUTINE(openGameOptions)
            .NH_ROUTINE(showRewardCard)
            .NH_CALL(loadGameByInvoke);
    }
};
