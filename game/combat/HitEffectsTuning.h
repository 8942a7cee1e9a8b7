#pragma once
// How strongly landed hits and knock-offs show (content/tuning.json, "hitEffects").

struct HitEffectsTuning {
    float fullForce = 200;        // hit strength (push units) that gives the full effect
    float kickFactor = 1.5f;      // strength multiplier for kicks
    float headFactor = 1.5f;      // strength multiplier for head hits
    float strongAt = 0.5f;        // share of the full effect from which a hit stops time
    float hitStopSeconds = 0.07f; // real seconds of the hold on a full-strength hit
    float hitStopScale = 0.05f;   // time runs this fast during the hold
    float flashSeconds = 0.14f;   // the struck bone glows this long
    int sparksMin = 5, sparksMax = 26;
    float shake = 0.18f; // camera shake amplitude in metres at full strength
    float shakeSeconds = 0.22f;
    float hapticAt = 0.3f; // share of the full effect from which the phone pulses
    float volumeMin = 0.55f, volumeMax = 1.f;
    int knockOffCoins = 6; // coins that fly to the counter when an enemy falls off
};
