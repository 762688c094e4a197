/*
 * Plays each ending as a coroutine launched from Start, so the waits between steps let the game
 * keep running. The car ending closes by loading scene 1 and the toilet ending by loading scene 0,
 * while the discussion loads nothing and only resets its line number. Scene objects are tested
 * where they are used, as a reference may be unset or its object gone after a wait.
 */
#include "game/flow/endings.h"

#include "core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/captions.h"
#include "game/flow/fade_controller.h"
#include "game/player/player_control.h"

using namespace nh;

void endCarExplosion::Start() {
    startCoroutine(&endCarExplosion::playExplosion);
}

Routine endCarExplosion::playExplosion() {
    co_await seconds(12);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sm->carNotStart, false, 1);
    co_await seconds(13);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySound(sm->explosion, false, 0.55f);
    FadeController::Instance()->FadeOut(3);
    // The sequence needs four effects; with fewer the close still comes.
    for (size_t i = 0; i < 4 && i < particles.size(); ++i) {
        if (particles[i]) particles[i]->setActive(true);
        co_await seconds(0.25);
        if (car) car->setActive(false);
    }
    // With four effects the loop takes 4 x 0.25 = 1 second, so the message appears 1.5 seconds
    // into the 3-second fade and the scene changes 6 seconds after the fade began.
    co_await seconds(0.5);
    if (message) {
        if (auto* t = message->getComponent<Text>()) t->text = "The End";
        message->setActive(true);
    }
    co_await seconds(4.5);
    SceneManager::LoadScene(1);
}

void endToilet::Start() {
    // Nothing kills a player who is on the way out; the player waits for the morning.
    if (GameObject* player = GameObject::findWithTag("Player"))
        if (auto* control = player->getComponent<PlayerControl>()) control->beginEnding();
    if (endCar) endCar->setActive(false);
    startCoroutine(&endToilet::playEnd);
}

Routine endToilet::playEnd() {
    co_await seconds(4.75);
    co_await seconds(3);
    SceneManager::LoadScene(0);
}

void EndDiscussion::Start() {
    startCoroutine(&EndDiscussion::playDiscussion);
}

Routine EndDiscussion::playDiscussion() {
    co_await seconds(1.5);
    for (size_t i = 0; i < introClips.size(); ++i) {
        if (!audioSource) break;
        line = int(i);
        // A missing clip counts as 0 seconds, so its line still takes 0.3; a clip of 2 seconds
        // holds its caption and the next line for 2.3.
        const double length = introClips[i] ? introClips[i]->lengthSeconds() : 0.0;
        audioSource->clip = introClips[i];
        audioSource->Play();
        if (i < captions.size()) Captions::Show(captions[i], float(length + 0.3));
        co_await seconds(length + 0.3);
    }
    line = -1;
}
