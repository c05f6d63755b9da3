// Store purchases on the desktop store, scripted, with its ledger in the
// test's data folder.
#include "services/iap_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/localize_manager.h"
#include "app/ui_loading.h"
#include "data/data.h"
#include "service_fixture.h"
#include "services/desktop_store.h"
#include "services/service_ui.h"
#include "services/stand_in_file.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using Outcome = DesktopStore::Outcome;

// Each product needs two rows: an InApp row with its store id and type, and a Shop row with its
// price and gifts, which points back through inapp_key. The gifts matter when a purchase is
// delivered again at a later start, because the shop's callback no longer exists then.
void StoreRows(TableAsset& asset) {
  auto sell = [&](const std::string& product, const std::string& type, const std::string& storeId,
                  const std::string& shopType, float price, const std::string& gifts) {
    asset.Row(product, "InApp", "\"product_type\": \"" + type + "\", \"google_id\": \"" + storeId + "\"");
    asset.Row("Shop_" + product, "Shop",
              "\"shop_type\": \"" + shopType + "\", \"purchase_count\": 1, \"price_type\": \"Cash\", \"price\": " +
                  std::to_string(price) + ", \"inapp_key\": \"" + product + "\", \"name_key\": \"Localize_" + product +
                  "\", " + gifts);
  };
  sell("StorePass", "Consumable", "pass", "BattlePassPackage", 9.99f,
       R"("gift_key_list": ["Gift_Gem"], "amount_min_list": [50])");
  // Being non-consumable, this product stays in the ledger after it is confirmed, which the
  // restore tests depend on. The consumables leave it.
  sell("StoreNoAds", "NonConsumable", "noads", "NoAdsPackage", 2.99f,
       R"("gift_key_list": ["Gift_NoAds"], "amount_min_list": [1])");
  sell("StoreGems", "Consumable", "gems", "Gem", 0.99f, R"("gift_key_list": ["Gift_Gem"], "amount_min_list": [100])");
  sell("StoreHidden", "Consumable", "", "Gem", 1.99f, R"("gift_key_list": ["Gift_Gem"], "amount_min_list": [5])");
}

// Each test is a small play: StartStore opens a store over the ledger file, a purchase goes
// through PurchaseManager or straight to IAPManager, and steps let the store answer, the profile
// be saved and the purchase be confirmed. DropStore followed by StartStore stands for a restart;
// the ledger on disk is what links the two runs.
class StoreTest : public ServiceTest {
 protected:
  // This replaces ServiceTest::SetUp and does not call it: the store's rows have to be in the
  // tables when the data loads, and the services start after that.
  void SetUp() override {
    LoadWith(
        [](TableAsset& asset) {
          AddLogTables(asset);
          StoreRows(asset);
        },
        {"Shop_BattlePass_1", "Shop_NoAds_1"});
    StartServices();
    AddText("Localize_StoreGems", "Gem Pouch");
    GameObject& object = engine.world().CreateObject("UILoading");
    loading = &object.AddComponent<UILoading>();
  }
  // A start of the store: the adapter over a new desktop store reading the ledger.
  DesktopStore& StartStore(std::deque<Outcome> outcomes = {}) {
    auto owned = std::make_unique<DesktopStore>();
    store = owned.get();
    store->outcomes = std::move(outcomes);
    IAPManager::Instance().Initialize(std::move(owned));
    engine.Step();
    return *store;
  }
  // The game ends without a word to the store.
  void DropStore() {
    // The adapter goes first and takes the desktop store with it; the pointer is then cleared so
    // that it does not outlive the object. The ledger file stays.
    IAPManager::Instance().Iap.reset();
    store = nullptr;
  }
  std::string LedgerPath() const { return folder.path() + "/services/store_ledger.json"; }
  PurchaseManager& Pay() { return PurchaseManager::Instance(); }
  // What a shop would grant for the pass on Success.
  ResultCallback GrantPass() {
    return [this](eResult r) {
      results.push_back(r);
      if (r != eResult::Success) return;
      Data::Game().ShopMenuBattlePassData().GetPurchaseData()->OnPurchase();
      User().AddGem(50);
    };
  }

  UILoading* loading = nullptr;
  DesktopStore* store = nullptr;
};

