/*
 * Plays the service's voices through OpenAL by comparing each frame's list with what is already
 * playing: sources whose voice is gone are released, new voices start, and the rest get fresh
 * gain, pitch and direction. A voice's time is passed on just at its start or when its seek count
 * changes; in between OpenAL runs by itself. Sources are pooled for reuse, and voices of the same
 * clip share one buffer, kept until a sync finds the clip freed. AL calls act on the current
 * context, so sync selects its own first.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/log.h"

namespace nh {

namespace {

// OpenAL Soft mixes up to 256 sources; leave room for whatever else shares the device.
constexpr size_t kMaxSources = 128;

// Ours is left-handed with +Z ahead; OpenAL's is right-handed with -Z ahead.
void toOpenAL(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Copies the pointer's bytes because C++ does not guarantee a cast from an object pointer to a
// function pointer. An unknown name gives null.
template <class Fn> Fn procAddress(ALCdevice* device, const char* fnName) {
    Fn fn = nullptr;
    void* p = alcGetProcAddress(device, fnName);
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

} // namespace

struct OpenALAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // loopback devices only

    // Remembers the seek count and pause state last applied to the source, so update can tell what
    // changed.
    struct Playing {
        ALuint source = 0;
        unsigned seeks = 0;
        bool paused = false;
    };
    std::map<uint64_t, Playing> playing;
    std::vector<ALuint> idle;
    // Counts every source generated, playing or idle. It does not drop on release, because
    // released sources are kept.
    size_t sourceCount = 0;
    bool warnedFull = false;

    struct Buffer {
        // Weak, so the cache does not keep a clip alive and can tell whether the address used as
        // key still belongs to the same clip.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first. The context must stop being current before it is destroyed, and the device closes
    // last.
    ~Impl() {
        if (!context) return;
        alcMakeContextCurrent(context);
        for (auto& [id, p] : playing) {
            alSourceStop(p.source);
            alDeleteSources(1, &p.source);
        }
        if (!idle.empty()) alDeleteSources(ALsizei(idle.size()), idle.data());
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    bool makeCurrent() { return alcGetCurrentContext() == context || alcMakeContextCurrent(context); }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end() && !it->second.clip.expired()) return it->second.id;
        if (it != buffers.end()) { // a new clip where a freed one lived
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        // Clamping first keeps loud samples from overflowing 16 bits. For example, 1.5 becomes
        // 32767 and 0.5 becomes 16383.
        std::vector<int16_t> pcm(clip->samples.size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(std::clamp(clip->samples[i], -1.0f, 1.0f) * 32767.0f);
        // Reading the error clears it, so the check below reports on this upload and not on an
        // earlier call.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            log::warning("audio: clip '" + clip->name + "' could not be handed to OpenAL");
            if (id) alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = {clip, id};
        return id;
    }

    // Reuses an idle source, then generates new ones up to the limit. 0 means none was available,
    // and the warning is logged once in the backend's life.
    ALuint takeSource() {
        if (!idle.empty()) {
            ALuint s = idle.back();
            idle.pop_back();
            return s;
        }
        if (sourceCount < kMaxSources) {
            alGetError();
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() == AL_NO_ERROR) {
                ++sourceCount;
                return s;
            }
        }
        if (!warnedFull) {
            log::warning("audio: too many voices at once; the newest are not heard");
            warnedFull = true;
        }
        return 0;
    }

    void release(ALuint s) {
        alSourceStop(s);
        // Detaching lets the buffer be deleted once its clip is gone. The stop must come first, as
        // OpenAL does not change the buffer of a playing source.
        alSourcei(s, AL_BUFFER, 0);
        idle.push_back(s);
    }

    static void apply(ALuint s, const BackendVoice& v) {
        alSourcef(s, AL_GAIN, v.gain);
        // OpenAL accepts only a pitch above 0. A voice held at pitch 0 arrives paused, so the
        // small floor is not heard.
        alSourcef(s, AL_PITCH, std::max(v.pitch, 1e-3f));
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        ALfloat p[3];
        toOpenAL(v.direction, p);
        alSourcefv(s, AL_POSITION, p);
    }

    static void seek(ALuint s, const BackendVoice& v) {
        // The latest offset is one frame before the end: 1.999 s for a 2 s clip at 1000 Hz.
        const double length = v.clip->lengthSeconds();
        // OpenAL refuses an offset at or past the buffer's end.
        const double at = std::clamp(v.time, 0.0, std::max(0.0, length - 1.0 / v.clip->frequency));
        alSourcef(s, AL_SEC_OFFSET, ALfloat(at));
    }

    // Returning early leaves the voice out of playing, so the next sync tries again. By then its
    // time has moved on, so a late start joins at the right place.
    void start(const BackendVoice& v) {
        if (!v.clip || v.clip->frames() == 0) return;
        const ALuint buffer = bufferFor(v.clip);
        if (!buffer) return;
        const ALuint s = takeSource();
        if (!s) return;
        // Returns a reused source to AL_INITIAL, the state update expects of a voice that began
        // paused.
        alSourceRewind(s);
        // Directions arrive already in the listener's frame, so positions are relative and the AL
        // listener stays where it is.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        alSourcei(s, AL_BUFFER, ALint(buffer));
        apply(s, v);
        // The offset refers to the attached buffer, so this follows setting AL_BUFFER. Set before
        // playing, it takes effect when play begins.
        seek(s, v);
        if (!v.paused) alSourcePlay(s);
        playing[v.id] = {s, v.seeks, v.paused};
    }

    void update(Playing& p, const BackendVoice& v) {
        apply(p.source, v);
        ALint state = 0;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        if (v.seeks != p.seeks) {
            seek(p.source, v);
            p.seeks = v.seeks;
            // A source that ran out early plays again from the new place.
            if (state == AL_STOPPED && !v.paused) alSourcePlay(p.source);
        }
        if (v.paused != p.paused) {
            if (v.paused && state == AL_PLAYING) alSourcePause(p.source);
            // A voice that began paused has not been played yet, so its source is in AL_INITIAL
            // and not AL_PAUSED. Both must lead to play.
            if (!v.paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(p.source);
            p.paused = v.paused;
        }
    }

    void sync(const std::vector<BackendVoice>& voices) {
        if (!makeCurrent()) return;
        std::unordered_set<uint64_t> live;
        for (auto& v : voices) live.insert(v.id);
        // Releasing first lets new voices take these sources in the same sync, and detaches their
        // buffers before the next loop deletes those of freed clips.
        for (auto it = playing.begin(); it != playing.end();) {
            if (live.count(it->first)) {
                ++it;
                continue;
            }
            release(it->second.source);
            it = playing.erase(it);
        }
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (!it->second.clip.expired()) {
                ++it;
                continue;
            }
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        }
        for (auto& v : voices) {
            auto it = playing.find(v.id);
            if (it == playing.end())
                start(v);
            else
                update(it->second, v);
        }
    }
};

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
// Impl's own destructor does the clean-up.
OpenALAudioBackend::~OpenALAudioBackend() = default;

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openDevice(const std::string& deviceName) {
    // A null name asks OpenAL for the default device.
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    // The distance model set next belongs to the current context, so this one must be selected
    // first. From here on Impl owns both handles and closes them.
    impl->makeCurrent();
    // The service applies distance itself; OpenAL only pans.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

// Opens a device that mixes into the caller's memory on request instead of playing aloud. Null if
// the extension, either function, the device or the context is unavailable.
std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto openLoop = procAddress<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto render = procAddress<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!openLoop || !render) return nullptr;
    ALCdevice* device = openLoop(nullptr);
    if (!device) return nullptr;
    // Key and value pairs ended by 0. Stereo float is fixed here because render writes to a float
    // array.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    impl->renderSamples = render;
    impl->makeCurrent();
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

void OpenALAudioBackend::sync(const std::vector<BackendVoice>& voices) {
    impl_->sync(voices);
}

// Each frame is two floats, so 512 frames need room for 1024. On an ordinary device this returns
// false and leaves the array untouched.
bool OpenALAudioBackend::render(float* out, int frames) {
    if (!impl_->renderSamples || frames <= 0) return false;
    impl_->renderSamples(impl_->device, out, frames);
    return true;
}

// Idle pooled sources are not counted.
size_t OpenALAudioBackend::sourcesInUse() const {
    return impl_->playing.size();
}
// Buffers of clips freed since the last sync still count until the next one.
size_t OpenALAudioBackend::buffersHeld() const {
    return impl_->buffers.size();
}

} // namespace nh
