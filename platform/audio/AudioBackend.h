#pragma once
// Inside the audio folder only: the sound device behind sources and clips. Voices are device
// sources playing one clip; handles are 0 when there is no device or no free device source.
namespace engine {
class AudioClip;
}

namespace engine::audio::backend {

bool active();
// Changes whenever a device opens or closes: a voice tried under another one may sound now.
unsigned epoch();
// Starts `clip` `offset` seconds in.
unsigned startVoice(const AudioClip& clip, float gain, float pitch, bool loop, double offset = 0);
void updateVoice(unsigned voice, float gain, float pitch, bool loop);
void stopVoice(unsigned voice);
void setVoicePaused(unsigned voice, bool paused);
// The clip is going away: drop its device buffer.
void forgetClip(const AudioClip& clip);
void setListenerGain(float gain);
void setAllPaused(bool paused);
// The listener's global pause (AudioListener.cpp owns it).
bool listenerPaused();
float listenerGain();

} // namespace engine::audio::backend