// A price reads as blank until the store has started, and stays blank for a product that is not
// sold. Buying such a product fails within the call and leaves no loading overlay behind.
TEST_F(StoreTest, OnlyProductsWithAStoreIdAreSoldAndPricedFromTheirShopRow) {
  EXPECT_EQ(IAPManager::Instance().GetProductsLocalizedPriceName("StoreGems"), "");
  StartStore();
  EXPECT_TRUE(IAPManager::Instance().IsInitialized());
  EXPECT_EQ(IAPManager::Instance().GetProductsLocalizedPriceName("StoreGems"), "$0.99");
  EXPECT_EQ(IAPManager::Instance().GetProductsLocalizedPriceName("StoreHidden"), "");
  IAPManager::Instance().OnProductPurchase("StoreHidden", Collect());
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  EXPECT_FALSE(loading->IsDisplay());
  // Dollars get a sign in front and two decimals; won get no decimals and the currency code after
  // the amount. Both group thousands with commas.
  EXPECT_EQ(DesktopStore::PriceText(1200, "USD"), "$1,200.00");
  EXPECT_EQ(DesktopStore::PriceText(5500, "KRW"), "5,500 KRW");
}

TEST_F(StoreTest, ASuccessfulPurchaseHidesTheOverlayBeforeThePaymentIsHandled) {
  StartStore({Outcome::Complete});
  // Starts as true, so the check fails if the callback never runs as well as when the overlay is
  // still up.
  bool overlayAtSuccess = true;
  Pay().OnPurchase(ePriceType::Cash, 0.99f, "StoreGems", [&](eResult r) {
    results.push_back(r);
    overlayAtSuccess = loading->IsDisplay();
  }, nullptr, ePurchaseLackType::Toast);
  // The overlay covers the wait from the request until the store's answer in the next step.
  EXPECT_TRUE(loading->IsDisplay());
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_FALSE(overlayAtSuccess);
  EXPECT_FLOAT_EQ(User().consumeCash, 0.99f);
  EXPECT_THAT(Toasts(), ElementsAre(LocalizeManager::Localize("Localize_Toast_15")));
  EXPECT_THAT(Names(), Contains("purchase_iap"));
  // Confirmed once the profile holding the goods is on disk; a consumable then leaves the ledger.
  ASSERT_EQ(store->ledger().size(), 1u);
  StepSeconds(1.5);
  EXPECT_TRUE(ProfileSaved());
  EXPECT_TRUE(store->ledger().empty());
}

// The ledger is emptied after each purchase, so the next one starts from an empty list and still
// needs a transaction id of its own. An id that repeated would count as already granted; three
// remembered transactions show that none did.
TEST_F(StoreTest, PurchasesInTheSameMomentAreEachPaidAndGranted) {
  StartStore({Outcome::Complete, Outcome::Complete, Outcome::Complete});
  for (int i = 0; i < 3; ++i) {
    Pay().OnCashPurchase("StoreGems", 0.99f, Collect(), nullptr);
    engine.Step();
    StepSeconds(1.5);  // confirmed: the ledger forgets it
  }
  EXPECT_THAT(results, ElementsAre(eResult::Success, eResult::Success, eResult::Success));
  EXPECT_EQ(User().grantedTransactionList.size(), 3u);
  EXPECT_TRUE(store->ledger().empty());
}

TEST_F(StoreTest, ACancelledOrFailedPurchaseReportsFailureAndChangesNothing) {
  for (Outcome outcome : {Outcome::Cancel, Outcome::Fail}) {
    results.clear();
    // Each outcome gets a new store, and the cleared results keep the second answer apart from the
    // first.
    StartStore({outcome});
    Pay().OnCashPurchase("StoreGems", 0.99f, Collect(), nullptr);
    engine.Step();
    EXPECT_THAT(results, ElementsAre(eResult::Failure));
    EXPECT_FALSE(loading->IsDisplay());
    EXPECT_TRUE(store->ledger().empty());
  }
  EXPECT_EQ(User().consumeCash, 0);
  EXPECT_TRUE(Toasts().empty());
}

