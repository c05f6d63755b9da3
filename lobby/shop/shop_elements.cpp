/*
 * Draws one shop offer inside its template and passes presses on. A caller runs Initialize()
 * first, which clears what an earlier offer left, and then sets price, reward, texts and timer;
 * several setters only switch things on and rely on that reset. The base element handles the price
 * button, and the card, daily, season pass and package elements add their own parts. Rewards are
 * handed to the small cards by pointer, so their storage must outlast the showing. The package
 * also runs a countdown, which it stops on exit and on destruction.
 */
#include "lobby/shop/shop_elements.h"

#include <cmath>

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/localize_names.h"
#include "data/resource_sprites.h"
#include "data/shop_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/table_shop.h"
#include "engine/assets/fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_shine.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "lobby/shop/shop_purchase.h"
#include "ui/notice_icon.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/store_price.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

namespace {

// Null for a missing component as well as for one whose transform is not a rectangle, so callers
// need a single test.
RectTransform* RectOf(Component* component) {
  return component ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

void Place(Component* component, Vector2 position, Vector2 size = {-1, -1}) {
  if (RectTransform* rect = RectOf(component)) {
    rect->SetAnchoredPosition(position);
    // A negative width means keep the size, which is what the default asks for.
    if (size.x >= 0) rect->SetSizeDelta(size);
  }
}

void SetText(const Slot<Label>& label, std::string text) {
  if (Label* l = label.get()) l->SetText(std::move(text));
}

// A small card's press names its reward in a text popover at the pointer.
void PressNamesReward(UIRewardSmallCard& card) {
  // The callback captures nothing and asks the pressed card for its reward, so it names whatever
  // the card holds at that moment.
  card.SetPressCallback([](UIBaseRewardCard& pressed) {
    if (!pressed.RewardData) return;
    UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeNames::LocalizeName(*pressed.RewardData)));
  });
}

void BoxDetails(const RewardData& reward, const Component& at) {
  UIStateManager::Send(EventName::OnPopover, PopoverRewardInfoParam::Create(reward, at.transform().position(), -1, -1));
}

}  // namespace

// ---------------------------------------------------------------- price button

void UIBaseShopElement::SetPrice(ePriceType priceType, float price, const std::string& inappKey) {
  // Both label and coin pairs are hidden first and then only the parts of the chosen price kind
  // are shown, so an element redrawn from gems to free keeps no coin.
  ResolveSlotsOnce();
  SetShown(TextPrice.get(), false);
  SetShown(TextPriceFree.get(), false);
  // The other pair's coin would show through where this pair's sits.
  SetShown(ImageCoin.get(), false);
  SetShown(ImageCoinFree.get(), false);
  // Cash, ads and free use the second label and coin; goods such as gold or gems use the first.
  // None gets its text like cash but in the first pair.
  const bool freePair = priceType == ePriceType::Cash || priceType == ePriceType::Ads || priceType == ePriceType::Free;
  Label* label = freePair ? TextPriceFree.get() : TextPrice.get();
  qm::Image* icon = freePair ? ImageCoinFree.get() : ImageCoin.get();
  SetShown(label, true);

  std::string text;
  Vector2 labelAt{0, 0};
  eButtonSprite face = eButtonSprite::Green;
  switch (priceType) {
    case ePriceType::None:
    case ePriceType::Cash:
      SetShown(icon, false);
      text = StorePrice::CashText(inappKey, price);
      break;
    case ePriceType::Ads:
      SetShown(icon, true);
      if (icon) icon->SetSprite(ResourceSprites::SpriteName(priceType));
      // The icon keeps its position; it is passed back in because Place() sets both, and only the
      // size is meant to change.
      Place(icon, RectOf(icon) ? RectOf(icon)->anchoredPosition() : Vector2{}, {80, 80});
      labelAt = {50, 0};
      break;
    case ePriceType::Free:
      SetShown(icon, false);
      text = LocalizeManager::Localize("Localize_Common_28");
      break;
    default:
      SetShown(icon, true);
      if (icon) icon->SetSprite(ResourceSprites::SpriteName(priceType));
      Place(icon, RectOf(icon) ? RectOf(icon)->anchoredPosition() : Vector2{}, {60, 60});
      // A fraction is rounded up, so 12.2 shows as 13.
      text = std::to_string(int64_t(std::ceil(price)));
      // The label moves right to leave room for the coin; kinds without a coin stay at 0.
      labelAt = {43.6f, 0};
      if (priceType == ePriceType::Gem) face = eButtonSprite::Blue;
      if (priceType == ePriceType::Gold) face = eButtonSprite::Yellow;
      break;
  }
  if (label) label->SetText(text);
  Place(label, labelAt);
  if (qm::Image* button = ImageButton.get()) button->SetSprite(ResourceManager::SpriteName(face));
}

