// The cloud data popup on the shipped content over the desktop cloud store:
// its cool-downs and their countdown, the warning when the overwritten side
// is ahead, a save that a second device loads, a failed save that stamps
// nothing, and damaged cloud copies that are refused (the local profile
// unchanged to the byte) or repaired before they are shown and loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "foundation/number_format.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "services/desktop_game_services.h"
#include "services/game_service_manager.h"
#include "engine/render/sprite.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

// Fixture for the cloud popup. A scratch folder plays the cloud, and every store opened on it acts
// as one device, so uploads from elsewhere and a second device need nothing but another store on
// the same folder.
class CloudPopupTest : public SettingsPopupTest {
 protected:
  void SetUp() override {
    Start();
    // Test mode skips the cool-downs, so it has to be off for them to be seen.
    GlobalData::Data().IsTestMode = false;
    UseCloud();
  }
  // Fresh desktop services whose cloud is the shared folder, as on a new run.
  void UseCloud() {
    GameServiceManager::Instance().Use(std::make_unique<DesktopGameServices>(),
                                       std::make_unique<DesktopCloudStore>(cloudFolder.path()));
    // The manager owns the store; this is only a view of it, used to script failures. It is taken
    // again on each call because the previous store goes when a new one is put in. The cast holds
    // because the line above supplied exactly this type.
    cloud = static_cast<DesktopCloudStore*>(&GameServiceManager::Instance().cloud());
  }
  // Another device's upload, synchronised into this device's cache.
  void OtherDeviceUploads(const std::string& text) {
    // The order matters: the other store uploads first and gets time to finish, and only then does
    // this device synchronise. Otherwise the popup would compare against the older copy in this
    // device's cache.
    DesktopCloudStore other(cloudFolder.path());
    other.SetText("key_user", text);
    other.Synchronize(nullptr);
    StepReal(0.5);
    GameServiceManager::Instance().Synchronise(nullptr);
    StepReal(0.5);
  }
  UICloudDataPopupState* Open(eCloudPopupType type) {
    UIStateManager::Send(EventName::OpenCloudDataPopup, type, PopupCallback());
    StepReal(0.8);  // the opening animation has ended
    return Top<UICloudDataPopupState>();
  }
  void TapConfirm(UICloudDataPopupState& popup) { Tap(popup.View()->ImageConfirmButton); }
  // The raw bytes of the first device's profile file. A missing file gives an empty string rather
  // than an error.
  std::string ProfileBytes() const {
    std::ifstream in(folder.path() + "/key_user.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Localized(const char* key) { return LocalizeManager::Localize(key); }
  bool Toasted(const std::string& text) const { return std::find(toasts.begin(), toasts.end(), text) != toasts.end(); }
  // A profile's JSON with one member's value replaced.
  static std::string Replaced(std::string text, const std::string& member, const std::string& value) {
    // The quotes and the colon make the match a whole member name. The first occurrence is taken,
    // so the member meant must come before any nested one of the same name.
    const std::string head = "\"" + member + "\":";
    const size_t at = text.find(head);
    EXPECT_NE(at, std::string::npos) << member;
    // An EXPECT does not stop the function, so a missing member returns the text as it was.
    if (at == std::string::npos) return text;
    const size_t from = at + head.size();
    // The old value ends at the next comma or closing brace, so this suits plain numbers and
    // simple strings: in "gold":4321,"level" only 4321 is replaced. An old value with a comma
    // inside would be cut short.
    text.replace(from, text.find_first_of(",}", from) - from, value);
    return text;
  }
  std::string ProfileWith(const std::string& member, const std::string& value) {
    return Replaced(Game().SaveToCloudJson(), member, value);
  }

  testing::ScratchFolder cloudFolder;
  DesktopCloudStore* cloud = nullptr;
};

// Opens the popup three times: with no stamp, with a recent one, and with the same recent one in
// test mode. Each popup is closed and the engine stepped before the next opens, except after the
// last.
TEST_F(CloudPopupTest, CoolDownsCountDownOnAGrayButtonAndTestBuildsSkipThem) {
  // First use on this device: both stamps read as a day ago, so the 300 s have passed.
  UICloudDataPopupState* popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextConfirm), Localized("Localize_Common_152"));
  EXPECT_EQ(SpriteName(popup->View()->ImageConfirmButton), "Img_Button_Green");
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();