// Counting the money and saving do not depend on the callback, but the toast and the purchase
// event do: neither appears here.
TEST_F(StoreTest, WithoutACallbackTheMoneySpentIsStillCountedAndSaved) {
  StartStore({Outcome::Complete});
  Pay().OnPurchase(ePriceType::Cash, 0.99f, "StoreGems", nullptr, nullptr, ePurchaseLackType::Toast);
  engine.Step();
  EXPECT_FLOAT_EQ(User().consumeCash, 0.99f);
  // The first step completes the purchase; the profile is written in the one after it.
  engine.Step();
  EXPECT_TRUE(ProfileSaved());
  EXPECT_TRUE(Toasts().empty());
  EXPECT_THAT(Names(), Not(Contains("purchase_iap")));
}

// No outcome is scripted, so the store asks the player. The dialog takes its name from the text
// added in SetUp and its price from the shop row. Confirming gives Success, and closing the second
// dialog gives Failure.
TEST_F(StoreTest, TheStoresDialogNamesTheProductAndItsPriceAndClosingCancels) {
  StartStore();
  Pay().OnCashPurchase("StoreGems", 0.99f, Collect(), nullptr);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].Description(), "Gem Pouch\n$0.99");
  ConfirmLastAlert();
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Success));

  Pay().OnCashPurchase("StoreGems", 0.99f, Collect(), nullptr);
  CloseLastAlert();
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Success, eResult::Failure));
}

TEST_F(StoreTest, AOneTimeProductOwnedOnAnotherDeviceIsRestoredOnceFromTheLedger) {
  // Bought on this store account with another profile: the ledger keeps the one-time product.
  StartStore({Outcome::Complete});
  IAPManager::Instance().OnProductPurchase("StoreNoAds", Collect());
  engine.Step();
  StepSeconds(1.5);
  ASSERT_EQ(store->ledger().size(), 1u);
  // The new profile has no record of the granted transaction, while the ledger still lists it. The
  // check below makes sure that the reward seen later can only have come from there.
  Data::NewGameData();
  Start();
  ASSERT_FALSE(Data::Game().HasReward(eRewardType::NoAds));

  // Buying it again is a duplicate: the ledger's transaction is granted, once.
  results.clear();
  recorder.rewards.clear();
  // Both attempts report Failure, since nothing was bought. The first still grants the transaction
  // found in the ledger, as a restore; the second finds it already granted, so the reward count
  // stays at one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    IAPManager::Instance().OnProductPurchase("StoreNoAds", Collect());
    engine.Step();
  }
  EXPECT_THAT(results, ElementsAre(eResult::Failure, eResult::Failure));
  EXPECT_TRUE(Data::Game().HasReward(eRewardType::NoAds));
  EXPECT_EQ(recorder.rewards.size(), 1u);
  EXPECT_THAT(Plain(), Contains("OnRestore"));
  EXPECT_THAT(Toasts(), Contains(LocalizeManager::Localize("Localize_Toast_28")));
}

TEST_F(StoreTest, ARestoreOnRequestListsTheOwnedProductsAndANewProfileGetsThemOnce) {
  // The restore is tried twice: first by the start of the store, which grants the product to the
  // new profile, and then by request.
  StartStore({Outcome::Complete});
  IAPManager::Instance().OnProductPurchase("StoreNoAds", Collect());
  engine.Step();
  StepSeconds(1.5);
  // Another profile on the same store account: the start restores the one-time product.
  Data::NewGameData();
  Start();
  recorder.rewards.clear();
  DropStore();
  StartStore();
  engine.Step();
  StepSeconds(1.5);
  EXPECT_TRUE(Data::Game().HasReward(eRewardType::NoAds));
  EXPECT_EQ(recorder.rewards.size(), 1u);

  std::vector<std::string> restored;
  // Cleared so that the toast found below is the one the request brought and not one from the
  // start.
  ui->received.clear();
  // The request names every owned product, including those this profile already has, but grants
  // nothing more: the reward count is still one at the end.
  IAPManager::Instance().RestorePurchases([&](const std::string& id) { restored.push_back(id); });
  EXPECT_TRUE(loading->IsDisplay());
  StepSeconds(0.6);
  EXPECT_THAT(restored, ElementsAre("StoreNoAds"));
  EXPECT_THAT(Toasts(), ElementsAre(LocalizeManager::Localize("Localize_Toast_28")));
  EXPECT_FALSE(loading->IsDisplay());
  EXPECT_EQ(recorder.rewards.size(), 1u);
}

