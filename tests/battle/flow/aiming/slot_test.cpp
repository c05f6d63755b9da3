// The sling slot from its template: the appear animation's arrival and end
// at their clip times (scaled, and on real time while the game is slowed),
// input on and off, the drag sound, release with and without a launch, the
// 0.5 s snap-back before "ShotControllerReady", the mana display, the
// opponent's narrower band, and the waiting actors going back to the pool
// when the battle is left.
#include <gtest/gtest.h>

#include "aiming_fixture.h"
#include "app/pool_manager.h"
#include "app/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "foundation/util_wait.h"

namespace qm::testing {
namespace {

// Drives whole slots by their pointer calls and lets engine frames do the aim update. Messages to
// the UI and to the game are recorded by the fixture, so a test that counts them has to allow for
// those sent earlier.
class SlotTest : public AimingTest {
 protected:
  // Local position, so the slot's place in the field does not matter. A loaded slot has its band
  // at rest at y = -0.5; after a launch it settles at the origin.
  static Vector3 Band(DungeonShotController& slot) { return slot.spriteBand->transform().localPosition(); }
  // An empty result means silence: no source, no clip, or a clip that is not playing.
  std::string EffectClip() {
    AudioSource* sfx = SoundManager::Instance().audioSourceSFX();
    return sfx && sfx->isPlaying() && sfx->clip() ? sfx->clip()->name : std::string();
  }
  // The slot's press and a finger held at `to` for two frames: the rope
  // shows the pull the aim update worked out the frame before.
  void Pull(DungeonShotController& slot, Vector2 from, Vector2 to) {
    slot.OnPointerDown({from.x, from.y, 0});
    for (int i = 0; i < 2; ++i) {
      slot.OnPointerDrag({to.x, to.y, 0});
      Frames(1);
    }
  }
};

TEST_F(SlotTest, CardAppearsAtTheClipsTimesWhateverTheTimeScale) {
  struct Case {
    bool unscaled;
    float timeScale;
    float arrival, complete;  // real seconds after the card was given
  };
  const Case cases[] = {{true, 1, 0.4f, 0.5f}, {true, 0.1f, 0.4f, 0.5f}, {false, 1, 0.4f, 0.5f}, {false, 0.5f, 0.8f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "unscaled " << c.unscaled << " at " << c.timeScale);
    DungeonShotController& slot = MakeSlot(eTeamType::Mine);
    // The clock mode and the scale are both set before the card is given, so the whole animation
    // runs under them.
    slot.shotContorllerAppear->IsUnscaledTimeMode = c.unscaled;
    Util::SetTimeScale(c.timeScale);
    double start = engine.time().unscaledTime;
    slot.OnEnter(game().GetCardData("Card_70001"));
    // The character controller is already chosen at this point but stays hidden until the appear
    // animation has handed the actor over.
    EXPECT_FALSE(slot.shotControllerCharacter->gameObject().activeSelf());
    EXPECT_EQ(slot.shotController.Get(), slot.shotControllerCharacter.Get());
    double arrived = -1, completed = -1;
    // The frame limit ends the loop if the animation never completes; the time then stays -1 and
    // fails the checks below.
    for (int frame = 0; frame < 80 && completed < 0; ++frame) {
      Frames(1);
      if (arrived < 0 && !slot.shotContorllerAppear->onAlivaling) arrived = engine.time().unscaledTime - start;
      if (completed < 0 && slot.shotControllerCharacter->IsShotActor()) completed = engine.time().unscaledTime - start;
    }
    EXPECT_NEAR(arrived, c.arrival, 0.021);
    EXPECT_NEAR(completed, c.complete, 0.021);
    EXPECT_TRUE(slot.shotControllerCharacter->gameObject().activeSelf());
    EXPECT_EQ(slot.shotControllerCharacter->CardData, slot.CardData);
    // Dividing by the scale gives 0.1 s of game time in each case, for example 1 real second at
    // 0.1, which outlasts the band's 0.05 s on either clock.
    Run(0.1f / c.timeScale);
    EXPECT_NEAR(Band(slot).y, -0.5f, 1e-4f) << "the band at rest after its 0.05 s";
    Util::SetTimeScale(1);
    slot.OnLeaveBattle();
  }
}

TEST_F(SlotTest, InputSwitchAndTheMessagesOfAPress) {
  DungeonShotController& slot = MakeSlot(eTeamType::Mine);
  // A press before any card: refused, but the UI still hears it.
  EXPECT_FALSE(slot.OnPointerDown({0, 0, 0}));
  EXPECT_EQ(CountUI("ShotControllEnter"), 1);

  Bring(slot, "Card_70001");
  SetMana(eTeamType::Mine, 10);
  EXPECT_TRUE(slot.OnPointerDown({0, 0, 0}));
  // A press released without a drag launches nothing, so the card is still there for the later
  // steps.
  slot.OnPointerUp();

  // After OnExit: refused silently until input comes back.
  slot.OnExit();
  // Cleared so that the check below sees only what is sent after OnExit. Not even the enter
  // message of a refused press may appear.
  ui_.clear();
  EXPECT_FALSE(slot.OnPointerDown({0, 0, 0}));
  EXPECT_FALSE(slot.OnPointerDrag({0, -1, 0}));
  slot.OnPointerUp();
  EXPECT_TRUE(ui_.empty());
  slot.SetColliderEnable(true);

  // Input off mid-aim ends the aim without a launch; the next press is taken.
  Pull(slot, {0, 0}, {0, -1});
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.1f);
  // This call only ends the running aim. Unlike after OnExit, the press at the end is accepted
  // without input being switched on again.
  slot.SetColliderEnable(false);
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_EQ(slot.shotController->direction, Vector2{});
  // The finger comes up after the aim is already over, and this late release must not launch the
  // card.
  slot.OnPointerUp();
  EXPECT_EQ(LastGame("CharacterShot"), nullptr);
  EXPECT_TRUE(slot.OnPointerDown({0, 0, 0}));
}

TEST_F(SlotTest, DragSoundStartsOncePerPressAndStopsAtRelease) {
  DungeonShotController& slot = MakeSlot(eTeamType::Mine);
  Bring(slot, "Card_70001");
  slot.OnPointerDown({0, 0, 0});
  slot.OnPointerDrag({0, 0.5f, 0});  // forward: not a valid pull, no sound
  EXPECT_EQ(EffectClip(), "");
  slot.OnPointerDrag({0, -1, 0});
  EXPECT_EQ(EffectClip(), "ui_click");
  EXPECT_TRUE(slot.isDragSound);
  // Stopping the source by hand makes a second start audible: if the next drag played the clip
  // again, the result would not be empty.
  SoundManager::Instance().audioSourceSFX()->Stop();
  slot.OnPointerDrag({0, -1.2f, 0});
  EXPECT_EQ(EffectClip(), "") << "not started again in the same press";
  slot.OnPointerDrag({0, -1, 0});
  slot.OnPointerUp();
  EXPECT_EQ(EffectClip(), "");

  slot.OnPointerDown({0, 0, 0});
  EXPECT_FALSE(slot.isDragSound);
  slot.OnPointerDrag({0, -1, 0});
  EXPECT_EQ(EffectClip(), "ui_click") << "a new press starts it again";
  slot.OnPointerUp();
  // Here the clip was still playing when the finger went up, so it was the release that stopped
  // it.
  EXPECT_EQ(EffectClip(), "");
}

TEST_F(SlotTest, ReleaseWithoutManaCancelsAndALaunchSnapsBackBeforeReady) {
  DungeonShotController& slot = MakeSlot(eTeamType::Mine);
  Bring(slot, "Card_70001");
  SetMana(eTeamType::Mine, 1);
  Pull(slot, {0, 0}, {0.3f, -1});
  // The rest height is the reference: any pull that has reached the rope moves the band away from
  // it.
  EXPECT_NE(Band(slot).y, -0.5f) << "the band follows the pull";
  slot.OnPointerUp();
  EXPECT_EQ(CountUI("ShotControllCancel"), 1);
  // No frame has run since the release, so a cancelled pull puts the band back at once, without
  // the swing that follows a launch.
  EXPECT_NEAR(Band(slot).y, -0.5f, 1e-5f);
  EXPECT_FALSE(slot.IsEmpty());

  SetMana(eTeamType::Mine, 3);
  Pull(slot, {0, 0}, {0.3f, -1});
  // Saved before the release as the starting point of the swing, and for its sign. A sideways part
  // is needed, since the overshoot is judged on x.
  Vector2 pulled = slot.shotController->objectDirection();
  double released = engine.time().time;
  slot.OnPointerUp();
  EXPECT_TRUE(slot.IsEmpty());
  ASSERT_NE(LastGame("CharacterShot"), nullptr);
  // Still the one from the first release: a launch sends no cancel message.
  EXPECT_EQ(CountUI("ShotControllCancel"), 1);
  EXPECT_NEAR(Band(slot).x, pulled.x, 1e-4f) << "the snap-back starts from the pull";

  double readyAt = -1;
  bool overshot = false;
  for (int frame = 0; frame < 40 && readyAt < 0; ++frame) {
    Frames(1);
    // The product is negative only when the band is on the other side of the centre from the pull;
    // the small margin keeps rounding near zero from counting as a swing.
    overshot = overshot || Band(slot).x * pulled.x < -1e-4f;
    if (LastGame("ShotControllerReady")) readyAt = engine.time().time - released;
  }
  EXPECT_NEAR(readyAt, 0.5, 1e-6) << "0.5 s of game time";
  EXPECT_TRUE(overshot) << "an elastic swing past the centre";
  EXPECT_EQ(Band(slot), Vector3{});
  const Heard* ready = LastGame("ShotControllerReady");
  ASSERT_TRUE(IsType<eTeamType>(ready->params));
  EXPECT_EQ(Cast<eTeamType>(ready->params)->item1, eTeamType::Mine);
}

// PvP is needed to hold the scale at 0.5, as aiming in the other mode would change it and the
// release would put it back to 1. The 0.5 s of game time then last 1.0 real second, and the limit
// of 3 s ends the loop if the message never comes.
TEST_F(SlotTest, SnapBackTakesHalfASecondOfGameTimeAtAnyScale) {
  DungeonShotController& slot = MakeSlot(eTeamType::Mine);
  Bring(slot, "Card_70001");
  SetMana(eTeamType::Mine, 3);
  game().DungeonType = eDungeonType::PvP;  // aiming leaves the scale alone
  Util::SetTimeScale(0.5f);
  Pull(slot, {0, 0}, {0, -1});
  double released = engine.time().unscaledTime;
  slot.OnPointerUp();
  while (!LastGame("ShotControllerReady") && engine.time().unscaledTime - released < 3) Frames(1);
  EXPECT_NEAR(engine.time().unscaledTime - released, 1.0, 1e-6);
}

// The flag isMpEffect remembers that the effect was already given. It is cleared only when a
// refresh finds the mana too low, so spending and regaining mana between two refreshes would not
// play it again.
TEST_F(SlotTest, ReadyParticleAndGlowOnceEachTimeTheCardBecomesAffordable) {
  DungeonShotController& slot = MakeSlot(eTeamType::Mine);
  Bring(slot, "Card_70001");
  ParticleSystem& ready = *slot.particleReady.Get();
  SetMana(eTeamType::Mine, 5);
  slot.OnRefreshMp();
  EXPECT_TRUE(ready.isPlaying()) << "affordable at the first refresh after it was placed";
  EXPECT_TRUE(slot.isMpEffect);
  // Stopped by hand so that a second start at the next refresh would be noticed.
  ready.Stop(true);
  slot.OnRefreshMp();
  EXPECT_FALSE(ready.isPlaying()) << "once";
  SetMana(eTeamType::Mine, 1);
  slot.OnRefreshMp();
  EXPECT_FALSE(slot.isMpEffect);
  SetMana(eTeamType::Mine, 3);
  slot.OnRefreshMp();
  EXPECT_TRUE(ready.isPlaying()) << "again after it was lost";

  // Charging only while the aim would launch.
  ParticleSystem& charge = *slot.particleCharge.Get();
  // The mana is still 3 and the pull is valid, so both conditions for a launch hold.
  Pull(slot, {0, 0}, {0, -1});
  EXPECT_TRUE(charge.isPlaying());
  slot.OnPointerUp();
  EXPECT_FALSE(charge.isPlaying());
}

TEST_F(SlotTest, OpponentsSlotDrawsTheNarrowBandAndNoParticles) {
  DungeonShotController& slot = MakeSlot(eTeamType::Enemy, {0, 4});
  EXPECT_FLOAT_EQ(slot.ropeStartPosition().y, -0.1f);
  Bring(slot, "Card_70001");
  SetMana(eTeamType::Enemy, 10);
  slot.OnRefreshMp();
  EXPECT_FALSE(slot.particleReady->isPlaying());
  int sortBefore = slot.lineRopeLeft->sortingOrder();
  slot.UpdateRopePosition({1, 2, 0});
  EXPECT_EQ(Band(slot), (Vector3{1, 2, 0}));
  // The opponent's rope ends lie 0.3 to either side of the band's centre, here at 0.7 and 1.3. The
  // player's left end below is 0.5 away, at 0.5.
  EXPECT_NEAR(slot.lineRopeLeft->GetPosition(1).x, 1 - 0.3f, 1e-5f);
  EXPECT_NEAR(slot.lineRopeRight->GetPosition(1).x, 1 + 0.3f, 1e-5f);
  // Only the player's rope gets the fixed order of 200; the opponent's keeps what its template
  // gave it.
  EXPECT_EQ(slot.lineRopeLeft->sortingOrder(), sortBefore);
  Pull(slot, {0, 0}, {0, 1});
  EXPECT_FALSE(slot.particleCharge->isPlaying());
  slot.OnPointerUp();
  // The launch proves that the pull was valid and affordable, so the missing charge effect is due
  // to the side alone.
  ASSERT_NE(LastGame("CharacterShot"), nullptr);

  DungeonShotController& mine = MakeSlot(eTeamType::Mine);
  mine.UpdateRopePosition({1, 2, 0});
  EXPECT_NEAR(mine.lineRopeLeft->GetPosition(1).x, 0.5f, 1e-5f);
  EXPECT_EQ(mine.lineRopeLeft->sortingOrder(), 200);
}

// Covers both places where a waiting actor can be: mounted on the controller, and still carried by
// the appear animation. Both have to be given back to the pool, and a held aim must also release
// its slow-down and banner.
TEST_F(SlotTest, LeavingTheBattleReturnsTheWaitingActorsToThePool) {
  Pool& actorsPool = *PoolManager::ActorPool();
  DungeonShotController& ready = MakeSlot(eTeamType::Mine, {-2, -4});
  DungeonShotController& appearing = MakeSlot(eTeamType::Mine, {2, -4});
  Bring(ready, "Card_70001");
  appearing.OnEnter(game().GetCardData("Card_70002"));
  // Few enough frames that the second card is still on its way.
  Frames(5);
  GameActor* waiting = ready.shotController->ShotActor();
  ASSERT_NE(waiting, nullptr);
  std::vector<GameActor*> mounted;
  // The actor is looked up under the animation's Offset because the controller does not have it
  // yet.
  appearing.shotContorllerAppear->Offset->gameObject().GetComponentsInChildren(mounted, true);
  ASSERT_EQ(mounted.size(), 1u);
  EXPECT_EQ(actors().MineCharacterDict.size(), 0u) << "waiting actors are outside the registry";

  SetMana(eTeamType::Mine, 10);
  Pull(ready, {0, 0}, {0, -1});  // held to the end
  ASSERT_TRUE(ready.shotController->launchEffect);
  ready.OnLeaveBattle();
  appearing.OnLeaveBattle();
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_FALSE(ready.shotController->launchEffect);
  EXPECT_FALSE(actorsPool.IsSpawned(*waiting));
  EXPECT_FALSE(actorsPool.IsSpawned(*mounted[0]));
  EXPECT_FALSE(ready.shotController->IsShotActor());
  // The scene goes; the pool keeps its copies for the next battle.
  engine.world().DestroyImmediate(ready.gameObject());
  engine.world().DestroyImmediate(appearing.gameObject());
  EXPECT_NE(actors().CloneCharacter(*game().GetCardData("Card_70001"), eTeamType::Mine, 1), nullptr);
  // One second is longer than the 0.5 s the appear animation would have needed to finish.
  Run(1);
  EXPECT_FALSE(LastGame("ShotControllerReady")) << "the stopped appear never completes";
}

}  // namespace
}  // namespace qm::testing
