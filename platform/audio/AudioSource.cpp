/*
 * Tracks playback on the real-time clock and mirrors it to device voices when an output is active.
 * play() and playOneShot() add entries to one voice list; advance() moves their positions and
 * drops the finished ones, from update() and from queries alike, so timing does not depend on a
 * device. Starting, pausing and changing pitch run advance() first, so that elapsed time counts
 * under the state it passed in.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Above zero, so a clip that is not looping still reaches its end: at 0.01 a 1 s clip lasts 100 s.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.f;
} // namespace

// The voices and the pause state keep their defaults, so two sources never hold, and later stop,
// the same device handle.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_),
      loop_(other.loop_), mute_(other.mute_), playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
    stopAll();
}

void AudioSource::setClip(AudioClipPtr clip) {
    advance();
    // Only the clip's own voice goes; one-shots play on, and clearing the flag keeps the next one
    // from passing for the clip.
    if (!voices_.empty() && mainPlaying_) {
        endVoice(voices_.front());
        voices_.erase(voices_.begin());
        mainPlaying_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // std::clamp lets NaN through, so a value that is not finite becomes 0 first.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
    for (const auto& v : voices_)
        applySettings(v);
}

void AudioSource::setPitch(float pitch) {
    // For example, 2 s at pitch 1 and then 1 s at pitch 2 gives position 4, not 6.
    advance(); // what played so far played at the old pitch
    pitch_ = std::clamp(std::isfinite(pitch) ? pitch : 1.f, kMinPitch, kMaxPitch);
    for (const auto& v : voices_)
        applySettings(v);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    // One-shots never loop, so only the front voice follows the setting.
    if (mainPlaying_ && !voices_.empty()) {
        voices_.front().looping = loop;
        applySettings(voices_.front());
    }
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    for (const auto& v : voices_)
        applySettings(v);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("Can not play a disabled audio source");
        return;
    }
    // Runs before paused_ is cleared, so neither paused nor idle time is charged to the new voice.
    advance();
    paused_ = false;
    if (mainPlaying_ && !voices_.empty()) {
        endVoice(voices_.front());
        voices_.erase(voices_.begin());
        mainPlaying_ = false;
    }
    if (!clip_) return;
    Voice voice{clip_, 0.0, 1.f, loop_, 0};
    startVoice(voice);
    // The clip must sit at the front, where mainPlaying_ points; one-shots move back by one.
    voices_.insert(voices_.begin(), std::move(voice));
    mainPlaying_ = true;
    advance(); // a clip of length 0 ends at once
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        log::warning("Can not play a disabled audio source");
        return;
    }
    advance();
    // The scale has no upper limit here: volume 0.5 with scale 2 reaches the device as 1.
    Voice voice{clip, 0.0, std::max(0.f, volumeScale), false, 0};
    startVoice(voice);
    voices_.push_back(std::move(voice));
    advance();
}

void AudioSource::stop() {
    stopAll();
    paused_ = false;
}

void AudioSource::pause() {
    advance();
    if (paused_) return;
    paused_ = true;
    for (const auto& v : voices_)
        audio::backend::setVoicePaused(v.handle, true);
}

void AudioSource::unPause() {
    // Still paused at this point, so advance() only moves its time mark and the paused span is
    // dropped.
    advance();
    if (!paused_) return;
    paused_ = false;
    for (const auto& v : voices_)
        audio::backend::setVoicePaused(v.handle, false);
}

bool AudioSource::isPlaying() const {
    // A clip that ran out since the last update() is removed here, so the answer is current.
    advance();
    return !voices_.empty() && !paused_;
}

float AudioSource::time() const {
    advance();
    return mainPlaying_ && !voices_.empty() ? static_cast<float>(voices_.front().position) : 0.f;
}

void AudioSource::onEnable() {
    lastAdvance_ = Time::realtimeSinceStartup();
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::update() {
    advance();
    startLoopsOnNewDevice();
}

void AudioSource::onDestroy() {
    stop();
}

// Moves every voice on by the real time since the last look, at the source's pitch, and ends
// those that reached the end of their clip. Paused sources and a paused listener keep still.
void AudioSource::advance() const {
    const double now = Time::realtimeSinceStartup();
    const double elapsed = std::max(0.0, now - lastAdvance_);
    lastAdvance_ = now;
    if (paused_ || voices_.empty()) return;
    // A paused listener gives a step of 0, yet the loop still runs and ends clips without length.
    const double step = audio::backend::listenerPaused() ? 0.0 : elapsed * static_cast<double>(pitch_);
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const double length = v.clip->length();
        v.position += step;
        bool ended = length <= 0.0;
        if (!ended && v.position >= length) {
            if (v.looping)
                v.position = std::fmod(v.position, length);
            else
                ended = true;
        }
        if (!ended) {
            ++i;
            continue;
        }
        endVoice(v);
        // Must be cleared with the erase, which moves a one-shot into index 0.
        if (i == 0 && mainPlaying_) mainPlaying_ = false;
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSource::startVoice(Voice& voice) {
    // Recorded even when no voice starts, so startLoopsOnNewDevice() tries a silent loop once per
    // epoch, not on each update.
    voice.epoch = audio::backend::epoch();
    if (!audio::backend::active() || voice.clip->data().empty()) return;
    voice.handle = audio::backend::startVoice(*voice.clip, mute_ ? 0.f : volume_ * voice.volumeScale, pitch_,
                                              voice.looping, voice.position);
}

// A loop (the music) that began while no device was open, as in the browser before the first tap,
// sounds from where it is once one opens. One-shots that began then stay silent: they are over
// or nearly so.
void AudioSource::startLoopsOnNewDevice() {
    if (!audio::backend::active()) return;
    for (Voice& v : voices_) {
        if (v.handle != 0 || !v.looping || v.epoch == audio::backend::epoch()) continue;
        startVoice(v);
        if (paused_) audio::backend::setVoicePaused(v.handle, true);
    }
}

void AudioSource::endVoice(Voice& voice) const {
    if (voice.handle != 0) audio::backend::stopVoice(voice.handle);
    // Zero makes a second call harmless and turns applySettings() into a no-op for this voice.
    voice.handle = 0;
}

void AudioSource::applySettings(const Voice& voice) const {
    if (voice.handle == 0) return;
    audio::backend::updateVoice(voice.handle, mute_ ? 0.f : volume_ * voice.volumeScale, pitch_,
                                voice.looping);
}

void AudioSource::stopAll() {
    for (auto& v : voices_)
        endVoice(v);
    voices_.clear();
    mainPlaying_ = false;
}

} // namespace engine
