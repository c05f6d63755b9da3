/*
 * Ties console command names to the cheat functions and offers the argument parsing those
 * functions use. Start walks one table and registers each function under its name, after which the
 * console calls the cheats directly. Update adds keyboard shortcuts that depend on two static mode
 * flags, and LateUpdate drives the creative preview. The two Convert functions never report bad
 * input: they fall back to an empty text or 0, and each cheat decides what that means.
 */
#include "devtools/cheat_system.h"

#include <charconv>
#include <variant>

#include "devtools/battle_cheats.h"
#include "devtools/collection_cheats.h"
#include "devtools/console.h"
#include "devtools/creative_cheats.h"
#include "devtools/player_cheats.h"
#include "devtools/progress_cheats.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"

namespace qm {

std::string CheatData::MonsterKey;
// Turned on by BattleCheats::TestStageMode; Update reads it to allow the spawn key.
bool CheatSystem::isTestStageMode = false;
// While true, Update lets the 1 and 2 keys call ZCreative_ChangeCharacter.
bool CheatSystem::isCreateveMode = false;

namespace {

using NoArgs = void (*)();
using OneArg = void (*)(const std::string&);

// The function's signature picks the alternative held in run, and that in turn decides how Start
// registers it. ClearStage lands in NoArgs, MonsterSpawn in OneArg.
struct Registration {
  const char* name;
  std::variant<std::monostate, NoArgs, OneArg> run;  // monostate: not in this build yet
};

// Every cheat, in the order the console lists them.
const Registration kRegistrations[] = {
    {"Level", PlayerCheats::Level},
    {"Exp", PlayerCheats::Exp},
    {"Gold", PlayerCheats::Gold},
    {"Gem", PlayerCheats::Gem},
    {"SkinScroll", PlayerCheats::SkinScroll},
    {"BuffCoin", PlayerCheats::BuffCoin},
    {"Trophy", PlayerCheats::Trophy},
    {"Star", PlayerCheats::Star},
    {"PvPCrown", PlayerCheats::PvPCrown},
    {"PvPStar", PlayerCheats::PvPStar},
    {"ClearGold", PlayerCheats::ClearGold},
    {"ClearGem", PlayerCheats::ClearGem},
    {"ClearScroll", PlayerCheats::ClearScroll},
    {"ClearBuffCoin", PlayerCheats::ClearBuffCoin},
    {"SubTrophy", PlayerCheats::SubTrophy},
    {"Arena", PlayerCheats::Arena},
    {"ArenaRewardTropy", PlayerCheats::ArenaRewardTropy},
    {"AddTime", PlayerCheats::AddTime},
    {"AddTimeDay", PlayerCheats::AddTimeDay},
    {"AddTimeHour", PlayerCheats::AddTimeHour},
    {"AddTimeMinute", PlayerCheats::AddTimeMinute},
    {"AddTimeSecond", PlayerCheats::AddTimeSecond},
    {"SubTime", PlayerCheats::SubTime},
    {"SubTimeDay", PlayerCheats::SubTimeDay},
    {"SubTimeHour", PlayerCheats::SubTimeHour},
    {"SubTimeMinute", PlayerCheats::SubTimeMinute},
    {"SubTimeSecond", PlayerCheats::SubTimeSecond},
    {"TestStageMode", BattleCheats::TestStageMode},
    {"ClearStage", BattleCheats::ClearStage},
    {"FaileStage", BattleCheats::FaileStage},
    {"MonsterSpawn", BattleCheats::MonsterSpawn},
    {"MonsterClear", BattleCheats::MonsterClear},
    {"MonsterStop", BattleCheats::MonsterStop},
    {"CharacterClear", BattleCheats::CharacterClear},
    {"CastleHP", BattleCheats::CastleHP},
    {"PortalHP", BattleCheats::PortalHP},
    {"StopPlayTime", BattleCheats::StopPlayTime},
    {"OpenCardAll", CollectionCheats::OpenCardAll},
    {"OpenArtifactAll", CollectionCheats::OpenArtifactAll},
    {"OpenSkinAll", CollectionCheats::OpenSkinAll},
    {"OpenBuildingAll", CollectionCheats::OpenBuildingAll},
    {"OpenBuffAll", CollectionCheats::OpenBuffAll},
    {"OpenCard", CollectionCheats::OpenCard},
    {"OpenArtifact", CollectionCheats::OpenArtifact},
    {"OpenSkin", CollectionCheats::OpenSkin},
    {"OpenBuilding", CollectionCheats::OpenBuilding},
    {"OpenBuff", CollectionCheats::OpenBuff},
    {"AddCard", CollectionCheats::AddCard},
    {"OpenPopup", CollectionCheats::OpenPopup},
    {"OpenPromotionPopup", CollectionCheats::OpenPromotionPopup},
    {"OpenAdChancePopup", CollectionCheats::OpenAdChancePopup},
    {"OpenClearPopup", CollectionCheats::OpenClearPopup},
    {"CardTrophy", CollectionCheats::CardTrophy},
    {"CardTrophyAll", CollectionCheats::CardTrophyAll},
    {"PlayTime", BattleCheats::PlayTime},
    {"SuddenDeath", BattleCheats::SuddenDeath},
    {"CompleteQuestTaskAll", ProgressCheats::CompleteQuestTaskAll},
    {"CompleteGuideQuest", ProgressCheats::CompleteGuideQuest},
    {"CompleteGuideQuestAll", ProgressCheats::CompleteGuideQuestAll},
    {"RewardItem", CollectionCheats::RewardItem},
    {"Tutorial", ProgressCheats::Tutorial},
    {"TutorialRemove", ProgressCheats::TutorialRemove},
    {"ShopPersonalReflash", CollectionCheats::ShopPersonalReflash},
    {"TimeScale", BattleCheats::TimeScale},
    {"DailyStageReward", PlayerCheats::DailyStageReward},
    {"PigGold", PlayerCheats::PigGold},
    {"ArenaRewardAll", PlayerCheats::ArenaRewardAll},
    {"CompleteTavrendelCastleQuest", CollectionCheats::CompleteTavrendelCastleQuest},
    {"Stupid", PlayerCheats::Stupid},
    {"ShowMediationDebugger", BattleCheats::ShowMediationDebugger},
    {"ZCreative_CreativeMode", CreativeCheats::ZCreative_CreativeMode},
    {"ZCreative_UIDungeonInactive", CreativeCheats::ZCreative_UIDungeonInactive},
    {"ZCreative_OneShotController", CreativeCheats::ZCreative_OneShotController},
    {"ZCreative_ChangeCharacter", CreativeCheats::ZCreative_ChangeCharacter},
    {"ZCreative_TerretInactive", CreativeCheats::ZCreative_TerretInactive},
    {"ZCreative_PreviewModeStart", CreativeCheats::ZCreative_PreviewModeStart},
    {"ZCreative_PreviewModeStop", CreativeCheats::ZCreative_PreviewModeStop},
    {"PShotEnemyCharacter", BattleCheats::PShotEnemyCharacter},
    {"PPvPTicket", PlayerCheats::PPvPTicket},
    {"PClearPvPTicket", PlayerCheats::PClearPvPTicket},
    {"PBattlePassFreeReward", PlayerCheats::PBattlePassFreeReward},
    {"PBattlePassPremiumReward", PlayerCheats::PBattlePassPremiumReward},
};
// Adding or removing a row must change this number as well, or the build stops here. That catches
// a cheat dropped from the table by accident.
static_assert(std::size(kRegistrations) == 82);

}  // namespace

void CheatSystem::Start() {
  for (const Registration& r : kRegistrations) {
    // Wrapping the pointer in the matching Command type selects the right AddCommand overload. A
    // monostate row matches neither branch and is passed over, so it counts in the table but never
    // reaches the console.
    if (const NoArgs* run = std::get_if<NoArgs>(&r.run)) AddCommand(r.name, Ostrel::Command::NoArgs(*run));
    else if (const OneArg* runArg = std::get_if<OneArg>(&r.run)) AddCommand(r.name, Ostrel::Command::OneStringArg(*runArg));
  }
}

void CheatSystem::Update() {
  InputState* input = Engine::Get().FindService<InputState>();
  // An open console has the keyboard.
  if (!input || (Ostrel::Console::singleton && Ostrel::Console::singleton->IsOpen())) return;
  // The else lets at most one change through per frame; with both keys pressed together, 1 wins.
  if (isCreateveMode) {
    if (input->GetKeyDown(Key::Num1)) CreativeCheats::ZCreative_ChangeCharacter("1");
    else if (input->GetKeyDown(Key::Num2)) CreativeCheats::ZCreative_ChangeCharacter("2");
  }
  // Only the flag is tested here. The flag can be on without an arena battle, in which case
  // MonsterSpawn logs its warning and spawns nothing.
  if (isTestStageMode && input->GetKeyDown(Key::KeypadPlus)) BattleCheats::MonsterSpawn(BattleCheats::kShortcutMonster);
}

void CheatSystem::LateUpdate() { CreativeCheats::FollowPreviewTarget(); }

// The index counts from 0 and includes the empty words GetParams keeps. For "Monster_10007 5",
// index 1 gives "5" and index 2 gives an empty text; with two blanks between the words, index 1 is
// empty and "5" moves to index 2.
std::string CheatSystem::ConvertText(const std::string& text, int index) {
  std::optional<std::vector<std::string>> words = GetParams(text);
  if (!words || index < 0 || index >= int(words->size())) return {};
  return (*words)[size_t(index)];
}

// Zero is both a real value and the answer for anything unreadable, so a cheat cannot tell "0"
// from a missing or mistyped word. Cheats that give 0 a meaning of its own, such as CastleHP,
// therefore apply it to a bare command too.
int CheatSystem::ConvertNumber(const std::string& text, int index) {
  const std::string word = ConvertText(text, index);
  int n = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  // The whole word must be a number that fits an int: "-5" gives -5, but "12x" stops before its
  // end, "+5" is not accepted by from_chars, and "3000000000" is out of range, so these three give
  // 0.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return 0;
  return n;
}

}  // namespace qm
