/*
 * Opens, fills, places and closes the pooled popover boxes. UIPopoverState spawns the view when
 * entered and passes it the popover requests; the view reuses or spawns the kind of box that fits.
 * A box's OnShow copies the request, runs Init to cover its parent's area, fills its widgets and
 * then calls Build, which sizes the content, places it, picks the pivot and starts the scale
 * tween. The fill step comes before Build because GetSize may read what it laid out. Closing
 * returns the box to the UI pool, so a show must overwrite what the last one left.
 */
#include "ui/ui_popover.h"

#include <algorithm>

#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "app/resolution_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_utility.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_level.h"
#include "foundation/util_scene.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

Vector3 PointerPosition() {
  InputState* input = Engine::Get().FindService<InputState>();
  Vector2 p = input ? input->pointerPosition() : Vector2{};
  return {p.x, p.y, 0};
}

// A copy that carries no condition: the popover only shows the reward.
RewardData ShownCopy(const RewardData& reward) {
  RewardData copy = reward;
  copy.conditionMask = eRewardCondition::None;
  return copy;
}

float UIWidth() {
  ResolutionManager& resolution = ResolutionManager::Instance();
  // Covers a call made before the resolution manager has a width; text would otherwise be capped
  // at zero.
  if (resolution.width <= 0) resolution.Initialize();
  return resolution.width;
}

}  // namespace

PopoverParam PopoverParam::Create(std::string text) {
  PopoverParam param;
  param.text = std::move(text);
  // Read at creation, so a request built during the tap keeps that point even if it is shown
  // later.
  param.position = PointerPosition();
  return param;
}

PopoverRewardIconParam PopoverRewardIconParam::Create(const RewardData& reward) {
  PopoverRewardIconParam param;
  param.rewardData = ShownCopy(reward);
  param.position = PointerPosition();
  return param;
}

PopoverRewardInfoParam PopoverRewardInfoParam::Create(const RewardData& reward, Vector3 position, int arena,
                                                      float probability) {
  PopoverRewardInfoParam param;
  param.rewardData = ShownCopy(reward);
  param.position = position;
  param.arena = arena > 0 ? arena : Data::User().bestArena;
  param.probability = probability;
  return param;
}

bool UIBasePopover::LoadFields(const Fields& fields) {
  contentPath_ = fields.String("Content");
  return fields.ok();
}

void UIBasePopover::Awake() { contentRectTransform = BindPath<RectTransform>(*this, contentPath_, "Content"); }

// Gives the box its parent's anchors and size with no offset, so the placing code can measure the
// available area from the box's own size.
void UIBasePopover::Init() {
  if (RectTransform* content = contentRectTransform.Get()) content->gameObject().SetActive(true);
  RectTransform* own = rectTransform();
  RectTransform* parent = own ? own->parentRectTransform() : nullptr;
  if (own && parent) {
    own->SetAnchors(parent->anchorMin(), parent->anchorMax());
    own->SetSizeDelta(parent->sizeDelta());
    own->SetAnchoredPosition({0, 0});
  }
}

void UIBasePopover::ReflashAnchoredPosition() {
  RectTransform* own = rectTransform();
  RectTransform* content = contentRectTransform.Get();
  if (!own || !content) return;
  Vector3 screen = Param()->Position();
  Vector2 local;
  // When the point can't be mapped onto the box's rectangle, the content stays where it was.
  if (!ScreenPointToLocalPointInRectangle(*own, {screen.x, screen.y}, local)) return;
  content->SetPosition(own->TransformPoint({local.x, local.y, 0}));
}

void UIBasePopover::ReflashPivot() {
  RectTransform* own = rectTransform();
  RectTransform* content = contentRectTransform.Get();
  if (!own || !content) return;
  Vector2 area = own->size();
  Vector2 at = content->anchoredPosition();
  Vector2 size = content->size() + Vector2{Padding(), Padding()};
  // It hangs right of and below the point, and turns at the screen's middle.
  Vector2 pivot{0, 1};
  // The content's pivot already sits on the tapped point, so changing it swings the box around
  // that point. In an area 1000 wide, x 300 with a padded width of 220 reaches 520, past 500, so
  // pivot.x becomes 1 and the box hangs to the left. The next line does the same for the bottom
  // edge.
  if (at.x + size.x > area.x / 2) pivot.x = 1;
  if (at.y - size.y < -area.y / 2) pivot.y = 0;
  content->SetPivot(pivot);
}

