// Card faces: the card-count bar's cases, the common refresh (lock frame,
// grey presets, notice mark), the lock reasons of each kind, the artifact's
// upgrade timer and its callback on the shared timer, presses, shake, and
// records whose table row is gone.
#include <gtest/gtest.h>

#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "app/timer_manager.h"
#include "data/artifact_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "data/user_data.h"
#include "engine/ui/ui_shine.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/ui_skin.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

// An owned item whose next level costs what the test says.
struct CountedItem : BaseCardData {
  int maxLevel = 10;
  // Copies needed for the next level, whatever level is asked for.
  int cost = 10;
  bool hasNext = true;
  CountedItem() : BaseCardData("Counted") { isExist = true; }
  int GetMaxLevel() const override { return maxLevel; }
  int GetGradeLevel() const override { return 1; }
  // The level argument is ignored and each call builds a new object that the caller owns.
  std::unique_ptr<IBaseCardLevelData> GetLevelData(int) const override {
    return hasNext ? std::make_unique<CardLevelData>(cost, 0, 0) : nullptr;
  }
  bool IsEquip() const override { return false; }
  void SetExist() override { isExist = true; }
  void AddLevel(int n) override { level += n; }
};

class CardWidgetsTest : public WidgetTest {
 protected:
  CardData& Card(const std::string& key) {
    CardData* card = Data::Game().GetCardData(key);
    // A fatal assertion cannot be used in a function that returns a value, so the check is
    // followed by the dereference; the key must exist.
    EXPECT_NE(card, nullptr) << key;
    return *card;
  }
  // The path "." reaches the widget's own image, which the card tests use for the background.
  std::string Material(const Component& w, const std::string& path) { return Child<Image>(w, path)->materialName(); }
  // Backdates the start so that the wanted time remains: with a total of 600 seconds and 125 left,
  // it lies 475 seconds ago. A negative value puts the end in the past. The artifact must have a
  // next level. User data holds one upgrade key, so a second call replaces the first upgrade.
  void StartUpgrade(ArtifactData& artifact, double secondsLeft) {
    UserData& user = Data::User();
    user.artifactUpgradeKey = artifact.Key;
    const double total = artifact.GetNextLevelData()->CostUpgradeTime();
    user.artifactUpgradeTime = UtilTime::Now() - TimeSpan::FromSeconds(total - secondsLeft);
  }
  ArtifactData& OwnedArtifact(const std::string& key) {
    ArtifactData* a = Data::Game().GetArtifactData(key);
    EXPECT_NE(a, nullptr) << key;
    a->isExist = true;
    return *a;
  }
};

TEST_F(CardWidgetsTest, CardCountBarCases) {
  struct Case {
    int owned;
    float add;
    int cost;
    bool atMax;
    std::string text;
    float fill;
    bool upgradable;
  };
  // The shown count is owned plus add, 12 - 5 = 7 of 10, and it decides the fill as well. At the
  // top level the bar is full but not upgradable, although 37 copies would cover the cost of 10. A
  // cost of 0 or less reads as full and upgradable, while the text keeps the raw number.
  const Case cases[] = {
      {10, 0, 10, false, "10/10", 1, true},
      {9, 0, 10, false, "9/10", 0.9f, false},
      {37, 0, 10, true, "37/MAX", 1, false},
      {12, -5, 10, false, "7/10", 0.7f, false},
      {3, 0, 0, false, "3/0", 1, true},  // a level that needs no copies reads as full
      {3, 0, -2, false, "3/-2", 1, true},
  };
  for (const Case& c : cases) {
    auto& bar = MakeWidget<UICardProgress>("ui/widgets/UICardProgress");
    CountedItem item;
    // Level 10 equals the item's default maxLevel, which makes the bar write MAX; level 4 leaves
    // room to grow.
    item.level = c.atMax ? 10 : 4;
    item.cardCount = c.owned;
    item.cost = c.cost;
    bar.OnEnter(&item);
    bar.AddCount(c.add);
    bar.OnRefresh();
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOf(bar, "Bar/Stack"), c.text);
    EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), c.fill);
    EXPECT_EQ(bar.ImageFill->spriteName(), c.upgradable ? UICardProgress::Img_Gauge_CardStack_Outer_Upgradable
                                                        : UICardProgress::Img_Gauge_CardStack_Outer_Default);
    EXPECT_EQ(bar.ShinyEffect->isOn(), c.upgradable);
    EXPECT_EQ(Shown(bar, "Bar/Upgrade"), c.upgradable);
    EXPECT_EQ(Shown(bar, "Bar/Default"), !c.upgradable);
    EXPECT_EQ(TextOf(bar, "Level/Text"), c.atMax ? "10" : "4");
  }
}