void UIBaseShopElement::OnFrameClick() {
  if (!CallbackEvent) return;
  std::function<void()> callback = CallbackEvent;  // the action may redraw this element
  callback();
}

// Derived classes read their own slots and then end in this call, so ok() is asked after the last
// read.
bool UIBaseShopElement::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextPrice", TextPrice);
  ReadSlot(fields, "ImageCoin", ImageCoin);
  ReadSlot(fields, "TextPriceFree", TextPriceFree);
  ReadSlot(fields, "ImageCoinFree", ImageCoinFree);
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "Button", Button);
  return fields.ok();
}

void UIBaseShopElement::Awake() {
  UIWidget::Awake();
  BindClick(Button, [this] { OnFrameClick(); });
}

// ---------------------------------------------------------------- basic

void UIShopElementBasic::Initialize() {
  ResolveSlotsOnce();
  GoDisable.SetActive(false);
}

void UIShopElementBasic::SetName(const std::string& name) { SetText(TextName, name); }

bool UIShopElementBasic::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "GoDisable", GoDisable);
  return UIBaseShopElement::LoadFields(fields);
}

// ---------------------------------------------------------------- card

void UIShopElementCard::Initialize() {
  UIShopElementBasic::Initialize();
  GoInfoButton.SetActive(false);
  // The former reward must go, because SetReward() leaves both fields alone for plain goods: a gem
  // offer drawn after a box would otherwise keep the box as its reward.
  rewardData = {};
  hasReward = false;
  SetText(TextArena, "");
  SetText(TextCount, "");
  GoFirstBonus.SetActive(false);
}

void UIShopElementCard::SetIcon(std::string_view spriteName) {
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(spriteName);
}

void UIShopElementCard::SetArena(int arena) {
  SetText(TextArena, Format(LocalizeManager::Localize("Localize_Common_4") + " {0}", arena));
}

void UIShopElementCard::SetCount(int count) { SetText(TextCount, Format("x{0}", count)); }

void UIShopElementCard::SetReward(const TableShopData& tableData) {
  const TableGiftData* gift = TableData::GetTableGiftData(tableData.gift_key);
  // With no gift row the card keeps its reset state, with no reward and no info button.
  if (!gift) return;
  switch (gift->reward_type()) {
    case eRewardType::Gold: case eRewardType::Gem: case eRewardType::Mana: case eRewardType::Card:
    case eRewardType::Artifact: case eRewardType::Exp: case eRewardType::SkinScroll: case eRewardType::BuffCoin:
    case eRewardType::PvPTicket:
      return;  // plain goods have no details
    default: break;
  }
  // What remains is kept even when it is not a box; only a box gets the info button, and
  // OnInfoClick() tests for it again.
  rewardData = RewardData(tableData.gift_key, tableData.amount(), eRewardCondition::Arena);
  hasReward = true;
  if (rewardData.IsBox()) GoInfoButton.SetActive(true);
}

void UIShopElementCard::OnInfoClick() {
  if (!hasReward || !rewardData.IsBox()) return;
  if (qm::Image* icon = ImageIcon.get()) BoxDetails(rewardData, *icon);
}

bool UIShopElementCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "TextArena", TextArena);
  ReadSlot(fields, "TextCount", TextCount);
  ReadSlot(fields, "GoFirstBonus", GoFirstBonus);
  ReadSlot(fields, "InfoButton", InfoButton);
  return UIShopElementBasic::LoadFields(fields);
}

