// Every text the player reads: the text of a "Localize_" key in the current
// language with English as fallback (a missing key shows as the key plus
// " Not Find", an empty text as the key plus " Empty"), and random tips and
// town lines. The game data hands it the localisation table's rows when the
// tables load; the display names of the game's enumerations and rewards are
// the data layer's (data/localize_names.h). A language change raises
// onChangeLocalize, on which the Localize labels refresh and the profile keeps
// the choice. Only the offered languages are read: any other reads, and shows
// as current, English. A plain manager created on first use; it also answers
// the foundation's text lookup.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/device.h"
#include "foundation/singleton.h"

namespace qm {

// Subscribers of a language change. Adding and removing are safe at any
// time, also from inside a subscriber; each raise reaches the subscribers of
// its start that are still subscribed.
class LocalizeEvent {
 public:
  using Handler = std::function<void()>;
  // Returns an id for Remove.
  int Add(Handler handler);
  void Remove(int id);
  void Raise();
  size_t count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

// One key's texts, a cell per language column of the localisation table.
struct LocalizeText {
  std::string ko, en, jp, tw, pt, fr, es, de;
};

class LocalizeManager : public Singleton<LocalizeManager> {
 public:
  static constexpr std::string_view LocalizeTableKey = "Localize";
  static constexpr std::string_view Localize_Tip_Beginner_Contains = "Localize_Tip_Beginner_";
  static constexpr std::string_view Localize_Tip_Contains = "Localize_Tip_";
  static constexpr std::string_view Localize_Tavrendel_Castle_NPC = "Localize_NPC_Script_Castle_";
  static constexpr std::string_view Localize_Tavrendel_Artifact_NPC = "Localize_NPC_Script_Artifact_";
  static constexpr std::string_view Localize_Tavrendel_Skin_NPC = "Localize_NPC_Script_Skin_";
  static constexpr std::string_view Localize_Tavrendel_GemMine_NPC = "Localize_NPC_Script_GemMine_";
  static constexpr std::string_view Localize_Tavrendel_TrophyShop_NPC = "Localize_NPC_Script_TrophyShop_";
  static constexpr int kEnglish = 10;

  LocalizeManager();

  // The platform's language number of the language shown; English until
  // Initialize, and always one of OfferedLanguages after it.
  int systemLanguage = kEnglish;
  LocalizeEvent onChangeLocalize;

  std::vector<std::string> localizeTipBeginnerKeyList;
  std::vector<std::string> localizeTipKeyList;
  std::vector<std::string> localizeTavrendelCastleKeyList;
  std::vector<std::string> localizeTavrendelArtifactList;
  std::vector<std::string> localizeTavrendelSkinKeyList;
  std::vector<std::string> localizeTavrendelGemMineKeyList;
  std::vector<std::string> localizeTavrendelTrophyShopKeyList;

  // The localisation table's rows in table order; replaces the texts held.
  void SetTexts(std::vector<std::pair<std::string, LocalizeText>> rows);
  // Fills the key lists once and takes the profile's language; in a test
  // build a forced language of the build configuration wins.
  void Initialize(int profileLanguage);
  // Sets the manager's language (English for one not offered), then raises the event (the profile's copy
  // follows it there).
  void ChangeLanguage(int language);
  void OnChangeLocalize() { onChangeLocalize.Raise(); }

  // The languages with authored texts for every key, in the order the
  // language popup lists them, English (the source) first.
  static std::span<const SystemLanguage> OfferedLanguages();
  // `language` when it is offered, else English.
  static int OfferedOrEnglish(int language);

  static std::string Localize(std::string_view key);
  static std::string LocalizeRandom(std::span<const std::string> keys);
  static std::string LocalizeRandomTip();
  static std::string LocalizeRandomBeginnerTip();

 private:
  std::map<std::string, LocalizeText, std::less<>> texts_;
  std::vector<std::string> order_;
};

}  // namespace qm
