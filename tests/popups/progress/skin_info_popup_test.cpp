// The skin information popup over its owner: what each state shows, each
// price type's payment and event, the workshop's cap and the maximum refused
// before paying, a scroll upgrade opening the level-up, equipping heard by
// the card popup below, a store-bought skin saved before the purchase
// returns, the go-to-shop messages and the scroll-information popover.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "data/building_skin_data.h"
#include "data/table_collection.h"
#include "foundation/number_format.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "services/desktop_store.h"
#include "services/iap_manager.h"

namespace qm::collectiontest {
namespace {

// Sets the game's own skin, card and workshop data to the state a test needs, then opens the popup
// over a stand-by owner.
class SkinInfoPopupTest : public CollectionFixture {
 protected:
  void SetUp() override {
    OpenOwner();
    // The usual state for these tests; those about the workshop's lock or cap lower it themselves.
    Workshop(3);
  }
  void Workshop(int level) {
    BuildingSkinData* workshop = Game().BuildingSkinData();
    // A fatal check in a helper leaves only the helper, so the calling test would still run on.
    ASSERT_NE(workshop, nullptr);
    workshop->isExist = true;
    workshop->level = level;
  }
  // Changes the game's live data and returns a reference to it, so a test sees later purchases and
  // upgrades through the same object. The key must exist; a skin without a card just skips the
  // card's part.
  SkinData& Skin(const std::string& key, bool owned, int level = 1, bool cardOwned = true) {
    SkinData& s = *Game().GetSkinData(key);
    s.isExist = owned;
    s.level = level;
    if (CardData* card = s.GetCardData()) card->isExist = cardOwned;
    return s;
  }
  UISkinInfoPopupState* Open(SkinData& s) {
    // The skin goes by address, so the popup works on the very object that the test holds.
    Send(EventName::OpenSkinInfoPopup, CreateEventParam(&s));
    Run(0.3);
    return Top<UISkinInfoPopupState>();
  }
  // Whatever is open over the owner: a reward tapped through, the rest closed.
  void Close() {
    TapThroughRewards(6.0);
    // Removes one popup at a time and lets it leave before looking again. The limit of 8 keeps a
    // popup that will not go from hanging the test.
    for (int guard = 0; guard < 8 && owner->Popup; ++guard) {
      owner->Popup->SelfRemove(true);
      Run(0.3);
    }
  }
  // Looks the popup up on every call, so it must be on top: once the level-up or a payment
  // question covers it, there is no view to return.
  UISkinInfoPopupView& View() { return *Top<UISkinInfoPopupState>()->View(); }
  std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
};

TEST_F(SkinInfoPopupTest, EachStateShowsItsOwnSection) {
  struct Case {
    std::string what, key;
    bool owned, cardOwned;
    // A level of -1 stands for the skin's maximum, which is read from its data once the skin is
    // known.
    int level, workshop;
    std::string shown;  // the one section: BuildLock, Limited, Buy, Upgrade, Max
    std::string lockText;
    bool equip;
  };
  const Case cases[] = {
      {"its card not owned", "Skin_1000102", false, false, 1, 3, "BuildLock", "Localize_Common_202", false},
      {"the workshop too low", "Skin_1000102", false, true, 1, 0, "BuildLock", "Localize_Common_219", false},
      {"limited, not owned", "Skin_1000103", false, true, 1, 3, "Limited", "", false},
      {"for sale", "Skin_1000102", false, true, 1, 3, "Buy", "", false},
      {"owned", "Skin_1000101", true, true, 1, 3, "Upgrade", "", true},
      {"owned at the maximum", "Skin_1000101", true, true, -1, 3, "Max", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workshop(c.workshop);
    SkinData& s = Skin(c.key, c.owned, 1, c.cardOwned);
    if (c.level < 0) s.level = s.GetMaxLevel();
    const TableSkinData* row = s.TableSkinData();
    ASSERT_NE(row, nullptr);
    // The case puts the workshop at level 0, which is too low only if the skin asks for more than
    // 0.
    if (c.lockText == "Localize_Common_219") {
      ASSERT_GT(row->unlock_skin_level, 0);
    }
    ASSERT_NE(Open(s), nullptr);
    // Each section is checked in every case, so one that stays visible by mistake fails as surely
    // as one that is missing. The scroll frame goes with the upgrade section.
    EXPECT_EQ(Shown(View().GoBuildLockFrame), c.shown == "BuildLock");
    EXPECT_EQ(Shown(View().GoSkinLimited), c.shown == "Limited");
    EXPECT_EQ(Shown(View().GoNotAvailableFrame), c.shown == "Buy");
    EXPECT_EQ(Shown(View().GoAvailableFrame), c.shown == "Upgrade");
    EXPECT_EQ(Shown(View().GoSkinScroll), c.shown == "Upgrade");
    EXPECT_EQ(Shown(View().GoMaxFrame), c.shown == "Max");
    // Either button will do, as it depends on whether the skin is worn; what matters is that an
    // owned skin offers one of them and shows no lock.
    EXPECT_EQ(Shown(View().GoEquip) || Shown(View().GoUnEquip), c.equip);
    EXPECT_EQ(Shown(View().GoLock), !c.equip);
    std::string lock = c.lockText.empty() ? std::string() : Text(c.lockText);
    // This text has a place for the workshop level the skin needs, so it is filled in before
    // comparing.
    if (c.lockText == "Localize_Common_219") lock = Format(lock, row->unlock_skin_level);
    if (!lock.empty()) {
      EXPECT_EQ(TextOf(View().TextBuildLock), lock);
    }
    EXPECT_EQ(TextOf(View().TextMaxLevel), c.shown == "Max" ? Text("Localize_Common_191") : TextOf(View().TextMaxLevel));
    Close();
  }
}

// Each purchase starts from a skin not owned and shows a different moment of granting: within the
// tap, not before the question is answered, or after the store's reply.
TEST_F(SkinInfoPopupTest, EachPriceTypePaysItsWayAndTheSkinIsGranted) {
  // Scrolls pay at once; gems ask first; real money runs the store.
  User().skinScroll = 500;
  User().gem = 500;
  SkinData& scroll = Skin("Skin_1000101", false);
  ASSERT_NE(Open(scroll), nullptr);
  CollectionFixture::Tap(View().ButtonBuy.get());
  EXPECT_TRUE(scroll.isExist);
  // Paid within the tap: a skin priced at 30 would leave 470 of the 500 scrolls.
  EXPECT_EQ(User().skinScroll, 500 - int(scroll.TableSkinData()->price));
  Close();

  SkinData& gem = Skin("Skin_1000202", false);
  ASSERT_NE(Open(gem), nullptr);
  CollectionFixture::Tap(View().ButtonBuy.get());
  EXPECT_FALSE(gem.isExist) << "the payment step asks first";
  Close();
  EXPECT_FALSE(gem.isExist) << "closing the question buys nothing";
  EXPECT_EQ(User().gem, 500);

  // The desktop store stands in for the phone's; it answers a few frames later.
  auto store = std::make_unique<DesktopStore>();
  // The reply is set before the store is handed over, because the manager owns it from the next
  // line on.
  store->outcomes = {DesktopStore::Outcome::Complete};
  IAPManager::Instance().Initialize(std::move(store));
  engine.Step();
  SkinData& cash = Skin("Skin_1000102", false);
  ASSERT_NE(Open(cash), nullptr);
  CollectionFixture::Tap(View().ButtonBuy.get());
  // A second tap while the store answers buys nothing more.
  if (auto* still = Top<UISkinInfoPopupState>()) CollectionFixture::Tap(still->View()->ButtonBuy.get());
  // The purchase ends some frames after the tap, so the test steps until the skin arrives, for 600
  // rounds at most.
  for (int i = 0; i < 600 && !cash.isExist; ++i) Steps(1);
  ASSERT_TRUE(cash.isExist);
  EXPECT_EQ(cash.level, 1) << "bought once";
  // Committed as the reward popup opened: what is saved now holds the skin.
  ASSERT_TRUE(Game().SaveData());
  // Reloading replaces what is in memory with what was saved, so the skin is looked up again by
  // its key and not read through the reference taken before.
  Game().LoadData();
  Game().OnStart();
  EXPECT_TRUE(Game().GetSkinData("Skin_1000102")->isExist);
  // The manager is shared by the whole program and outlives this test, so the store put in here is
  // taken out again.
  IAPManager::Instance().Iap.reset();
}

// Three levels of one skin are tried in turn: at the workshop's cap, at the skin's maximum, and
// below both, where the upgrade is paid for.
TEST_F(SkinInfoPopupTest, UpgradesStopAtTheCapAndTheMaximumAndAPaidOneOpensTheLevelUp) {
  User().skinScroll = 10000;
  Workshop(1);
  SkinData& s = Skin("Skin_1000202", true, 3);
  ASSERT_EQ(s.GetBuildUpgradeMaxLevel(), 3) << "the first workshop level caps skins at 3";
  ASSERT_NE(Open(s), nullptr);
  // Gray but still listening: the tap below is answered with a toast and charges nothing.
  EXPECT_EQ(View().ImageUpgradeButton->sprite(), ResourceManager::GetSprite(eButtonSprite::Gray));
  CollectionFixture::Tap(View().ButtonUpgrade.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_46"));
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(User().skinScroll, 10000);
  Close();

  // At the maximum (past the workshop's cap, as old saves may be) nothing is read or charged.
  s.level = s.GetMaxLevel();
  ASSERT_NE(Open(s), nullptr);
  // The handler is called directly, because at the maximum the popup does not show its upgrade
  // section.
  View().OnSkinUpgradeClick();
  EXPECT_EQ(User().skinScroll, 10000);
  EXPECT_EQ(s.level, s.GetMaxLevel());
  Close();

  s.level = 1;
  const int gold = User().gold;
  ASSERT_NE(Open(s), nullptr);
  // Read before the tap: afterwards the level-up is on top, and View() would no longer find the
  // skin popup.
  const int cost = std::stoi(TextOf(View().TextUpgradeCost));
  CollectionFixture::Tap(View().ButtonUpgrade.get());
  EXPECT_EQ(s.level, 2);
  // The charge has to match the cost shown on the button: a shown cost of 20 leaves 9980.
  EXPECT_EQ(User().skinScroll, 10000 - cost);
  EXPECT_EQ(User().gold, gold) << "gold is never charged";
  EXPECT_NE(Top<UISkinLevelUpPopupState>(), nullptr);
}

TEST_F(SkinInfoPopupTest, EquippingIsHeardBelowAndTheShopAndScrollButtonsAnswer) {
  SkinData& s = Skin("Skin_1000101", true);
  CardData& card = *s.GetCardData();
  // Starts with no skin worn, so the popup offers the equip button and the name on the card popup
  // has to change.
  card.UnEquipSkin();
  Send(EventName::OpenCardInfoPopup, CreateEventParam(&card));
  Run(0.3);
  auto* cardPopup = Top<UICardInfoPopupState>();
  ASSERT_NE(cardPopup, nullptr);
  // Kept to compare with later: the card popup stays open underneath and must redraw while the
  // skin popup covers it.
  const std::string before = TextOf(cardPopup->View()->TextEquipSkinName);
  ASSERT_NE(Open(s), nullptr);
  CollectionFixture::Tap(View().ButtonEquip.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_57"));
  EXPECT_TRUE(s.IsEquip());
  EXPECT_TRUE(Shown(View().GoUnEquip));
  EXPECT_NE(TextOf(cardPopup->View()->TextEquipSkinName), before) << "the card popup below shows the skin";
  CollectionFixture::Tap(View().ButtonUnEquip.get());
  EXPECT_EQ(LastToast(), Text("Localize_Toast_58"));
  EXPECT_FALSE(s.IsEquip());

  messages.clear();
  CollectionFixture::Tap(View().ButtonScrollInfo.get());
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(EventName::OnPopover)), messages.end())
      << "the scroll information is answered";
  messages.clear();
  CollectionFixture::Tap(View().ButtonGoToShop.get());
  // A copy of the messages as the tap left them, so the places looked up below all refer to one
  // fixed list.
  const std::vector<std::string> shop = messages;
  auto at = [&](std::string_view m) { return std::find(shop.begin(), shop.end(), std::string(m)) - shop.begin(); };
  EXPECT_LT(at(EventName::ClearPopup), at(EventName::OnShopTab));
  EXPECT_LT(at(EventName::OnShopTab), at(EventName::OnShopScrollScroll));
  // A message that was not sent is placed at the list's size. With the last one proven to lie
  // below that, the two comparisons above prove the others were sent as well: popups cleared, shop
  // tab opened, then scrolled to the scrolls.
  EXPECT_LT(at(EventName::OnShopScrollScroll), std::ptrdiff_t(shop.size()));
}

}  // namespace
}  // namespace qm::collectiontest
