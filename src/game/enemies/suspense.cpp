/*
 * Plays a random clip on request, dropping requests while one is sounding or too soon after the
 * last.
 */
#include "game/enemies/suspense.h"

#include "core/random.h"
#include "core/time.h"

using namespace nh;

void suspense::Start() {
    lastTimePlayedSound = -1;
    if (!instance_) instance_ = Ref<suspense>(this);
    audioSource = Ref<AudioSource>(getComponent<AudioSource>());
}

void suspense::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void suspense::play() {
    if (!audioSource) return;
    if (audioSource->isPlaying()) return;
    const float now = Time::time();
    // -1 means nothing has played yet, so the first cue is not held back.
    if (lastTimePlayedSound != -1 && now - lastTimePlayedSound < soundFreq) return;
    if (audios.empty()) return;
    lastTimePlayedSound = now;
    audioSource->clip = audios[size_t(Random::range(0, int(audios.size())))];
    audioSource->Play();
}
