/*
 * Lets citizens walk across the town, some with a bag of gold the player can tap. The zone's
 * OnUpdate waits a random time, spawns a pooled citizen at one side marker and moves the listed
 * ones; a citizen that has used up its walking time calls back, and the zone returns it to the
 * pool. Whether a bag is carried is decided at the spawn, while the gold is credited only on the
 * tap. The zone's list holds the walkers, and leaving the zone despawns them.
 */
#include "lobby/town/tavrendel_citizen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/effect_manager.h"
#include "app/pool_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "foundation/util_chance.h"
#include "services/log_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {
float ScaledNow() { return float(Engine::Get().time().time); }
}  // namespace

// ---------------------------------------------------------------- citizen

bool UITavrendelCitizen::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "ImageCitizen", ImageCitizen);
  ReadSlot(fields, "GoGold", GoGold);
  ReadSlot(fields, "Effect", Effect);
  ReadSlot(fields, "AnimationEffectFade", AnimationEffectFade);
  return fields.ok();
}

void UITavrendelCitizen::Awake() {
  UIWidget::Awake();
  qm::Image* target = ImageButton.get();
  Button* button = target ? target->gameObject().GetComponent<Button>() : nullptr;
  // Added here and not in OnEnter, which runs for each walk of a reused citizen and would add
  // another listener every time.
  if (button) button->onClick().AddListener([this] { OnRewardClick(); });
}

// Sets all the state of a walk anew, since a pooled citizen still holds the gold, time and
// callback of its last one.
void UITavrendelCitizen::OnEnter(Vector2 from, Vector2 to, int carried, std::function<void(UITavrendelCitizen&)> onEnd) {
  ResolveSlotsOnce();
  onCallback = std::move(onEnd);
  start = from;
  dest = to;
  gold = carried;
  duration = TableData::GetDefineValue("DefineValue_CITIZEN_MOVE_DURATION");
  if (qm::Image* figure = ImageCitizen.get()) {
    const std::vector<const char*> names(spriteNames.begin(), spriteNames.end());
    // Looks are drawn from the Cosmetic stream, so they use up no numbers of the Game stream that
    // decides waits and gold.
    figure->SetSprite(ListExtensions::Random(RandomStream::Cosmetic, names));
    // Turned about the vertical axis: the figure's width flips.
    figure->transform().SetLocalScale({IsMirrored() ? -1.f : 1.f, 1, 1});
  }
  elapsedTime = 0;
  OnGoldReflash();
}

bool UITavrendelCitizen::IsMirrored() const { return start.x < dest.x; }

// Called at the start of a walk and after a payout. An empty-handed citizen takes no raycasts, so
// it cannot catch taps.
void UITavrendelCitizen::OnGoldReflash() {
  const bool carrying = gold > 0;
  if (qm::Image* target = ImageButton.get()) target->SetRaycastTarget(carrying);
  GoGold.SetActive(carrying);
  if (AnimationPlayer* fade = AnimationEffectFade.get()) fade->OnStop();
  if (UiColorEffect* glow = Effect.get()) glow->SetFactor(0);
  if (carrying)
    if (AnimationPlayer* fade = AnimationEffectFade.get()) fade->OnPlay();
}

void UITavrendelCitizen::OnUpdate() {
  // The position uses the time before this frame's delta is added, so a walk's first frame is
  // drawn at its start. With a duration of 10 and 2.5 elapsed, k is 0.25, a quarter of the way. A
  // duration of 0 puts the citizen at its goal at once.
  const float t = duration > 0 ? elapsedTime / duration : 1.f;
  elapsedTime += float(Engine::Get().time().deltaTime);
  const float k = std::clamp(t, 0.f, 1.f);
  transform().SetLocalPosition({start.x + (dest.x - start.x) * k, start.y + (dest.y - start.y) * k, 0});
  if (elapsedTime > duration) {
    // The callback is moved out before it runs, so it fires once per walk and stays alive while it
    // hands this citizen back to the pool. Nothing may touch the citizen after this call.
    if (std::function<void(UITavrendelCitizen&)> done = std::exchange(onCallback, nullptr)) done(*this);
  }
}

