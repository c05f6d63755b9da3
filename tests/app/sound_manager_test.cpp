// Sounds by table key on the null audio output: play types, the music rule
// (a stopped or faded key plays again, an audible one goes on), the one-shot
// cap, the options' mutes and fades.
#include "app/sound_manager.h"

#include <gtest/gtest.h>

#include "app/sound_table.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/tween/tween_system.h"

namespace qm {
namespace {

// Plays sounds by table key through a real AudioSystem and watches the three sources the manager
// drives: music, one looping or single effect, and one-shots. A row gives the clip, the volume and
// the play type, and the play type picks the source. The table's limit and option callbacks are
// filled in before Initialize, which reads them. Engine steps then move clips, fades, delays and
// the one-shot count forward.
class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    CatalogueLoadResult loaded = audio.catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    EXPECT_TRUE(loaded.ok());
    table.rows = {
        {"Sound_BGM_Main_1", {"bgm_lobby", 0.8f, eSoundPlayType::BGM}},
        {"Sound_BGM_Battle_1", {"bgm_battle", 0.6f, eSoundPlayType::BGM}},
        {"Sound_SFX_Loop", {"ui_open", 0.7f, eSoundPlayType::PlaySFX}},
        {"Sound_SFX_Other", {"ui_close", 0.7f, eSoundPlayType::PlaySFX}},
        {"Sound_SFX_UI_1", {"ui_click", 0.5f, eSoundPlayType::PlayOneShot}},
        {"Sound_SFX_None", {"ui_click", 0.5f, eSoundPlayType::None}},
        {"Sound_BGM_Silent", {"", 1, eSoundPlayType::BGM}},
    };
    table.playLimit = 20;
    // The callbacks read the fixture's flags at each call, so a test can flip an option and have
    // it take effect at the next Initialize or UpdateSoundMute.
    table.isBGM = [this] { return optionBGM; };
    table.isSFX = [this] { return optionSFX; };
    sound.Initialize();
  }

  Engine engine;
  AudioSystem& audio = engine.AddService(std::make_unique<AudioSystem>());
  SoundTable& table = SoundTable::Get();
  bool optionBGM = true;
  bool optionSFX = true;
  SoundManager& sound = SoundManager::Instance();
  // These references are bound while the members are being built, before the constructor body
  // calls Initialize, so the sources must already exist once Instance() returns.
  AudioSource& music = *sound.audioSourceBGM();
  AudioSource& effect = *sound.audioSourceSFX();
  AudioSource& shots = *sound.audioSourceOneShot();
};

TEST_F(SoundTest, EachPlayTypeUsesItsSource) {
  EXPECT_EQ(sound.SFXPlayLimitCount, 20) << "the tuning constant";
  EXPECT_EQ(sound.GetBGMName(), "");
  sound.OnPlay("Sound_BGM_Main_1");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop());
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
  EXPECT_EQ(sound.GetBGMName(), "bgm_lobby");

  sound.OnPlay("Sound_SFX_Loop");
  EXPECT_TRUE(effect.loop()) << "loop is on by default";
  engine.StepSeconds(1);
  EXPECT_TRUE(effect.isPlaying()) << "a looping effect goes on past its clip";
  // The second argument is a delay in seconds and the third turns looping off.
  sound.OnPlay("Sound_SFX_Other", 0, false);
  EXPECT_EQ(effect.clip()->name, "ui_close") << "one effect at a time";
  sound.OnStopSFX(3);
  EXPECT_FALSE(effect.isPlaying()) << "stops at once whatever the duration";

  sound.OnPlay("Sound_SFX_UI_1");
  EXPECT_EQ(shots.oneShotCount(), 1u);
  EXPECT_EQ(sound.playOneShotCount, 1);
  // The one-shot count stays at 1 afterwards, so none of the four starts a shot, although
  // Sound_SFX_None names a clip that exists.
  for (const char* nothing : {"", "Sound_Missing", "Sound_SFX_None", "Sound_BGM_Silent"}) sound.OnPlay(nothing);
  EXPECT_FALSE(music.isPlaying()) << "a music row without a clip stops the music and plays nothing";
  EXPECT_EQ(shots.oneShotCount(), 1u);
}

TEST_F(SoundTest, AudibleMusicGoesOnButAStoppedOrFadedKeyPlaysAgain) {
  sound.OnPlay("Sound_BGM_Main_1");
  engine.StepSeconds(0.5);
  // The position in the clip tells a restart from a continuation: a restarted clip would be back
  // near 0, well below the half second played.
  double at = music.time();
  ASSERT_GT(at, 0.4);
  sound.OnPlay("Sound_BGM_Main_1");
  EXPECT_GE(music.time(), at) << "the lobby replaying the title's key does not restart it";

  sound.OnStopBGM();
  sound.OnPlay("Sound_BGM_Main_1");
  EXPECT_TRUE(music.isPlaying()) << "a stopped key plays again";
  EXPECT_LT(music.time(), 0.01);

  sound.OnBGMFadeOut(1);
  // Halfway through the one-second fade the volume lies between 0 and the row's 0.8. At 1.1 s it
  // has reached 0.
  engine.StepSeconds(0.5);
  EXPECT_GT(music.volume(), 0);
  EXPECT_LT(music.volume(), 0.8f);
  engine.StepSeconds(0.6);
  EXPECT_EQ(music.volume(), 0);
  EXPECT_TRUE(music.isPlaying()) << "a fade leaves the music playing silently";
  // The key is the same and the source is still playing, so only its silence makes this request
  // start the music again.
  sound.OnPlay("Sound_BGM_Main_1");
  EXPECT_FLOAT_EQ(music.volume(), 0.8f) << "faded: plays again at its row volume";

  sound.OnBGMFadeOut(1);
  engine.StepSeconds(0.3);
  sound.OnPlay("Sound_BGM_Battle_1");
  // The old fade had 0.7 s left. Were it still running, it would have pulled the new music down to
  // 0 within this second.
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(music.volume(), 0.6f) << "new music ends the fade of the old";
  EXPECT_EQ(sound.GetBGMName(), "bgm_battle");
}