// Size comes before position and pivot, since ReflashPivot measures the content. The zero scale
// keeps the box unseen until the tween starts.
void UIBasePopover::PlayAnimation() {
  RectTransform* content = contentRectTransform.Get();
  if (!content) return;
  content->SetLocalScale({0, 0, 0});
  Vector2 size = GetSize();
  content->SetSizeDelta({size.x + Padding(), size.y + Padding()});
  ReflashAnchoredPosition();
  ReflashPivot();
  content->gameObject().SetActive(true);
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // A reused box may still be scaling from its last show, and two tweens would fight over the same
  // scale.
  tweens.KillTarget(*content);
  tweens.Scale(*content, 1.0f, 0.25f).SetEase(Ease::OutBack).SetUnscaledTime(true);
}

void UIBasePopover::OnExit() {
  // Ends the tween first, so it can't go on scaling a box that already lies in the pool.
  if (RectTransform* content = contentRectTransform.Get()) Engine::Get().Service<TweenSystem>().KillTarget(*content);
  if (Pool* pool = PoolManager::UIPool())
    pool->Despawn(gameObject());
  else
    gameObject().SetActive(false);
}

bool UIPopoverText::LoadFields(const Fields& fields) {
  textPath_ = fields.String("Text");
  return UIBasePopover::LoadFields(fields);
}

void UIPopoverText::Awake() {
  UIBasePopover::Awake();
  Text = BindPath<Label>(*this, textPath_, "Text");
}

void UIPopoverText::OnShow(const PopoverParam& param) {
  // Param() hands out this copy, so it must be set before Build places the box.
  Request = param;
  Init();
  if (Label* label = Text.Get()) {
    label->SetText(Request.text);
    RectTransform& rect = static_cast<RectTransform&>(label->transform());
    // Long text is capped at 40% of the UI width: at a width of 1000, a label that wants 600 gets
    // 400, and its height is then measured for 400.
    float width = std::min(label->GetPreferredWidth(), 0.4f * UIWidth());
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, width);
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, label->GetPreferredHeight(width));
  }
  Build();
}

Vector2 UIPopoverText::GetSize() const {
  Label* label = Text.Get();
  // Without a label the content shrinks to its padding, 20 by 20.
  return label ? static_cast<RectTransform&>(label->transform()).size() : Vector2{};
}

bool UIPopoverRewardIcon::LoadFields(const Fields& fields) {
  cardPath_ = fields.String("RewardCard");
  return UIBasePopover::LoadFields(fields);
}

void UIPopoverRewardIcon::Awake() {
  UIBasePopover::Awake();
  RewardCard = BindRewardCardFace(*this, cardPath_, "RewardCard");
}

void UIPopoverRewardIcon::OnShow(const PopoverRewardIconParam& param) {
  Request = param;
  Init();
  if (IRewardCardFace* card = FaceOf(RewardCard)) {
    card->ShowReward(Request.rewardData);
    card->SetPressEnabled(false);
    card->SetCountShown(false);
  }
  Build();
}

bool UIPopoverRewardInfo::LoadFields(const Fields& fields) {
  cardPaths_ = fields.StringList("Cards");
  captionPath_ = fields.String("TextProbability");
  groupPath_ = fields.String("RTItemGroup");
  tailPath_ = fields.String("RTTail");
  return UIBasePopover::LoadFields(fields);
}

void UIPopoverRewardInfo::Awake() {
  UIBasePopover::Awake();
  // Surplus paths are ignored, and slots without a path stay as they are; Card() gives null for an
  // empty one.
  for (size_t i = 0; i < RewardSmallCards.size() && i < cardPaths_.size(); ++i)
    RewardSmallCards[i] = BindRewardCardFace(*this, cardPaths_[i], "Cards");
  TextProbability = BindPath<Label>(*this, captionPath_, "TextProbability");
  RTItemGroup = BindPath<RectTransform>(*this, groupPath_, "RTItemGroup");
  RTTail = BindPath<RectTransform>(*this, tailPath_, "RTTail");
}

// A padding above 0 would make this box grow at each show, as PlayAnimation adds it to this size
// and writes the sum back.
Vector2 UIPopoverRewardInfo::GetSize() const {
  RectTransform* content = contentRectTransform.Get();
  return content ? content->size() : Vector2{};
}

void UIPopoverRewardInfo::ReflashAnchoredPosition() {
  if (RectTransform* content = contentRectTransform.Get()) content->SetPosition(Request.position);
}

void UIPopoverRewardInfo::ReflashPivot() {
  RectTransform* own = rectTransform();
  RectTransform* content = contentRectTransform.Get();
  if (!own || !content) return;
  float half = own->size().x / 2;
  float x = content->anchoredPosition().x;
  float c = content->size().x / 2;
  float left = x - c, right = x + c;
  // Centred above the point; near an edge the box slides inwards.
  Vector2 pivot{0.5f, -0.3f};
  // With half at 500, a box 400 wide at x -400 has its left at -600. The pivot becomes 500/600 -
  // 0.6, about 0.233, and the left edge lands near -493, back inside. The right side mirrors this
  // with about 0.767.
  if (left < -half)
    pivot.x = -half / left - 0.6f;
  else if (right > half)
    pivot.x = 1.6f - half / right;
  // A pivot y of -0.3 lies below the bottom edge, so the box floats 30% of its height above the
  // point.
  content->SetPivot(pivot);
}