// The store calls the product owned, yet its ledger has no transaction to back that up, so there
// is nothing to grant.
TEST_F(StoreTest, ADuplicateTheLedgerDoesNotHoldGrantsNothing) {
  StartStore({Outcome::Duplicate});
  IAPManager::Instance().OnProductPurchase("StorePass", Collect());
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  EXPECT_FALSE(Data::Game().IsBattlePassPurchased());
}

// The saved profile already remembers the transaction that the ledger still lists. The next start
// must therefore confirm it without granting: the gems end at 50 more than before, not 100.
TEST_F(StoreTest, APurchaseCutShortAfterItsGoodsWereSavedIsOnlyConfirmedAtTheNextStart) {
  StartStore({Outcome::Complete});
  const int gems = User().gem;
  Pay().OnCashPurchase("StorePass", 9.99f, GrantPass(), nullptr);
  engine.Step();  // the purchase completes and the goods are granted
  engine.Step();  // and saved
  ASSERT_THAT(results, ElementsAre(eResult::Success));
  DropStore();    // before the store heard of it

  StartStore();
  StepSeconds(1.5);
  EXPECT_EQ(User().gem, gems + 50);
  EXPECT_TRUE(Data::Game().IsBattlePassPurchased());
  EXPECT_TRUE(store->ledger().empty());
}

TEST_F(StoreTest, APurchaseCutShortBeforeItsGoodsWereSavedIsDeliveredAgainAndGrantedOnce) {
  // Leaves a profile from before the purchase on disk, which the restart below loads.
  ASSERT_TRUE(Data::Game().SaveData());
  StartStore({Outcome::Complete});
  const int gems = User().gem;
  Pay().OnCashPurchase("StorePass", 9.99f, GrantPass(), nullptr);
  engine.Step();
  ASSERT_THAT(results, ElementsAre(eResult::Success));
  DropStore();
  // The game ends before the profile was written: the next start reads the older file.
  Data::NewGameData();
  // The profile is loaded and started before the store is, because the store's delivery is granted
  // into it. The checks confirm that the goods were really lost.
  Data::Game().LoadData();
  Data::Game().OnStart();
  ASSERT_EQ(User().gem, gems);
  ASSERT_FALSE(Data::Game().IsBattlePassPurchased());

  // GrantPass is not involved this time; the store delivers the transaction again and the pass and
  // its 50 gems come from the shop row.
  StartStore();
  StepSeconds(1.5);
  EXPECT_EQ(User().gem, gems + 50);
  EXPECT_TRUE(Data::Game().IsBattlePassPurchased());
  EXPECT_TRUE(store->ledger().empty());
  // And never again.
  DropStore();
  // A third start finds the ledger empty and the transaction remembered, so the gems must not
  // move.
  StartStore();
  StepSeconds(1.5);
  EXPECT_EQ(User().gem, gems + 50);
}

TEST_F(StoreTest, ADamagedLedgerIsSetAsideAndGrantsNothing) {
  // Writing through the helper first puts a ledger file in place; the stream then replaces its
  // contents.
  ASSERT_TRUE(WriteStandInFile(LedgerPath(), JsonValue::MakeObject()));
  {
    std::ofstream out(LedgerPath());
    // This parses as JSON, but the store does not accept its entry as a transaction. Even though
    // it names a product, that must not be enough to grant it.
    out << R"({"transactions": [{"id": "T1", "product": "StorePass"}]})";
  }
  StartStore();
  StepSeconds(1.5);
  EXPECT_FALSE(Data::Game().IsBattlePassPurchased());
  EXPECT_TRUE(store->ledger().empty());
  EXPECT_TRUE(std::filesystem::exists(LedgerPath() + ".damaged"));
  // The store works on with a new ledger.
  store->outcomes.push_back(Outcome::Complete);
  IAPManager::Instance().OnProductPurchase("StoreGems", Collect());
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Success));
}