TEST_F(CardWidgetsTest, CardCountBarExplicitFormChangesNoLook) {
  auto& bar = MakeWidget<UICardProgress>("ui/widgets/UICardProgress");
  bar.SetStringFormetLevel("Lv.{0}");
  // The text cuts the fractions off (4.7 reads 4, 8.2 reads 8) while the fill uses the exact
  // values: 4.7 / 8.2 is about 0.57, not 4 / 8 = 0.5.
  bar.OnRefresh(3, 4.7f, 8.2f, false);
  EXPECT_EQ(TextOf(bar, "Level/Text"), "Lv.3");
  EXPECT_EQ(TextOf(bar, "Bar/Stack"), "4/8");
  EXPECT_NEAR(bar.ImageFill->fillAmount(), 4.7f / 8.2f, 1e-6);
  bar.OnRefresh(9, 12.5f, 0, false);
  EXPECT_FLOAT_EQ(bar.ImageFill->fillAmount(), 1) << "no division by a cost of 0";
  bar.OnRefresh(10, 37, 0, true);
  EXPECT_EQ(TextOf(bar, "Bar/Stack"), "37/MAX");
  // The second call had more copies than its cost and filled the bar, yet after all three the
  // sprite is the default one: this form leaves the upgradable look alone.
  EXPECT_EQ(bar.ImageFill->spriteName(), UICardProgress::Img_Gauge_CardStack_Outer_Default);
}

TEST_F(CardWidgetsTest, UnownedCardsShowTheirLockReasonGreyWhileOwnedOnesShowTheirFace) {
  Data::User().bestArena = 1;
  struct Case {
    std::string key;
    bool owned;
    std::string lockText;
  };
  CardData& later = Card("Card_10024");  // unlocks in a later arena
  // The first case relies on the card's arena lying beyond the player's arena 1; otherwise it
  // would give the other lock reason.
  ASSERT_GT(later.TableCardData()->gain_arena, 1);
  // The second card is no longer held back by its arena, so it gives the plain reason for not
  // being owned. It appears twice, owned and unowned, to show both faces of one record.
  const Case cases[] = {
      {"Card_10024", false, Format(Text("Localize_Common_31"), later.TableCardData()->gain_arena)},
      {"Card_10001", false, Text("Localize_Common_32")},
      {"Card_10001", true, ""},
  };
  for (const Case& c : cases) {
    CardData& card = Card(c.key);
    card.isExist = c.owned;
    auto& face = MakeWidget<UICard>("ui/widgets/UICard");
    face.OnEnter(&card);
    SCOPED_TRACE(c.key + (c.owned ? " owned" : ""));
    EXPECT_EQ(Shown(face, "LockFrame"), !c.owned);
    if (!c.owned) {
      EXPECT_EQ(TextOf(face, "LockFrame/Text"), c.lockText);
    }
    // Grey comes from the material of the icon, the outline and the background; the sprites
    // checked below are the same for owned and unowned cards.
    for (const char* part : {"Icon", "Outline", "."}) EXPECT_EQ(Material(face, part), c.owned ? "Default" : "Grayscale");
    EXPECT_EQ(SpriteOf(face, "Icon"), card.TableCardData()->sprite_name);
    EXPECT_EQ(SpriteOf(face, "Outline"), ResourceSprites::SpriteCardOutlineName(card.GradeType()));
    EXPECT_EQ(SpriteOf(face, "."), ResourceSprites::SpriteCardBGName(card.GradeType()));
    EXPECT_EQ(TextOf(face, "MP/Text"), std::to_string(card.TableCardData()->cost));
    EXPECT_EQ(Shown(face, "Progress/UICardProgress"), c.owned);
    EXPECT_EQ(Shown(face, "MP"), c.owned);
    EXPECT_EQ(Shown(face, "Trophy"), c.owned);
    // The lock frame shows only while allowed.
    face.SetLockActive(false);
    EXPECT_FALSE(Shown(face, "LockFrame"));
    // A refresh evaluates the lock again, so the face has to remember that the frame was switched
    // off.
    face.OnRefresh();
    EXPECT_FALSE(Shown(face, "LockFrame"));
  }
}