void UIShopElementCard::Awake() {
  UIBaseShopElement::Awake();
  if (InfoButton) InfoButton->onClick().AddListener([this] { OnInfoClick(); });
}

// ---------------------------------------------------------------- daily

void UIShopElementDaily::Initialize() {
  UIShopElementBasic::Initialize();
  GoFreeText.SetActive(false);
}

void UIShopElementDaily::SetReward(qm::RewardData& reward) {
  if (UIRewardSmallCard* card = RewardCard.get()) {
    // The card gets the address of the caller's reward, so that object has to stay alive while the
    // card shows it.
    card->OnEnter(&reward);
    card->SetButtonEnable(false);
    PressNamesReward(*card);
  }
  const bool progress = reward.rewardType == eRewardType::Card || reward.rewardType == eRewardType::Artifact;
  SetShown(Progress.get(), progress);
  // Only cards and artifacts have a record to feed the bar; for other goods it is hidden and the
  // work ends here.
  if (!progress || !Progress) return;
  GameData& game = Data::Game();
  // The two kinds come from different lookups, and the casts to their common base give both
  // branches one type. A null record is not passed on.
  BaseCardData* record = reward.rewardType == eRewardType::Card ? static_cast<BaseCardData*>(game.GetCardData(reward.key))
                                                                 : static_cast<BaseCardData*>(game.GetArtifactData(reward.key));
  if (record) Progress->OnEnter(record);
}

void UIShopElementDaily::SetNoticeIcon(eNoticeMarkType mark) {
  if (UINoticeIcon* icon = NoticeIcon.get()) icon->OnRenewal(mark);
}

bool UIShopElementDaily::LoadFields(const Fields& fields) {
  ReadSlot(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "GoFreeText", GoFreeText);
  ReadSlot(fields, "Progress", Progress);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  return UIShopElementBasic::LoadFields(fields);
}

// ---------------------------------------------------------------- season pass

void UIShopElementBattlePass::Initialize() {
  ResolveSlotsOnce();
  if (UiShine* shine = EffectButton.get()) shine->SetOn(true);
  SetText(TextDesc, Format(LocalizeManager::Localize("Localize_Common_22"), Data::User().season));
}

void UIShopElementBattlePass::SetReward(const TableShopData& tableData) {
  // A worth of 0 or less hides the badge, whose old text then does not matter; a worth of 3 shows
  // x3.
  GoWorth.SetActive(tableData.worth > 0);
  if (tableData.worth > 0) SetText(TextWorth, Format("x{0}", tableData.worth));
}

bool UIShopElementBattlePass::LoadFields(const Fields& fields) {
  ReadSlot(fields, "EffectButton", EffectButton);
  ReadSlot(fields, "TextDesc", TextDesc);
  ReadSlot(fields, "GoWorth", GoWorth);
  ReadSlot(fields, "TextWorth", TextWorth);
  return UIBaseShopElement::LoadFields(fields);
}

// ---------------------------------------------------------------- package

void UIShopElementPackage::Initialize() {
  ResolveSlotsOnce();
  GoInfoButton.SetActive(false);
  GoArenaBG.SetActive(false);
  GoCommonBG.SetActive(false);
  // SetReward() sets this index only when it meets a box, and the info callback is optional, so
  // both are cleared here or the info button would answer for the former offer.
  rewardCardBoxIndex = -1;
  if (UiShine* shine = EffectButton.get()) shine->SetOn(true);
  onInfoCallback = nullptr;
}

