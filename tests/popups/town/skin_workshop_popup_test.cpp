// The skin workshop's popup: the "all" filter's six-key order, the card
// filters on the pager (all, then each owned card with skins) and tapping
// between them, rows of three, a listed skin without a record or without
// its row, messages with the wrong parameter, the swipe hint, the routes to
// the skin and upgrade-info popups, and the rows as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/localize_manager.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "popups/progress/ui_tavrendel_upgrade_info_popups.h"
#include "town_popup_fixture.h"
#include "ui/widgets/ui_skin.h"

namespace qm::towntest {
namespace {

class SkinWorkshopTest : public TownPopupTest {
 protected:
  static constexpr const char* kCard10001Skins = R"("skin_key_list": ["Skin_1000101", "Skin_1000102", "Skin_1000103"])";

  void SetUp() override { logId = Log::AddCallback([this](std::string_view text, std::string_view, LogKind) { logs.emplace_back(text); }); }
  void TearDown() override { Log::RemoveCallback(logId); }

  // The tables (edited), the texts, a built workshop at `level` and only `cards` owned.
  void Begin(std::vector<std::string> cards, int level = 2, const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    Start(edits);
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
    Log::ResetOnce();
    BuildingSkinData& workshop = *Game().BuildingSkinData();
    workshop.SetExist();
    workshop.level = level;
    for (const std::unique_ptr<CardData>& card : User().cardDataList)
      card->isExist = std::find(cards.begin(), cards.end(), card->Key) != cards.end();
  }
  UITavrendelSkinPopupState* Open() {
    UIStateManager::Send(EventName::OpenTavrendelSkinPopup);
    StepReal(0.5);
    auto* popup = Top<UITavrendelSkinPopupState>();
    EXPECT_TRUE(popup && popup->View() && popup->Model);
    return popup;
  }
  void CloseAll() {
    while (Depth() > 0) {
      UIStateManager::Send(EventName::ClosePopup);
      StepReal(0.5);
    }
  }
  void Own(std::initializer_list<const char*> skins) {
    for (const char* key : skins) Game().GetSkinData(key)->isExist = true;
  }
  static std::vector<std::string> Listed(const UITavrendelSkinPopupModel& model) {
    std::vector<std::string> keys;
    for (const SkinData* s : model.SkinDataList) keys.push_back(s ? s->Key : "null");
    return keys;
  }
  static std::vector<std::string> Filters(const UITavrendelSkinPopupView& view) {
    std::vector<std::string> keys;
    for (const Ref<UISkinCardElem>& e : view.CardElemList)
      if (const UISkinCardElem* elem = e.Get())
        keys.push_back(elem->ElemData.type == eCardElemType::All ? "All" : elem->ElemData.key);
    return keys;
  }
  // What the row cell of `row` shows, slot by slot ("-" for a hidden slot); empty without that cell.
  static std::vector<std::string> Row(UITavrendelSkinPopupView& view, int row) {
    std::vector<std::string> shown;
    auto* cell = dynamic_cast<UISkinInvenFrame*>(view.Scroll->GetCellViewAtDataIndex(row));
    if (!cell) return shown;
    for (const Slot<IUICard>& c : cell->CardList)
      shown.push_back(c && c->gameObject().activeInHierarchy() && c->GetBaseCardData() ? c->GetBaseCardData()->Key : "-");
    return shown;
  }
  UISkin* CellOf(UITavrendelSkinPopupView& view, std::string_view key) {
    for (RecyclingCell* cell : view.Scroll->activeCells())
      if (auto* row = dynamic_cast<UISkinInvenFrame*>(cell))
        for (const Slot<IUICard>& c : row->CardList)
          if (c && c->gameObject().activeInHierarchy() && c->GetBaseCardData() && c->GetBaseCardData()->Key == key)
            return dynamic_cast<UISkin*>(c.get());
    return nullptr;
  }
  int Logged(std::string_view part) const {
    return int(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  static bool Shown(const Slot<GameObject>& part) { return part.get() && part.get()->activeInHierarchy(); }

  std::vector<std::string> logs;
  int logId = 0;
};

TEST_F(SkinWorkshopTest, TheAllFilterSortsBySixKeysInOrder) {
  struct Case {
    const char* name;
    SkinSortKeys a, b;
    int expect;  // -1: a first, 1: b first, 0: a full tie
  };
  //                      card  owned limited locked level
  const Case cases[] = {
      {"owned card first, over an owned skin", {true, false, false, true, 9}, {false, true, false, false, 0}, -1},
      {"owned skin first", {true, false, false, false, 0}, {true, true, true, true, 9}, 1},
      {"not limited first", {true, true, true, false, 0}, {true, true, false, true, 9}, 1},
      {"unlocked first", {false, false, false, true, 1}, {false, false, false, false, 9}, 1},
      {"lower unlock level first", {false, false, false, false, 2}, {false, false, false, false, 3}, -1},
      {"a full tie", {true, true, false, false, 4}, {true, true, false, false, 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SkinSortsBefore(c.a, c.b), c.expect < 0);
    EXPECT_EQ(SkinSortsBefore(c.b, c.a), c.expect > 0);
  }

  // The shipped skins, Card_10001 alone owned, workshop level 2; one skin owned of
  // each kind (Skin_1000203 is a limited edition of a card not owned).
  Begin({"Card_10001"});
  Own({"Skin_1000101", "Skin_1000203"});
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  // Runs of full ties may come in any order.
  const std::vector<std::set<std::string>> runs = {
      {"Skin_1000101"}, {"Skin_1000203"}, {"Skin_1000102"}, {"Skin_1000103", "Skin_1000303"},
      {"Skin_1000202", "Skin_1000601"}, {"Skin_1001101"}, {"Skin_1000301", "Skin_1002401"}, {"Skin_1000201", "Skin_1000401"}};
  const std::vector<std::string> listed = Listed(*popup->Model);
  size_t at = 0;
  for (const std::set<std::string>& run : runs) {
    ASSERT_LE(at + run.size(), listed.size());
    EXPECT_EQ(std::set<std::string>(listed.begin() + long(at), listed.begin() + long(at + run.size())), run) << "from " << at;
    at += run.size();
  }
  EXPECT_EQ(at, listed.size());
  EXPECT_EQ(popup->Model->CellDataList.size(), 4u);

  // The workshop's level-up unlocks: the list is drawn again with Skin_1000102 unlocked.
  UITavrendelSkinPopupView& view = *popup->View();
  ASSERT_NE(CellOf(view, "Skin_1000102"), nullptr);
  EXPECT_TRUE(Shown(CellOf(view, "Skin_1000102")->GoLockFrame));
  Game().BuildingSkinData()->level = 3;
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, static_cast<BuildingData*>(Game().BuildingSkinData()));
  ASSERT_NE(CellOf(view, "Skin_1000102"), nullptr);
  EXPECT_FALSE(Shown(CellOf(view, "Skin_1000102")->GoLockFrame));
}

TEST_F(SkinWorkshopTest, ThePagerListsAllThenEachOwnedCardWithSkinsAndTapsBetweenThem) {
  Begin({});
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Filters(*popup->View()), (std::vector<std::string>{"All"})) << "no owned card with skins";
  EXPECT_EQ(popup->View()->ScrollSnap->panelCount(), 1);
  CloseAll();

  // Card_10009 has no skins; the filters follow the player's card list.
  for (const char* key : {"Card_10002", "Card_10001", "Card_10009"}) Game().GetCardData(key)->isExist = true;
  popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  UITavrendelSkinPopupModel& model = *popup->Model;
  EXPECT_EQ(Filters(view), (std::vector<std::string>{"All", "Card_10001", "Card_10002"}));
  EXPECT_EQ(view.ScrollSnap->panelCount(), 3);
  EXPECT_EQ(model.SkinDataList.size(), 12u);

  // A tap on Card_10002's filter: the pager settles on it and the list shows its skins in table order.
  Tap(*view.CardElemList[2].Get());
  StepReal(0.5);
  EXPECT_EQ(view.ScrollSnap->currentPanel(), 2);
  EXPECT_EQ(model.cardElemIndex, 2);
  EXPECT_EQ(Listed(model), (std::vector<std::string>{"Skin_1000201", "Skin_1000202", "Skin_1000203"}));
  EXPECT_EQ(Row(view, 0), (std::vector<std::string>{"Skin_1000201", "Skin_1000202", "Skin_1000203"}));
  EXPECT_EQ(view.Scroll->numberOfCells(), 1);

  // A card that is no filter, and messages of another parameter type, change nothing.
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("Card_10024"));
  UIStateManager::Send(EventName::OnSkinTabScroll, 1);
  UIStateManager::Send(EventName::OnSkinCardPanelChanged, std::string("0"));
  UIStateManager::Send(EventName::OnSkinCardPanelChanged, 7);
  UIStateManager::Send(EventName::OnSkinCardPanelChanged, -1);
  UIStateManager::Send(EventName::OnSkinSelect, std::string("Skin_1000201"));
  UIStateManager::Send(EventName::OpenSkinInfoPopup, std::string("Skin_1000201"));
  StepReal(0.5);
  EXPECT_EQ(view.ScrollSnap->currentPanel(), 2);
  EXPECT_EQ(model.cardElemIndex, 2);
  EXPECT_EQ(Listed(model).size(), 3u);
  EXPECT_EQ(Top<UITavrendelSkinPopupState>(), popup);
  EXPECT_EQ(popup->Popup, nullptr) << "nothing opened";