TEST_F(CardWidgetsTest, WithoutGreyScaleAnUnownedCardKeepsItsPreset) {
  CardData& card = Card("Card_10002");
  card.isExist = false;
  auto& face = MakeWidget<UICard>("ui/widgets/UICard");
  // Set before entry, because entry already draws the card. With grey switched off the refresh
  // must leave the material untouched, so a name that is neither preset shows whether it was
  // written.
  face.SetGrayScaleEnable(false);
  face.ImageIcon->SetMaterial("Custom");
  face.OnEnter(&card);
  EXPECT_EQ(Material(face, "Icon"), "Custom");
}

TEST_F(CardWidgetsTest, PressingAMarkedCardClearsTheMarkThenSelectsIt) {
  CardData& card = Card("Card_10001");
  card.isExist = true;
  card.markType = eNoticeMarkType::New;
  auto& face = MakeWidget<UICard>("ui/widgets/UICard");
  face.OnEnter(&card);
  EXPECT_TRUE(Shown(face, "Notice/Dot"));
  EXPECT_FALSE(Shown(face, "Trophy")) << "a marked card hides its trophies";
  // The press clears the mark in the card record, not just the dot on the face, and still sends
  // the selection.
  face.gameObject().GetComponent<Button>()->Click();
  EXPECT_EQ(card.markType, eNoticeMarkType::None);
  EXPECT_FALSE(Shown(face, "Notice/Dot"));
  EXPECT_FALSE(Shown(face, "Trophy")) << "a refresh alone leaves the trophy frame until the next entry";
  ASSERT_EQ(Names(), (std::vector<std::string>{"OnCardSelect"}));
  EXPECT_EQ(Cast<UICard*>(scene->received[0].params)->item1, &face);
  face.OnEnter(&card);
  EXPECT_TRUE(Shown(face, "Trophy"));

  // Empties the record of the first press, so the empty list below speaks for the disabled press
  // alone.
  Take();
  face.SetClickEnable(false);
  face.gameObject().GetComponent<Button>()->Click();
  EXPECT_TRUE(Names().empty());
}

TEST_F(CardWidgetsTest, SmallCardReportsEveryPress) {
  CardData& card = Card("Card_10001");
  auto& face = MakeWidget<UICardSmall>("ui/widgets/UICardSmall");
  face.OnEnter(&card);
  // Unlike the large card, the small one sends its message even with clicks disabled.
  face.SetClickEnable(false);
  face.gameObject().GetComponent<Button>()->Click();
  ASSERT_EQ(Names(), (std::vector<std::string>{"OnCardSelect"}));
  // The message name is the same as the large card's but the payload is another widget type, so a
  // receiver has to tell the two apart by type.
  EXPECT_EQ(Cast<UICardSmall*>(scene->received[0].params)->item1, &face);
}

TEST_F(CardWidgetsTest, ARecordWithoutATableRowDrawsABlankFace) {
  CardData ghost("Card_Gone");
  ghost.isExist = true;
  auto& face = MakeWidget<UICard>("ui/widgets/UICard");
  // The key has no table row, so entry has to cope without one and leave the sprite and the cost
  // text empty, although the record is owned.
  face.OnEnter(&ghost);
  EXPECT_EQ(SpriteOf(face, "Icon"), "");
  EXPECT_EQ(TextOf(face, "MP/Text"), "");
  engine.Step();  // and draws
}

