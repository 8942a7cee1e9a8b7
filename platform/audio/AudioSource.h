#pragma once
// A sound source on a game object: plays its clip (or one-shot clips on top of it) with volume,
// pitch and loop settings. Playback is tracked on the engine's real-time clock, which is virtual
// in headless runs, so isPlaying() reads the same with or without a sound device: a clip plays
// for its length divided by the pitch. The time scale does not slow sounds down.
//
// Copying the component (instantiating its object) copies the settings and the clip, not the
// playback. Disabling the component or its object stops it.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Sets the clip; a playing clip stops.
    void setClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    // 0..1.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback speed and pitch, 0.01..3; applies to what is playing too.
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // Starts the clip when the component is enabled (off by default).
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from the start (restarting it if it plays). Needs an active, enabled source.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale, with the source's pitch.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // The clip or a one-shot is audible (or would be: muted and silent sources play too).
    bool isPlaying() const;
    // Position of the clip in seconds (0 when stopped).
    float time() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

  private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0; // seconds into the clip
        float volumeScale = 1;
        bool looping = false;
        unsigned handle = 0; // device voice, 0 without a device
        unsigned epoch = 0;  // the device it was started on (backend::epoch())
    };
    void advance() const;
    void startVoice(Voice& voice);
    void startLoopsOnNewDevice();
    void endVoice(Voice& voice) const;
    void applySettings(const Voice& voice) const;
    void stopAll();

    AudioClipPtr clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    mutable std::vector<Voice> voices_; // voices_[0] is the clip when mainPlaying_
    mutable bool mainPlaying_ = false;
    mutable double lastAdvance_ = 0;
};

} // namespace engine