IRewardCardFace* UIPopoverRewardInfo::Card(int cardIndex) const {
  if (cardIndex < 0 || cardIndex >= int(RewardSmallCards.size())) return nullptr;
  return FaceOf(RewardSmallCards[size_t(cardIndex)]);
}

void UIPopoverRewardInfo::ShowCard(int cardIndex, const RewardData& reward) {
  IRewardCardFace* card = Card(cardIndex);
  if (!card) return;
  RewardSmallCards[size_t(cardIndex)]->gameObject().SetActive(true);
  // The card gets the slot's own copy because callers pass temporaries, which are gone once their
  // statement ends.
  RewardData& shown = cardRewards_[size_t(cardIndex)];
  shown.Initialize(reward);
  card->ShowReward(shown);
  // The box only shows what is inside: a press anywhere closes it.
  card->SetPressEnabled(false);
}

// A probability of 0.25 reads "x0~1 (25%)" whatever the count is; a probability of 1 with a count
// of 3 reads "x3".
void UIPopoverRewardInfo::RenewalCard(int cardIndex, const RewardData& reward, float probability, int count) {
  ShowCard(cardIndex, reward);
  if (IRewardCardFace* card = Card(cardIndex))
    card->SetCountText(probability >= 1 ? Format("x{0}", count)
                                        : Format("x0~1 ({0}%)", FormatValue(double(probability) * 100.0, "G7")));
}

void UIPopoverRewardInfo::OnShow(const PopoverRewardInfoParam& param) {
  Request = param;
  Init();
  // Exactly -1 puts the cards at 33 and brings the caption; any other negative value puts them at
  // 0, and zero or more at -33.
  float groupY = Request.probability == -1 ? 33.0f : (Request.probability < 0 ? 0.0f : -33.0f);
  if (RectTransform* group = RTItemGroup.Get()) group->SetAnchoredPosition({-51, groupY});
  if (Label* caption = TextProbability.Get())
    caption->SetText(Request.probability == -1 ? LocalizeManager::Localize("Localize_Common_30") : std::string());

  // The pooled box still holds the cards of the box it showed before: they go
  // first, so a box without a row shows blank instead of another box's contents.
  for (int i = 0; i < int(RewardSmallCards.size()); ++i)
    if (IRewardCardFace* card = Card(i)) {
      RewardSmallCards[size_t(i)]->gameObject().SetActive(false);
      card->SetReceivedShown(false);
      card->SetCountShown(true);
    }
  const TableRewardBoxData* row = TableData::GetTableRewardBoxData(Request.rewardData.key);
  if (!row) {
    Log::WarnOnce("popover box " + Request.rewardData.key,
                  "The reward box \"" + Request.rewardData.key + "\" has no RewardBox row: its popover shows blank");
    return;
  }

  // The next free card. A reward the row doesn't give takes no slot, so a box with gems but no
  // gold starts with the gems.
  int index = 0;
  const int arena = Request.arena;
  // The record is looked up with arena - 1, and a missing record or table drops the gold card
  // without using up a slot.
  if (row->gold_rate > 0)
    if (ArenaData* record = Data::Game().GetArenaData(arena - 1))
      if (const TableArenaData* table = record->TableArenaData())
        ShowCard(index++, RewardData(eRewardType::Gold, table->reward_gold * row->gold_rate, ""));
  if (row->gem_max > 0) ShowCard(index++, RewardData(eRewardType::Gem, row->gem_max, ""));
  struct Grade {
    eRewardType type;
    float probability, base, rate;
  };
  const Grade grades[] = {
      {eRewardType::NormalCardBundle, row->normal_probability, row->normal_default, row->normal_incrace_rate},
      {eRewardType::RareCardBundle, row->rare_probability, row->rare_default, row->rare_incrace_rate},
      {eRewardType::UniqueCardBundle, row->unique_probability, row->unique_default, row->unique_incrace_rate},
      {eRewardType::LegendCardBundle, row->legend_probability, row->legend_default, row->legend_incrace_rate},
  };
  // Gold, gem and the four grades fill six slots at most; the index check keeps that limit if a
  // grade is added.
  for (const Grade& g : grades)
    if (g.probability > 0 && index < int(RewardSmallCards.size())) {
      int count = int(Util::CalcValueToIncreaseToRate(arena, g.base, 0, g.rate));
      RenewalCard(index++, RewardData(g.type, g.probability, ""), g.probability, count);
    }
  Build();
  if (RectTransform* tail = RTTail.Get()) {
    RectTransform* content = contentRectTransform.Get();
    Vector3 local = content ? content->InverseTransformPoint(Request.position) : Vector3{};
    tail->SetLocalPosition({local.x, local.y, 0});
    tail->SetAnchoredPosition({tail->anchoredPosition().x, kTailY});
  }
}

