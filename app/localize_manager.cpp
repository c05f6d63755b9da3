/*
 * Holds the text table, picks the current language and turns keys into text. SetTexts fills the
 * table, then Initialize sorts the keys into the tip and NPC lists and sets the language, so the
 * texts must be in place first. ChangeLanguage switches the language and notifies listeners, which
 * read their text again through Localize. LocalizeEvent keeps those listeners and lets them
 * subscribe or unsubscribe while a change is being announced.
 */
#include "app/localize_manager.h"

#include "foundation/collection_extensions.h"
#include "foundation/global_data.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

// The foundation's texts (countdown words) read through the current
// engine's manager; this object itself holds nothing.
class ManagerTextLookup : public ITextLookup {
 public:
  std::string Localize(std::string_view key) const override { return LocalizeManager::Localize(key); }
};
// A static object, so the pointer bound in the constructor stays valid whichever manager is
// current.
const ManagerTextLookup kTextLookup;

constexpr SystemLanguage kOffered[] = {SystemLanguage::English, SystemLanguage::French, SystemLanguage::German,
                                       SystemLanguage::Spanish};

// The other columns stay in the table for later languages but are not read
// until they are offered: a half-filled column would mix two languages.
const std::string& Cell(const LocalizeText& row, int language) {
  // A language that is not offered is mapped to English first and so ends in the default case.
  switch (SystemLanguage(LocalizeManager::OfferedOrEnglish(language))) {
    case SystemLanguage::French: return row.fr;
    case SystemLanguage::German: return row.de;
    case SystemLanguage::Spanish: return row.es;
    default: return row.en;
  }
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

int LocalizeEvent::Add(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  int id = nextId_++;
  // The handler is held by a shared_ptr so that a snapshot in Raise keeps it alive even if it
  // removes itself while running.
  handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
  return id;
}

void LocalizeEvent::Remove(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

size_t LocalizeEvent::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlers_.size();
}

void LocalizeEvent::Raise() {
  // Handlers run from a copy and outside the lock, because one that calls Add or Remove would
  // otherwise lock the same mutex twice. A handler added during the call is not in the copy and
  // waits for the next Raise.
  std::vector<std::pair<int, std::shared_ptr<Handler>>> snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot = handlers_;
  }
  for (auto& [id, handler] : snapshot) {
    bool subscribed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Looks the id up again just before the call, so a handler removed by an earlier one in the
      // same round is skipped.
      subscribed = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& h) { return h.first == id; });
    }
    if (subscribed && *handler) (*handler)();
  }
}

LocalizeManager::LocalizeManager() { TextLookup::Bind(&kTextLookup); }

void LocalizeManager::SetTexts(std::vector<std::pair<std::string, LocalizeText>> rows) {
  texts_.clear();
  order_.clear();
  for (auto& [key, text] : rows) {
    // second is true only for a new key. A repeated key therefore takes the later text but keeps
    // its first place in order_, and is listed once. The map copies the key, which leaves it free
    // to be moved into order_ afterwards.
    if (texts_.insert_or_assign(key, std::move(text)).second) order_.push_back(std::move(key));
  }
}

void LocalizeManager::Initialize(int profileLanguage) {
  // Once both tip lists have entries, later calls skip the scan and only set the language.
  if (localizeTipKeyList.empty() || localizeTipBeginnerKeyList.empty()) {
    for (std::string_view key : order_) {
      bool tip = false;
      // The two tip tests are separate, so a key that contains both markers goes into both lists.
      // A tip key does not go on to the NPC lists.
      if (Contains(key, Localize_Tip_Beginner_Contains)) {
        localizeTipBeginnerKeyList.emplace_back(key);
        tip = true;
      }
      if (Contains(key, Localize_Tip_Contains)) {
        localizeTipKeyList.emplace_back(key);
        tip = true;
      }
      if (tip) continue;
      // The first matching marker wins, so the order of these tests decides where a key with
      // several markers goes.
      if (Contains(key, Localize_Tavrendel_Castle_NPC)) localizeTavrendelCastleKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_Artifact_NPC)) localizeTavrendelArtifactList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_Skin_NPC)) localizeTavrendelSkinKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_GemMine_NPC)) localizeTavrendelGemMineKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_TrophyShop_NPC)) localizeTavrendelTrophyShopKeyList.emplace_back(key);
    }
  }
  systemLanguage = OfferedOrEnglish(profileLanguage);
  SystemLanguage forced = GlobalData::ForceLanguage();
  // Comes after the profile language so that a forced one replaces it, in test mode only. Unknown
  // means that nothing is forced.
  if (GlobalData::IsTestMode() && forced != SystemLanguage::Unknown) systemLanguage = OfferedOrEnglish(int(forced));
}

void LocalizeManager::ChangeLanguage(int language) {
  // Stored before the change is announced, because Localize reads systemLanguage at the moment it
  // is called.
  systemLanguage = OfferedOrEnglish(language);
  OnChangeLocalize();
}

std::span<const SystemLanguage> LocalizeManager::OfferedLanguages() { return kOffered; }

int LocalizeManager::OfferedOrEnglish(int language) {
  for (SystemLanguage offered : kOffered)
    if (int(offered) == language) return language;
  return kEnglish;
}

// Falls back in steps: an unknown key gives the NotFound text, an empty cell gives the English
// text, and an empty English cell gives the key followed by " Empty". With German set, an empty de
// and "Play" in en, the result is "Play".
std::string LocalizeManager::Localize(std::string_view key) {
  LocalizeManager& manager = Instance();
  auto it = manager.texts_.find(key);
  if (it == manager.texts_.end()) return TextLookup::NotFound(key);
  const LocalizeText* row = &it->second;
  const std::string* text = &Cell(*row, manager.systemLanguage);
  if (text->empty()) text = &row->en;
  if (text->empty()) return std::string(key) + " Empty";
  return *text;
}

std::string LocalizeManager::LocalizeRandom(std::span<const std::string> keys) {
  // An empty list has no key to pick from, so it gives an empty string.
  if (keys.empty()) return {};
  return Localize(ArrayExtensions::Random(RandomStream::Cosmetic, keys));
}

std::string LocalizeManager::LocalizeRandomTip() { return LocalizeRandom(Instance().localizeTipKeyList); }
std::string LocalizeManager::LocalizeRandomBeginnerTip() { return LocalizeRandom(Instance().localizeTipBeginnerKeyList); }

}  // namespace qm
