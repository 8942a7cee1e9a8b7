/*
 * Restarts one sound source every two seconds from a coroutine without an end.
 */
#include "game/menu/playLevelMusic.h"

void playLevelMusic::start() {
    startCoroutine(repeat());
}

engine::Task<> playLevelMusic::repeat() {
    for (;;) {
        if (engine::AudioSource* s = mysou.get()) s->play();
        co_await engine::waitSeconds(2.0);
    }
}