  // "All" goes back to the first panel and the whole sorted list.
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string(UITavrendelSkinPopupModel::kAll));
  StepReal(0.5);
  EXPECT_EQ(view.ScrollSnap->currentPanel(), 0);
  EXPECT_EQ(model.SkinDataList.size(), 12u);
  EXPECT_EQ(view.Scroll->numberOfCells(), 4);

  // Reopened: the filters are built anew and start on "all".
  Tap(*view.CardElemList[1].Get());
  StepReal(0.5);
  ASSERT_EQ(model.cardElemIndex, 1);
  CloseAll();
  Game().GetCardData("Card_10003")->isExist = true;
  popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Filters(*popup->View()), (std::vector<std::string>{"All", "Card_10001", "Card_10002", "Card_10003"}));
  EXPECT_EQ(popup->Model->cardElemIndex, 0);
  EXPECT_EQ(popup->View()->ScrollSnap->currentPanel(), 0);
}

TEST_F(SkinWorkshopTest, SevenSkinsMakeThreeRowsAndAListedSkinWithoutARecordIsSkippedOnce) {
  Begin({"Card_10001"}, 2,
        {{kCard10001Skins, R"("skin_key_list": ["Skin_1000101", "Skin_1000102", "Skin_Unmade", "Skin_1000103", )"
                           R"("Skin_1000201", "Skin_1000202", "Skin_1000203", "Skin_1000301"])"}});
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("Card_10001"));
  StepReal(0.5);
  ASSERT_EQ(popup->Model->cardElemIndex, 1);
  EXPECT_EQ(Listed(*popup->Model), (std::vector<std::string>{"Skin_1000101", "Skin_1000102", "Skin_1000103", "Skin_1000201",
                                                              "Skin_1000202", "Skin_1000203", "Skin_1000301"}));
  EXPECT_EQ(view.Scroll->numberOfCells(), 3);
  view.Scroll->SetNormalizedScrollPosition(1);
  StepReal(0.1);
  EXPECT_EQ(Row(view, 2), (std::vector<std::string>{"Skin_1000301", "-", "-"})) << "the last row shows one skin";
  // Rebuilt after a purchase: still skipped, still logged once.
  UIStateManager::Send(EventName::OnSkinBuy);
  EXPECT_EQ(popup->Model->SkinDataList.size(), 7u);
  EXPECT_EQ(Logged("Skin_Unmade"), 1);
}