void UITavrendelCitizen::OnRewardClick() {
  // Gold is set to 0 by the payout, so a second tap on the same bag ends here.
  if (gold <= 0) return;
  Transform* parent = transform().parent();
  // The gold is the player's whatever the effect does: a missing template only loses the number.
  if (auto* effect = parent ? EffectManager::Instance().ShowEffect<UICitizenGoldEffect>(kGoldEffect, *parent) : nullptr) {
    // The effect hangs under the citizen's parent, not the citizen, so it shares the same local
    // space but stays in place while the citizen walks on.
    const Vector3 at = transform().localPosition();
    effect->transform().SetLocalPosition({at.x, at.y + kGoldEffectRise, at.z});
    effect->SetGold(gold);
    effect->Play();
  } else {
    Log::WarnOnce("town.citizen.goldeffect", "The citizen's gold effect is missing; the gold is credited without it");
  }
  UserData& user = Data::User();
  // A bag counts towards the daily number when it is tapped, not when it is spawned; the zone
  // compares this count before giving out the next bag.
  user.citizenGoldRewardCount += 1;
  user.AddGold(gold);
  UIStateManager::Send(EventName::OnGold);
  RewardData reward(eRewardType::Gold, float(gold), "", eRewardCondition::Arena);
  LogManager::SendEventReward(reward);
  // Cleared only after the effect, the credit and the log have read it, and before OnGoldReflash,
  // which hides the bag because it finds 0.
  gold = 0;
  PlayUISound(kGoldSound);
  OnGoldReflash();
}

// ---------------------------------------------------------------- gold effect

bool UICitizenGoldEffect::LoadFields(const Fields& fields) {
  // Only the path is kept at load; Awake turns it into the label.
  goldPath_ = fields.String("TextGold");
  return EffectAnimation::LoadFields(fields);
}

void UICitizenGoldEffect::Awake() { TextGold = BindPath<Label>(*this, goldPath_, "TextGold"); }

void UICitizenGoldEffect::SetGold(int gold) {
  if (Label* text = TextGold.Get()) text->SetText(std::to_string(gold));
}

// ---------------------------------------------------------------- zone

bool UITavrendelCitizenZone::LoadFields(const Fields& fields) {
  heightRange = fields.Float("heightRange");
  ReadSlot(fields, "OffsetLeft", OffsetLeft);
  ReadSlot(fields, "OffsetRight", OffsetRight);
  return fields.ok();
}

// The fraction is cut off: a rate of 0.05 on a best reward of 1230 gives 61.5, so 61. A result of
// 0 means the citizen walks without a bag.
int UITavrendelCitizenZone::BagGold() {
  const double rate = TableData::GetDefineValue(kGoldRewardRate);
  return int(std::trunc(rate * double(Data::Game().GetBestArenaRewardGold())));
}

void UITavrendelCitizenZone::OnUpdate() {
  const float now = ScaledNow();
  // A spawnTime of 0 means no wait has been drawn yet. A wait of 5 drawn at 100 seconds spawns in
  // the first frame after 105; the 0 set there makes the next frame draw a new wait.
  if (spawnTime == 0) {
    spawnTime = ListExtensions::Random(RandomStream::Game, TableData::GetDefineValueList(kWaitList));
    curTimeTime = now;
  }
  if (now - curTimeTime > spawnTime) {
    int gold = 0;
    const bool lucky = Util::IsProbability01(RandomStream::Game, TableData::GetDefineValue(kGoldRate));
    // The limit is strict: with a daily count of 10, the bag is still possible after 9 taps but
    // not after 10.
    if (lucky && TableData::GetDefineValue(kDailyGoldCount) > float(Data::User().citizenGoldRewardCount)) gold = BagGold();
    const int direction = Util::Rng(RandomStream::Cosmetic).Range(0, 2);
    OnGoCitizen(eCitizenDirectionType(direction), gold);
    spawnTime = 0;
  }
  // Each walker of this frame moves once, also when an earlier one leaves the list.
  const std::vector<Ref<UITavrendelCitizen>> walking = citizenList;
  for (const Ref<UITavrendelCitizen>& ref : walking)
    if (UITavrendelCitizen* citizen = ref.Get()) citizen->OnUpdate();
}