void UIShopElementPackage::SetReward(const TableShopData& tableData) {
  const std::vector<std::string> keys = tableData.gift_key_list.value_or(std::vector<std::string>{});
  const std::vector<float> amounts = tableData.amount_min_list.value_or(std::vector<float>{});
  // The cards point into this list, so it is sized once before they do.
  rewards_.assign(std::min(keys.size(), size_t(kCards)), qm::RewardData{});
  for (size_t i = 0; i < RewardCard.size(); ++i) {
    UIRewardSmallCard* card = RewardCard[i].get();
    if (!card) continue;
    // With two gifts, cards 0 and 1 are filled and the later ones hidden; a redraw with more gifts
    // shows them again.
    if (i >= rewards_.size()) {
      card->gameObject().SetActive(false);
      continue;
    }
    card->gameObject().SetActive(true);
    // A row missing an amount shows 1, as the grant gives.
    const float amount = i < amounts.size() ? amounts[i] : 1;
    rewards_[i] = qm::RewardData(keys[i], amount, eRewardCondition::Arena);
    card->OnEnter(&rewards_[i]);
    PressNamesReward(*card);
    if (rewards_[i].IsBox()) {
      // With more than one box the last wins: gifts of gem, box, box leave index 2.
      rewardCardBoxIndex = int(i);
      GoInfoButton.SetActive(true);
    }
  }
  SetText(TextName, LocalizeManager::Localize(tableData.name_key));
  SetText(TextSubName, LocalizeNames::LocalizeShopMenuName(tableData.shop_type));
  GoWorth.SetActive(tableData.worth > 0);
  if (tableData.worth > 0) SetText(TextWorth, Format("x{0}", tableData.worth));
  ArrangeCards(keys.size());
}

void UIShopElementPackage::ArrangeCards(size_t gifts) {
  struct At {
    float x, scale;
  };
  static const std::vector<At> kLayouts[] = {
      {{0, 0.9f}},
      {{-110, 0.9f}, {110, 0.9f}},
      {{-160, 0.9f}, {20, 0.7f}, {180, 0.7f}},
      {{-240, 0.7f}, {-80, 0.7f}, {80, 0.7f}, {240, 0.7f}},
  };
  // Layouts exist for one to four gifts, each stored at the count less one; any other count leaves
  // the cards where they are. Three gifts take index 2: a larger card at -160, then two smaller
  // ones at 20 and 180.
  if (gifts < 1 || gifts > 4) return;
  const std::vector<At>& layout = kLayouts[gifts - 1];
  for (size_t i = 0; i < layout.size() && i < RewardCard.size(); ++i) {
    UIRewardSmallCard* card = RewardCard[i].get();
    if (!card) continue;
    Place(card, {layout[i].x, 0});
    card->transform().SetLocalScale({layout[i].scale, layout[i].scale, 1});
  }
}

void UIShopElementPackage::SetPurchaseCount(int, int) { SetText(TextPurchaseCount, ""); }

// The instance id keeps the countdowns of several packages apart and lets an element stop the one
// it started.
std::string UIShopElementPackage::TimerKey() const { return std::to_string(gameObject().GetInstanceID()); }

