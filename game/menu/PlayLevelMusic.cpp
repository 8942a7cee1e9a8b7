/*
 * Runs an endless coroutine that looks the source up afresh each round.
 */
#include "game/menu/PlayLevelMusic.h"

void PlayLevelMusic::start() {
    startCoroutine(repeat());
}

engine::Task<> PlayLevelMusic::repeat() {
    for (;;) {
        if (engine::AudioSource* s = mysou.get()) s->play();
        co_await engine::waitSeconds(2.0);
    }
}
