#include "platform/audio/AudioOutput.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h> // OpenAL Soft's limiter and memory output; the browser's OpenAL has neither
#endif

#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace {

// The master bus leaves headroom (-6 dB): the synthesised clips peak near full scale, and a
// fight sums several at once. What still goes over is pressed down by the output limiter.
constexpr float kMasterHeadroom = 0.5f;

// Most device sources we take; OpenAL Soft offers 256 by default.
constexpr std::size_t kMaxVoices = 224;
// The low bits of a handle hold the slot number plus one, so no handle is ever 0; the bits above
// hold the low 16 bits of the epoch. After the first successful open() the epoch is 2, so the
// voice in slot 0 gets (2 << 16) | 1 = 131073.
constexpr unsigned kIndexBits = 16;

struct Device {
    Output output = Output::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> sources;
    std::vector<bool> busy;
    std::vector<bool> heldBySource; // paused by its own source, not by the listener
    std::unordered_map<const AudioClip*, ALuint> buffers;
    unsigned epoch = 1;             // changes with every open, so handles of a closed device go stale
    bool waitingForGesture = false; // the browser's device opens at the first tap, click or key
    int users = 0; // the opens of the output in use not closed yet (games in one process share it)
};
// One for the process (OpenAL plays through one current context), shared by the games in it.
// Never destroyed: sources and clips that outlive main() still find it when they go.
Device& dev() {
    static Device* d = new Device;
    return *d;
}

ALCdevice* openDevice(Output wanted) {
    if (wanted != Output::Memory) return alcOpenDevice(nullptr);
#ifdef __EMSCRIPTEN__
    return nullptr;
#else
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open ? open(nullptr) : nullptr;
#endif
}

bool tryOpen(Output wanted) {
    Device& d = dev();
    d.device = openDevice(wanted);
    if (!d.device) return false;
    // The mix never clips: OpenAL Soft's limiter on the summed output (it is off by default for
    // float output, which a sound server usually takes), so that loud moments are pressed down
    // instead of being cut at full scale. (The browser's OpenAL has no limiter: the headroom alone.)
    std::vector<ALCint> attributes;
#ifndef __EMSCRIPTEN__
    attributes = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE};
    if (wanted == Output::Memory)
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, kMixRate});
#endif
    attributes.push_back(0);
    d.context = alcCreateContext(d.device, attributes.data());
    if (!d.context || !alcMakeContextCurrent(d.context)) {
        if (d.context) alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.device = nullptr;
        d.context = nullptr;
        return false;
    }
    return true;
}

// Index into the source pool for a live handle, or -1.
long indexOf(unsigned voice) {
    const Device& d = dev();
    if (voice == 0 || (voice >> kIndexBits) != (d.epoch & 0xFFFF)) return -1;
    // Low bits of 0 wrap round to a huge index here, which the bounds check below rejects.
    const unsigned index = (voice & ((1u << kIndexBits) - 1)) - 1;
    return index < d.sources.size() && d.busy[index] ? static_cast<long>(index) : -1;
}

ALuint bufferFor(const AudioClip& clip) {
    Device& d = dev();
    if (auto it = d.buffers.find(&clip); it != d.buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& data = clip.data();
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        // Nothing is cached on failure, so the next start of this clip tries the upload again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    d.buffers.emplace(&clip, buffer);
    return buffer;
}

// Takes the first free slot, or makes a new source if there is none; -1 means the limit is reached
// or OpenAL gives no more. The slot is not marked busy here: the caller must do that before the
// next call, or the same slot is given out twice.
long freeSource() {
    Device& d = dev();
    for (std::size_t i = 0; i < d.sources.size(); ++i)
        if (!d.busy[i]) return static_cast<long>(i);
    if (d.sources.size() >= kMaxVoices) return -1;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); // no positional sound: every source sits at the listener
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    d.sources.push_back(source);
    d.busy.push_back(false);
    d.heldBySource.push_back(false);
    return static_cast<long>(d.sources.size() - 1);
}

// alSourcePlay() continues a paused source but starts any other from the beginning, hence the look
// at the state first.
void resume(ALuint source) {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source); // a source that ran out stays stopped
}

// Opens `wanted` now (a device, or the null or memory output); None when it cannot be opened.
Output openNow(Output wanted) {
    Device& d = dev();
    if (wanted == Output::Null) setenv("ALSOFT_DRIVERS", "null", 0);
    if (!tryOpen(wanted)) {
        log::warning(wanted == Output::Device
                         ? "No sound device could be opened; the game runs silently"
                         : "OpenAL's null output could not be opened; the game runs silently");
        return Output::None;
    }
    d.output = wanted;
    d.users = 1;
    ++d.epoch;
    alListenerf(AL_GAIN, backend::listenerGain() * kMasterHeadroom);
    const char* name = alcGetString(d.device, ALC_DEVICE_SPECIFIER);
    log::info(std::string("Sound output: ") + (wanted == Output::Null     ? "OpenAL null output"
                                               : wanted == Output::Memory ? "the mix into memory"
                                               : name                     ? name
                                                                          : "default device"));
    return wanted;
}