TEST_F(CardWidgetsTest, ShakeRunsUntilClearedAndClearPutsTheRotationBack) {
  CardData& card = Card("Card_10001");
  auto& face = MakeWidget<UICard>("ui/widgets/UICard");
  face.OnEnter(&card);
  face.OnShake();
  bool turned = false;
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    // One turned frame is enough: a shake passes through the rest position, so a single sample
    // could miss it.
    turned |= face.transform().localRotation() != Quaternion::Identity();
  }
  EXPECT_TRUE(turned) << "still shaking two seconds on";
  face.OnClear();
  EXPECT_EQ(face.transform().localRotation(), Quaternion::Identity());
  // Further frames show that the shake has ended; a rotation that was merely reset would be turned
  // again by the next step.
  engine.StepFrames(10);
  EXPECT_EQ(face.transform().localRotation(), Quaternion::Identity());
}

TEST_F(CardWidgetsTest, ArtifactTimerShowsWhileUpgradingAtZeroAndItsLevelOnceOver) {
  struct Case {
    double left;
    bool timer;
    std::string text;
  };
  // A day or more names its days, so 24 h never reads as "00:00:00".
  const Case cases[] = {{0, true, "00:00"},
                        {125, true, "02:05"},
                        {-1, false, ""},
                        {24 * 3600, true, "1 Day 00:00:00"},
                        {25.5 * 3600, true, "1 Day 01:30:00"},
                        {3 * 86400 + 61, true, "3 Day 00:01:01"}};
  // The texts split the seconds left: 125 = 2 x 60 + 5 gives 02:05, and 25.5 hours = 86400 + 5400
  // seconds gives one day and 01:30:00. Exactly 0 left still shows the timer; the level comes back
  // once the end has passed.
  for (const Case& c : cases) {
    ArtifactData& artifact = OwnedArtifact("Rune_UserHP");
    // The cases share one artifact and the timer is filed under its key, so the one from the case
    // before has to go first, or the new widget would meet the old running time.
    TimerManager::Instance().StopTimer(artifact.Key);
    StartUpgrade(artifact, c.left);
    auto& face = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
    face.OnEnter(&artifact);
    SCOPED_TRACE(c.left);
    EXPECT_EQ(Shown(face, "Timer"), c.timer);
    EXPECT_EQ(Shown(face, "Level"), !c.timer);
    if (c.timer) {
      EXPECT_EQ(TextOf(face, "Timer/Text"), c.text);
    } else {
      EXPECT_EQ(TextOf(face, "Level/Text"), "LV. " + std::to_string(artifact.level));
    }
  }
}

// These values sit at the edges of the formats: 3599 seconds is the last time without hours, 3600
// the first with them, and 86399 the last before days are named. 5 x 3600 + 62 splits into 5
// hours, 1 minute and 2 seconds.
TEST_F(CardWidgetsTest, ArtifactTimerShowsHoursFromOneHourOnAndDaysFromOneDayOn) {
  EXPECT_EQ(UIArtifact::TimerText(TimeSpan::FromSeconds(59 * 60 + 59)), "59:59");
  EXPECT_EQ(UIArtifact::TimerText(TimeSpan::FromSeconds(3600)), "01:00:00");
  EXPECT_EQ(UIArtifact::TimerText(TimeSpan::FromSeconds(5 * 3600 + 62)), "05:01:02");
  EXPECT_EQ(UIArtifact::TimerText(TimeSpan::FromSeconds(86399)), "23:59:59");
}

TEST_F(CardWidgetsTest, ArtifactTimerCreatedByTheWidgetEndsWithARefreshMessage) {
  ArtifactData& artifact = OwnedArtifact("Rune_UserHP");
  StartUpgrade(artifact, 2);
  auto& face = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
  face.OnEnter(&artifact);
  Timer* timer = TimerManager::Instance().GetTimer(artifact.Key);
  ASSERT_NE(timer, nullptr);
  // The face remembers the key of the timer it is attached to, which lets it take its callback off
  // again later.
  EXPECT_EQ(face.hookedTimer(), artifact.Key);
  Advance(std::chrono::seconds(1));
  engine.StepFrames(12);
  EXPECT_EQ(TextOf(face, "Timer/Text"), "00:01");
  // Three seconds have now passed for an upgrade of two. Exactly one message is expected, although
  // twelve more frames run after the end.
  Advance(std::chrono::seconds(2));
  engine.StepFrames(12);
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnArtifactReflash"}));
}