template <class T>
T* UIPopoverView::BoxOf() {
  // A box of the same kind is refilled in place, without a trip through the pool.
  if (UIBasePopover* open = popover.Get()) {
    if (T* same = dynamic_cast<T*>(open)) return same;
    // An open box of another kind cannot show this request.
    OnClose();
  }
  Pool* pool = PoolManager::UIPool();
  T* box = pool ? pool->Spawn<T>(T::kTemplate, &transform()) : nullptr;
  if (!box) {
    Log::WarnOnce(std::string("popover ") + T::kTemplate,
                  std::string("The UI pool gives no ") + T::kTemplate + ": that popover shows nothing");
    return nullptr;
  }
  // Held before the box is filled, so OnClose can find it and return it.
  popover = Ref<UIBasePopover>(box);
  return box;
}

void UIPopoverView::OnShow(const PopoverParam& param) {
  if (auto* box = BoxOf<UIPopoverText>()) box->OnShow(param);
  // OnUpdate relies on this stamp through ShownThisFrame, so each overload has to set it.
  shownFrame_ = Engine::Get().time().frameCount;
}
void UIPopoverView::OnShow(const PopoverRewardIconParam& param) {
  if (auto* box = BoxOf<UIPopoverRewardIcon>()) box->OnShow(param);
  shownFrame_ = Engine::Get().time().frameCount;
}
void UIPopoverView::OnShow(const PopoverRewardInfoParam& param) {
  if (auto* box = BoxOf<UIPopoverRewardInfo>()) box->OnShow(param);
  shownFrame_ = Engine::Get().time().frameCount;
}

bool UIPopoverView::ShownThisFrame() const { return shownFrame_ == Engine::Get().time().frameCount; }

void UIPopoverView::OnClose() {
  if (UIBasePopover* open = popover.Get()) open->OnExit();
  popover.Reset();
}

void UIPopoverState::OnEnter() {
  UISubState_Base::OnEnter();
  if (!Model) Model = std::make_unique<UIPopoverModel>();
  Pool* pool = PoolManager::UIPool();
  UIPopoverView* view = pool ? pool->Spawn<UIPopoverView>(UIPopoverView::kTemplate) : nullptr;
  if (!view) {
    Log::WarnOnce("popover view", "The UI pool gives no UIPopoverView: popovers show nothing");
    // View() stays null from here, so OnEvent drops requests until the state is entered again.
    return;
  }
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  TransformExtensions::IdentityLocal(&view->transform(), manager ? manager->UIPopoverRoot() : nullptr);
  view_ = Ref<UIPopoverView>(view);
  view->OnEnter(*Model);
}

void UIPopoverState::OnExit() {
  UISubState_Base::OnExit();
  if (UIPopoverView* view = View()) {
    // The box was spawned under the view, so it goes back to the pool on its own before its parent
    // does.
    view->OnClose();
    if (Pool* pool = PoolManager::UIPool()) pool->Despawn(view->gameObject());
  }
  view_.Reset();
}

void UIPopoverState::OnUpdate() {
  UISubState_Base::OnUpdate();
  InputState* input = Engine::Get().FindService<InputState>();
  // The press of a tap that opened the box in this very frame (press and
  // release in one frame) is the opening tap, not the next press.
  if (input && input->pointerDown())
    if (UIPopoverView* view = View(); view && !view->ShownThisFrame()) view->OnClose();
}

void UIPopoverState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  UIPopoverView* view = View();
  if (!view) return;
  // The payload's type picks the overload; a payload of another type is ignored and leaves an open
  // box as it is.
  if (msg.Msg == EventName::OnPopover) {
    if (IsType<PopoverParam>(msg.InParams))
      view->OnShow(Cast<PopoverParam>(msg.InParams)->item1);
    else if (IsType<PopoverRewardIconParam>(msg.InParams))
      view->OnShow(Cast<PopoverRewardIconParam>(msg.InParams)->item1);
    else if (IsType<PopoverRewardInfoParam>(msg.InParams))
      view->OnShow(Cast<PopoverRewardInfoParam>(msg.InParams)->item1);
  } else if (msg.Msg == EventName::ClosePopup || msg.Msg == EventName::OnClosePopover) {
    view->OnClose();
  }
}

}  // namespace qm