TEST_F(SkinWorkshopTest, AListedSkinWithoutItsRowDrawsBlankOnce) {
  // The profile still holds Skin_1000103, which the Skin table no longer has.
  Begin({"Card_10001"}, 2, {{R"("Skin_1000103": {"_tblSchema": "Skin")", R"("Skin_1000199": {"_tblSchema": "Skin")"}});
  User().skinDataList.push_back(std::make_unique<SkinData>("Skin_1000103"));
  Game().Start_Skin();
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("Card_10001"));
  StepReal(0.5);
  ASSERT_EQ(Listed(*popup->Model), (std::vector<std::string>{"Skin_1000101", "Skin_1000102", "Skin_1000103"}));
  UISkin* blank = CellOf(view, "Skin_1000103");
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->ImageIcon->spriteName().empty());
  EXPECT_EQ(blank->TextName->text(), "");
  EXPECT_FALSE(CellOf(view, "Skin_1000101")->ImageIcon->spriteName().empty());
  UIStateManager::Send(EventName::OnSkinEquip);
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, static_cast<BuildingData*>(Game().BuildingSkinData()));
  EXPECT_EQ(Logged("Skin_1000103"), 1);
  // The "all" filter sorts it among the rest without a row to read.
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("All"));
  StepReal(0.5);
  const std::vector<std::string> all = Listed(*popup->Model);
  EXPECT_NE(std::find(all.begin(), all.end(), "Skin_1000103"), all.end());
}