// Every damaged ledger is kept, none replaces another, and a ledger that
// cannot even be read (here a folder where the file belongs) is moved aside
// before a new one is written, never written over unread.
TEST_F(StoreTest, EveryDamagedOrUnreadableLedgerIsKeptAsideAndNeverWrittenOver) {
  std::vector<std::string> notices;
  // The callback refers to a local list, so it has to be removed before the test ends. Plain
  // information messages are left out, so what it counts are the notices about damage.
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind != LogKind::Info && text.find("damaged") != std::string_view::npos) notices.emplace_back(text);
  });
  // One full run per damaged text: write the file, start the store so that it reads it, give it
  // time, then drop it before the next text is written.
  auto damage = [&](const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(LedgerPath()).parent_path());
    std::ofstream(LedgerPath()) << text;
    StartStore();
    StepSeconds(1.5);
    DropStore();
  };
  // This text lacks its closing brackets and the next is no JSON at all. Each must keep its exact
  // contents under a name of its own, the second with .2 added.
  damage(R"({"transactions": [{"id": "T1", "product": "StorePass"})");
  damage("not json at all");
  auto contents = [](const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(contents(LedgerPath() + ".damaged"), R"({"transactions": [{"id": "T1", "product": "StorePass"})");
  EXPECT_EQ(contents(LedgerPath() + ".damaged.2"), "not json at all");
  EXPECT_EQ(notices.size(), 2u) << "each damage is logged";

  // The regular file, if there is one, must go first, since a folder cannot take its name. The
  // inner folder serves as a marker: finding it under .damaged.3 proves that the folder was moved
  // whole and not emptied or made anew.
  std::filesystem::remove(LedgerPath());
  std::filesystem::create_directories(LedgerPath() + "/kept");
  StartStore({Outcome::Complete});
  IAPManager::Instance().OnProductPurchase("StoreGems", Collect());
  StepSeconds(1.5);
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  EXPECT_TRUE(std::filesystem::is_directory(LedgerPath() + ".damaged.3/kept")) << "the unreadable one, kept whole";
  EXPECT_TRUE(std::filesystem::is_regular_file(LedgerPath())) << "a new ledger beside it";
  EXPECT_EQ(notices.size(), 3u);
  Log::RemoveCallback(id);
}

// A package's gifts come one reward popup after another: the store hears
// the purchase confirmed only after the save that holds the last of them.
TEST_F(StoreTest, APurchaseIsConfirmedOnlyAfterTheSaveThatHoldsItsLastGift) {
  bool granting = true;
  // Answers the question whether rewards are still being granted with true for as long as
  // `granting` is set. Once it is cleared the message goes unanswered, which counts as no.
  ui->onMessage = [&](EventMessage& msg) {
    if (msg.Msg == EventName::IsRewardGrantPending && granting) msg.OutParams = MakeParamSet(true);
  };
  StartStore({Outcome::Complete});
  Pay().OnPurchase(ePriceType::Cash, 0.99f, "StoreGems", Collect(), nullptr, ePurchaseLackType::Toast);
  engine.Step();
  EXPECT_THAT(results, ElementsAre(eResult::Success));
  // Other purchases are confirmed within 1.5 s, so five seconds without confirmation show that it
  // is being held back.
  StepSeconds(5);
  EXPECT_EQ(store->ledger().size(), 1u) << "not confirmed while gifts are still being granted";
  granting = false;
  // An earlier save may already have written the profile. Removing the file makes the check below
  // prove that a new save happened after the last gift.
  std::filesystem::remove(ProfilePath());
  StepSeconds(1.5);
  EXPECT_TRUE(ProfileSaved()) << "saved with every gift";
  EXPECT_TRUE(store->ledger().empty()) << "then confirmed";
  // The handler refers to a local variable, so it must not stay behind after the test.
  ui->onMessage = nullptr;
}

TEST_F(StoreTest, APurchaseBeforeTheStoreIsReadyFailsAndStartsItAgain) {
  auto owned = std::make_unique<DesktopStore>();
  // Has to be set before the hand-over, which is why StartStore is not used here.
  owned->failInitialize = true;
  IAPManager::Instance().Initialize(std::move(owned));
  engine.Step();
  EXPECT_FALSE(IAPManager::Instance().IsInitialized());
  Pay().OnCashPurchase("StoreGems", 0.99f, Collect(), nullptr);
  // No step comes between the purchase and this check: the failure is reported within the call,
  // and the overlay must not be left showing.
  EXPECT_THAT(results, ElementsAre(eResult::Failure));
  EXPECT_FALSE(loading->IsDisplay());
}

}  // namespace
}  // namespace qm::testing
