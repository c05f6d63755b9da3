// Notice marks: the registry's last widget per place, the dot and counter by
// mark, destroyed widgets skipped, a granted card renewing the card tab's
// widget through the live state, and the notice button's face.
#include <gtest/gtest.h>

#include "data/data.h"
#include "data/game_data.h"
#include "data/game_data_services.h"
#include "foundation/game_clock.h"
#include "game_data_fixture.h"
#include "ui/notice_icon.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

// Members are built before the constructor body, so the folder and server are ready when it hands
// them out. On the way down the destructor body runs first, then the members go, and the engine in
// the base class goes last, so both steps of the destructor still have everything they touch.
class NoticeIconTest : public UIFixture {
 protected:
  NoticeIconTest() {
    // Set before the game data starts, so anything it writes under this path lands in the scratch
    // folder.
    engine.device().persistentDataPath = folder.path();
    UtilTime::BindServerClock(&server);
    // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor; a failed load is recorded and the set-up carries on.
    EXPECT_TRUE(Data::Tables().LoadText(testing::ProfileTables().Text(), "notice fixture").ok);
    Data::Game().Initialize();
    Data::Game().OnStart();
    NoticeIconManager::Instance().ClearIcon();
  }
  ~NoticeIconTest() override {
    NoticeIconManager::Instance().ClearIcon();
    // The clock holds the address of a member that dies right after this body, so it has to let go
    // here.
    UtilTime::BindServerClock(nullptr);
  }
  // A mark widget from its template, shown for `place`.
  UINoticeIcon& Widget(eNoticeIconType place) {
    GameObject* object = engine.FindService<Resources>()->Instantiate("Prefab/UI/UINoticeIcon");
    UINoticeIcon& icon = *object->GetComponent<UINoticeIcon>();
    icon.OnEnter(place);
    return icon;
  }
  // Asks for the state in the hierarchy: a part that is active itself but sits under an inactive
  // parent counts as hidden, and so does an unset reference.
  static bool Shown(const Ref<Transform>& t) { return t && t->gameObject().activeInHierarchy(); }
  testing::ScratchFolder folder;
  testing::DeviceClockServer server;
};

TEST_F(NoticeIconTest, EachMarkShowsItsPartAndASecondWidgetReplacesTheFirst) {
  UINoticeIcon& first = Widget(eNoticeIconType::Quest);
  struct Case {
    eNoticeMarkType mark;
    bool offset, dot, count;
  };
  // Notice and New give the same picture, the dot without the counter. Count comes last on
  // purpose: the first widget is left at that mark, which the counter text and the check after the
  // second widget rely on.
  const Case cases[] = {
      {eNoticeMarkType::None, false, false, false},
      {eNoticeMarkType::Notice, true, true, false},
      {eNoticeMarkType::New, true, true, false},
      {eNoticeMarkType::Count, true, false, true},
  };
  for (const Case& c : cases) {
    NoticeIconManager::Instance().SetNotice(eNoticeIconType::Quest, c.mark);
    EXPECT_EQ(first.markType, c.mark);
    EXPECT_EQ(Shown(first.Offset), c.offset) << int(c.mark);
    // With the None mark only the offset is checked, so the dot and count columns of that row are
    // not compared.
    if (c.offset) {
      EXPECT_EQ(Shown(first.GoNotice), c.dot) << int(c.mark);
      EXPECT_EQ(Shown(first.GoCount), c.count) << int(c.mark);
    }
  }
  EXPECT_EQ(first.TextCount->text(), std::to_string(Data::Game().GetNoticeIconCount(eNoticeIconType::Quest)));

  UINoticeIcon& second = Widget(eNoticeIconType::Quest);
  NoticeIconManager::Instance().SetNotice(eNoticeIconType::Quest, eNoticeMarkType::Notice);
  EXPECT_EQ(second.markType, eNoticeMarkType::Notice);
  EXPECT_EQ(first.markType, eNoticeMarkType::Count) << "renewals reach only the later widget";

  // A widget without a place shows what its owner says and stays out of the registry.
  UINoticeIcon& own = Widget(eNoticeIconType::None);
  // The bool overload sets the widget directly, without asking the manager; the card test below
  // uses the overload that takes a mark.
  own.OnRenewal(true);
  EXPECT_TRUE(Shown(own.GoNotice));
  // Looked up with count because operator[] would insert the missing key and spoil the check.
  EXPECT_EQ(NoticeIconManager::Instance().NoticeIconDict.count(eNoticeIconType::None), 0u);
}

TEST_F(NoticeIconTest, ADestroyedWidgetIsSkippedAndDropped) {
  UINoticeIcon& gone = Widget(eNoticeIconType::Attendance);
  // The immediate form removes the object within the call, so the registry can be checked without
  // stepping the engine. The reference is dangling from here on and must not be read.
  engine.world().DestroyImmediate(gone.gameObject());
  EXPECT_EQ(NoticeIconManager::Instance().NoticeIconDict.count(eNoticeIconType::Attendance), 0u);
  NoticeIconManager::Instance().OnRenewalNoticeAll();  // nothing to reach, nothing breaks
  NoticeIconManager::Instance().SetNotice(eNoticeIconType::Attendance, eNoticeMarkType::Notice);
}

TEST_F(NoticeIconTest, AGrantedCardRenewsTheCardTabWidget) {
  // The grant reaches the widgets through this pointer, which is cleared again at the end of the
  // test.
  engine.Service<GameDataServices>().notice = &NoticeIconManager::Instance();
  UINoticeIcon& tab = Widget(eNoticeIconType::CardTab);
  // Puts a mark on the widget by hand that the live state is not expected to give. If the grant
  // renewed nothing, Count would stay and the last expectation would fail.
  tab.OnRenewal(eNoticeMarkType::Count);
  RewardData card(eRewardType::Card, 3, "Card_1");
  Data::Game().AddReward(card);
  EXPECT_EQ(tab.markType, Data::Game().GetNoticeIconMark(eNoticeIconType::CardTab));
  EXPECT_NE(tab.markType, eNoticeMarkType::Count) << "the grant renewed the widget from the live state";
  engine.Service<GameDataServices>().notice = nullptr;
}

// Drives the two faces directly first, then lets OnRenewal choose one from the mark of the
// button's place. The button is put together by hand, so its image and shine references must be
// filled in before the first call.
TEST_F(NoticeIconTest, TheNoticeButtonLightsUpWhileItsPlaceHasAMark) {
  GameObject& object = engine.world().CreateObject("Button", nullptr, std::make_unique<RectTransform>());
  object.AddComponent<Image>();
  GameObject& shineObject = engine.world().CreateObject("Shine", &object.transform(), std::make_unique<RectTransform>());
  UiShine& shine = shineObject.AddComponent<UiShine>();
  UINoticeButton& button = object.AddComponent<UINoticeButton>();
  button.ImageButton = Ref<Image>(object.GetComponent<Image>());
  button.EffectButton = Ref<UiShine>(&shine);
  button.OnNotice();
  EXPECT_EQ(button.ImageButton->spriteName(), "Img_Button_Yellow");
  EXPECT_TRUE(shine.isOn());
  EXPECT_TRUE(shine.loop());
  button.OnUnNotice();
  EXPECT_EQ(button.ImageButton->spriteName(), "Img_Button_Default");
  EXPECT_FALSE(shine.isOn());
  button.noticeType = eNoticeIconType::None;
  button.OnRenewal();
  EXPECT_EQ(button.ImageButton->spriteName(), "Img_Button_Default") << "no mark: the plain face";
}

}  // namespace
}  // namespace qm::uitest
