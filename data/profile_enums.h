// Enumerations of the player's live state and saved profile that no table
// column stores: sort orders, notice marks, content locks, battle kinds and
// results. Saved ones are written as their int values.
#pragma once

namespace qm {

// Flags: a place may show a dot (Notice, New) or a count badge.
enum class eNoticeMarkType : int { None = 0, Notice = 1, New = 2, Count = 4 };

// The places a notice mark can show on.
enum class eNoticeIconType : int {
  None = 0, CardTab = 1, ArenaTab = 2, RuneTab = 3, ShopTab = 4, TavrendelTab = 5, ChallangeTab = 6,
  ArenaReward = 101, BattlePass = 102, LevelQuest = 103, Quest = 104, Attendance = 105, FreeCardPack = 106,
  GuideQuest = 107, PvP = 108, PvP2 = 109, PvPTierReward = 110, PvPBattlePass = 111,
  Castle = 201, Artifact = 202, Skin = 203, GemMain = 204, TrophyShop = 205,
  NewShopGoods = 1001, NewPvPDeck = 1002,
};

enum class eCardSortType : int { Level = 0, Grade = 1, Mana = 2 };
enum class eArtifactSortType : int { Open = 0, Level = 1 };
enum class eReviewState : int { Start = 0, Positive = 1, Negative = 2, Never = 3 };

enum class eDungeonType : int { None = 0, Arena = 1, PvP = 2 };
enum class eDungeonResultType : int { None = 0, Clear = 1, Failed = 2 };

enum class eLockContentsType : int {
  None = 0, ArenaTab = 1, ShopTab = 2, CardTab = 3, TavredelTab = 4, ChallangeTab = 5,
  LevelQuest = 6, Quest = 7, BattlePass = 8, Attendance = 1001, FreeCardPack = 1002,
};

// Contents whose information popup shows on their first opening.
enum class eContentsInfoType : int {
  None = 0, LevelQuest = 101, BattlePass = 102, Quest = 103, ArenaTrophy = 104, PvP = 105,
  PvPBattlePass = 106, PvPTierTrophy = 107, Castle = 201, Artifact = 202, Skin = 203, GemMine = 204,
  TrophyShop = 205,
};

enum class eSimpleTutorialType : int { None = 0, CardInfoDragFinger = 1, SkinDragFinger = 2 };

// Which post-battle offer the lobby tries next.
enum class ePromotionType : int { AdsChance = 0, Personal = 1, Max = 2 };

// The start-up of the player state reports only success.
enum class eDataResult : int { Success = 0 };

}  // namespace qm