  // A save 175 s ago leaves 125 s: "02:05" on a gray button that does nothing.
  GlobalData::SetCloudSaveTime(UtilTime::Now() - TimeSpan::FromSeconds(175));
  popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextConfirm), Format(Localized("Localize_Common_153"), "02:05"));
  EXPECT_EQ(SpriteName(popup->View()->ImageConfirmButton), "Img_Button_Gray");
  messages.clear();
  // The button can still be pressed while it is gray; the press simply must have no effect,
  // neither closing the popup nor starting a save.
  TapConfirm(*popup);
  EXPECT_EQ(Top<UICloudDataPopupState>(), popup) << "a press while cooling down is ignored";
  EXPECT_EQ(Count(EventName::ClosePopup), 0);
  UIStateManager::Send(EventName::ClosePopup);
  engine.Step();

  // The stamp from the step before is still in place, so only the flag can make the button ready
  // again.
  GlobalData::Data().IsTestMode = true;
  popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextConfirm), Localized("Localize_Common_152"));
  GlobalData::Data().IsTestMode = false;
}

// Save overwrites the cloud and Load overwrites this device, so the same pair of figures is judged
// from opposite sides.
TEST_F(CloudPopupTest, TheSideAboutToBeOverwrittenIsAheadByLevelThenTrophies) {
  struct Case {
    eCloudPopupType type;
    int cloudLevel, cloudTrophy;
    bool ahead;
  };
  User().level = 5;
  User().trophy = 300;
  // Against level 5 and 300 trophies, either figure being higher on the overwritten side is
  // enough. Save over 4/900 warns because of the trophies although the level is lower, and Load of
  // 6/0 warns because 300 trophies would be lost. Equal figures do not count as ahead: 5/300 gives
  // no warning either way.
  const Case cases[] = {
      {eCloudPopupType::Save, 5, 301, true},  {eCloudPopupType::Save, 6, 0, true},
      {eCloudPopupType::Save, 5, 300, false}, {eCloudPopupType::Save, 4, 300, false},
      {eCloudPopupType::Save, 4, 900, true},  {eCloudPopupType::Load, 5, 300, false},
      {eCloudPopupType::Load, 4, 300, true},  {eCloudPopupType::Load, 5, 299, true},
      {eCloudPopupType::Load, 6, 0, true},    {eCloudPopupType::Load, 6, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.type)) + " " + std::to_string(c.cloudLevel) + " " + std::to_string(c.cloudTrophy));
    // Two replacements, one inside the other: the level is changed first and the trophies in the
    // result.
    OtherDeviceUploads(Replaced(ProfileWith("level", std::to_string(c.cloudLevel)), "trophy", std::to_string(c.cloudTrophy)));
    UICloudDataPopupState* popup = Open(c.type);
    ASSERT_TRUE(popup && popup->Model);
    EXPECT_EQ(popup->Model->IsLagacyData(), c.ahead);
    UIStateManager::Send(EventName::ClosePopup);
    engine.Step();
  }
  // The warning is an alert; nothing is saved before it is answered.
  OtherDeviceUploads(ProfileWith("trophy", "301"));
  // Read through a new store on the folder, so it is the shared copy that is compared and not this
  // device's cache.
  const std::string otherCopy = DesktopCloudStore(cloudFolder.path()).GetText("key_user");
  UICloudDataPopupState* popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  messages.clear();
  TapConfirm(*popup);
  EXPECT_EQ(Count(EventName::OpenAlertPopup), 1);
  // Time enough for a save to have finished if the press had started one without waiting for the
  // answer.
  StepReal(0.8);
  EXPECT_EQ(DesktopCloudStore(cloudFolder.path()).GetText("key_user"), otherCopy) << "nothing saved before the answer";
}