TEST_F(SoundTest, OneShotsAreCappedAndCountedOnGameTime) {
  // With a limit of 20, the shot requested at a count of 20 still starts and makes it 21. The 22nd
  // request finds 21, above the limit, and is dropped.
  for (int i = 0; i < 22; ++i) sound.OnPlay("Sound_SFX_UI_1");
  EXPECT_EQ(sound.playOneShotCount, 21) << "a one-shot starts while the count equals the cap";
  EXPECT_EQ(shots.oneShotCount(), 21u);
  engine.time().timeScale = 0;
  engine.StepSeconds(1);
  EXPECT_EQ(sound.playOneShotCount, 21) << "the count drops on game time";
  engine.time().timeScale = 1;
  engine.StepSeconds(0.1);
  EXPECT_EQ(sound.playOneShotCount, 0);

  sound.OnPlay("Sound_SFX_UI_1", 0.5f);
  EXPECT_EQ(sound.playOneShotCount, 1) << "counted from the request";
  EXPECT_EQ(shots.oneShotCount(), 0u);
  // The shot is counted when requested but reaches the source only after its 0.5 s delay, so 0.55
  // s is enough to see it start.
  engine.StepSeconds(0.55);
  EXPECT_EQ(shots.oneShotCount(), 1u);
}

TEST_F(SoundTest, TheOptionsMuteTheirSources) {
  optionBGM = false;
  optionSFX = false;
  // Initialize runs again to apply the options just switched off.
  sound.Initialize();
  EXPECT_TRUE(sound.IsBGMMute());
  EXPECT_TRUE(sound.IsSoundEffectMute());
  // Effects and music treat muting differently: a muted effect request is dropped, whereas music
  // starts silently so that it can be heard once unmuted.
  sound.OnPlay("Sound_SFX_UI_1");
  EXPECT_EQ(sound.playOneShotCount, 0) << "not counted while effects are off";
  sound.OnPlay("Sound_SFX_Loop");
  EXPECT_FALSE(effect.isPlaying()) << "skipped, and it does not begin when unmuted";
  sound.OnPlay("Sound_BGM_Main_1");
  EXPECT_TRUE(music.isPlaying()) << "music starts muted";
  optionSFX = true;
  sound.UpdateSoundMute();
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_FALSE(sound.IsSoundEffectMute());
  EXPECT_TRUE(sound.IsBGMMute());

  // The return value is the mute state after the toggle. Here only music was muted, and the toggle
  // unmutes both sources instead of swapping them.
  EXPECT_FALSE(sound.OnToggleSound());
  EXPECT_FALSE(sound.IsBGMMute());
  EXPECT_FALSE(sound.IsSoundEffectMute());
  EXPECT_TRUE(sound.OnToggleSound());
  EXPECT_TRUE(sound.IsSoundEffectMute());
  sound.SetSoundMute(false);
  EXPECT_FALSE(sound.IsBGMMute());
  EXPECT_FALSE(effect.mute());
  sound.SetBGMPitch(1.15f);
  EXPECT_FLOAT_EQ(music.pitch(), 1.15f);
}

TEST_F(SoundTest, ADeviceChangeBringsBackInterruptedMusicOnly) {
  sound.OnPlay("Sound_BGM_Main_1");
  // Stopping the source directly goes around OnStopBGM, so the manager still regards the music as
  // wanted and restarts it on the notification.
  music.Stop();  // what an interrupted output leaves
  audio.NotifyConfigurationChanged(true);
  EXPECT_TRUE(music.isPlaying());
  sound.OnStopBGM();
  audio.NotifyConfigurationChanged(false);
  EXPECT_FALSE(music.isPlaying()) << "music stopped on purpose stays stopped";
}

TEST_F(SoundTest, RandomMusicPlaysOneKeyAfterAnother) {
  sound.OnBGMRandomPlay({"Sound_BGM_Battle_1"});
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(music.loop());
  double length = music.clipLength();
  // With looping off, the clip would be silent 0.1 s after its end. A list of one key picks that
  // key again, so the position is back near the start.
  engine.StepSeconds(length + 0.1);
  EXPECT_TRUE(music.isPlaying()) << "the next key started after the clip's length";
  EXPECT_LT(music.time(), 0.2);
}

}  // namespace
}  // namespace qm