TEST_F(CardWidgetsTest, ArtifactTimerCallbackLeavesOnReentryDisableAndDestroy) {
  ArtifactData& upgrading = OwnedArtifact("Rune_UserHP");
  ArtifactData& other = OwnedArtifact("Rune_TurretAtk");
  StartUpgrade(upgrading, 500);
  // Counts the callbacks on the artifact's timer, which must exist at each call. The 500 seconds
  // left are far more than the test lets pass, so the timer cannot run out and vanish.
  auto events = [&] { return TimerManager::Instance().GetTimer(upgrading.Key)->onEvent.size(); };

  auto& reused = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
  reused.OnEnter(&upgrading);
  ASSERT_EQ(events(), 1u);
  reused.OnEnter(&upgrading);
  EXPECT_EQ(events(), 1u) << "held once";
  reused.OnEnter(&other);  // a recycled cell now shows another artifact
  EXPECT_EQ(events(), 0u);
  Advance(std::chrono::seconds(3));
  engine.StepFrames(12);
  EXPECT_EQ(TextOf(reused, "Level/Text"), "LV. " + std::to_string(other.level)) << "no longer written by the timer";

  auto& hidden = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
  hidden.OnEnter(&upgrading);
  EXPECT_EQ(events(), 1u);
  // Disabling takes the callback off at once; the destroyed widget below needs a step first.
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(events(), 0u);

  auto& gone = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
  gone.OnEnter(&upgrading);
  EXPECT_EQ(events(), 1u);
  engine.world().Destroy(gone.gameObject());
  engine.Step();
  EXPECT_EQ(events(), 0u);
  Advance(std::chrono::seconds(3));
  engine.StepFrames(12);  // the timer refreshes without a destroyed widget to call
}

TEST_F(CardWidgetsTest, ArtifactLockReasonsAndPressMessage) {
  ArtifactData* locked = nullptr;
  // The loop does not stop at a match, so the last locked artifact in the list is the one used.
  for (auto& a : Data::User().artifactDataList)
    if (a->IsBuildLock()) locked = a.get();
  ASSERT_NE(locked, nullptr);
  locked->isExist = false;
  auto& face = MakeWidget<UIArtifact>("ui/widgets/UIArtifact");
  face.OnEnter(locked);
  EXPECT_TRUE(Shown(face, "LockFrame"));
  EXPECT_EQ(TextOf(face, "LockFrame/Text"),
            Format(Text("Localize_Common_224"), locked->TableRuneData()->unlock_artifact_level));
  // An unowned artifact has no level to show, so the text is blank rather than level 0.
  EXPECT_EQ(TextOf(face, "Level/Text"), "");
  // Set after entry, because entry resets the message name; set earlier it would be lost.
  face.SetSelectEventName("OnPvPArtifactSelect");
  face.gameObject().GetComponent<Button>()->Click();
  face.OnEnter(locked);  // entry puts the default message back
  face.gameObject().GetComponent<Button>()->Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnPvPArtifactSelect", "OnArtifactSelect"}));
}

