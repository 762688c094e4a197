#include "game/flow/scene_helpers.h"

#include "core/settings.h"
#include "core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/world_text.h"
#include "game/audio/sound_manager.h"
#include "game/player/functions.h"

using namespace nh;

// The cursor is never locked on this platform (touch first; the desktop mouse stays free), so
// only the title's colour is left to set.
void TitleLogic::Start() {
    if (Transform* title = transform().find("TextTitle"))
        if (auto* text = title->gameObject()->getComponent<WorldText>()) text->color = Color{1, 1, 1, 1};
}

void Fade::Awake() {
    startCoroutine(Functions::FadeIn(SPEED));
}

void HideAtStart::Start() {
    if (auto* r = getComponent<Renderer>()) r->setEnabled(false);
}

void HideOnceStored::Awake() {
    if (!key.empty() && Settings::current().hasKey(key)) gameObject()->setActive(false);
}

void ButtonSound::Play() {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->button, true, 0.9f);
}

void FallingRain::Update() {
    const float span = top - bottom;
    if (span <= 0) return;
    const float fall = speed * Time::deltaTime();
    for (Transform* drop : transform().children()) {
        Vec3 p = drop->localPosition();
        p.y -= fall;
        while (p.y < bottom) p.y += span;
        drop->setLocalPosition(p);
    }
}