#ifdef __EMSCRIPTEN__
// The page has had a tap, click or key already (sticky user activation), so a sound device made
// now may start. A browser that cannot tell waits for the next gesture.
bool pageWasActivated() {
    return EM_ASM_INT(
               { return navigator.userActivation && navigator.userActivation.hasBeenActive ? 1 : 0; }) != 0;
}
#endif

} // namespace

Output open(Output wanted) {
    Device& d = dev();
    // A second game in the process plays on the output the first one opened.
    if (wanted != Output::None && d.output == wanted) {
        ++d.users;
        return wanted;
    }
    if (d.output != Output::None) {
        d.users = 1;
        close();
    }
    d.waitingForGesture = false;
    if (wanted == Output::None) return Output::None;
#ifdef __EMSCRIPTEN__
    if (wanted == Output::Device && !pageWasActivated()) {
        d.waitingForGesture = true;
        log::info("Sound output: starts at the first tap, click or key");
        return wanted;
    }
#endif
    return openNow(wanted);
}

void close() {
    Device& d = dev();
    d.waitingForGesture = false;
    if (d.output == Output::None) return;
    if (--d.users > 0) return; // another game still plays on it
    for (ALuint s : d.sources)
        alSourceStop(s);
    if (!d.sources.empty()) alDeleteSources(static_cast<ALsizei>(d.sources.size()), d.sources.data());
    for (auto& [clip, buffer] : d.buffers)
        alDeleteBuffers(1, &buffer);
    d.sources.clear();
    d.busy.clear();
    d.heldBySource.clear();
    d.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
    d.output = Output::None;
    ++d.epoch;
}

Output current() {
    return dev().output;
}

std::vector<float> renderMix(int frames) {
    Device& d = dev();
    if (d.output != Output::Memory || frames <= 0) return {};
    std::vector<float> mix(static_cast<std::size_t>(frames) * 2);
#ifndef __EMSCRIPTEN__
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(d.device, "alcRenderSamplesSOFT"));
    if (render) render(d.device, mix.data(), frames);
#endif
    return mix;
}

namespace backend {

bool active() {
    return dev().output != Output::None;
}

unsigned epoch() {
    return dev().epoch;
}

unsigned startVoice(const AudioClip& clip, float gain, float pitch, bool loop, double offset) {
    if (!active()) return 0;
    const ALuint buffer = bufferFor(clip);
    const long index = buffer ? freeSource() : -1;
    if (index < 0) return 0;
    Device& d = dev();
    const ALuint source = d.sources[static_cast<std::size_t>(index)];
    d.busy[static_cast<std::size_t>(index)] = true;
    d.heldBySource[static_cast<std::size_t>(index)] = false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    if (offset > 0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
    if (listenerPaused()) alSourcePause(source);
    return ((d.epoch & 0xFFFF) << kIndexBits) | static_cast<unsigned>(index + 1);
}

void updateVoice(unsigned voice, float gain, float pitch, bool loop) {
    const long index = indexOf(voice);
    if (index < 0) return;
    const ALuint source = dev().sources[static_cast<std::size_t>(index)];
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// The freed slot can be handed out again with the same handle value while the output stays open,
// so the caller must drop its copy.
void stopVoice(unsigned voice) {
    const long index = indexOf(voice);
    if (index < 0) return;
    Device& d = dev();
    const ALuint source = d.sources[static_cast<std::size_t>(index)];
    alSourceStop(source);
    // Detaches the buffer so that forgetClip() can delete it.
    alSourcei(source, AL_BUFFER, 0);
    d.busy[static_cast<std::size_t>(index)] = false;
}

void setVoicePaused(unsigned voice, bool paused) {
    const long index = indexOf(voice);
    if (index < 0) return;
    Device& d = dev();
    const ALuint source = d.sources[static_cast<std::size_t>(index)];
    // Noted even while the listener is paused: setAllPaused(false) then skips a voice its source
    // still holds and resumes one released in the meantime.
    d.heldBySource[static_cast<std::size_t>(index)] = paused;
    if (paused)
        alSourcePause(source);
    else if (!listenerPaused())
        resume(source);
}

void forgetClip(const AudioClip& clip) {
    Device& d = dev();
    auto it = d.buffers.find(&clip);
    if (it == d.buffers.end()) return;
    alDeleteBuffers(1, &it->second);
    d.buffers.erase(it);
}

void setListenerGain(float gain) {
    if (active()) alListenerf(AL_GAIN, gain * kMasterHeadroom);
}

void setAllPaused(bool paused) {
    Device& d = dev();
    if (!active()) return;
    for (std::size_t i = 0; i < d.sources.size(); ++i) {
        if (!d.busy[i] || d.heldBySource[i]) continue;
        if (paused)
            alSourcePause(d.sources[i]);
        else
            resume(d.sources[i]);
    }
}

} // namespace backend
} // namespace engine::audio

#ifdef __EMSCRIPTEN__
extern "C" {
// The page calls this at every tap's release, click and key (pre.js): the first opens the sound
// device that waited for it, inside the gesture, so the browser lets it start.
EMSCRIPTEN_KEEPALIVE void tf_sound_gesture() {
    engine::audio::Device& d = engine::audio::dev();
    if (!d.waitingForGesture) return;
    d.waitingForGesture = false;
    engine::audio::openNow(engine::audio::Output::Device);
}
}
#endif
