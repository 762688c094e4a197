#pragma once
// A runtime stepped at 1/60 s with a headless audio service, and short generated clips, for
// tests that play sources and read back the voices.
#include <memory>
#include <string>

#include "core/game_object.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_backend.h"
#include "support/world.h"

namespace nh::test {

// Clips at 1 kHz: exact lengths and few samples.
inline std::shared_ptr<AudioClip> clipOf(const std::string& name, double seconds) {
    return AudioClip::tone(name, 100, seconds, 0.5f, 1000);
}

struct AudioWorld : World {
    AudioService* audio = nullptr;

    // Headless unless given a backend.
    explicit AudioWorld(std::unique_ptr<AudioBackend> backend = nullptr) {
        registerAudioComponents();
        audio = runtime.addService(std::make_unique<AudioService>(std::move(backend)));
    }

    // A source that does not start on its own.
    AudioSource* source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr, Vec3 at = Vec3(0),
                        GameObject* parent = nullptr) {
        GameObject* o = object(name, parent);
        o->transform().setPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    AudioListener* listener(Vec3 at = Vec3(0), float yawDegrees = 0) {
        GameObject* o = object("Listener");
        o->transform().setPositionAndRotation(at, math::euler(0, yawDegrees, 0));
        return o->addComponent<AudioListener>();
    }

    std::vector<VoiceInfo> voices() const { return audio->voices(); }
    const HeadlessAudioBackend& heard() const {
        return static_cast<const HeadlessAudioBackend&>(audio->backend());
    }
    double now() const { return runtime.unscaledTime(); }
};

} // namespace nh::test
