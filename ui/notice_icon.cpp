/*
 * Shows notice marks at places of the UI and lights buttons whose place has one. Each widget reads
 * its place and paths when its template loads, binds the paths in Awake and registers with the
 * manager when enabled. Marks then flow from the game data through the manager to the one widget
 * registered for the place, which switches its dot and counter. Buttons are not in that registry:
 * their owner calls OnRenewal, and they ask the game data themselves. The derived buttons widen
 * the test for being lit or add a text, and leave the lighting to the base.
 */
#include "ui/notice_icon.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/battle_pass_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/guide_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

// The order is shared with paths_: LoadFields fills the slots by index and Awake binds each slot
// by a fixed number, so a reordering must touch both.
constexpr const char* kIconFields[4] = {"Offset", "GoNotice", "GoCount", "TextCount"};

// True when the two masks share at least one bit, so a combined mark can answer yes to several
// kinds.
bool Has(eNoticeMarkType mark, eNoticeMarkType bit) { return (int(mark) & int(bit)) != 0; }

// A reached tier whose free reward, or premium reward once bought, waits.
bool HasRewardToClaim(const BaseBattlePassData& pass) {
  // Tiers count from 1 and the reached tier is included: at tier 3 the tiers 1, 2 and 3 are
  // tested, at tier 0 none and the result is false.
  for (int tier = 1; tier <= pass.Tier(); ++tier)
    if (pass.IsRewardFree(tier) || (pass.IsPremiumIsPurchased() && pass.IsRewardPremium(tier))) return true;
  return false;
}

eNoticeIconType ParseIconType(const Fields& fields, const char* name) {
  static const std::map<std::string, eNoticeIconType, std::less<>> kNames = [] {
    std::map<std::string, eNoticeIconType, std::less<>> names;
    const char* texts[] = {"None", "CardTab", "ArenaTab", "RuneTab", "ShopTab", "TavrendelTab", "ChallangeTab",
                           "ArenaReward", "BattlePass", "LevelQuest", "Quest", "Attendance", "FreeCardPack",
                           "GuideQuest", "PvP", "PvP2", "PvPTierReward", "PvPBattlePass", "Castle", "Artifact",
                           "Skin", "GemMain", "TrophyShop", "NewShopGoods", "NewPvPDeck"};
    // Names pair with values purely by position: texts[8], "BattlePass", gets noticeTypeAll()[8].
    // A new place must go at the same index in both lists, and the count of 25 must grow in both.
    for (size_t i = 0; i < 25; ++i) names[texts[i]] = NoticeIconManager::noticeTypeAll()[i];
    return names;
  }();
  // An absent field reads as "None", which is a known name, so leaving the place out is no error;
  // only a misspelt name is reported.
  std::string text = fields.String(name, "None");
  auto it = kNames.find(text);
  if (it != kNames.end()) return it->second;
  fields.Error(name, "unknown place \"" + text + "\"");
  return eNoticeIconType::None;
}

}  // namespace

const std::array<eNoticeIconType, 25>& NoticeIconManager::noticeTypeAll() {
  using T = eNoticeIconType;
  static const std::array<T, 25> all = {
      T::None,         T::CardTab,    T::ArenaTab,      T::RuneTab,  T::ShopTab,      T::TavrendelTab, T::ChallangeTab,
      T::ArenaReward,  T::BattlePass, T::LevelQuest,    T::Quest,    T::Attendance,   T::FreeCardPack, T::GuideQuest,
      T::PvP,          T::PvP2,       T::PvPTierReward, T::PvPBattlePass, T::Castle,  T::Artifact,     T::Skin,
      T::GemMain,      T::TrophyShop, T::NewShopGoods,  T::NewPvPDeck};
  return all;
}

bool UINoticeIcon::LoadFields(const Fields& fields) {
  IconType = ParseIconType(fields, "IconType");
  // Only the path strings are kept here; Awake turns them into objects.
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kIconFields[i]);
  return fields.ok();
}

void UINoticeIcon::Awake() {
  Offset = BindPath<Transform>(*this, paths_[0], kIconFields[0]);
  GoNotice = BindPath<Transform>(*this, paths_[1], kIconFields[1]);
  GoCount = BindPath<Transform>(*this, paths_[2], kIconFields[2]);
  TextCount = BindPath<Label>(*this, paths_[3], kIconFields[3]);
}

void UINoticeIcon::OnDestroy() { NoticeIconManager::Instance().RemoveIcon(*this); }

void UINoticeIcon::OnEnter(eNoticeIconType iconType) {
  // A widget without a place leaves here on every enable, so it neither registers nor redraws and
  // keeps what its owner last showed.
  if (iconType == eNoticeIconType::None) return;
  IconType = iconType;
  NoticeIconManager::Instance().AddIcon(*this);
  // Redraws the stored mark without asking the game data. A fresh widget has None and so hides
  // itself until a renewal or SetNotice brings a mark.
  OnRenewal();
}

void UINoticeIcon::OnRenewal(eNoticeMarkType mark) {
  markType = mark;
  // Hiding Offset is enough for None; the dot and counter keep their states and are set again by
  // the next real mark.
  SetShown(Offset, mark != eNoticeMarkType::None);
  if (mark == eNoticeMarkType::None) return;
  SetShown(GoNotice, Has(mark, eNoticeMarkType::Notice) || Has(mark, eNoticeMarkType::New));
  // A place without a counter object stops here, so its count is never asked for.
  if (!GoCount) return;
  SetShown(GoCount, Has(mark, eNoticeMarkType::Count));
  // The number is rewritten only when Count is the whole mark; combined with another bit, the
  // counter shows with the text it already had.
  if (mark == eNoticeMarkType::Count)
    if (Label* text = TextCount.Get()) text->SetText(std::to_string(Data::Game().GetNoticeIconCount(IconType)));
}

