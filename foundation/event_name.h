// The names of the game's messages. Receivers compare names exactly, so the
// values are kept as they are sent, trailing blanks and odd spellings
// included; ten constants hold a value other than their own name (such as
// OnToast, whose value is "OnToastMessage").
#pragma once

#include <string_view>

namespace qm::EventName {

// Day change, goods and counters
inline constexpr std::string_view OnNewDay = "OnNewDay";
// The views point at string literals, which live as long as the program, so a name can be copied
// and kept by value without allocating or owning anything. As inline constants they are one object
// each across all the files that include this header.
inline constexpr std::string_view OnRefreshGoods = "OnRefreshGoods";
// Reflash here and Refresh in OnRefreshGoods are both part of the sent text. Use the constants,
// not typed literals: "OnForceRefreshGoods" equals no value in this header.
inline constexpr std::string_view OnForceReflashGoods = "OnForceReflashGoods";
inline constexpr std::string_view OnRestore = "OnRestore";
inline constexpr std::string_view OnUserLevel = "OnUserLevel";
// No two constants in this header share a value, and the compiler does not check that. A new line
// copied from an old one with its literal left unedited would still build, and its messages would
// reach the other name's receivers.
inline constexpr std::string_view OnGold = "OnGold";
inline constexpr std::string_view OnGem = "OnGem";
inline constexpr std::string_view OnTrophy = "OnTrophy";
// Compare whole values, not beginnings. "OnStar" is also the first six characters of
// "OnStartStage", "OnStartDungeon" and "OnStartTutorial", so a prefix test for this counter would
// take those messages as well.
inline constexpr std::string_view OnStar = "OnStar";
// Agrees with "OnClearStage" for the first ten characters and parts from it only at r against g,
// so check which of the two is meant when completing a name in an editor.
inline constexpr std::string_view OnClearStar = "OnClearStar";
// The PvP counters are names of their own, not variants of OnTrophy, OnStar and OnClearStar. A
// receiver that follows both kinds has to compare against both names.
inline constexpr std::string_view OnPvPTrophy = "OnPvPTrophy";
inline constexpr std::string_view OnPvPStar = "OnPvPStar";
inline constexpr std::string_view OnPvPClearStar = "OnPvPClearStar";
// The post-battle offer check after the PvP hub played a result (eDungeonResultType).
inline constexpr std::string_view OnCheckBattleResultOffer = "OnCheckBattleResultOffer";
inline constexpr std::string_view OnMana = "OnMana";

// Aiming and launching
inline constexpr std::string_view CharacterShot = "CharacterShot";
inline constexpr std::string_view SkillShot = "SkillShot";
inline constexpr std::string_view ShotLeft = "ShotLeft";
inline constexpr std::string_view ShotRight = "ShotRight";
inline constexpr std::string_view ShotControllerReady = "ShotControllerReady";
// This value is neither the start of the Left and Right names below nor a match for them. Under
// exact comparison a receiver of ShotColliderEnable takes neither of those two, so code that
// handles all three needs all three names.
inline constexpr std::string_view ShotColliderEnable = "ShotColliderEnable";
inline constexpr std::string_view ShotColliderLeftEnable = "ShotColliderLeftEnable";
inline constexpr std::string_view ShotColliderRightEnable = "ShotColliderRightEnable";
// Shares its first twelve characters with "ShotControllerReady", and the thirteenth differs only
// in case, E against e. Comparing without regard to case, or cutting the name short, would bring
// the two closer than they are.
inline constexpr std::string_view ShotControllEnter = "ShotControllEnter";
inline constexpr std::string_view ShotControllCancel = "ShotControllCancel";
inline constexpr std::string_view ShotProjectile = "ShotProjectile";

// Battle clock and network
inline constexpr std::string_view OnSuddenDeath = "OnSuddenDeath";
inline constexpr std::string_view OnSuddenDeathCountDown = "OnSuddenDeathCountDown";
inline constexpr std::string_view OnTimeOver = "OnTimeOver";
inline constexpr std::string_view OnNetworkNotConnection = "OnNetworkNotConnection";

// Scene requests
inline constexpr std::string_view ArenaScene = "ArenaScene";
// A name sent as a value keeps its view type: MakeParamSet(LobbyScene) gives
// EventParam<std::string_view>, while MakeParamSet("LobbyScene") gives EventParam<std::string>.
// The texts are equal but the record types are not, so a receiver testing for one rejects the
// other.
inline constexpr std::string_view LobbyScene = "LobbyScene";
inline constexpr std::string_view PvPScene = "PvPScene";

// Checks
inline constexpr std::string_view OnCheckSeason = "OnCheckSeason";
inline constexpr std::string_view OnCheckLevelUp = "OnCheckLevelUp";
inline constexpr std::string_view OnCheckTutorial = "OnCheckTutorial";

// Battle flow
inline constexpr std::string_view OnStartDungeon = "OnStartDungeon";
inline constexpr std::string_view OnStartStage = "OnStartStage";
inline constexpr std::string_view OnSummonMonster = "OnSummonMonster";
inline constexpr std::string_view OnStartSummonTimer = "OnStartSummonTimer";
inline constexpr std::string_view OnGameEnd = "OnGameEnd";
// Three names in this group have a Deal partner: OnGameEnd, OnClearStage and OnCastleDie. Deal is
// appended to the first two but stands before Die in OnCastleDealDie, so a partner's name cannot
// be built by one rule.
inline constexpr std::string_view OnGameEndDeal = "OnGameEndDeal";
inline constexpr std::string_view OnClearStage = "OnClearStage";
inline constexpr std::string_view OnClearStageDeal = "OnClearStageDeal";
inline constexpr std::string_view OnCastleDie = "OnCastleDie";
inline constexpr std::string_view OnCastleDealDie = "OnCastleDealDie";
inline constexpr std::string_view OnPauseFailedStage = "OnPauseFailedStage";

// Lobby tabs, lists, language and sorting
inline constexpr std::string_view OnForceArenaTab = "OnForceArenaTab";
inline constexpr std::string_view OnShopTab = "OnShopTab";
inline constexpr std::string_view OnCardTab = "OnCardTab";
inline constexpr std::string_view OnArenaTab = "OnArenaTab";
inline constexpr std::string_view OnTavrendelTab = "OnTavrendelTab";
inline constexpr std::string_view OnChallengeTab = "OnChallengeTab";
inline constexpr std::string_view OnArenaListCurrentArenaScroll = "OnArenaListCurrentArenaScroll";
inline constexpr std::string_view OnPvPListCurrentTierScroll = "OnPvPListCurrentTierScroll";
inline constexpr std::string_view OnDeckTab = "OnDeckTab";
inline constexpr std::string_view OnRefreshLobbyArena = "OnRefreshLobbyArena";
// OnRefreshLobbyArena is the beginning of this value but a different message. A receiver that
// compares only with this name does not react to the shorter one.
inline constexpr std::string_view OnRefreshLobbyArenaTopUI = "OnRefreshLobbyArenaTopUI";
inline constexpr std::string_view OnLanguageChange = "OnLanguageChange";
inline constexpr std::string_view OnInvenSort = "OnInvenSort";

// Cards, artifacts, skins, buffs, PvP deck and emblems
inline constexpr std::string_view OnCardReflash = "OnCardReflash";
// The value ends in a blank: 14 characters, against 13 in the constant's name. The blank counts in
// the comparison, so a sender or receiver that types "OnCardUpgrade", or trims names, no longer
// meets code that uses the constant.
inline constexpr std::string_view OnCardUpgrade = "OnCardUpgrade ";
inline constexpr std::string_view OnCardUpgradeComplete = "OnCardUpgradeComplete";
// No trailing blank here, nor in OnCardUpgradeComplete, so neither can be derived from the value
// of OnCardUpgrade by adding text around it.
inline constexpr std::string_view OnCheckCardUpgrade = "OnCheckCardUpgrade";
// A single pointer put through MakeParamSet arrives as no set at all when it is null, whereas
// CreateEventParam would wrap the same null in a one-item set. IsType answers false for an absent
// set without logging, but Cast logs an error, so test before casting.
inline constexpr std::string_view OnCardSelect = "OnCardSelect";
inline constexpr std::string_view OnCardUse = "OnCardUse";
inline constexpr std::string_view OnCheckCardUse = "OnCheckCardUse";
inline constexpr std::string_view OnCardInfo = "OnCardInfo";
inline constexpr std::string_view OnEquipModeCancel = "OnEquipModeCancel";
inline constexpr std::string_view OnSkinShortcuts = "OnSkinShortcuts";
inline constexpr std::string_view OnSkinTabScroll = "OnSkinTabScroll";
inline constexpr std::string_view OnArtifactReflash = "OnArtifactReflash";
// Ends in a blank like OnCardUpgrade: 18 characters, not 17. OnArtifactUpgradeComplete just below
// has none.
inline constexpr std::string_view OnArtifactUpgrade = "OnArtifactUpgrade ";
inline constexpr std::string_view OnArtifactUpgradeComplete = "OnArtifactUpgradeComplete";
// The third and last value with a trailing blank, 24 characters long. An editor or script that
// strips blanks inside literals would change what is sent without any compile error.
inline constexpr std::string_view OnArtifactLevelUpReward = "OnArtifactLevelUpReward ";
inline constexpr std::string_view OnArtifactSelect = "OnArtifactSelect";
inline constexpr std::string_view OnArtifactUse = "OnArtifactUse";
inline constexpr std::string_view OnArtifactBuy = "OnArtifactBuy";
inline constexpr std::string_view OnArtifactInfo = "OnArtifactInfo";
inline constexpr std::string_view OnRefreshPvPPopup = "OnRefreshPvPPopup";
// Three artifact selections sit close together: OnArtifactSelect, this one, and
// OnPvPArtifactSelect, whose value ends in Selected. Choose by constant, since the values do not
// follow one pattern.
inline constexpr std::string_view OnPvPDungeonArtifactSelect = "OnPvPDungeonArtifactSelect";
inline constexpr std::string_view OnEmblemSelect = "OnEmblemSelect";
inline constexpr std::string_view OnSkinEquip = "OnSkinEquip";
inline constexpr std::string_view OnSkinUnEquip = "OnSkinUnEquip";
inline constexpr std::string_view OnSkinScrollInfo = "OnSkinScrollInfo";
inline constexpr std::string_view OnSkinBuy = "OnSkinBuy";
// OnSkinUpgrade and OnBuffUpgrade carry no trailing blank, while the card and artifact upgrades
// do. Code that handles the four kinds together has to list the constants instead of joining "On",
// a kind and "Upgrade".
inline constexpr std::string_view OnSkinUpgrade = "OnSkinUpgrade";
inline constexpr std::string_view OnSkinSelect = "OnSkinSelect";
inline constexpr std::string_view OnBuffBuy = "OnBuffBuy";
inline constexpr std::string_view OnBuffUpgrade = "OnBuffUpgrade";
inline constexpr std::string_view OnBuffSelect = "OnBuffSelect";
inline constexpr std::string_view OnPvPTicketBuy = "OnPvPTicketBuy";
inline constexpr std::string_view OnPvPDeckReflashAll = "OnPvPDeckReflashAll";
inline constexpr std::string_view OnPvPDeckRecommendSetting = "OnPvPDeckRecommendSetting";
// The value is "OnPvPArtifactSelected", two letters longer than the constant's name. Searching
// logs or data for the name as a prefix still finds it, but comparing with the literal
// "OnPvPArtifactSelect" fails.
inline constexpr std::string_view OnPvPArtifactSelect = "OnPvPArtifactSelected";
inline constexpr std::string_view OnUpdateCastleActorArtifact = "OnUpdateCastleActorArtifact";
inline constexpr std::string_view OnSpecialAbilitySelect = "OnSpecialAbilitySelect";

// Positions
inline constexpr std::string_view GetDungeonCoinPosition = "GetDungeonCoinPosition";
// Sets are read-only once made, so an answer to a message cannot be written into the set that came
// with it; it has to be a set of its own. Both sides must agree on its exact record type, or Cast
// gives null.
inline constexpr std::string_view GetDungeonManaPosition = "GetDungeonManaPosition";

// Review and tutorial
inline constexpr std::string_view OnReviewNextPage = "OnReviewNextPage";
inline constexpr std::string_view OnStartTutorial = "OnStartTutorial";
inline constexpr std::string_view OnCloseTutorial = "OnCloseTutorial";
inline constexpr std::string_view OnNextTutorialPage = "OnNextTutorialPage";
// The word order changes within this group: Start, Close and Next stand before Tutorial, but
// Complete stands after it. A literal such as "OnCompleteTutorial" would equal nothing here.
inline constexpr std::string_view OnTutorialComplete = "OnTutorialComplete";
inline constexpr std::string_view OnTalkComplete = "OnTalkComplete";
inline constexpr std::string_view OnFocusComplete = "OnFocusComplete";

// Scene loading
inline constexpr std::string_view OnStartLoadScene = "OnStartLoadScene";
inline constexpr std::string_view OnGotoScene = "OnGotoScene";
// Number types matter when a value is sent, because no conversion takes place between records.
// MakeParamSet(0.5f) makes EventParam<float> and MakeParamSet(0.5) makes EventParam<double>;
// casting the second as float logs an error and gives null.
inline constexpr std::string_view OnLoadingProgress = "OnLoadingProgress";
inline constexpr std::string_view OnLoadingComplete = "OnLoadingComplete";

// Popup control and the alert dialog
inline constexpr std::string_view ClosePopup = "ClosePopup";
inline constexpr std::string_view ClearPopup = "ClearPopup";
// The value is "SetLockClosePopupSetting", so the constant's name alone will not match it. It is
// also separate from SetRewardPopupLockClose, which has the words in another order.
inline constexpr std::string_view SetLockClosePopup = "SetLockClosePopupSetting";
// Text handed to CreateEventParam as a C string is stored as std::string, so receivers test and
// cast for std::string, never const char*. A set holds at most six items; a seventh argument fails
// to compile.
inline constexpr std::string_view OpenAlertPopup = "OpenAlertPopup";
// The name does not tell which alert was answered. Code that opens more than one kind of alert
// cannot tell their answers apart by the name alone.
inline constexpr std::string_view OnAlertOkClick = "OnAlertOkClick";
inline constexpr std::string_view OnAlertCloseClick = "OnAlertCloseClick";

// Popup requests, the reward-popup lock and battle popups
inline constexpr std::string_view OpenATTPopup = "OpenATTPopup";
inline constexpr std::string_view OpenCardInfoPopup = "OpenCardInfoPopup";
// The card and artifact names write Levelup with a small u, while OpenSkinLevelUpPopup and
// OpenUserLevelUpPpoup write LevelUp. The comparison respects case, so "OpenCardLevelUpPopup"
// would match nothing.
inline constexpr std::string_view OpenCardLevelupPopup = "OpenCardLevelupPopup";
inline constexpr std::string_view OpenArtifactLevelupPopup = "OpenArtifactLevelupPopup";
inline constexpr std::string_view OpenSkinLevelUpPopup = "OpenSkinLevelUpPopup";
inline constexpr std::string_view OpenRewardPopup = "OpenRewardPopup";
inline constexpr std::string_view OpenRewardSummaryPopup = "OpenRewardSummaryPopup";
inline constexpr std::string_view OpenNewCardPopup = "OpenNewCardPopup";
// Ppoup is in the value as well as in the constant's name. Changing the literal on one side only,
// in code or in data, would part senders from receivers.
inline constexpr std::string_view OpenUserLevelUpPpoup = "OpenUserLevelUpPpoup";
inline constexpr std::string_view OpenQuestPopup = "OpenQuestPopup";
inline constexpr std::string_view OpenLevelQuestPopup = "OpenLevelQuestPopup";
inline constexpr std::string_view OpenArenaListPopup = "OpenArenaListPopup";
inline constexpr std::string_view OpenBattleFindInvaderPopup = "OpenBattleFindInvaderPopup";
inline constexpr std::string_view OpenBattlePassPopup = "OpenBattlePassPopup";
inline constexpr std::string_view OpenTavrendelCastlePopup = "OpenTavrendelCastlePopup";
inline constexpr std::string_view OpenTavrendelArtifactPopup = "OpenTavrendelArtifactPopup";
inline constexpr std::string_view OpenTavrendelSkinPopup = "OpenTavrendelSkinPopup";
inline constexpr std::string_view OpenTavrendelGemMinePopup = "OpenTavrendelGemMinePopup";
inline constexpr std::string_view OpenTavrendelTrophyShopPopup = "OpenTavrendelTrophyShopPopup";
inline constexpr std::string_view OpenTavrendelBuildPopup = "OpenTavrendelBuildPopup";
inline constexpr std::string_view OpenTavrendelBuildPopupComplete = "OpenTavrendelBuildPopupComplete";
inline constexpr std::string_view OpenTavrendelBuildingUpgradeEffectPopup = "OpenTavrendelBuildingUpgradeEffectPopup";
inline constexpr std::string_view OpenTavrendelArtifactLabeUpgradePopup = "OpenTavrendelArtifactLabeUpgradePopup";
// Five upgrade info names follow, for Castle, Artifact, Skin, GemMine and TrophyShop.
// OpenTavrendelUpgradeInfoPopup, further down among the building notices, names no building and is
// a sixth, separate message.
inline constexpr std::string_view OpenTavrendelCastleUpgradeInfoPopup = "OpenTavrendelCastleUpgradeInfoPopup";
inline constexpr std::string_view OpenTavrendelArtifactUpgradeInfoPopup = "OpenTavrendelArtifactUpgradeInfoPopup";
inline constexpr std::string_view OpenTavrendelSkinUpgradeInfoPopup = "OpenTavrendelSkinUpgradeInfoPopup";
inline constexpr std::string_view OpenTavrendelGemMineUpgradeInfoPopup = "OpenTavrendelGemMineUpgradeInfoPopup";
inline constexpr std::string_view OpenTavrendelTrophyShopUpgradeInfoPopup = "OpenTavrendelTrophyShopUpgradeInfoPopup";
inline constexpr std::string_view OpenTavrendelTrophyExchangeEffectPopup = "OpenTavrendelTrophyExchangeEffectPopup";
inline constexpr std::string_view OpenTavrendelTrophyVariancePopup = "OpenTavrendelTrophyVariancePopup";
inline constexpr std::string_view OpenArtifactInfoPopup = "OpenArtifactInfoPopup";
inline constexpr std::string_view OpenSkinInfoPopup = "OpenSkinInfoPopup";
inline constexpr std::string_view OpenBuffInfoPopup = "OpenBuffInfoPopup";
inline constexpr std::string_view OpenTrophyShopTradeConfirmPopup = "OpenTrophyShopTradeConfirmPopup";
inline constexpr std::string_view OpenIdleCurrencyMultiAdsChancePopup = "OpenIdleCurrencyMultiAdsChancePopup";
inline constexpr std::string_view OpenArenaInfoPopup = "OpenArenaInfoPopup";
inline constexpr std::string_view OpenHireCarpenterAdPopup = "OpenHireCarpenterAdPopup";
inline constexpr std::string_view OpenMonsterInfoPopup = "OpenMonsterInfoPopup";
inline constexpr std::string_view OpenBattlePassInfoPopup = "OpenBattlePassInfoPopup";
inline constexpr std::string_view OpenUserInfoPopup = "OpenUserInfoPopup";
inline constexpr std::string_view OpenNickNamePopup = "OpenNickNamePopup";
inline constexpr std::string_view OpenSimpleShopPopup = "OpenSimpleShopPopup";
inline constexpr std::string_view OpenContentsInfoPopup = "OpenContentsInfoPopup";
inline constexpr std::string_view OpenSeasonResultPopup = "OpenSeasonResultPopup";
inline constexpr std::string_view OpenAdRewardChancePopup = "OpenAdRewardChancePopup";
inline constexpr std::string_view OpenPersonalPackagePromotionPopup = "OpenPersonalPackagePromotionPopup";
inline constexpr std::string_view OpenBoostPackagePopup = "OpenBoostPackagePopup";
inline constexpr std::string_view OpenAttendanceRewardPopup = "OpenAttendanceRewardPopup";
inline constexpr std::string_view OpenFreeCardPackPopup = "OpenFreeCardPackPopup";
inline constexpr std::string_view OpenReviewPopup = "OpenReviewPopup";
// Do not recognise popup requests by a "Popup" ending. Among the names that begin with Open, this
// one ends in View, OpenTavrendelBuildPopupComplete in Complete and OpenUserLevelUpPpoup in Ppoup,
// so such a test would miss all three.
inline constexpr std::string_view OpenArenaMonsterInfoPopupView = "OpenArenaMonsterInfoPopupView";
inline constexpr std::string_view OpenProloguePopup = "OpenProloguePopup";
inline constexpr std::string_view OpenOptionPopup = "OpenOptionPopup";
inline constexpr std::string_view OpenLocalizePopup = "OpenLocalizePopup";
inline constexpr std::string_view OpenCreditPopup = "OpenCreditPopup";
inline constexpr std::string_view OpenCloudDataPopup = "OpenCloudDataPopup";
inline constexpr std::string_view OpenGuideQuestPopup = "OpenGuideQuestPopup";
inline constexpr std::string_view OpenPiggyBankPopup = "OpenPiggyBankPopup";
inline constexpr std::string_view OpenChallengePvPPopup = "OpenChallengePvPPopup";
inline constexpr std::string_view OpenPvPTierInfoPopup = "OpenPvPTierInfoPopup";
inline constexpr std::string_view OpenPvPListPopup = "OpenPvPListPopup";
inline constexpr std::string_view OpenPvPBattlePassPopup = "OpenPvPBattlePassPopup";
inline constexpr std::string_view OpenPvPDeckPopup = "OpenPvPDeckPopup";
inline constexpr std::string_view OpenPvPFindOpponentPopup = "OpenPvPFindOpponentPopup";
inline constexpr std::string_view OpenPvPMatchOpponentPopup = "OpenPvPMatchOpponentPopup";
inline constexpr std::string_view OpenPvPBattlePassInfoPopup = "OpenPvPBattlePassInfoPopup";
inline constexpr std::string_view OpenPvPTicketShopPopup = "OpenPvPTicketShopPopup";
inline constexpr std::string_view OpenPvPSeasonResultPopup = "OpenPvPSeasonResultPopup";
inline constexpr std::string_view OpenPvPSeasonStartPopup = "OpenPvPSeasonStartPopup";
inline constexpr std::string_view OpenTermsPopup = "OpenTermsPopup";
// The three reward popup names are apart from the general ClosePopup and SetLockClosePopup. A
// receiver that compares only with the general names takes none of these.
inline constexpr std::string_view CheckRewardPopupLockClose = "CheckRewardPopupLockClose";
inline constexpr std::string_view SetRewardPopupLockClose = "SetRewardPopupLockClose";
inline constexpr std::string_view CloseRewardPopup = "CloseRewardPopup";
inline constexpr std::string_view OpenGameResultPopup = "OpenGameResultPopup";
inline constexpr std::string_view OpenGameWaveClearPopup = "OpenGameWaveClearPopup";
inline constexpr std::string_view OpenGameSelectAbilityPopup = "OpenGameSelectAbilityPopup";
inline constexpr std::string_view OpenGameSpecialAbilityPopup = "OpenGameSpecialAbilityPopup";
inline constexpr std::string_view OpenGameClearPopup = "OpenGameClearPopup";
inline constexpr std::string_view OpenGameFailedPopup = "OpenGameFailedPopup";
inline constexpr std::string_view OpenGamePausePopup = "OpenGamePausePopup";
// Waitng is the spelling in the sent value too, so a literal with the usual spelling would not
// match.
inline constexpr std::string_view OpenPvPWaitngForPlayerPopup = "OpenPvPWaitngForPlayerPopup";
inline constexpr std::string_view OpenGamePvPSurrenderPopup = "OpenGamePvPSurrenderPopup";
inline constexpr std::string_view OpenGameDebugStatPopup = "OpenGameDebugStatPopup";
inline constexpr std::string_view OpenGamePvPArtifactSelectPopup = "OpenGamePvPArtifactSelectPopup";
inline constexpr std::string_view OpenGamePvPWinPopup = "OpenGamePvPWinPopup";
inline constexpr std::string_view OpenGamePvPLosePopup = "OpenGamePvPLosePopup";
inline constexpr std::string_view OpenGamePvPArtifactSelectAfterPopup = "OpenGamePvPArtifactSelectAfterPopup";

// Passes, quests, results and reward buttons
inline constexpr std::string_view OnGuideQuestReflash = "OnGuideQuestReflash";
inline constexpr std::string_view OnBattlePassReflash = "OnBattlePassReflash";
// Free or Premium, with or without Prev, gives four separate names. Code that handles every reward
// of this kind has to compare with all four.
inline constexpr std::string_view OnBattlePassRewardFree = "OnBattlePassRewardFree";
inline constexpr std::string_view OnBattlePassRewardPremium = "OnBattlePassRewardPremium";
inline constexpr std::string_view OnBattlePassPrevRewardFree = "OnBattlePassPrevRewardFree";
inline constexpr std::string_view OnBattlePassPrevRewardPremium = "OnBattlePassPrevRewardPremium";
inline constexpr std::string_view OnBattleInvaderMonsterReflash = "OnBattleInvaderMonsterReflash";
inline constexpr std::string_view OnResultPopupConfirm = "OnResultPopupConfirm";
inline constexpr std::string_view OnPausePopupHome = "OnPausePopupHome";
inline constexpr std::string_view OnPausePopupContinue = "OnPausePopupContinue";
// The QuestTask names have no leading On, as is also true of the shot, scene and Open names. The
// prefix is therefore no test for whether a text is a message name.
inline constexpr std::string_view QuestTaskReward = "QuestTaskReward";
inline constexpr std::string_view QuestTaskReflash = "QuestTaskReflash";
inline constexpr std::string_view QuestTaskImmediateReflash = "QuestTaskImmediateReflash";
inline constexpr std::string_view OnAttendanceRewardClick = "OnAttendanceRewardClick";
inline constexpr std::string_view OnAttendanceAdsRewardClick = "OnAttendanceAdsRewardClick";
inline constexpr std::string_view OnGuideQuestRewardClick = "OnGuideQuestRewardClick";
inline constexpr std::string_view OnRewardCardClick = "OnRewardCardClick";
inline constexpr std::string_view OnLevelQuestRewardClick = "OnLevelQuestRewardClick";
inline constexpr std::string_view OnLevelQuestLockContentsClick = "OnLevelQuestLockContentsClick";
inline constexpr std::string_view OnBattleRewardClick = "OnBattleRewardClick";
inline constexpr std::string_view OnFreeCardPackRewardClick = "OnFreeCardPackRewardClick";
inline constexpr std::string_view OnFreeCardPackAdsRewardClick = "OnFreeCardPackAdsRewardClick";
inline constexpr std::string_view OnFreeCardPackRewardState = "OnFreeCardPackRewardState";
inline constexpr std::string_view OnRewardMineClick = "OnRewardMineClick";
// The place of Ads varies: before Reward in OnAttendanceAdsRewardClick and
// OnFreeCardPackAdsRewardClick, after it here, and at the very end in
// OnTavrendelTrophyExchangeAds. The advert variant of a name cannot be formed mechanically.
inline constexpr std::string_view OnRewardAdsMineClick = "OnRewardAdsMineClick";

// Toast and popover
inline constexpr std::string_view OnToast = "OnToastMessage";
inline constexpr std::string_view OnPopover = "OnPopover";
inline constexpr std::string_view OnClosePopover = "OnClosePopover";

// Shop purchases and shop scrolling
inline constexpr std::string_view OnShopBattlePassPackagePurchase = "OnShopBattlePassPackagePurchase";
inline constexpr std::string_view OnShopPvPBattlePassPackagePurchase = "OnShopPvPBattlePassPackagePurchase";
inline constexpr std::string_view OnShopArenaPackagePurchase = "OnShopArenaPackagePurchase";
inline constexpr std::string_view OnShopPeriodPackagePurchase = "OnShopPeriodPackagePurchase";
inline constexpr std::string_view OnShopPersonalPackagePurchase = "OnShopPersonalPackagePurchase";
inline constexpr std::string_view OnShopNoAdsPackagePurchase = "OnShopNoAdsPackagePurchase";
inline constexpr std::string_view OnShopGrowthBoosterPackagePurchase = "OnShopGrowthBoosterPackagePurchase";
// A question: a reward popup still grants or reveals (answered true by it).
inline constexpr std::string_view IsRewardGrantPending = "IsRewardGrantPending";
// The value leaves out Shop: "OnGoldPurchase". The gem and card box purchases below do the same,
// while the scroll, daily box and pig bank purchases keep it, so the values cannot be built from a
// common prefix. This one also begins with the whole value of OnGold.
inline constexpr std::string_view OnShopGoldPurchase = "OnGoldPurchase";
inline constexpr std::string_view OnShopGemPurchase = "OnGemPurchase";
inline constexpr std::string_view OnShopScrollPurchase = "OnShopScrollPurchase";
inline constexpr std::string_view OnShopCardBoxPurchase = "OnCardBoxPurchase";
inline constexpr std::string_view OnShopDailyBoxPurchase = "OnShopDailyBoxPurchase";
// Written PigBank, whereas the popup request is OpenPiggyBankPopup; the two names cannot be
// derived from one shared word.
inline constexpr std::string_view OnShopPigBankPurchase = "OnShopPigBankPurchase";
inline constexpr std::string_view OnShopDailyReflashAll = "OnShopDailyReflashAll";
inline constexpr std::string_view OnShopBattlePassScroll = "OnShopBattlePassScroll";
inline constexpr std::string_view OnShopPvPBattlePassScroll = "OnShopPvPBattlePassScroll";
inline constexpr std::string_view OnShopArenaPackageScroll = "OnShopArenaPackageScroll";
// The personal and period scroll names drop the Package that their purchase names have, but
// OnShopArenaPackageScroll keeps it. Replacing Purchase by Scroll in a purchase name therefore
// works for the arena package and not for these two.
inline constexpr std::string_view OnShopPersonalScroll = "OnShopPersonalScroll";
inline constexpr std::string_view OnShopPeriodScroll = "OnShopPeriodScroll";
inline constexpr std::string_view OnShopDailyScroll = "OnShopDailyScroll";
inline constexpr std::string_view OnShopCardBoxScroll = "OnShopCardBoxScroll";
// The doubled word is intended by the pattern: the first Scroll stands where Gold and Gem stand in
// the next two names, and the second is the ending they share. OnShopScrollPurchase is its
// purchase counterpart.
inline constexpr std::string_view OnShopScrollScroll = "OnShopScrollScroll";
inline constexpr std::string_view OnShopGoldScroll = "OnShopGoldScroll";
inline constexpr std::string_view OnShopGemScroll = "OnShopGemScroll";

// Reward frames, town buildings and other UI notices
inline constexpr std::string_view OnRewardSingleFrameClick = "OnRewardSingleFrameClick";
inline constexpr std::string_view OnRewardBoxFrameClick = "OnRewardBoxFrameClick";
inline constexpr std::string_view OnTavrendelBuildingClick = "OnTavrendelBuildingClick";
// Unlike the card and artifact upgrades, this value has no trailing blank. It is also the
// beginning of the Complete name below, which only a whole comparison keeps apart.
inline constexpr std::string_view OnTavrendelBuildingUpgrade = "OnTavrendelBuildingUpgrade";
inline constexpr std::string_view OnTavrendelBuildingUpgradeComplete = "OnTavrendelBuildingUpgradeComplete";
inline constexpr std::string_view OpenTavrendelUpgradeInfoPopup = "OpenTavrendelUpgradeInfoPopup";
inline constexpr std::string_view OnTavrendelTrophyExchange = "OnTavrendelTrophyExchange";
inline constexpr std::string_view OnTavrendelTrophyExchangeAds = "OnTavrendelTrophyExchangeAds";
// A false put through MakeParamSet still arrives as a one-item set, EventParam<bool> holding
// false. Only null pointers and nullptr turn into an absent set, so absence and false stay
// distinguishable.
inline constexpr std::string_view OnCardInfoPopupUseButtonEnable = "OnCardInfoPopupUseButtonEnable";
inline constexpr std::string_view OnSkinCardPanelChanged = "OnSkinCardPanelChanged";
inline constexpr std::string_view OnLanguageClick = "OnLanguageClick";

// Units, castles, portal and counts in battle
inline constexpr std::string_view OnUnitSlingEnd = "OnUnitSlingEnd";
inline constexpr std::string_view OnUnitDeadLine = "OnUnitDeadLine";
inline constexpr std::string_view OnUnitWallBottom = "OnUnitWallBottom";
// A set made from a raw pointer copies the pointer and owns nothing. Keeping such a set after the
// message does not keep the object alive; an item held as a shared_ptr would.
inline constexpr std::string_view OnUnitDie = "OnUnitDie";
inline constexpr std::string_view OnUnitKill = "OnUnitKill";
// Evation is the text that is sent, so receivers must use the same spelling.
inline constexpr std::string_view OnUnitEvation = "OnUnitEvation";
inline constexpr std::string_view OnAttack = "OnAttack";
inline constexpr std::string_view OnActionFX = "OnActionFX";
inline constexpr std::string_view OnEnterSpecialAttack = "OnEnterSpecialAttack";
inline constexpr std::string_view OnSpecialAttack = "OnSpecialAttack";
inline constexpr std::string_view OnActionDurability = "OnActionDurability";
// Begins with the whole of OnActionDurability, so a prefix test for that name would also take this
// Stop message.
inline constexpr std::string_view OnActionDurabilityStop = "OnActionDurabilityStop";
inline constexpr std::string_view OnCastleDamage = "OnCastleDamage";
inline constexpr std::string_view OnCastleHP = "OnCastleHP";
inline constexpr std::string_view OnSlingInfoShow = "OnSlingInfoShow";
inline constexpr std::string_view OnSlingInfoHide = "OnSlingInfoHide";
// The value is "OnBossMonsterDamage" and shares only the leading On with the constant's name.
// Someone tracing messages by their text has to look for that value; OnCastleHP and
// OnCastleDamage, by contrast, are sent under their own names.
inline constexpr std::string_view OnPortalHP = "OnBossMonsterDamage";
inline constexpr std::string_view OnCharacterCountChange = "OnCharacterCountChange";
// A count of 0 is sent like any other number: MakeParamSet(0) gives EventParam<int> holding 0, not
// an absent set. A receiver can therefore treat a missing set and a count of zero as different
// cases.
inline constexpr std::string_view OnMonsterCountChange = "OnMonsterCountChange";
// Starts with the whole value of OnMana, one more pair that only a comparison of the full text
// tells apart.
inline constexpr std::string_view OnManaPotionEffect = "OnManaPotionEffect";
}  // namespace qm::EventName
