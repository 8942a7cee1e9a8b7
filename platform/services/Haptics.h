#pragma once
// Haptic pulses. On desktop a pulse rumbles the first connected gamepad; without one (and in
// headless runs) it is written to the log at debug level as "Haptic pulse: medium" or
// "Haptic pulse: heavy". The menu's vibration switch turns pulses off.
namespace engine {

class Haptics {
  public:
    enum class Pulse { Medium, Heavy };

    static bool enabled();
    static void setEnabled(bool enabled);
    static void pulse(Pulse strength);
    static void medium() { pulse(Pulse::Medium); }
    static void heavy() { pulse(Pulse::Heavy); }
};

} // namespace engine
