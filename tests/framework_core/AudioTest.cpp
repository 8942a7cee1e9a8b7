// The audio manager: sounds grouped by clip name, the repeat interval, volumes and muting.
#include "framework/core/Audio.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/EngineTest.h"

using namespace Vornkit;
using engine::AudioClip;

namespace {

// Tests the audio manager with three separate sources for effects, interface and music. A
// SceneAudio object hands over its clips, which are grouped into a table by the id in their names;
// playing a sound looks up the id, checks mute and repeat interval, and picks the source by type.
// The manager has to be initialised before a scene's clips are loaded, otherwise the table stays
// empty.
class AudioTest : public tftest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& go = engine::GameObject::create("Audio");
        audio = &go.addComponent<Audio>();
        audio->SFXSource = &engine::GameObject::create("Sfx").addComponent<engine::AudioSource>();
        audio->UISource = &engine::GameObject::create("Ui").addComponent<engine::AudioSource>();
        audio->MusicSource = &engine::GameObject::create("Music").addComponent<engine::AudioSource>();
    }
    SceneAudio& scene(std::vector<std::string> names) {
        // The batch holds back waking until the clips and the music are filled in, so the
        // component does not start with an empty list.
        world().beginAwakeBatch();
        auto& sa = engine::GameObject::create("SceneAudio").addComponent<SceneAudio>();
        for (auto& n : names)
            sa.AllClips.push_back(AudioClip::silent(n, 0.5f));
        sa.BGMusic = AudioClip::silent("Theme", 30.f);
        world().endAwakeBatch();
        return sa;
    }
    Audio* audio = nullptr;
};

TEST_F(AudioTest, ClipNamesFormSoundIds) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    // An id needs the S_ prefix and at least one character after it, and ends at the next
    // underscore: S_Coin_big_1 gives Coin. An underscore directly after the prefix belongs to the
    // id, so S__x gives _x.
    for (const Case& c :
         {Case{"S_Hit_02", "Hit"}, Case{"S_Jump", "Jump"}, Case{"Hit_03", std::nullopt},
          Case{"S_", std::nullopt}, Case{"S__x", "_x"}, Case{"", std::nullopt}, Case{"S_Coin_big_1", "Coin"}})
        EXPECT_EQ(Audio::SoundIdOf(c.name), c.id) << c.name;

    audio->Init();
    scene({"S_Hit_01", "S_Hit_02", "S_Jump", "Hit_03"});
    frames(1);
    ASSERT_TRUE(audio->TypeClipTable);
    ASSERT_EQ(audio->TypeClipTable->at("Hit").size(), 2u);
    EXPECT_EQ(audio->TypeClipTable->at("Hit")[1]->name(), "S_Hit_02");
    EXPECT_EQ(audio->TypeClipTable->at("Jump").size(), 1u);
    // Hit_03 lacks the prefix and is left out, which leaves Hit and Jump.
    EXPECT_EQ(audio->TypeClipTable->size(), 2u);
    EXPECT_TRUE(audio->MusicSource->isPlaying()) << "the scene's music starts";
    EXPECT_FALSE(audio->PlaySound("Hit", 2)) << "an index equal to the list length";
    EXPECT_TRUE(audio->PlaySound("Hit", 1, ESFXType::UI));
    EXPECT_TRUE(audio->UISource->isPlaying());
    EXPECT_FALSE(audio->SFXSource->isPlaying());
    audio->InitSoundTableForScene(nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Unable to load sounds for Current Scene! "));
}

