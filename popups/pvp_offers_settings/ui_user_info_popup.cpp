/*
 * Fills the player's profile card from the saved user data and the tables, and shows which
 * permanent packages were bought. The model gathers the package entries when the popup opens, and
 * the view's OnRefresh writes the texts and sprites before RefreshBoosters matches those entries
 * to cards by position. Field names are read in LoadFields and bound in Awake, so that order is
 * required. A rename confirmed in the nickname popup leads back to OnRefresh, which can therefore
 * run several times in one opening.
 */
#include "popups/pvp_offers_settings/ui_user_info_popup.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/pvp_data.h"
#include "data/reward_data.h"
#include "data/shop_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/table_shop.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_level.h"
#include "popups/pvp_offers_settings/nick_name_rules.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {
namespace {

// The order must match the labels[] array in Awake, which pairs names and members by index. A name
// added only here would make that loop read past the end of labels[].
constexpr std::string_view kLabels[] = {
    "TextBestArena",   "TextBestTrophy", "TextNickName",     "TextCurSeasonBestPvPTrophy", "TextAllSeasonBestPvPTrophy",
    "TextUserLevel",   "TextCastleHP",   "TextTurretAtk",    "TextPvPCastleHP",            "TextPvPTurretAtk",
    "TextWin",         "TextPvPWin",     "TextFindCard",
};

// An unbound label is skipped, so a layout without it still works; SetSprite treats images the
// same way.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

void SetSprite(const Ref<Image>& image, const std::string& name) {
  if (Image* i = image.Get()) i->SetSprite(ResourceManager::GetSprite(name));
}

// A missing tier or table row gives an empty sprite name instead of a null access.
std::string TierSprite(const PvPData* tier) {
  const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
  return row ? row->sprite_name : std::string();
}

// A package whose purchase count is used up was bought. One still closed by
// its arena cannot be bought either, but was not; and one whose row has left
// the table has nothing to show.
const TableShopData* BoughtRow(ShopData* entry) {
  const TableShopData* row = entry ? entry->TableShopData() : nullptr;
  if (!row) return nullptr;
  // The test is inverted: a package that can still be counted up was not bought and gives null. An
  // entry that is no package has only CanPurchase to go by, so there "cannot be purchased" is read
  // as bought.
  if (const auto* package = dynamic_cast<const ShopPackageData*>(entry)) return package->CanPurchaseCount() ? nullptr : row;
  return entry->CanPurchase() ? nullptr : row;
}

}  // namespace

// The order of the two loops decides which card shows which entry: with one no-ads entry and two
// boosters, card 0 gets the no-ads one and cards 1 and 2 the boosters. Clearing first keeps a
// second opening from appending duplicates.
void UIUserInfoPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  ShopDataList.clear();
  GameData& game = Data::Game();
  for (const auto& entry : game.ShopMenuNoAdsPackageData().shopDataList) ShopDataList.push_back(entry.get());
  for (const auto& entry : game.ShopMenuGrowthBoosterPackageData().shopDataList) ShopDataList.push_back(entry.get());
}

bool UIUserInfoPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"ImageArena", "ImageCurSeasonBestTire", "ImageAllSeasonBestTire", "Emblem", "GoBooster",
                        "GoNotBooster", "ButtonNickNameChange"});
  for (std::string_view label : kLabels) fields_.Read(fields, {label});
  fields_.ReadList(fields, "BoosterCards");
  return UIBasePopupView<UIUserInfoPopupModel>::LoadFields(fields);
}

