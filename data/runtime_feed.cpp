/*
 * Copies table rows into the localisation and sound services, and gives the running services
 * callbacks for what can change during play. The copies stay as they were fed until FeedTables
 * runs again. The callbacks capture nothing and ask Data each time, so a changed option or trophy
 * count counts at the next call.
 */
#include "data/runtime_feed.h"

#include <string>
#include <utility>
#include <vector>

#include "app/localize_manager.h"
#include "app/sound_manager.h"
#include "app/sound_table.h"
#include "app/timer_manager.h"
#include "app/ui_transition.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

// The profile's subscription to language changes, one per engine.
struct LanguageLink {
  // 0 means that nothing is subscribed yet.
  int subscription = 0;
};

}  // namespace

void RuntimeFeed::FeedTables() {
  std::vector<std::pair<std::string, LocalizeText>> texts;
  for (const TableLocalizeData& row : TableData::GetTableLocalizeDictionary())
    texts.emplace_back(row.Key, LocalizeText{row.ko, row.en, row.jp, row.tw, row.pt, row.fr, row.es, row.de});
  LocalizeManager::Instance().SetTexts(std::move(texts));

  SoundTable& sounds = SoundTable::Get();
  // Emptied first, so that feeding again leaves no row that has gone from the table.
  sounds.rows.clear();
  for (const TableSoundData& row : TableData::GetTableSoundDictionary())
    sounds.rows.insert_or_assign(row.Key, SoundEntry{row.clip, row.volum, row.play_type});
  sounds.playLimit = int(TableData::GetDefineValue(SoundManager::PlayLimitKey));
}

void RuntimeFeed::LinkProfile() {
  LocalizeManager& localize = LocalizeManager::Instance();
  LanguageLink& link = Engine::Get().Service<LanguageLink>();
  // The earlier subscription goes first; otherwise linking twice would run the handler twice for
  // each language change.
  if (link.subscription) localize.onChangeLocalize.Remove(link.subscription);
  link.subscription = localize.onChangeLocalize.Add(
      [] { Data::User().systemLanguage = LocalizeManager::Instance().systemLanguage; });

  SoundTable& sounds = SoundTable::Get();
  sounds.isBGM = [] { return Data::Option().isBGM; };
  sounds.isSFX = [] { return Data::Option().isSFX; };

  UITransition::SetBeginnerTipRule([] {
    // A trophy count equal to the limit still gets beginner tips.
    return float(Data::User().trophy) <= TableData::GetDefineValue(UITransition::BeginnerTipTrophyKey);
  });
  TimerManager::Instance().passDayCheck = [] { return Data::Game().CheckPassDay(); };
}

}  // namespace qm