TEST_F(AudioTest, RepeatsInsideTheIntervalAreSuppressedPerSound) {
    EXPECT_EQ(Audio::Get(), nullptr);
    scene({"S_Hit_01"});
    frames(1);
    EXPECT_FALSE(audio->TypeClipTable) << "silent until Init";
    audio->Init();
    // The first scene started before Init and loaded nothing, so a second one is needed to fill
    // the table.
    scene({"S_Hit_01", "S_Jump"});
    frames(1); // the scene's sounds load when it starts
    EXPECT_EQ(Audio::Get(), audio);
    EXPECT_TRUE(audio->PlaySound("Hit"));
    frames(3, 1.f / 60.f); // 0.05 s
    EXPECT_FALSE(audio->PlaySound("Hit"));
    // The interval is kept per id, so a blocked Hit does not hold back Jump.
    EXPECT_TRUE(audio->PlaySound("Jump"));
    frames(12, 1.f / 60.f); // 0.25 s after the first
    EXPECT_TRUE(audio->PlaySound("Hit"));
    EXPECT_FALSE(audio->PlaySound("Missing"));

    // With no fixed interval the clip's own length (0.5 s) is used.
    audio->GlobalSoundDelayValue = 0;
    frames(18, 1.f / 60.f);
    EXPECT_FALSE(audio->PlaySound("Hit"));
    // 18 + 15 frames are 0.55 s after the last Hit that played, just over the 0.5 s of the clip.
    // The refused call at 0.3 s must not restart the interval, or this one would be refused too.
    frames(15, 1.f / 60.f);
    EXPECT_TRUE(audio->PlaySound("Hit"));
}

TEST_F(AudioTest, VolumesAndMuting) {
    audio->Init();
    audio->InitSoundTableForScene(&scene({"S_Hit_01"}));
    audio->SetSFXVolume(0.6f);
    EXPECT_FLOAT_EQ(audio->SFXSource->volume(), 0.6f);
    Audio::ToggleSFXMute(true);
    EXPECT_TRUE(Audio::IsMuted());
    // Muting remembers the volume, so that unmuting can bring back 0.6.
    EXPECT_FLOAT_EQ(Audio::LastActiveSFXVolume(), 0.6f);
    EXPECT_FALSE(audio->PlaySound("Hit"));
    audio->PlaySound(audio->TypeClipTable->at("Hit")[0]);
    EXPECT_TRUE(audio->SFXSource->isPlaying()) << "a given clip plays even when muted";
    Audio::ToggleSFXMute(false);
    EXPECT_FLOAT_EQ(Audio::SFXVolume(), 0.6f);

    audio->TemporaryDisableSounds(true);
    EXPECT_EQ(audio->SFXSource->volume(), 0.f);
    EXPECT_EQ(audio->MusicSource->volume(), 0.f);
    audio->TemporaryDisableSounds(false);
    EXPECT_EQ(audio->SFXSource->volume(), 1.f) << "full volume, not the stored one";

    audio->SetMusicVolume(0);
    audio->PlayBGMusic(false);
    audio->PlayBGMusic(true);
    EXPECT_FALSE(audio->MusicSource->isPlaying()) << "no music while its volume is 0";
    // Raising the volume from 0 starts the music by itself, with no further PlayBGMusic call.
    audio->SetMusicVolume(0.5f);
    EXPECT_TRUE(audio->MusicSource->isPlaying());
}

TEST_F(AudioTest, DelayedSoundsAndObjectSounds) {
    audio->Init();
    audio->InitSoundTableForScene(&scene({"S_Open_1", "S_Close_1", "S_Tap_1"}));
    audio->PlaySoundWithDelay("Open", -1, 0.5f);
    frames(20, 1.f / 60.f);
    EXPECT_FALSE(audio->SFXSource->isPlaying());
    // The delay of 0.5 s is 30 frames: after 20 it is still silent, after 32 it has started.
    frames(12, 1.f / 60.f);
    EXPECT_TRUE(audio->SFXSource->isPlaying());

    world().beginAwakeBatch();
    auto& panel = engine::GameObject::create("Panel");
    // Deactivated before the component is added, so that the enable sound is first triggered by
    // the setActive(true) below.
    panel.setActive(false);
    auto& sounds = panel.addComponent<PlayAudio>();
    sounds.OnEnableSound = "Close";
    sounds.Type = ESFXType::INGAME;
    world().endAwakeBatch();
    // 40 frames outlast the half-second Open clip. With the source silent again, a playing source
    // after activation can come from the panel alone.
    frames(40);
    EXPECT_FALSE(audio->SFXSource->isPlaying());
    panel.setActive(true);
    EXPECT_TRUE(audio->SFXSource->isPlaying());
    ASSERT_TRUE(audio->SoundDelayTable->contains("Close"));
}

} // namespace