void UIUserInfoPopupView::Awake() {
  UIBasePopupView<UIUserInfoPopupModel>::Awake();
  ImageArena = fields_.Bind<Image>(*this, "ImageArena");
  ImageCurSeasonBestTire = fields_.Bind<Image>(*this, "ImageCurSeasonBestTire");
  ImageAllSeasonBestTire = fields_.Bind<Image>(*this, "ImageAllSeasonBestTire");
  Ref<Label>* labels[] = {&TextBestArena, &TextBestTrophy,  &TextNickName,   &TextCurSeasonBestPvPTrophy,
                          &TextAllSeasonBestPvPTrophy,      &TextUserLevel,  &TextCastleHP,
                          &TextTurretAtk,  &TextPvPCastleHP, &TextPvPTurretAtk, &TextWin,
                          &TextPvPWin,     &TextFindCard};
  // Binds through the array of member addresses, so the thirteen labels need no line of their own;
  // entry i of kLabels fills entry i here.
  for (size_t i = 0; i < std::size(kLabels); ++i) *labels[i] = fields_.Bind<Label>(*this, kLabels[i]);
  Emblem = fields_.Bind<UIEmblem>(*this, "Emblem");
  GoBooster = fields_.Bind<Transform>(*this, "GoBooster");
  GoNotBooster = fields_.Bind<Transform>(*this, "GoNotBooster");
  BoosterCards = fields_.BindList<UIRewardSmallCard>(*this, "BoosterCards");
  fields_.BindClicks(*this, {{&ButtonNickNameChange, "ButtonNickNameChange", &UIUserInfoPopupView::OnNickNameChangeClick}});
}