void UITavrendelCitizenZone::OnGoCitizen(eCitizenDirectionType direction, int gold) {
  // The same random height is added to both ends, which keeps the path parallel to the line
  // between the markers. With markers at (-400, 20) and (400, 20) and h 15, a walk to the right
  // goes from (-400, 35) to (400, 35). A missing marker counts as the origin.
  const float h = Util::Rng(RandomStream::Cosmetic).Range(-heightRange, heightRange);
  GameObject* left = OffsetLeft.get();
  GameObject* right = OffsetRight.get();
  const Vector3 l = left ? left->transform().localPosition() : Vector3{};
  const Vector3 r = right ? right->transform().localPosition() : Vector3{};
  const bool toRight = direction == eCitizenDirectionType::Right;
  const Vector2 from{toRight ? l.x : r.x, (toRight ? l.y : r.y) + h};
  const Vector2 to{toRight ? r.x : l.x, (toRight ? r.y : l.y) + h};
  Pool* pool = PoolManager::UIPool();
  UITavrendelCitizen* citizen = pool ? pool->Spawn<UITavrendelCitizen>(UITavrendelCitizen::kTemplate, &transform()) : nullptr;
  if (!citizen) {
    Log::WarnOnce("town.citizen.template", "The town has no citizen template; no citizen walks");
    return;
  }
  // Must be set before OnSort below, which compares positions; a pooled citizen would otherwise be
  // sorted by where its last walk ended.
  citizen->transform().SetLocalPosition({from.x, from.y, 0});
  citizen->transform().SetLocalScale(Vector3::One());
  citizenList.emplace_back(citizen);
  citizen->OnEnter(from, to, gold, [this](UITavrendelCitizen& done) { OnCitizenComplete(done); });
  OnSort();
}

void UITavrendelCitizenZone::OnCitizenComplete(UITavrendelCitizen& citizen) {
  // Leaves the list before going back to the pool, so the zone no longer moves a citizen the pool
  // may hand out again. Refs whose citizen is gone are dropped on the way.
  std::erase_if(citizenList, [&](const Ref<UITavrendelCitizen>& ref) { return !ref.Get() || ref.Get() == &citizen; });
  if (Pool* pool = PoolManager::UIPool()) pool->Despawn(citizen);
}

// Walks cut short here do not run their end callback, so the list is cleared directly.
void UITavrendelCitizenZone::OnExit() {
  Pool* pool = PoolManager::UIPool();
  for (const Ref<UITavrendelCitizen>& ref : citizenList)
    if (UITavrendelCitizen* citizen = ref.Get(); citizen && pool) pool->Despawn(*citizen);
  citizenList.clear();
}

// Orders by falling height: a at y 50 and b at y 20 gives -1, so a comes first.
int UITavrendelCitizenZone::Comparer(const UITavrendelCitizen& a, const UITavrendelCitizen& b) {
  const float ay = a.transform().position().y, by = b.transform().position().y;
  return by < ay ? -1 : (by > ay ? 1 : 0);
}

void UITavrendelCitizenZone::OnSort() {
  // Dead refs must go first, because the comparison and the index loop below use Get() without a
  // check.
  std::erase_if(citizenList, [](const Ref<UITavrendelCitizen>& ref) { return !ref.Get(); });
  std::stable_sort(citizenList.begin(), citizenList.end(), [](const Ref<UITavrendelCitizen>& a, const Ref<UITavrendelCitizen>& b) {
    return Comparer(*a.Get(), *b.Get()) < 0;
  });
  // List order becomes sibling order, so a citizen with a smaller y gets a higher index; the
  // stable sort keeps equal heights in their earlier order.
  for (size_t i = 0; i < citizenList.size(); ++i) citizenList[i].Get()->transform().SetSiblingIndex(int(i));
}

}  // namespace qm