// A round trip between two devices that share only the cloud folder: save on the first, start a
// new player on the second, load there, and read the profile back from disk.
TEST_F(CloudPopupTest, ASavedProfileIsLoadedOnASecondDevice) {
  User().gold = 4321;
  User().level = 7;
  UICloudDataPopupState* popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_TRUE(Shown(popup->View()->GoNotCloud)) << "nothing in the cloud yet";
  TapConfirm(*popup);
  StepReal(0.6);
  EXPECT_TRUE(Toasted(Localized("Localize_Toast_30")));
  EXPECT_NEAR((UtilTime::Now() - DateTime(GlobalData::CloudSaveTime())).TotalSeconds(), 0, 2);
  // A separate store reads the upload, which shows that the text reached the shared folder.
  const std::string uploaded = DesktopCloudStore(cloudFolder.path()).GetText("key_user");
  ASSERT_FALSE(uploaded.empty());
  EXPECT_NE(uploaded.find("\"gold\":4321"), std::string::npos);

  // The second device: its own data folder and a new player on it.
  testing::ScratchFolder second;
  // The path has to change before the new game data is made, so that the second player's profile
  // lives in its own folder and the first device's file is left alone.
  engine.device().persistentDataPath = second.path();
  Data::NewGameData();
  Game().Initialize();
  Game().OnStart();
  // If the new player already had this gold, the check after the load would prove nothing.
  ASSERT_NE(User().gold, 4321);
  // New services for the second device. Their store starts without the first one's state, so the
  // synchronise that follows has to fetch the copy.
  UseCloud();
  GameServiceManager::Instance().Synchronise(nullptr);
  StepReal(0.5);
  popup = Open(eCloudPopupType::Load);
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->FormCloud.TextGold), "4321");
  EXPECT_EQ(Text(popup->View()->FormCloud.TextLevel), "7");
  TapConfirm(*popup);
  // Loading replaces the whole profile and gets more time than a save. The load stamp is therefore
  // compared with a wider tolerance of 5 seconds.
  StepReal(3);
  EXPECT_EQ(User().gold, 4321);
  EXPECT_EQ(User().level, 7);
  EXPECT_NEAR((UtilTime::Now() - DateTime(GlobalData::CloudLoadTime())).TotalSeconds(), 0, 5);
  EXPECT_TRUE(std::filesystem::exists(second.path() + "/key_user.bin.beforecloud")) << "the replaced profile is kept";
  // A restart reads the loaded profile.
  EXPECT_EQ(SavedProfile()->User().gold, 4321);
}

// There are two stamps, one on the device and one inside the profile. Both are taken beforehand
// and must be equal to the tick after the failure, so the player can try again at once.
TEST_F(CloudPopupTest, AFailedSaveSaysSoAndStampsNothing) {
  const SerializeDateTime savedBefore = GlobalData::CloudSaveTime();
  const SerializeDateTime stampBefore = User().cloudSaveTime;
  // Scripts the store's synchronisation to fail, while the rest of the save runs as usual.
  cloud->syncs = {DesktopCloudStore::Sync::Fail};
  UICloudDataPopupState* popup = Open(eCloudPopupType::Save);
  ASSERT_TRUE(popup && popup->View());
  TapConfirm(*popup);
  StepReal(0.6);
  EXPECT_TRUE(Toasted(Localized("Localize_Toast_CloudSaveFailed")));
  EXPECT_FALSE(Toasted(Localized("Localize_Toast_30")));
  EXPECT_EQ(GlobalData::CloudSaveTime().Ticks, savedBefore.Ticks) << "no cool-down starts";
  EXPECT_EQ(User().cloudSaveTime.Ticks, stampBefore.Ticks);
}