void UIUserInfoPopupView::OnEnter(UIUserInfoPopupModel& model) {
  // The base runs before the refresh, since OnRefresh returns at once while Model is null.
  UIBasePopupView<UIUserInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIUserInfoPopupView::OnRefresh() {
  if (!Model) return;
  GameData& game = Data::Game();
  const UserData& user = game.User();

  if (UIEmblem* emblem = Emblem.Get()) emblem->OnEnter(user.emblemKey);
  // A player without a nickname gets the localized default text, passed through the same display
  // rules as a real name.
  if (Label* name = TextNickName.Get())
    NickNameRules::ShowNickName(*name, user.nickName.empty() ? LocalizeManager::Localize("Localize_Common_314")
                                                             : user.nickName);

  // The stored tier is one higher than the index looked up: tier 3 asks for 2. If no record is
  // found there, the current PvP data stand in.
  const PvPData* seasonTier = game.GetPvPData(user.bestPvPSeasonTier - 1);
  if (!seasonTier) seasonTier = game.GetCurrentPvPData();
  const PvPData* allTier = game.GetPvPData(user.bestPvPTier - 1);
  // Falls back on the season's tier, so it has to follow the season's own fallback above.
  if (!allTier) allTier = seasonTier;
  SetSprite(ImageCurSeasonBestTire, TierSprite(seasonTier));
  SetSprite(ImageAllSeasonBestTire, TierSprite(allTier));
  SetText(TextCurSeasonBestPvPTrophy, Format("{0}", user.bestPvPSeasonTrophy));
  SetText(TextAllSeasonBestPvPTrophy, Format("{0}", user.bestPvPTrophy));

  // Same shift by one as for the tiers, with the current arena as fallback. If that has no row
  // either, the sprite name and the arena's text become empty.
  const ArenaData* arena = game.GetArenaData(user.bestArena - 1);
  if (!arena) arena = game.GetCurrentArenaData();
  const TableArenaData* arenaRow = arena ? arena->TableArenaData() : nullptr;
  SetSprite(ImageArena, arenaRow ? arenaRow->sprite_name : std::string());
  SetText(TextBestArena, arenaRow ? LocalizeManager::Localize(arenaRow->name_key) : std::string());
  SetText(TextBestTrophy, Format("{0}", user.bestTrophy));

  SetText(TextUserLevel, Format("{0}", user.level));
  const float hp = Util::CalcValueToIncreaseToRate(user.level, TableData::GetDefineValue("DefineValue_USER_HP"),
                                                   TableData::GetDefineValue("DefineValue_USER_HP_INCREACE"),
                                                   TableData::GetDefineValue("DefineValue_USER_HP_INCREACE_RATE"));
  // Castle health is cut to a whole number, so 1234.9 shows as 1234, while the turret attack below
  // is formatted with its fraction intact.
  SetText(TextCastleHP, Format("{0}", int64_t(std::trunc(hp))));
  const float atk = Util::CalcValueToIncreaseToRate(user.level, TableData::GetDefineValue("DefineValue_TURRET_ATK"),
                                                    TableData::GetDefineValue("DefineValue_TURRET_ATK_INCRACE"),
                                                    TableData::GetDefineValue("DefineValue_TURRET_ATK_INCRACE_RATE"));
  SetText(TextTurretAtk, Format("{0}", atk));

  // Without a row for these trophies the labels are emptied, so no earlier
  // opening's numbers stay behind.
  const TablePvPLevelData* pvpLevel = TableData::GetTablePvPLevelData(user.pvpTrophy);
  SetText(TextPvPCastleHP, pvpLevel ? Format("{0}", pvpLevel->castle_hp) : std::string());
  SetText(TextPvPTurretAtk, pvpLevel ? Format("{0}", pvpLevel->turret_atk) : std::string());

  SetText(TextWin, Format("{0}", user.win));
  SetText(TextPvPWin, Format("{0}", user.pvpWin));
  // Opened cards over the number of card records in the profile, for example 12/40.
  SetText(TextFindCard, Format("{0}/{1}", user.GetOpenCardCount(), int(user.cardDataList.size())));

  RefreshBoosters();
}

void UIUserInfoPopupView::RefreshBoosters() {
  // Both blocks are hidden first, then exactly one is shown, so a refresh after a change never
  // leaves the two visible together.
  SetShown(GoBooster, false);
  SetShown(GoNotBooster, false);
  bool anyBought = false;
  // Looks at the whole list, including entries that lie beyond the last card.
  for (ShopData* entry : Model->ShopDataList) anyBought = anyBought || BoughtRow(entry);
  if (!anyBought) {
    SetShown(GoNotBooster, true);
    return;
  }
  SetShown(GoBooster, true);
  // The cards keep a pointer to their reward, so each position owns one.
  rewards_.resize(BoosterCards.size());
  for (size_t k = 0; k < BoosterCards.size(); ++k) {
    UIRewardSmallCard* card = BoosterCards[k].Get();
    if (!card) continue;
    // With more cards than entries, the surplus ones get a null entry, for which BoughtRow gives
    // null, and are hidden below.
    ShopData* entry = k < Model->ShopDataList.size() ? Model->ShopDataList[k] : nullptr;
    const TableShopData* row = BoughtRow(entry);
    // Hidden in place: a bought entry keeps its own position, and later cards do not move up to
    // fill the gap.
    card->gameObject().SetActive(row != nullptr);
    if (!row) continue;
    // Assigning destroys the reward this card was given by an earlier refresh, so the OnEnter with
    // the new pointer must follow directly.
    rewards_[k] = std::make_unique<RewardData>(row->gift_key, 1.f, eRewardCondition::Arena);
    card->OnEnter(rewards_[k].get());
    card->SetTextCountActive(false);
    // The key is copied into the callback, so a later click does not depend on the table row. The
    // text is localized at the click, not when the card is drawn.
    const std::string desc = row->desc_key;
    card->SetClickCallback([desc](UIBaseRewardCard&) {
      UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize(desc)));
    });
  }
}

void UIUserInfoPopupView::OnNickNameChangeClick() {
  // While the challenge tab is locked the button only shows a toast, and no nickname popup is
  // requested.
  if (Data::Game().IsLockContents(eLockContentsType::ChallangeTab)) {
    UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_66")));
    return;
  }
  PopupCallback callback;
  // The view is pooled: a rename confirmed after it went back redraws nothing.
  callback.SetConfirmCallback([view = Ref<UIUserInfoPopupView>(this)] {
    if (UIUserInfoPopupView* v = view.Get(); v && v->Model) v->OnRefresh();
  });
  UIStateManager::Send(EventName::OpenNickNamePopup, callback);
}

}  // namespace qm
