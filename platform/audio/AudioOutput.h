#pragma once
// The sound device. The application opens it once at start-up: a real device in a window, the
// null output (or nothing) in headless runs. Until it is opened, and when no device can be
// opened, sources keep their state and timing and simply make no sound; loops that are playing
// when a device opens start sounding from where they are.
//
// In the browser the device opens at the player's first tap, click or key instead: browsers let
// a page start sound only inside such a gesture, and warn about a sound device made before it.
#include <vector>

namespace engine::audio {

enum class Output {
    None,   // no device: silent, nothing opened
    Null,   // OpenAL's null output: the full mixing path, no sound
    Device, // the system's default sound device (falls back to None with one warning)
    Memory, // the mix rendered into memory on request (renderMix): what a player would hear
};

// Opens the output; returns the one actually opened (in the browser, Device before the first
// gesture: the one it will open then). The device is one for the process: an open of the output
// already open shares it, and it closes at the last of those opens' close().
Output open(Output wanted);
void close();
Output current();
// With the Memory output: the next `frames` frames of the mix, stereo at kMixRate, interleaved,
// full scale at ±1 (empty with any other output).
constexpr int kMixRate = 48000;
std::vector<float> renderMix(int frames);

} // namespace engine::audio