TEST_F(CardWidgetsTest, SkinFacesByOwnershipAndLock) {
  // A limited edition not owned: its mark and no price.
  SkinData* limited = nullptr;
  SkinData* priced = nullptr;
  for (auto& s : Data::User().skinDataList) {
    // Skins without a table row are passed over, since both picks are made by a table field. The
    // first match of each kind is kept.
    if (!s->TableSkinData()) continue;
    if (s->TableSkinData()->is_limited_edition && !limited) limited = s.get();
    if (!s->TableSkinData()->is_limited_edition && !priced) priced = s.get();
  }
  ASSERT_TRUE(limited && priced);
  limited->isExist = false;
  auto& limitedFace = MakeWidget<UISkin>("ui/widgets/UISkin");
  limitedFace.OnEnter(limited);
  EXPECT_TRUE(Shown(limitedFace, "Limited"));
  EXPECT_FALSE(Shown(limitedFace, "Price/UIPrice"));

  // A skin whose card the player lacks.
  CardData* card = priced->GetCardData();
  ASSERT_NE(card, nullptr);
  // Skin and card are both unowned here. The card comes first: its lock reason shows and the price
  // stays hidden, as the skin cannot be bought without it.
  card->isExist = false;
  priced->isExist = false;
  auto& face = MakeWidget<UISkin>("ui/widgets/UISkin");
  face.OnEnter(priced);
  EXPECT_TRUE(Shown(face, "LockFrame"));
  EXPECT_EQ(TextOf(face, "LockFrame/Text"), Text("Localize_Common_202"));
  EXPECT_FALSE(Shown(face, "Price/UIPrice"));
  EXPECT_EQ(TextOf(face, "Name"), Text(priced->TableSkinData()->name_key));

  // Owned: level, no price.
  card->isExist = true;
  priced->isExist = true;
  priced->level = 3;
  // The same face is entered again, so the lock frame from the unowned state has to be cleared.
  face.OnEnter(priced);
  EXPECT_FALSE(Shown(face, "LockFrame"));
  EXPECT_TRUE(Shown(face, "Level"));
  EXPECT_EQ(TextOf(face, "Level/Text"), "LV.3");
  EXPECT_FALSE(Shown(face, "Price/UIPrice"));

  face.SetClickEnable(false);
  face.gameObject().GetComponent<Button>()->Click();
  face.SetClickEnable(true);
  face.gameObject().GetComponent<Button>()->Click();
  // Two presses and one message: the press made while clicks were disabled sent nothing.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnSkinSelect"}));
}

TEST_F(CardWidgetsTest, BuffFaceShowsLevelOnlyWhenOwned) {
  BuffData& buff = *Data::User().buffDataList.front();
  buff.isExist = false;
  auto& face = MakeWidget<UIBuff>("ui/widgets/UIBuff");
  face.OnEnter(&buff);
  EXPECT_TRUE(Shown(face, "NotOwned"));
  EXPECT_FALSE(Shown(face, "Level"));
  buff.isExist = true;
  buff.level = 4;
  // The face keeps the record from its entry and reads it again here, so a change of ownership
  // needs no new entry.
  face.OnRefresh();
  EXPECT_FALSE(Shown(face, "NotOwned"));
  // The level format differs by kind: "Lv. 4" on the Level node itself here, "LV.3" under
  // Level/Text for skins, and "LV. " with a space for artifacts.
  EXPECT_EQ(TextOf(face, "Level"), "Lv. 4");
  EXPECT_EQ(TextOf(face, "Ability"), buff.GetAbilityText());
  EXPECT_EQ(TextOf(face, "Name"), Text(buff.TableBuffData()->name_key));
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST_F(CardWidgetsTest, AMissingRecordHidesTheWidgetUntilARecordComes) {
  CardData& card = Card("Card_10001");
  auto& face = MakeWidget<UICard>("ui/widgets/UICard");
  // A null record switches off the widget's own object, so an empty slot draws nothing.
  face.OnEnter(nullptr);
  EXPECT_FALSE(face.gameObject().activeSelf());
  face.OnEnter(&card);
  EXPECT_TRUE(face.gameObject().activeSelf());
  // A screen's own hiding is left alone.
  face.gameObject().SetActive(false);
  face.OnEnter(&card);
  // The widget undoes its own hiding alone. It therefore has to remember whether a null record hid
  // it, since the inactive state looks the same in both cases.
  EXPECT_FALSE(face.gameObject().activeSelf());

  // The reward item card follows the same rule for a null record, checked here for the hiding
  // alone.
  auto& small = MakeWidget<UIRewardItemCard>("ui/widgets/UIRewardItemCard");
  small.OnEnter(nullptr);
  EXPECT_FALSE(small.gameObject().activeSelf());
}

}  // namespace
}  // namespace qm::testing
