// The build configuration and the preference-backed flags and stamps.
#include "foundation/global_data.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "foundation/game_clock.h"
#include "foundation/game_constants.h"

namespace qm {
namespace {

class GlobalDataTest : public ::testing::Test {
 protected:
  Engine engine;
  // Refers into the engine, so it must be declared after it. Writing through it changes stored
  // values without going through GlobalData, which is how the tests tell a remembered value from a
  // fresh read.
  Preferences& prefs = engine.prefs();
};

TEST_F(GlobalDataTest, TheContentFileIsTheBuildConfiguration) {
  EXPECT_FALSE(GlobalData::IsTestMode());
  EXPECT_FALSE(GlobalData::IsDestroyData());
  EXPECT_TRUE(GlobalData::IsShowTutorial());
  EXPECT_TRUE(GlobalData::IsContentLock());
  EXPECT_EQ(GlobalData::StendardResolution(), (Vector2{1080, 1920}));
  EXPECT_EQ(GlobalData::ForceLanguage(), SystemLanguage::Unknown);
  // Data gives a reference to the live configuration, so the getter sees this assignment at once.
  GlobalData::Data().IsTestMode = true;  // the test panel changes it in memory
  EXPECT_TRUE(GlobalData::IsTestMode());
  GlobalData::SetBundleVersionCode(42);
  EXPECT_EQ(GlobalData::BundleVersionCode(), 42);
}

TEST_F(GlobalDataTest, FlagsAreReadOncePerRunAndWrittenAtOnce) {
  prefs.SetInt(std::string(PlayerPrefsName::TERMS), 1);
  EXPECT_TRUE(GlobalData::IsTerms());
  // The first read above was remembered, so the stored 0 goes unseen. The setter further down
  // changes the remembered value too, which is why the flag then reads false.
  prefs.SetInt(std::string(PlayerPrefsName::TERMS), 0);
  EXPECT_TRUE(GlobalData::IsTerms()) << "a change behind its back is not seen this run";
  GlobalData::SetIsTerms(false);
  EXPECT_FALSE(GlobalData::IsTerms());
  GlobalData::SetIsServiceLogin(true);
  EXPECT_EQ(prefs.GetInt("ServiceLogin"), 1);
  EXPECT_TRUE(GlobalData::IsServiceLogin());
  // Unlike the flags, the table index is not remembered: each read goes to the preferences and
  // sees 3, then 4.
  prefs.SetInt("TableIndex", 3);
  EXPECT_EQ(GlobalData::TableIndex(), 3);
  prefs.SetInt("TableIndex", 4);
  EXPECT_EQ(GlobalData::TableIndex(), 4) << "read every time";
  GlobalData::SetTableIndex(7);
  EXPECT_EQ(prefs.GetInt("TableIndex"), 7);
}

TEST_F(GlobalDataTest, AFreshInstallsCloudStampIsNowMinusOneDayAndIsStored) {
  FixedTimeOffset stored(TimeSpan::FromHours(9));
  UtilTime::BindStoredOffset(&stored);
  UtilTime::AddOffset(TimeSpan::FromDays(20000));
  // No frame is stepped and no server is bound, so Now stands still and the stamps can be compared
  // exactly.
  DateTime now = UtilTime::Now();
  SerializeDateTime stamp = GlobalData::CloudSaveTime();
  EXPECT_EQ(DateTime(stamp), now - TimeSpan::FromDays(1));
  SerializeDateTime saved;
  ASSERT_TRUE(SerializeDateTime::FromJson(prefs.GetString("CloudSaveTime"), saved));
  EXPECT_EQ(saved, stamp);
  // Nothing is stored for loading yet. It gets the same value because its default is also now
  // minus one day, taken at the same moment.
  EXPECT_EQ(GlobalData::CloudLoadTime(), stamp) << "the load stamp has its own default";
  GlobalData::SetCloudSaveTime(UtilTime::Now() + TimeSpan::FromHours(1));
  EXPECT_EQ(DateTime(GlobalData::CloudSaveTime()), now + TimeSpan::FromHours(1));
}

TEST_F(GlobalDataTest, AStoredStampIsParsedAndADamagedOneIsReplaced) {
  SerializeDateTime kept(DateTime::FromCivil(2027, 6, 1));
  prefs.SetString("CloudLoadTime", kept.ToJson());
  EXPECT_EQ(GlobalData::CloudLoadTime(), kept);
  // This text parses well, but 0 ticks counts as unset, so the stamp is replaced by the default of
  // one day ago.
  prefs.SetString("CloudSaveTime", "{\"Ticks\":0}");  // read once, not forever
  UtilTime::AddOffset(TimeSpan::FromDays(20000));
  EXPECT_EQ(DateTime(GlobalData::CloudSaveTime()), UtilTime::Now() - TimeSpan::FromDays(1));
}

}  // namespace
}  // namespace qm