// Two groups of damage. Copies that cannot be used count as no cloud data and the load is refused;
// copies with single bad values are taken, but repaired before the popup shows them.
TEST_F(CloudPopupTest, DamagedCloudCopiesAreRefusedOrRepairedBeforeTheyAreShown) {
  // Writes the profile file first, so that the byte comparisons below have real content to
  // compare.
  Game().SaveData();
  const std::string good = Game().SaveToCloudJson();
  struct Case {
    const char* name;
    std::string text;
    bool refused;
    // A null here or in the level means the row does not check that column. Refused rows leave the
    // loop before either is looked at.
    const char* gold;   // the cloud column when taken
    const char* level;
  };
  std::string truncated = good.substr(0, good.size() / 2);
  std::string oversized = good;
  // Put in just before the closing brace, so the text stays well-formed JSON and its size is the
  // only reason to refuse it.
  oversized.insert(oversized.size() - 1, ",\"pad\":\"" + std::string(kMaxCloudTextBytes, 'x') + "\"");
  std::string unknownCard = good;
  // The offset of 7 skips "Key":" and lands on the card's key, whose first four letters become
  // Nope. The key keeps its form but has no row in the card table.
  unknownCard.replace(unknownCard.find("\"Key\":\"Card_") + 7, 4, "Nope");
  const Case cases[] = {
      {"garbage", "\x01\xff not a profile", true, "", ""},
      {"truncated", truncated, true, "", ""},
      {"newer", ProfileWith("version", std::to_string(GameData::kVersion + 1)), true, "", ""},
      {"oversized", oversized, true, "", ""},
      {"negative gold", ProfileWith("gold", "-5"), false, "0", nullptr},
      {"level 0", ProfileWith("level", "0"), false, nullptr, "1"},
      {"unknown card", unknownCard, false, nullptr, nullptr},
      {"markup name", ProfileWith("nickName", "\"<color=#FF0000>x</color>\""), false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OtherDeviceUploads(c.text);
    // Read after the upload and before the popup opens, so a change made by merely looking at the
    // copy would show as well.
    const std::string before = ProfileBytes();
    UICloudDataPopupState* popup = Open(eCloudPopupType::Load);
    ASSERT_TRUE(popup && popup->View() && popup->Model);
    EXPECT_EQ(popup->Model->IsCloudData(), !c.refused);
    EXPECT_EQ(Shown(popup->View()->GoNotCloud), c.refused);
    if (c.refused) {
      // Earlier rows raise the same toast, so the list is cleared to make sure this row raised its
      // own.
      toasts.clear();
      TapConfirm(*popup);
      EXPECT_TRUE(Toasted(Localized("Localize_Toast_CloudLoadRefused")));
      EXPECT_EQ(ProfileBytes(), before) << "this device's profile unchanged";
      UIStateManager::Send(EventName::ClosePopup);
      engine.Step();
      continue;
    }
    if (c.gold) {
      EXPECT_EQ(Text(popup->View()->FormCloud.TextGold), c.gold);
    }
    if (c.level) {
      EXPECT_EQ(Text(popup->View()->FormCloud.TextLevel), c.level);
    }
    const UserData& shown = *popup->Model->CloudUserData();
    // These hold for every accepted copy, whatever its damage was: a level of 0 is raised to 1,
    // negative gold becomes 0, markup does not stay in the name, and each card left in the list
    // has its table row.
    EXPECT_GE(shown.gold, 0);
    EXPECT_GE(shown.level, 1);
    EXPECT_TRUE(shown.nickName.empty() || shown.nickName.find('<') == std::string::npos);
    for (const auto& card : shown.cardDataList) EXPECT_TRUE(card->HasTableRow()) << card->Key;
    UIStateManager::Send(EventName::ClosePopup);
    engine.Step();
  }
}

// The cloud folder is new and nothing was uploaded, so there is no copy at all. That gets a
// different toast from a copy that was refused, and the popup stays open with the local file
// unchanged.
TEST_F(CloudPopupTest, LoadWithoutACloudCopySaysThereIsNone) {
  UICloudDataPopupState* popup = Open(eCloudPopupType::Load);
  ASSERT_TRUE(popup && popup->View());
  const std::string before = ProfileBytes();
  TapConfirm(*popup);
  EXPECT_TRUE(Toasted(Localized("Localize_Toast_27")));
  EXPECT_EQ(Top<UICloudDataPopupState>(), popup);
  EXPECT_EQ(ProfileBytes(), before);
}

}  // namespace
}  // namespace qm::settingstest
