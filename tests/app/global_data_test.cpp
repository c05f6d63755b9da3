// The build configuration, the preference-backed flags and stamps, the layer
// constants and the outside links.
#include "app/global_data.h"

#include <gtest/gtest.h>

#include "app/game_constants.h"
#include "app/link_helper.h"
#include "app/reference.h"
#include "engine/core/engine.h"
#include "foundation/game_clock.h"

namespace qm {
namespace {

// Each fixture test starts from its own Engine and checks GlobalData, Reference or LinkHelper
// against that engine's state. prefs is a reference into the engine, so a test can store a
// preference directly and read it through GlobalData, or set it through GlobalData and look at the
// stored key. The engine must stay declared above prefs, since members are initialised in
// declaration order.
class GlobalDataTest : public ::testing::Test {
 protected:
  Engine engine;
  Preferences& prefs = engine.prefs();
};

TEST_F(GlobalDataTest, TheContentFileIsTheBuildConfiguration) {
  EXPECT_FALSE(GlobalData::IsTestMode());
  EXPECT_FALSE(GlobalData::IsDestroyData());
  EXPECT_TRUE(GlobalData::IsShowTutorial());
  EXPECT_TRUE(GlobalData::IsContentLock());
  EXPECT_EQ(GlobalData::StendardResolution(), (Vector2{1080, 1920}));
  EXPECT_EQ(GlobalData::ForceLanguage(), SystemLanguage::Unknown);
  GlobalData::Data().IsTestMode = true;  // the test panel changes it in memory
  EXPECT_TRUE(GlobalData::IsTestMode());
  GlobalData::SetBundleVersionCode(42);
  EXPECT_EQ(GlobalData::BundleVersionCode(), 42);
}

TEST_F(GlobalDataTest, FlagsAreReadOncePerRunAndWrittenAtOnce) {
  // The preference has to be stored before the first IsTerms() call. That call fixes the answer
  // for the run, so the 0 written next goes unseen until SetIsTerms changes it.
  prefs.SetInt(std::string(PlayerPrefsName::TERMS), 1);
  EXPECT_TRUE(GlobalData::IsTerms());
  prefs.SetInt(std::string(PlayerPrefsName::TERMS), 0);
  EXPECT_TRUE(GlobalData::IsTerms()) << "a change behind its back is not seen this run";
  GlobalData::SetIsTerms(false);
  EXPECT_FALSE(GlobalData::IsTerms());
  GlobalData::SetIsServiceLogin(true);
  EXPECT_EQ(prefs.GetInt("ServiceLogin"), 1);
  EXPECT_TRUE(GlobalData::IsServiceLogin());
  // TableIndex is not remembered: 3 and then 4, both written straight to the preferences, come
  // back in turn.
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
  // Later checks compare exact times against this value, so the test relies on the clock standing
  // still while it runs.
  DateTime now = UtilTime::Now();
  // Nothing is stored yet, so this read has a side effect: it makes the default stamp and writes
  // it to the preferences as JSON, which the next lines parse back.
  SerializeDateTime stamp = GlobalData::CloudSaveTime();
  EXPECT_EQ(DateTime(stamp), now - TimeSpan::FromDays(1));
  SerializeDateTime saved;
  ASSERT_TRUE(SerializeDateTime::FromJson(prefs.GetString("CloudSaveTime"), saved));
  EXPECT_EQ(saved, stamp);
  // The two defaults are equal only because the clock has not moved between the two reads.
  EXPECT_EQ(GlobalData::CloudLoadTime(), stamp) << "the load stamp has its own default";
  GlobalData::SetCloudSaveTime(UtilTime::Now() + TimeSpan::FromHours(1));
  EXPECT_EQ(DateTime(GlobalData::CloudSaveTime()), now + TimeSpan::FromHours(1));
}

TEST_F(GlobalDataTest, AStoredStampIsParsedAndADamagedOneIsReplaced) {
  SerializeDateTime kept(DateTime::FromCivil(2027, 6, 1));
  prefs.SetString("CloudLoadTime", kept.ToJson());
  EXPECT_EQ(GlobalData::CloudLoadTime(), kept);
  prefs.SetString("CloudSaveTime", "{\"Ticks\":0}");  // read once, not forever
  UtilTime::AddOffset(TimeSpan::FromDays(20000));
  // Zero ticks is well-formed JSON but does not count as a usable stamp, so the getter falls back
  // to the default for a fresh install.
  EXPECT_EQ(DateTime(GlobalData::CloudSaveTime()), UtilTime::Now() - TimeSpan::FromDays(1));
}

TEST_F(GlobalDataTest, LayersMasksAndTheMissingLayer) {
  EXPECT_EQ(Reference::LAYER_UI(), 5);
  EXPECT_EQ(Reference::LAYER_IGNORERAYCAST(), 2);
  // A mask is a single bit at the layer's number: layer 9 gives 1 << 9 = 512.
  EXPECT_EQ(Reference::MASK_ENEMY(), 1 << Reference::LAYER_ENEMY());
  EXPECT_EQ(engine.layers().LayerToName(Reference::LAYER_WALLSIDE()), "Wall");
  EXPECT_EQ(Reference::MASK_WALL(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP() | Reference::MASK_WALLBOTTOM());
  EXPECT_EQ(Reference::NAME_MONSTER_AIR, "MonsterAir");
  EXPECT_EQ(Reference::MineColorHP, Color::FromRgba8(111, 236, 50, 255));
}

TEST(ReferenceMissingLayerTest, AMissingLayerIsMinusOneAndItsMaskBit31) {
  Engine engine;
  // Layers are found by name, so renaming slot 8 makes "Mine" unknown while the other layers keep
  // their numbers.
  engine.layers().SetName(8, "Something else");  // the project's slot for "Mine" is taken
  EXPECT_EQ(Reference::LAYER_MINE(), -1);
  // The mask of a missing layer is not zero, so it still has a bit set. It is compared as unsigned
  // because bit 31 is the sign bit of a 32-bit int.
  EXPECT_EQ(uint32_t(Reference::MASK_MINE()), 0x80000000u);
  EXPECT_EQ(Reference::LAYER_ENEMY(), 9);
}

TEST_F(GlobalDataTest, TheFeedbackMailEscapesSpacesAsPercent20) {
  engine.device().deviceModel = "Phone X";
  engine.device().operatingSystem = "OS 12";
  engine.device().appVersion = "1.2.3";
  std::string url = LinkHelper::GoFeedback();
  EXPECT_EQ(engine.device().openedUrls.back(), url);
  // rfind with position 0 can match only at the start, so a result of 0 means the address begins
  // with this text.
  EXPECT_EQ(url.rfind("mailto:support@quillmarch.example?subject=QUILLMARCH.%20Feed%20Back&body=", 0), 0u);
  EXPECT_EQ(url.find('+'), std::string::npos);
  EXPECT_NE(url.find("Device%20Model%20%3A%20Phone%20X"), std::string::npos);
  EXPECT_NE(url.find("Bundle%20Version%20%3A%201.2.3"), std::string::npos);
  EXPECT_EQ(LinkHelper::EscapeURL("a+b c"), "a%2Bb%20c") << "a plus of the text stays a plus";
}

TEST_F(GlobalDataTest, SocialLinksFallBackToTheWebPage) {
  // With every open failing, the first link tries its app address and then its web page.
  // openedUrls therefore lists attempts, not successes, and the unknown type 9 adds nothing to it.
  engine.device().urlOpener = [](const std::string&) { return false; };
  LinkHelper::GoSNS(eSNSType::Facebook);
  LinkHelper::GoSNS(eSNSType::Youtube);
  LinkHelper::GoSNS(eSNSType(9));
  EXPECT_EQ(engine.device().openedUrls, (std::vector<std::string>{"quillmarch-social://page", "https://quillmarch.example/social",
                                                                  "https://quillmarch.example/channel"}));
}

}  // namespace
}  // namespace qm