TEST_F(SkinWorkshopTest, TheSwipeHintShowsUntilTheFirstMoveAwayFromAll) {
  Begin({"Card_10001", "Card_10002"});
  GlobalData::Data().IsShowTutorial = true;
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  EXPECT_TRUE(Shown(view.GoFinger));
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("All"));
  StepReal(0.5);
  EXPECT_TRUE(Shown(view.GoFinger)) << "staying on the first panel";

  // A swipe to the left turns the page.
  const auto corners = static_cast<const RectTransform&>(view.ScrollSnap->transform()).GetWorldCorners();
  const float y = (corners[0].y + corners[2].y) / 2, x = (corners[0].x + corners[2].x) / 2;
  InputState& input = engine.Service<InputState>();
  input.QueuePointer(PointerAction::Press, x + 60, y);
  engine.Step();
  for (int i = 1; i <= 3; ++i) {
    input.QueuePointer(PointerAction::Drag, x + 60 - 20.f * float(i), y);
    engine.Step();
  }
  input.QueuePointer(PointerAction::Release, x, y);
  engine.Step();
  StepReal(0.5);
  EXPECT_EQ(view.ScrollSnap->currentPanel(), 1);
  EXPECT_EQ(popup->Model->cardElemIndex, 1);
  EXPECT_FALSE(Shown(view.GoFinger));
  EXPECT_TRUE(SavedProfile()->IsSimpleTutorialComplete(eSimpleTutorialType::SkinDragFinger)) << "saved";

  // Back on "all" and in a later visit the hint stays away.
  UIStateManager::Send(EventName::OnSkinTabScroll, std::string("All"));
  StepReal(0.5);
  EXPECT_FALSE(Shown(view.GoFinger));
  CloseAll();
  popup = Open();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(Shown(popup->View()->GoFinger));
}

TEST_F(SkinWorkshopTest, ASkinOpensItsInformationAndTheUpgradeButtonItsUpgradeInfo) {
  Begin({"Card_10001"});
  Own({"Skin_1000101"});
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  UISkin* cell = CellOf(view, "Skin_1000101");
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(Shown(cell->GoEquip));
  Tap(*cell);
  StepReal(0.5);
  // Opened on the workshop's own stack.
  auto* info = dynamic_cast<UISkinInfoPopupState*>(popup->Popup);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->Model->SkinData, Game().GetSkinData("Skin_1000101"));
  ASSERT_TRUE(Shown(info->View()->GoEquip));
  Tap(*info->View()->ButtonEquip.get());
  EXPECT_EQ(Game().GetCardData("Card_10001")->skinKey, "Skin_1000101");
  UIStateManager::Send(EventName::ClosePopup);
  StepReal(0.5);
  ASSERT_EQ(Top<UITavrendelSkinPopupState>(), popup);
  ASSERT_EQ(popup->Popup, nullptr);
  EXPECT_TRUE(Shown(CellOf(view, "Skin_1000101")->GoEquip)) << "the list shows the skin worn";

  Tap(*view.BuildingFrame.Get()->ButtonUpgrade.get());
  StepReal(0.5);
  EXPECT_NE(dynamic_cast<UITavrendelSkinUpgradeInfoPopupState*>(popup->Popup), nullptr);
}

TEST_F(SkinWorkshopTest, TheRowsAsDrawn) {
  Begin({"Card_10001", "Card_10002"});
  Own({"Skin_1000101", "Skin_1000102"});
  UITavrendelSkinPopupState* popup = Open();
  ASSERT_TRUE(popup);
  UITavrendelSkinPopupView& view = *popup->View();
  const Framebuffer& shot = Frame();
  SaveShot(shot, "skin_workshop_rows");
  // The drawn colour at a share of a control's rectangle (screen pixels are world units here).
  auto pixel = [&](const Transform& at, float fx, float fy) {
    const auto corners = static_cast<const RectTransform&>(at).GetWorldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * fx, y = corners[0].y + (corners[2].y - corners[0].y) * fy;
    return shot.GetPixel(int(x), shot.height() - 1 - int(y));
  };
  auto colourful = [](Rgba8 p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 50; };
  // The first row: the two owned skins in their colours, the third (not owned) in grey.
  ASSERT_EQ(Row(view, 0), (std::vector<std::string>{"Skin_1000101", "Skin_1000102", "Skin_1000202"}));
  auto* row = dynamic_cast<UISkinInvenFrame*>(view.Scroll->GetCellViewAtDataIndex(0));
  ASSERT_NE(row, nullptr);
  for (size_t i = 0; i < 3; ++i) {
    const Rgba8 p = pixel(row->CardList[i]->ImageIcon->transform(), 0.15f, 0.5f);
    EXPECT_EQ(colourful(p), i < 2) << i << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
  }
  // The chosen filter stands in the gold ring at the pager's middle.
  const Transform* pick = view.ScrollSnap->transform().Find("Pick");
  ASSERT_NE(pick, nullptr);
  const Rgba8 ring = pixel(*pick, 0.03f, 0.5f);
  EXPECT_TRUE(ring.r > 170 && ring.g > 130 && ring.b < 120) << int(ring.r) << "," << int(ring.g) << "," << int(ring.b);
  const Rgba8 corner = shot.GetPixel(2, 2);
  EXPECT_LT(int(corner.r) + corner.g + corner.b, 90) << "the dim covers the town";
}

}  // namespace
}  // namespace qm::towntest
