#pragma once
// The advertising adapter as the game sees it. On desktop there is no advertising network: the
// adapter reports itself ready a short, configurable moment after start.

class AdsManager {
public:
    // Whether advertising is ready.
    static bool IsReady();
    // Real seconds after start at which the adapter becomes ready (default 0.5).
    static void setReadyDelay(double seconds);
    static double readyDelay();
};
