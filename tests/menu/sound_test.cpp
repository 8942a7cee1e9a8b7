/*
 * Exercises the game's audio: pooled one-shot effects, the request channel that feeds them, the
 * stored sound switch, and the sources for music and level ambience. Most effect tests build a
 * manager by hand through the fixture, run frames to move game time on, then inspect pool sizes
 * and the sources that are playing. A pool runs dry when its sources are taken and refills after a
 * second of game time, so the frame counts here are chosen to land just before or just after such
 * moments. Time scale and listener volume are global, which is why the fixture puts them back.
 */
#include "game/menu/BackgroundMusic.h"
#include "game/menu/GameMusic.h"
#include "game/menu/PlayLevelMusic.h"
#include "game/menu/SoundManager.h"
#include "game/state/GameSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Time.h"

#include "tests/support/EngineTest.h"

#include <set>

using namespace engine;

namespace {

// A clip of `seconds` of quiet noise.
AudioClipPtr clip(const std::string& name, float seconds) {
    // The sample count and the rate share the 8000, so the clip lasts as long as asked: 3 seconds
    // is 24000 mono samples.
    return AudioClip::fromSamples(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), 100), 1, 8000);
}

class SoundManagerTest : public tftest::EngineTest {
  protected:
    // A sound manager with `count` templates, each playing a 3-second clip.
    SoundManager& manager(int count = 9) {
        // The templates are created and listed before the frame that starts the manager, because
        // its start copies whatever m.sounds holds at that point.
        world().beginAwakeBatch();
        GameObject& go = GameObject::create("SoundManager");
        auto& m = go.addComponent<SoundManager>();
        for (int i = 0; i < count; ++i) {
            auto& s =
                GameObject::create("t" + std::to_string(i), &go.transform()).addComponent<AudioSource>();
            s.setClip(clip("c" + std::to_string(i), 3.f));
            s.setVolume(0.5f);
            // The position in this list is the sound id, so id i plays clip "c" followed by i.
            m.sounds.emplace_back(&s);
        }
        world().endAwakeBatch();
        frames(1); // start
        return m;
    }
    // Counts by clip, since a pool hands out copies that share their template's clip. This also
    // finds sources that are out of their pool.
    static int playing(const SoundManager& m, int type) {
        int n = 0;
        for (AudioSource* s : findObjectsOfType<AudioSource>())
            if (s->isPlaying() && s->clip() == m.sounds[static_cast<std::size_t>(type)]->clip()) ++n;
        return n;
    }
    void TearDown() override {
        Time::setTimeScale(1.f);
        AudioListener::setVolume(1.f);
        EngineTest::TearDown();
    }
};

TEST_F(SoundManagerTest, StartMakesTwentyCopiesOfEveryTemplateUnderItself) {
    SoundManager& m = manager();
    EXPECT_EQ(SoundManager::instance.get(), &m);
    ASSERT_EQ(m.soundsPool.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        ASSERT_EQ(m.soundsPool[i].size(), 20u);
        // Twenty entries could still be one source queued several times, so the pointers are
        // collected to prove that they differ.
        std::set<AudioSource*> distinct;
        for (const auto& s : m.soundsPool[i]) {
            ASSERT_TRUE(s);
            EXPECT_NE(s.get(), m.sounds[i].get());
            EXPECT_EQ(s->clip(), m.sounds[i]->clip());
            EXPECT_FLOAT_EQ(s->volume(), 0.5f);
            EXPECT_EQ(s->transform().parent(), &m.transform());
            distinct.insert(s.get());
        }
        EXPECT_EQ(distinct.size(), 20u);
    }
}

TEST_F(SoundManagerTest, TwentyFirstSoundWithinOneSecondIsDroppedAndSourcesComeBackInRotation) {
    SoundManager& m = manager();
    AudioSource* first = m.soundsPool[0].front().get();
    // Taken before the first play, so a source created on demand would show up as a difference.
    const std::size_t sources = findObjectsOfType<AudioSource>(true).size();
    // The first 20 requests empty the pool for id 0. The 21st finds nothing to take and is
    // dropped, leaving 20 playing.
    for (int i = 0; i < 21; ++i)
        m.PlaySound(0, 1.1f);
    frames(1);
    EXPECT_EQ(findObjectsOfType<AudioSource>(true).size(), sources) << "playing creates no sound objects";
    EXPECT_EQ(playing(m, 0), 20);
    EXPECT_TRUE(m.soundsPool[0].empty());
    EXPECT_FLOAT_EQ(first->pitch(), 1.1f);
    EXPECT_EQ(playing(m, 1), 0) << "other ids keep their own pools";

    // At 60 frames a second this is about 1.03 s: past the one-second return, but well inside the
    // 3-second clip, so the sources are back in the pool while still sounding.
    frames(62); // a little over one second of game time
    ASSERT_EQ(m.soundsPool[0].size(), 20u);
    EXPECT_EQ(m.soundsPool[0].front().get(), first) << "the first source taken is the first back";
    EXPECT_TRUE(first->isPlaying()) << "a longer clip is not stopped when its source returns";
    // The front of the pool is `first` again. Its pitch must go from 1.1 back to the default 1,
    // and its position from about one second back to the start.
    m.PlaySound(0);
    frames(1);
    EXPECT_FLOAT_EQ(first->pitch(), 1.f);
    EXPECT_LT(first->time(), 0.1f) << "taken again, it restarts";
}

