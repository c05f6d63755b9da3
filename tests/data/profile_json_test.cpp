/*
 * Checks the saved form of a profile at the byte level, in both directions. A test wraps profile
 * text by hand into the file's records, or sets fields on the live record, and then lets GameData
 * do the reading and writing. Loading goes from the file at ProfilePath() through LoadData into
 * User(), and saving goes out through SaveData to the same file or through SaveToCloudJson as bare
 * text. The golden text is both the input and the expected output, so a change to member order,
 * number format or escaping shows up as a difference.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/profile_json.h"
#include "engine/core/utf8.h"
#include "engine/record/file_io.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// A whole profile as a conforming writer stores it: every member in
// declaration order, a nickname with a quote, a backslash and a character
// outside the basic plane, 64-bit totals past 2^53, negative and maximal
// ticks, and a value of an enumeration the game does not know (reviewState 9).
const std::string kGoldenText =
    R"({"version":3,"isInitialize":true,"nickName":"Nox \"Q\" \\ 😀 Ärger","emblemKey":"Emblem_3",)"
    R"("level":12,"exp":345,"gold":98765,"gainGold":9007199254740993,"consumeGold":4000000000,)"
    R"("gem":120,"gainGem":3000,"consumeGem":2880,"consumeCash":4.99,"skinScroll":30,"gainSkinScroll":70,)"
    R"("consumeSkinScroll":40,"buffCoin":15,"gainBuffCoin":25,"consumeBuffCoin":10,"bestArena":3,)"
    R"("bestTrophy":456,"trophy":400,"playCount":88,"pvpTrophy":210,"pvpContinueWin":2,)"
    R"("bestPvPSeasonTrophy":230,"bestPvPSeasonTier":2,"bestPvPTrophy":250,"bestPvPTier":2,"win":50,)"
    R"("prefectWin":20,"pvpWin":12,"logTrophy":450,"logPlayTimeMinute":120,"logPlayTimeHour":3,)"
    R"("accuAdsCount":7,"systemLanguage":23,)"
    R"("questData":{"rewardDataList":[{"rewardType":54,"amount":1.0,"key":"RewardBox_4","isRewarded":false}],)"
    R"("taskDataList":[{"Key":"QuestTask_1","rewardDataList":[{"rewardType":1,"amount":150.0,"key":"",)"
    R"("isRewarded":false},{"rewardType":6,"amount":20.5,"key":"","isRewarded":true}],"currentValue":3,)"
    R"("destinationValue":10,"isReward":false,"reflashPriceType":5,"checkValue":2,"checkName":"Card_10001"}],)"
    R"("dateTime":{"Ticks":639000000000000000},"changeCount":1,"taskClearRewardCount":0,)"
    R"("taskCompleteAdsCount":1,"taskCompleteGemCount":0},)"
    R"("battlePassData":{"rewardFreeTier":2,"rewardPrimiumTier":0,"star":25},)"
    R"("tavrendelData":{"castleData":{"Key":"Tavrendel_10001","level":2,"cardCount":0,"accuCardCount":0,)"
    R"("isExist":true,"markType":0,"startLevelUpTime":{"Ticks":0},"startGoodsMineTime":{"Ticks":639000000000000000}},)"
    R"("artifactData":{"Key":"Tavrendel_20001","level":1,"cardCount":0,"accuCardCount":0,"isExist":false,)"
    R"("markType":0,"startLevelUpTime":{"Ticks":638999990000000000}},)"
    R"("skinData":{"Key":"Tavrendel_30001","level":1,"cardCount":0,"accuCardCount":0,"isExist":true,)"
    R"("markType":0,"startLevelUpTime":{"Ticks":0}},)"
    R"("gemMineData":{"Key":"Tavrendel_40001","level":1,"cardCount":0,"accuCardCount":0,"isExist":false,)"
    R"("markType":0,"startLevelUpTime":{"Ticks":0},"startGoodsMineTime":{"Ticks":0}},)"
    R"("trophyShopData":{"Key":"Tavrendel_50001","level":1,"cardCount":0,"accuCardCount":0,"isExist":true,)"
    R"("markType":0,"startLevelUpTime":{"Ticks":0},"lastTrophy":400,"accuTradeCount":3}},)"
    R"("optionData":{"isBGM":true,"isSFX":false,"isNotification":true,"isVibration":true},)"
    R"("pvpSeason":2,"isStartPvP":true,"pvpList":[{"Key":"PvPTier_1","rewardNum":3},{"Key":"PvPTier_2","rewardNum":1}],)"
    R"("pvpBattlePassData":{"rewardFreeTier":1,"rewardPrimiumTier":1,"star":12,"skinLimitedIndex":1},)"
    R"("pvpDeckPool":{"deckTime":{"Ticks":638999136000000000},"keyList":["Card_10001","Card_10002"],)"
    R"("deck":{"Key":"","keyList":["Card_10001"]},"reflashCount":1,"isDailyNewDeck":false},)"
    R"("pvpTicket":{"useTime":{"Ticks":0},"pvpTicket":5},)"
    R"("arenaList":[{"Key":"Arena_1","rewardNum":4,"isMonsterInfo":false},{"Key":"Arena_2","rewardNum":1,"isMonsterInfo":true}],)"
    R"("cardDataList":[{"Key":"Card_10001","level":3,"cardCount":2,"accuCardCount":9,"isExist":true,"markType":0,)"
    R"("trophy":40,"useCount":31,"skinKey":"Skin_1001"},{"Key":"Card_10002","level":2,"cardCount":0,)"
    R"("accuCardCount":1,"isExist":true,"markType":2,"trophy":0,"useCount":0,"skinKey":""}],)"
    R"("artifactDataList":[{"Key":"Rune_UserHP","level":2,"cardCount":0,"accuCardCount":0,"isExist":true,"markType":2}],)"
    R"("skinDataList":[{"Key":"Skin_1001","level":1,"cardCount":0,"accuCardCount":0,"isExist":true,"markType":0}],)"
    R"("buffDataList":[{"Key":"Buff_101006","level":3,"cardCount":0,"accuCardCount":0,"isExist":true,"markType":0}],)"
    R"("attendanceIndex":3,"attendanceDataList":[{"Key":"Attendance_1","isRewarded":true,"adsRewardCount":1}],)"
    R"("artifactUpgradeKey":"Rune_UserHP","artifactUpgradeTime":{"Ticks":639000000000000000},)"
    R"("deckCardIndex":1,"cardSortType":2,"deckCardDataList":[{"Key":"","keyList":["Card_10001","Card_10002"]},)"
    R"({"Key":"","keyList":["Card_10002"]},{"Key":"","keyList":[]},{"Key":"","keyList":[]},{"Key":"","keyList":[]}],)"
    R"("artifactSortType":1,"levelQuestRewardedNum":10,"guideDataList":[{"Key":"Guide_1","count":2,"isRewarded":true}],)"
    R"("tutorialDataList":[{"Key":"Tutorial_1","isComplete":true}],"simpleTutorialDataList":[1],)"
    R"("contentsFirstOpenList":[101,201],"shopDailyList":[],)"
    R"("shopMenuGemData":{"shopDataList":[{"Key":"Shop_101","purchaseCount":1}]},)"
    R"("shopMenuDailyData":{"shopDataList":[{"Key":"Shop_401","rewardData":{"rewardType":7,"amount":2.5,"key":"",)"
    R"("isRewarded":true}}],"shopDailyTime":{"Ticks":639000000000000000},"reflashCount":0},)"
    R"("shopMenuPvPTicketData":{"shopDataList":[{"Key":"Shop_1201","purchaseTime":{"Ticks":639000000000000000},)"
    R"("userPurchaseCount":2}]},)"
    R"("shopMenuBattlePassData":{"shopDataList":[{"Key":"Shop_501","startTime":{"Ticks":0},"userPurchaseCount":0}]},)"
    R"("shopMenuPvPBattlePassData":{"shopDataList":[]},"shopMenuNoAdsPackageData":{"shopDataList":[]},)"
    R"("shopMenuPeriodPackageData":{"shopDataList":[{"Key":"Shop_901","startTime":{"Ticks":638990000000000000},)"
    R"("userPurchaseCount":0}]},)"
    R"("shopMenuPersonalPackageData":{"shopDataList":[{"Key":"Shop_801","startTime":{"Ticks":0},"userPurchaseCount":1,)"
    R"("purchaseCoolTime":{"Ticks":638995000000000000}}],"shopPersonalTime":{"Ticks":639000000000000000}},)"
    R"("shopMenuGrowthBoosterPackageData":{"shopDataList":[]},)"
    R"("shopMenuPigBankData":{"shopDataList":[{"Key":"Shop_1401","gold":1200,"purchageCount":1}]},)"
    R"("startTime":{"Ticks":638900000000000000},"playTime":{"Ticks":54000000000},)"
    R"("cloudSaveTime":{"Ticks":3155378975999999999},"passDay":40,"retentionDay":41,"season":2,)"
    R"("clearRewardCount":3,"pvpClearRewardCount":1,"adsChanceRewardCount":0,"personalPromotionCount":1,)"
    R"("adsCardWoodAdsRewardCount":0,"adsCardBronzeAdsRewardCount":0,"adsCardSilverAdsRewardCount":0,)"
    R"("citizenGoldRewardCount":2,"localTimeOffset":{"Ticks":-180000000000},"freeRewardCardPackIndex":1,)"
    R"("freeRewardCardPackTime":{"Ticks":638999000000000000},"adsFreeRewardCardPackCount":0,"reviewState":9,)"
    R"("isReview":false,"reviewTrophy":600,"noticeNewGoodsType":4,"stupidArenaPlayCount":0,)"
    R"("stupidArenaPlayMAX":3,"arenaFailedContinuousCount":1,"purchasedProductList":["InAppNonConsumableNoAds_1"],)"
    R"("grantedTransactionList":["T1798761600000-1"]})";

// Lowest byte first whatever the host's own order, because the bytes are taken by shifting: 258
// (0x0102) becomes 02 01 00 00.
std::string Le32(uint32_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return out;
}

// The file by hand: header record, the char array record, the end record.
std::string HandMadeFile(const std::string& text) {
  // The length is passed explicitly because the bytes start with a zero; built from the bare
  // literal, the string would end there and be empty. The 17 has to follow any change to the
  // literal.
  std::string bytes("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17);
  bytes += std::string("\x0F\x01\x00\x00\x00", 5);
  // The count is in UTF-16 units although the text itself is appended as UTF-8, so it can be
  // smaller than text.size(). The 😀 in the golden nickname takes 4 bytes but counts as 2, and the
  // Ä takes 2 bytes but counts as 1. A byte count here would agree only for plain ASCII text.
  bytes += Le32(uint32_t(Utf16Length(text)));
  bytes += '\x03';
  bytes += text;
  bytes += '\x0B';
  return bytes;
}

// Replaces what the file held. Binary mode keeps line ends and zero bytes as given, and the
// temporary stream closes at the end of the statement, so the whole file is on disk before a test
// loads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using ProfileJsonTest = GameDataTest;

// The fields are checked between load and save so that a failure tells which side is wrong: a bad
// field points to the reader, good fields with different bytes to the writer.
TEST_F(ProfileJsonTest, AHandMadeProfileFileRoundTripsByteForByte) {
  const std::string bytes = HandMadeFile(kGoldenText);
  WriteBytes(ProfilePath(), bytes);
  GameData game;
  game.LoadData();
  const UserData& user = game.User();
  EXPECT_EQ(user.nickName, "Nox \"Q\" \\ 😀 Ärger");
  // This is 2^53 + 1, the first whole number a double cannot hold. A reader that passed integers
  // through double would give 9007199254740992.
  EXPECT_EQ(user.gainGold, 9007199254740993);
  EXPECT_EQ(user.cloudSaveTime.Ticks, 3155378975999999999);
  EXPECT_EQ(user.localTimeOffset.Ticks, -180000000000);
  // 4.99 has no exact float value, so the comparison allows a small rounding difference. The byte
  // comparison below is stricter: the writer must turn the same float back into 4.99 and not a
  // longer decimal.
  EXPECT_FLOAT_EQ(user.consumeCash, 4.99f);
  // A value outside the enumeration is carried as its number, so it is still 9 when the profile is
  // saved again.
  EXPECT_EQ(int(user.reviewState), 9);
  EXPECT_EQ(user.tavrendelData.trophyShopData->accuTradeCount, 3);
  // Three of the five decks have an empty keyList. They still count, since dropping them would
  // shift or shorten the list.
  EXPECT_EQ(user.deckCardDataList.size(), 5u);
  EXPECT_EQ(user.purchasedProductList, std::vector<std::string>{"InAppNonConsumableNoAds_1"});
  ASSERT_TRUE(game.SaveData());
  // Holds only if loading changed nothing and the writer agrees with the hand-made records,
  // including the UTF-16 count.
  EXPECT_EQ(ReadWholeFile(ProfilePath()).data, bytes);
  // The cloud form is the JSON text alone, without the records that surround it in the file.
  EXPECT_EQ(game.SaveToCloudJson(), kGoldenText);
}

TEST_F(ProfileJsonTest, TheSmallestFileHasTheDocumentedBytes) {
  // Takes the bare name key_user and must end up at ProfilePath(), where the next check reads it.
  ASSERT_TRUE(GameData::SaveFileJson("key_user", "{}"));
  // The 17 header bytes, 5 bytes that open the array record, the count 2 as 02 00 00 00, the byte
  // 03, the two characters 7B 7D, and 0B at the end: 17 + 5 + 4 + 1 + 2 + 1 = 30. The explicit
  // length keeps the zero bytes in the string.
  const std::string expected("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                             "\x0F\x01\x00\x00\x00\x02\x00\x00\x00\x03\x7B\x7D\x0B",
                             30);
  EXPECT_EQ(ReadWholeFile(ProfilePath()).data, expected);
}

// One unusable member must not fail the load or disturb its neighbours, so good and bad members
// are mixed in a single text.
TEST_F(ProfileJsonTest, MissingUnknownNullAndWrongTypedMembersKeepTheFreshRecordsValues) {
  const std::string text =
      R"({"version":2,"isInitialize":true,"futureMember":{"a":[1,2]},"gold":null,"gem":"many",)"
      R"("level":1e1,"exp":2.5,"consumeCash":5,"trophy":3000000000,"nickName":7,)"
      R"("pvpBattlePassData":{"star":4,"anotherFutureMember":true},)"
      R"("arenaList":[{"Key":"Arena_1"},null,{"Key":"Arena_2","rewardNum":3,"isMonsterInfo":0}],)"
      R"("contentsFirstOpenList":[101,"x",null,102],"optionData":null,"startTime":{"Ticks":"soon"},)"
      R"("playTime":{"Ticks":600000000}})";
  WriteBytes(ProfilePath(), HandMadeFile(text));
  GameData game;
  // LoadData is called without the start-up step that follows it in the game, so version stays 2
  // as read and the values below come from the reader alone.
  game.LoadData();
  const UserData& user = game.User();
  EXPECT_EQ(user.version, 2);
  // Null leaves the value of an empty record, 0, and not the gold that a newly started profile is
  // given.
  EXPECT_EQ(user.gold, 0);
  EXPECT_EQ(user.gem, 0);
  EXPECT_EQ(user.level, 10);  // a whole number in exponent form is still a whole number
  EXPECT_EQ(user.exp, 0);     // a fraction is no integer
  EXPECT_FLOAT_EQ(user.consumeCash, 5);
  // 3000000000 is above 2147483647; it is refused whole, neither wrapped to a negative number nor
  // cut to the maximum.
  EXPECT_EQ(user.trophy, 0);  // out of the field's range
  EXPECT_EQ(user.nickName, "");
  EXPECT_EQ(user.pvpBattlePassData.star, 4);
  // The nested object is present but lacks this member. Its default is -1, so a reader that
  // cleared missing members to zero would fail here.
  EXPECT_EQ(user.pvpBattlePassData.skinLimitedIndex, -1);
  ASSERT_EQ(user.arenaList.size(), 2u);  // the null element is no record
  // The first arena gives only its Key, so rewardNum and isMonsterInfo show the defaults of a new
  // arena record, 1 and true.
  EXPECT_EQ(user.arenaList[0]->rewardNum, 1);
  EXPECT_TRUE(user.arenaList[0]->isMonsterInfo);
  EXPECT_EQ(user.arenaList[1]->rewardNum, 3);
  EXPECT_TRUE(user.arenaList[1]->isMonsterInfo);
  // Elements that are no integers are left out and not stored as 0, and the rest keep their order.
  EXPECT_EQ(user.contentsFirstOpenList, (std::vector<int>{101, 102}));
  // A null object leaves a usable record with its default values.
  EXPECT_FALSE(user.optionData.isBGM);
  EXPECT_EQ(user.startTime.Ticks, 0);
  EXPECT_EQ(user.playTime.Ticks, 600000000);
  // Every member is written back, unknown ones are not.
  const std::string saved = game.SaveToCloudJson();
  EXPECT_EQ(saved.find("futureMember"), std::string::npos);
  // The default is written out even though the loaded text never had this member.
  EXPECT_NE(saved.find(R"("skinLimitedIndex":-1)"), std::string::npos);
}

// The bad values are set straight on the live record, so only the writer is tested. JSON has no
// form for infinity, and raw control characters are not allowed inside its strings.
TEST_F(ProfileJsonTest, ABrokenFloatIsWrittenAsZeroAndTextsStayValidUtf8) {
  GameData game;
  game.User().consumeCash = std::numeric_limits<float>::infinity();
  game.User().nickName = std::string("bad\xC3", 4) + "\x01";
  const std::string text = game.SaveToCloudJson();
  EXPECT_NE(text.find(R"("consumeCash":0.0)"), std::string::npos);
  EXPECT_NE(text.find("\"nickName\":\"bad\xEF\xBF\xBD\\u0001\""), std::string::npos);
  EXPECT_TRUE(ParseJson(text).ok);
}

}  // namespace
}  // namespace qm::testing
