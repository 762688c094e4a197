/*
 * Keeps the playing voices as simulated state and mirrors them to a backend once a frame. Sources
 * and listeners are held by raw pointer, and each holds a service_ pointer back that is cleared
 * when either side goes. frameEnd advances the voices, drops the finished ones and hands over the
 * rest, with gain, pitch and direction worked out afresh from the source's current fields. Time is
 * decided here, and no playback position is read back from the backend.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "core/game_object.h"
#include "core/log.h"
#include "core/runtime.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/distance_rolloff.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"

namespace nh {

namespace {
// Float clocks summed frame by frame land a hair short of a clip's end.
constexpr double kEndEpsilon = 1e-6;

double nowOf(const Runtime* rt) {
    return rt ? rt->unscaledTime() : 0.0;
}

// Keeps the order of the remaining entries, which listeners_ depends on because its last entry is
// the one in use. An absent pointer changes nothing.
template <class T> void removeOne(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
} // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
}

AudioService::~AudioService() {
    // Components may outlive the service, so their back pointers are cleared; otherwise their
    // destructors would call into a destroyed object.
    for (auto* s : sources_) {
        s->service_ = nullptr;
        s->clipVoice_ = 0;
    }
    for (auto* l : listeners_) l->service_ = nullptr;
}

std::unique_ptr<AudioService> AudioService::withOpenAL(const std::string& deviceName) {
    if (auto backend = OpenALAudioBackend::openDevice(deviceName))
        return std::make_unique<AudioService>(std::move(backend));
    log::warning("audio: no OpenAL output device could be opened" +
                 (deviceName.empty() ? std::string() : " (\"" + deviceName + "\")") + "; sound is off");
    return std::make_unique<AudioService>();
}

AudioService* AudioService::current() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->service<AudioService>() : nullptr;
}

void AudioService::setMasterVolume(float volume) {
    // std::clamp lets NaN through, so the finite test comes first. Any non-finite volume, infinity
    // included, becomes silence.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// ---------------------------------------------------------------- members

void AudioService::join(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
    source.service_ = this;
}

void AudioService::leave(AudioSource& source) {
    // Voices hold a raw pointer to their source and read it every frame, so they must end before
    // the source is forgotten.
    endVoices(source);
    removeOne(sources_, &source);
    source.service_ = nullptr;
    source.clipVoice_ = 0;
}

void AudioService::addListener(AudioListener& listener) {
    // Removing before appending moves a listener that is already listed to the back, where
    // listener() looks. When it leaves, the one enabled before it takes over.
    removeOne(listeners_, &listener);
    listeners_.push_back(&listener);
    listener.service_ = this;
}

void AudioService::removeListener(AudioListener& listener) {
    removeOne(listeners_, &listener);
    listener.service_ = nullptr;
}

// ---------------------------------------------------------------- voices

uint64_t AudioService::startVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                                  float scale) {
    Voice v;
    // Ids count up from 1, so 0 can mean no voice, and an id kept after its voice has ended
    // matches no later voice.
    v.id = nextId_++;
    v.source = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.scale = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
    // Starting the clock at the present makes the first frameEnd count just the time since this
    // call.
    v.clock = nowOf(Runtime::currentOrNull());
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioService::endVoice(uint64_t id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void AudioService::endVoices(const AudioSource& source) {
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
        voices_.end());
}

// The pointer leads into voices_, so it must not be kept across starting or ending a voice, which
// can move the elements.
AudioService::Voice* AudioService::voice(uint64_t id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioService::Voice* AudioService::voice(uint64_t id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

float AudioService::rate(const Voice& v) const {
    const float p = v.source->pitch;
    // A negative, zero or non-finite pitch gives rate 0: the voice stays alive but does not
    // advance.
    return std::isfinite(p) ? std::max(0.0f, p) : 0.0f;
}

bool AudioService::loops(const Voice& v) const {
    // loop is read live, so clearing it on the source lets the current pass run out and the voice
    // end.
    return !v.oneShot && v.source->loop;
}

AudioService::Ears AudioService::ears() const {
    Ears e;
    if (AudioListener* l = listener()) {
        e.position = l->transform().position();
        e.rotation = l->transform().rotation();
    }
    return e;
}

float AudioService::gain(const Voice& v, const Ears& ears) const {
    const AudioSource& s = *v.source;
    if (s.mute) return 0;
    float g = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    g *= v.scale;
    if (s.outputAudioMixerGroup) g *= s.outputAudioMixerGroup->gain();
    if (s.spatialBlend > 0) {
        const float d = glm::length(s.transform().position() - ears.position);
        g *= spatialGain(d, s.minDistance, s.maxDistance, s.spatialBlend);
    }
    return g * masterVolume_;
}

VoiceInfo AudioService::describe(const Voice& v, const Ears& ears) const {
    VoiceInfo info;
    info.sourcePath = v.source->gameObject()->path();
    info.clipName = v.clip->name;
    info.oneShot = v.oneShot;
    info.loop = loops(v);
    info.paused = v.paused || held();
    info.volume = gain(v, ears);
    // This is the source's raw pitch, while handOver passes the clamped rate.
    info.pitch = v.source->pitch;
    info.time = v.time;
    const float r = rate(v);
    // Remaining clip time is divided by the rate. A 4 s clip at 1 s with pitch 2 and clock 10 ends
    // at 10 + 3 / 2 = 11.5.
    if (!info.loop && !info.paused && r > 0)
        info.endsAt = v.clock + std::max(0.0, v.clip->lengthSeconds() - v.time) / r;
    info.position = v.source->transform().position();
    return info;
}

BackendVoice AudioService::handOver(const Voice& v, const Ears& ears) const {
    BackendVoice b;
    b.id = v.id;
    b.clip = v.clip;
    b.time = v.time;
    b.seeks = v.seeks;
    b.gain = gain(v, ears);
    b.pitch = rate(v);
    b.loop = loops(v);
    // A held pitch is passed on as a pause, so the backend need not play at rate 0.
    b.paused = v.paused || held() || b.pitch <= 0;
    const AudioSource& s = *v.source;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend > 0) {
        // The inverse rotation turns the world offset into the listener's own frame. A source
        // practically at the listener has no usable direction and keeps the default one.
        const Vec3 local = glm::inverse(ears.rotation) * (s.transform().position() - ears.position);
        const float len = glm::length(local);
        if (len > 1e-5f) {
            // Blending narrows the direction towards straight ahead. A source directly to the
            // right at blend 0.5 gives (0.5, 0, 0.5), which normalizes to 45 degrees right.
            const Vec3 mixed = math::lerp(Vec3(0, 0, 1), local / len, blend);
            const float mixedLen = glm::length(mixed);
            // Straight behind at half blend cancels out: fall back to straight ahead.
            b.direction = mixedLen > 1e-5f ? mixed / mixedLen : Vec3(0, 0, 1);
        }
    }
    return b;
}

std::vector<VoiceInfo> AudioService::voices() const {
    const Ears e = ears();
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (auto& v : voices_) out.push_back(describe(v, e));
    return out;
}

// ---------------------------------------------------------------- frame

void AudioService::frameEnd(Runtime& runtime) {
    const double now = runtime.unscaledTime();
    for (auto& v : voices_) {
        const double elapsed = now - v.clock;
        // The clock moves on even for held voices, so time spent paused is not added in one jump
        // on resuming.
        v.clock = now;
        if (v.paused || held() || elapsed <= 0) continue;
        v.time += elapsed * rate(v);
        const double length = v.clip->lengthSeconds();
        // Wrapping keeps the overshoot: a 2 s clip moved from 1.9 by 0.3 continues at 0.2. The
        // length test avoids fmod by zero.
        if (loops(v) && length > 0) v.time = std::fmod(v.time, length);
    }
    // Pause is not considered here, so a paused voice that was moved to its clip's end is dropped
    // as well, unless it loops.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) {
                                     return !loops(v) && v.time >= v.clip->lengthSeconds() - kEndEpsilon;
                                 }),
                  voices_.end());

    const Ears e = ears();
    std::vector<BackendVoice> handed;
    handed.reserve(voices_.size());
    for (auto& v : voices_) handed.push_back(handOver(v, e));
    // The backend is called even with an empty list, since a voice's absence is what tells it to
    // stop that voice.
    backend_->sync(handed);
}

ValueRecord AudioService::dumpState(const Runtime&) const {
    ValueArray list;
    for (const VoiceInfo& v : voices()) {
        // An endsAt of -1 in the dump stands for a voice with no known end.
        list.push_back(ValueRecord{
            {"source", v.sourcePath},
            {"clip", v.clipName},
            {"oneShot", v.oneShot},
            {"loop", v.loop},
            {"paused", v.paused},
            {"volume", double(v.volume)},
            {"pitch", double(v.pitch)},
            {"time", v.time},
            {"endsAt", v.endsAt ? *v.endsAt : -1.0},
        });
    }
    return ValueRecord{{"voices", std::move(list)}};
}

} // namespace nh