void UIShopElementPackage::SetRemainTime(ShopPackageData& data) {
  const TimeSpan remain = data.GetRemainTime();
  // A time of zero or less hides the countdown and stops a timer left from an earlier drawing; the
  // flag avoids a stop when none was started.
  const bool running = remain.TotalSeconds() > 0;
  GoRemainTime.SetActive(running);
  if (!running) {
    if (timerArmed_) TimerManager::Instance().StopTimer(TimerKey());
    timerArmed_ = false;
    return;
  }
  // The label and the entry are looked up again at each tick: a profile
  // load replaces every entry, and the element may be gone.
  Ref<Label> label(TextRmainTime.get());
  // Section and key are copied because the tick must find the entry again without holding on to
  // this one. A package with no table row is looked up under None.
  const qm::TableShopData* row = data.TableShopData();
  const eShopType section = row ? row->shop_type : eShopType::None;
  auto tick = [label, section, key = data.Key](double) {
    Label* text = label.Get();
    // The lookup may give nothing or an entry of another kind; the cast makes both null, and the
    // tick then leaves the text as it is.
    auto* entry = dynamic_cast<ShopPackageData*>(FindShopEntry(section, key));
    if (!text || !entry) return;
    // The number handed to the tick is ignored and the entry is asked for its remaining time, so
    // the text follows the entry and not the timer.
    text->SetText(TimeSpanExtensions::ToStringColon(
        entry->GetRemainTime(), eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
  };
  timerArmed_ = true;
  TimerManager::Instance()
      .SetTimerRealtime(TimerKey(), UtilTime::Now(), remain, kTimerRefreshFrames)
      .AddEvent(TimerEvent(std::function<void(double)>(tick)))
      .OnBuild();
}

void UIShopElementPackage::OnExit() {
  // Clearing the flag makes a second call do nothing, which matters because OnDestroy() runs this
  // again after an ordinary exit.
  if (timerArmed_) TimerManager::Instance().StopTimer(TimerKey());
  timerArmed_ = false;
}

void UIShopElementPackage::OnDestroy() {
  // The timer is stopped before the base tears down, while the game object can still give the id
  // its key is made from.
  OnExit();
  UIBaseShopElement::OnDestroy();
}

void UIShopElementPackage::SetInfoCallback(std::function<void()> action) {
  GoInfoButton.SetActive(true);
  onInfoCallback = std::move(action);
}

void UIShopElementPackage::OnInfoClick() {
  if (onInfoCallback) {
    // The copy keeps the action alive while it runs: it may redraw the element, and Initialize()
    // would destroy the stored one under it.
    std::function<void()> action = onInfoCallback;
    action();
    return;
  }
  // The index is tested for -1 before the cast, which would turn it into a huge number.
  if (rewardCardBoxIndex < 0 || size_t(rewardCardBoxIndex) >= RewardCard.size()) return;
  UIRewardSmallCard* card = RewardCard[size_t(rewardCardBoxIndex)].get();
  if (card && card->RewardData && card->RewardData->IsBox()) BoxDetails(*card->RewardData, *card);
}

void UIShopElementPackage::SetProductImage(std::string_view spriteName) {
  if (qm::Image* image = ImageProduct.get()) image->SetSprite(spriteName);
}

void UIShopElementPackage::SetArenaBG(int arena) {
  // The first row with this number supplies the picture; with no match the background stays
  // hidden, as Initialize() left it.
  for (const TableArenaData& row : TableData::GetTableArenaDictionary()) {
    if (row.arena_num != arena) continue;
    GoArenaBG.SetActive(true);
    if (qm::Image* image = ImageArenaBG.get()) image->SetSprite(row.sprite_name);
    return;
  }
}

void UIShopElementPackage::SetCommonBG(const std::vector<Color>& colorList) {
  GoCommonBG.SetActive(true);
  // The first colour goes to the ground and the second to the gradient; a shorter list leaves the
  // remaining colours as they were.
  if (colorList.size() > 0)
    if (qm::Image* bg = ImageCommonBG.get()) bg->SetColor(colorList[0]);
  if (colorList.size() > 1)
    if (qm::Image* gradient = ImageCommonGradient.get()) gradient->SetColor(colorList[1]);
}

bool UIShopElementPackage::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageProduct", ImageProduct);
  ReadSlots(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextSubName", TextSubName);
  ReadSlot(fields, "TextPurchaseCount", TextPurchaseCount);
  ReadSlot(fields, "GoRemainTime", GoRemainTime);
  ReadSlot(fields, "TextRmainTime", TextRmainTime);
  ReadSlot(fields, "TextWorth", TextWorth);
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "EffectButton", EffectButton);
  ReadSlot(fields, "GoWorth", GoWorth);
  ReadSlot(fields, "GoArenaBG", GoArenaBG);
  ReadSlot(fields, "ImageArenaBG", ImageArenaBG);
  ReadSlot(fields, "GoCommonBG", GoCommonBG);
  ReadSlot(fields, "ImageCommonBG", ImageCommonBG);
  ReadSlot(fields, "ImageCommonGradient", ImageCommonGradient);
  ReadSlot(fields, "GoPromoObject", GoPromoObject);
  ReadSlot(fields, "InfoButton", InfoButton);
  return UIBaseShopElement::LoadFields(fields);
}

void UIShopElementPackage::Awake() {
  UIBaseShopElement::Awake();
  // The info button is optional and gets its own listener, apart from the price button that the
  // base has just wired.
  if (InfoButton) InfoButton->onClick().AddListener([this] { OnInfoClick(); });
}

}  // namespace qm