// The last widget to register wins: an earlier one for the same place stays on screen but gets no
// more renewals from the manager.
void NoticeIconManager::AddIcon(UINoticeIcon& icon) { NoticeIconDict[icon.IconType] = Ref<UINoticeIcon>(&icon); }

void NoticeIconManager::RemoveIcon(const UINoticeIcon& icon) {
  auto it = NoticeIconDict.find(icon.IconType);
  // The entry goes if its widget is already gone or is this one. If A registered for Quest and B
  // replaced it, destroying A leaves B registered.
  if (it != NoticeIconDict.end() && (!it->second || it->second.Get() == &icon)) NoticeIconDict.erase(it);
}

UINoticeIcon* NoticeIconManager::Find(eNoticeIconType iconType) {
  auto it = NoticeIconDict.find(iconType);
  // Null both for a place never registered and for one whose widget has been destroyed, so callers
  // need just one test.
  return it == NoticeIconDict.end() ? nullptr : it->second.Get();
}

// Shows the given mark without consulting the game data; the next OnRenewalNotice for the place
// overwrites it.
void NoticeIconManager::SetNotice(eNoticeIconType iconType, eNoticeMarkType markType) {
  if (UINoticeIcon* icon = Find(iconType)) icon->OnRenewal(markType);
}

void NoticeIconManager::OnRenewalNotice(eNoticeIconType iconType) {
  // The mark is worked out only when a widget is there to show it.
  if (UINoticeIcon* icon = Find(iconType)) icon->OnRenewal(Data::Game().GetNoticeIconMark(iconType));
}

void NoticeIconManager::OnRenewalNoticeAll() {
  for (eNoticeIconType type : noticeTypeAll())
    if (type != eNoticeIconType::None) OnRenewalNotice(type);
}

bool UINoticeButton::LoadFields(const Fields& fields) {
  noticeType = ParseIconType(fields, "noticeType");
  imagePath_ = fields.String("ImageButton");
  effectPath_ = fields.String("EffectButton");
  return fields.ok();
}

void UINoticeButton::Awake() {
  // With no path given, the image is taken from the button's own object.
  ImageButton = imagePath_.empty() ? Ref<Image>(gameObject().GetComponent<Image>())
                                   : BindPath<Image>(*this, imagePath_, "ImageButton");
  EffectButton = BindPath<UiShine>(*this, effectPath_, "EffectButton");
}

bool UINoticeButton::IsNotice() const { return Data::Game().GetNoticeIconMark(noticeType) != eNoticeMarkType::None; }

void UINoticeButton::OnRenewal() {
  // IsNotice is virtual, so a derived button changes when it lights up without repeating the
  // lighting.
  if (IsNotice())
    OnNotice();
  else
    OnUnNotice();
}

void UINoticeButton::OnNotice() {
  if (Image* image = ImageButton.Get()) image->SetSprite(ResourceManager::SpriteName(eButtonSprite::Yellow));
  if (UiShine* shine = EffectButton.Get()) {
    shine->SetOn(true);
    shine->SetLoop(true);
    shine->Play();
  }
}

void UINoticeButton::OnUnNotice() {
  if (Image* image = ImageButton.Get()) image->SetSprite(ResourceManager::SpriteName(eButtonSprite::Default));
  if (UiShine* shine = EffectButton.Get()) shine->SetOn(false);
}

bool UINoticeButton_BattlePass::IsNotice() const {
  // A mark from the game data settles it; the pass's tiers are searched only without one, and only
  // for the two pass places.
  if (UINoticeButton::IsNotice()) return true;
  if (noticeType == eNoticeIconType::PvPBattlePass) return HasRewardToClaim(Data::User().pvpBattlePassData);
  if (noticeType == eNoticeIconType::BattlePass) return HasRewardToClaim(Data::User().battlePassData);
  return false;
}

bool UINoticeButton_GuideQuest::LoadFields(const Fields& fields) {
  descPath_ = fields.String("GoQuestDesc");
  textPath_ = fields.String("TextQuestDesc");
  // The base comes last because it returns fields.ok(), which is then asked after this class's own
  // reads too.
  return UINoticeButton::LoadFields(fields);
}

void UINoticeButton_GuideQuest::Awake() {
  UINoticeButton::Awake();
  GoQuestDesc = BindPath<Transform>(*this, descPath_, "GoQuestDesc");
  TextQuestDesc = BindPath<Label>(*this, textPath_, "TextQuestDesc");
}

void UINoticeButton_GuideQuest::OnRenewal() {
  UINoticeButton::OnRenewal();
  GuideData* guide = Data::Game().CurrentGuideData();
  // Without a current guide quest only the description is hidden; the lighting was already renewed
  // above.
  if (!guide) {
    SetShown(GoQuestDesc, false);
    return;
  }
  SetShown(GoQuestDesc, true);
  const TableGuideData* row = guide->TableGuideData();
  // A missing table row gives an empty description but still shows progress: "Win", 3 and 10 give
  // "Win 3 / 10", no row gives " 3 / 10".
  std::string desc = row ? LocalizeManager::Localize(row->mini_desc_key) : std::string();
  if (Label* text = TextQuestDesc.Get())
    text->SetText(Format("{0} {1} / {2}", desc, guide->GetProgressCount(), guide->GetAchieveCount()));
}

}  // namespace qm
