/*
 * Plays the intro clips in order from one coroutine, each with its caption if it has one, and
 * loads scene 1 when they end. An already stored flag, Skip and the end of the sequence all lead
 * to that same scene.
 */
#include "game/flow/intro_manager.h"

#include "core/scene_manager.h"
#include "core/settings.h"
#include "engine/tween/tween.h"
#include "game/flow/captions.h"

using namespace nh;

void IntroManager::Start() {
    if (girl) girl->gameObject()->setActive(false);
    Settings& settings = Settings::current();
    if (settings.hasKey(PLAYED_KEY)) {
        FadeOutAndLoadScene();
        return;
    }
    settings.setInt(PLAYED_KEY, 1);
    settings.save();
    startCoroutine(&IntroManager::PlayIntroSequence);
}

void IntroManager::Skip() {
    SceneManager::LoadScene(1);
}

void IntroManager::FadeOutAndLoadScene() {
    SceneManager::LoadScene(1);
}

Routine IntroManager::PlayIntroSequence() {
    if (but) but->setActive(true);
    if (fadeImage) Tween::fade(*fadeImage, 0, 3);
    for (size_t i = 0; i < introClips.size(); ++i) {
        clipIndex_ = int(i);
        const std::shared_ptr<AudioClip>& clip = introClips[i];
        // A missing clip counts as 0 seconds, so the sequence moves on after 0.3 instead of
        // stopping.
        const float length = clip ? clip->length() : 0.0f;
        if (audioSource) {
            audioSource->clip = clip;
            audioSource->Play();
        }
        if (i < captions.size()) Captions::Show(captions[i], length + 0.3f);
        if (i == GIRL_CLIP && girl) {
            girl->gameObject()->setActive(true);
            Tween::moveX(*girl, -8, 17);
        }
        co_await seconds(double(length) + 0.3);
    }
    clipIndex_ = -1;
    if (but) but->setActive(false);
    if (fadeImage) Tween::fade(*fadeImage, 1, 0.15f);
    // The girl's move may still be running when the last clip ends, so it is stopped before the
    // scene changes.
    if (girl) Tween::kill(*girl);
    // Slightly longer than the 0.15 given to the fade, so the image can close before the load.
    co_await seconds(0.2);
    SceneManager::LoadScene(1);
}