TEST_F(SoundManagerTest, SlowMotionKeepsSourcesAwayLongerInRealTime) {
    SoundManager& m = manager(1);
    Time::setTimeScale(0.25f);
    m.PlaySound(0);
    frames(120); // two real seconds, half a second of game time
    EXPECT_EQ(m.soundsPool[0].size(), 19u);
    // Together with the 120 frames above this makes 250 frames, about 4.17 real seconds. A quarter
    // of that is 1.04 s of game time, just enough for the return.
    frames(130);
    EXPECT_EQ(m.soundsPool[0].size(), 20u);
    Time::setTimeScale(0.f);
    m.PlaySound(0);
    // Ten real seconds pass, but no game time, so the return is still pending.
    frames(600);
    EXPECT_EQ(m.soundsPool[0].size(), 19u) << "with time stopped the source does not return";
}

TEST_F(SoundManagerTest, GameSoundRequestsReachTheManagerWhileItExists) {
    SoundManager& m = manager();
    GameSound::play(3, 0.95f);
    frames(1);
    EXPECT_EQ(playing(m, 3), 1);
    EXPECT_FLOAT_EQ(m.sounds[3]->pitch(), 1.f) << "the template itself never plays";
    // The request channel is static and outlives the manager, so a destroyed manager must have
    // dropped both its subscription and the static instance by the next frame.
    destroy(&m.gameObject());
    frames(1);
    EXPECT_FALSE(SoundManager::instance);
    GameSound::play(3, 1.f); // nobody listens: nothing happens
    EXPECT_FALSE(GameSound::requested.hasSubscribers());
}

TEST_F(SoundManagerTest, UnknownIdsAreIgnored) {
    SoundManager& m = manager(2);
    // With two templates the valid ids are 0 and 1, so these two calls sit just outside each end.
    // Both pools must keep their 20 sources.
    m.PlaySound(-1);
    m.PlaySound(2);
    frames(1);
    EXPECT_EQ(m.soundsPool[0].size() + m.soundsPool[1].size(), 40u);
}

TEST_F(SoundManagerTest, GameSceneSoundUsesTheGeneratedClips) {
    createGameSound();
    frames(1);
    SoundManager& m = *SoundManager::instance;
    ASSERT_EQ(m.sounds.size(), 9u);
    // The order is the id order: id 3 has to be the swing. Reordering the clips would change what
    // callers hear without any error.
    const char* names[] = {"sfx_punch",  "sfx_kick",         "sfx_knockdown", "sfx_swing",    "sfx_upgrade",
                           "sfx_unlock", "sfx_skill_unlock", "sfx_win",       "sfx_explosion"};
    for (std::size_t i = 0; i < 9; ++i) {
        ASSERT_TRUE(m.sounds[i]->clip());
        EXPECT_EQ(m.sounds[i]->clip()->name(), names[i]);
        EXPECT_FALSE(m.sounds[i]->clip()->isPlaceholder()) << names[i];
        EXPECT_EQ(m.soundsPool[i].size(), 20u);
    }
    auto* music = findObjectOfType<BackgroundMusic>();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->sounds.size(), 2u);
    for (const auto& c : music->sounds)
        EXPECT_FALSE(c->isPlaceholder()) << c->name();
    auto* source = music->getComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying() && source->loop());
    auto* level = findObjectOfType<PlayLevelMusic>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->mysou->clip()->name(), "arena_ambience");
    EXPECT_FALSE(level->mysou->clip()->isPlaceholder());
    EXPECT_TRUE(level->mysou->isPlaying());
    // The message is evaluated only when the check fails, so entry 0 is not read from an empty
    // log.
    EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
}

TEST_F(SoundManagerTest, ListenerVolumeFollowsTheSoundSwitch) {
    struct Case {
        int stored;
        float volume;
    };
    // The stored number runs against its key's name: 0 means sound is on and 1 means muted. The
    // world is reset between cases so that each manager starts anew and reads the value for
    // itself.
    for (Case c : {Case{0, 1.f}, Case{1, 0.f}}) {
        Prefs::setInt("soundOn", c.stored);
        manager(1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume) << "soundOn " << c.stored;
        world().reset();
    }
    Prefs::setInt("soundOn", 0);
    // The switch is static and works with no manager alive, as here after the reset. It has to
    // update the store and the listener together.
    SoundManager::ToggleSoundSwitch();
    EXPECT_EQ(Prefs::getInt("soundOn", 0), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    SoundManager::ToggleSoundSwitch();
    EXPECT_EQ(Prefs::getInt("soundOn", 0), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(SoundManagerTest, LevelSoundRestartsEveryTwoSecondsEvenWhenItsClipIsLonger) {
    GameObject& go = GameObject::create("LevelSound");
    auto& source = go.addComponent<AudioSource>();
    source.setClip(clip("ambience", 5.f));
    auto& level = go.addComponent<PlayLevelMusic>();
    level.mysou = &source;
    frames(1);
    ASSERT_TRUE(source.isPlaying());
    frames(110); // about 1.85 s
    EXPECT_GT(source.time(), 1.7f);
    // Frame 126 is at about 2.1 s. A restart at 2 s leaves the position near 0.1, while an
    // unbroken run of the 5-second clip would read about 2.1.
    frames(15); // past 2 s: started again from the beginning
    EXPECT_LT(source.time(), 0.3f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundManagerTest, BackgroundMusicPlaysOneOfItsLoopsAtRandom) {
    std::set<std::string> heard;
    // With an even pick, twelve runs would miss one of the two loops only once in 2048 times.
    for (int run = 0; run < 12; ++run) {
        BackgroundMusic& music = createBackgroundMusic();
        // The clips are replaced after creation but before the first frame, so the pick has to
        // happen when the component starts.
        music.sounds = {clip("menu", 4.f), clip("fight", 4.f)};
        frames(1);
        auto* source = music.getComponent<AudioSource>();
        ASSERT_TRUE(source->isPlaying());
        EXPECT_TRUE(source->loop());
        heard.insert(source->clip()->name());
        world().reset();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"menu", "fight"}));
}

} // namespace
