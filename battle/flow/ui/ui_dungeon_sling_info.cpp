/*
 * Shows a card for each launched unit that hits something: a map from actor id to card decides
 * whether a hit takes a new card from the pool or adds to the one already up. Each hit redraws the
 * card and restarts its hide timer. When the timer fires, the card slides out and sends
 * OnSlingInfoHide, whose handler comes back to UIDungeonSlingInfo::OnHide with the id. The card
 * does not return itself to the pool; the map's owner does, after stopping the card's slide and
 * timer.
 */
#include "battle/flow/ui/ui_dungeon_sling_info.h"

#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/flow/ui/ui_rect_tween.h"
#include "battle/units/actor_manager.h"
#include "battle/units/ability_data.h"
#include "battle/units/battle_types.h"
#include "battle/units/pc_status.h"
#include "battle/units/unit_character.h"
#include "data/table_card.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_scene.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The order gives the index into paths_ that Awake binds by, so a name moved here must move there
// as well.
constexpr const char* kFrameFields[6] = {"AnimationPlayer", "Container", "TextHitCount",
                                         "TextBattle",      "ImageIcon", "ImageBattleIcon"};
const Color kDamageColour = Color::FromRgba8(223, 64, 55, 255);
const Color kRecoveryColour = Color::FromRgba8(64, 223, 55, 255);

// The stat icons of the amounts shown, from the battle UI catalogue.
std::string StatIcon(eStatType type) { return "UI_Icon_Stat_" + std::string(EnumName(type)); }

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

bool UIDungeonSlingInfoFrame::LoadFields(const Fields& fields) {
  for (int i = 0; i < 6; ++i) paths_[i] = fields.String(kFrameFields[i]);
  return fields.ok();
}

void UIDungeonSlingInfoFrame::Awake() {
  AnimationPlayer = BindPath<qm::AnimationPlayer>(*this, paths_[0], kFrameFields[0]);
  Container = BindPath<RectTransform>(*this, paths_[1], kFrameFields[1]);
  TextHitCount = BindPath<Label>(*this, paths_[2], kFrameFields[2]);
  TextBattle = BindPath<Label>(*this, paths_[3], kFrameFields[3]);
  ImageIcon = BindPath<Image>(*this, paths_[4], kFrameFields[4]);
  ImageBattleIcon = BindPath<Image>(*this, paths_[5], kFrameFields[5]);
  // The authored position is read before a slide can move the container, because the slides start
  // from it or end at it.
  if (RectTransform* container = Container.Get()) rest_ = container->anchoredPosition();
}

void UIDungeonSlingInfoFrame::SlideContainer(Vector2 from, Vector2 to, std::function<void()> done) {
  RectTransform* container = Container.Get();
  if (!container) {
    // With nothing to move, the callback still runs, so a card without a container still sends its
    // hide message and is returned.
    if (done) done();
    return;
  }
  // Two slides on one container would both write its position, so the earlier one is stopped
  // before the start position is set.
  Engine::Get().Service<TweenSystem>().KillTarget(*container);
  container->SetAnchoredPosition(from);
  MoveAnchored(*container, to, SlideSeconds).OnComplete([done = std::move(done)] {
    if (done) done();
  });
}

void UIDungeonSlingInfoFrame::OnFadeIn(const std::string& id, float amount) {
  // With rest_ at x = 100 the card starts at x = 800 and is back at 100 after 0.1 s.
  SlideContainer(rest_ + Vector2{SlideDistance, 0}, rest_, nullptr);
  // A pooled card can still hold the totals of its previous unit, so both are set here, where
  // OnCount adds to them.
  damage = amount;
  count = 1;
  Reflash(id);
}

void UIDungeonSlingInfoFrame::OnCount(const std::string& id, float amount) {
  count += 1;
  damage += amount;
  if (qm::AnimationPlayer* player = AnimationPlayer.Get()) {
    player->SetClip(AnimationNameCount);
    player->OnPlay();
  }
  Reflash(id);
}

std::string UIDungeonSlingInfoFrame::FormatHit() {
  // The {0} stays in the result for Reflash to fill with the count.
  return "{0}" + LocalizeManager::Localize("Localize_Common_56") + "!";
}

void UIDungeonSlingInfoFrame::Reflash(const std::string& id) {
  // HideTag is built from guid, so this has to be set before the timer below is stopped and armed
  // again.
  guid = id;
  UnitCharacter* unit = ActorManager::IsValid() ? ActorManager::Instance().GetCharacter(id) : nullptr;
  UnitCharacterModel* model = unit ? unit->Model() : nullptr;
  if (model) {
    PCStatus* status = model->PCStatus();
    if (Image* icon = ImageIcon.Get()) icon->SetSprite(status ? status->SpriteName() : std::string());
    if (Image* icon = ImageBattleIcon.Get()) icon->SetSprite(StatIcon(eStatType::SlingAtk));
    SetText(TextBattle, Format(FormatDamage, damage));
    if (Label* text = TextBattle.Get()) text->SetColor(kDamageColour);
    const TableCharacterData* row = model->TableCharacterData();
    // Reflect and Penetrate show the running count, Stop and Kiting a cheer. Other types, or a
    // unit without a table row, leave the label with the text it had.
    switch (row ? row->sling_type : eSlingType::None) {
      case eSlingType::Reflect:
      case eSlingType::Penetrate: SetText(TextHitCount, Format(FormatHit(), count)); break;
      case eSlingType::Stop:
      case eSlingType::Kiting: {
        // Any of the cheers: the whole-number draw leaves out its maximum.
        const int pick = Engine::Get().random(RandomStream::Cosmetic).Range(0, int(sfxNames.size()));
        SetText(TextHitCount, LocalizeManager::Localize(sfxNames[size_t(pick)]));
        break;
      }
      default: break;
    }
    int mask = battle::TargetMask(model->TableActionData_SlingAttack(), model->TeamType());
    // With this bit in the mask, the damage icon, amount and colour set above are replaced by the
    // recovery ones. The amount is then the unit's SlingHpRecovery stat, or 0 without ability
    // data, and does not grow with the hits.
    if ((mask & Reference::MASK_MINE()) != 0) {
      if (Image* icon = ImageBattleIcon.Get()) icon->SetSprite(StatIcon(eStatType::HpRecovery));
      AbilityData* ability = model->Ability();
      SetText(TextBattle, Format(FormatRecovery, ability ? ability->GetStat(eStatType::SlingHpRecovery) : 0.0f));
      if (Label* text = TextBattle.Get()) text->SetColor(kRecoveryColour);
    }
  }
  // The hide timer is armed even for a unit already gone from the registry,
  // so its card always leaves.
  TaskScheduler& tasks = Engine::Get().tasks();
  // Stopping the earlier timer makes the delay run from the last hit: hits at 0 s and 2 s give one
  // hide at 5 s and none at 3 s.
  tasks.StopOwnerTag(gameObject(), HideTag());
  // The task looks the card up again when it fires, as the card may be gone by then.
  Ref<UIDungeonSlingInfoFrame> self(this);
  TaskOptions options;
  options.tag = HideTag();
  options.owner = &gameObject();
  tasks.After(
      HideDelay,
      [self] {
        if (UIDungeonSlingInfoFrame* frame = self.Get()) frame->OnHide();
      },
      options);
}

void UIDungeonSlingInfoFrame::OnHide() {
  // The id is copied into the callback, which then needs nothing from the card when the slide
  // ends.
  std::string id = guid;
  SlideContainer(rest_, rest_ + Vector2{SlideDistance, 0},
                 [id] { UIStateManager::Send(EventName::OnSlingInfoHide, id); });
}

// Leaves the card with nothing pending before it is pooled: a slide still running would move it in
// its next use, and a timer would hide it for its old unit. guid must still be the one the timer
// was armed with.
void UIDungeonSlingInfoFrame::OnExit() {
  if (RectTransform* container = Container.Get()) Engine::Get().Service<TweenSystem>().KillTarget(*container);
  Engine::Get().tasks().StopOwnerTag(gameObject(), HideTag());
}

bool UIDungeonSlingInfo::LoadFields(const Fields& fields) {
  offsetPath_ = fields.String("Offset");
  return fields.ok();
}

void UIDungeonSlingInfo::Awake() {
  Offset = offsetPath_.empty() ? Ref<Transform>(&transform()) : BindPath<Transform>(*this, offsetPath_, "Offset");
}

void UIDungeonSlingInfo::OnShow(const std::string& id, float amount) {
  auto found = AniDic.find(id);
  if (found != AniDic.end()) {
    if (UIDungeonSlingInfoFrame* frame = found->second.Get()) {
      frame->OnCount(id, amount);
      return;
    }
    AniDic.erase(found);  // its card went back to the pool some other way
  }
  Pool* pool = PoolManager::UIPool();
  UIDungeonSlingInfoFrame* frame = pool ? pool->Spawn<UIDungeonSlingInfoFrame>(UIDungeonSlingInfoFrame::TemplateName) : nullptr;
  // Tested before the map is touched, so a failed spawn leaves no entry behind and the next hit
  // tries again.
  if (!frame) {
    Log::WarnOnce("UIDungeonSlingInfo.template", "The UI pool has no \"UISlingHitIndicator\": no hit indicators");
    return;
  }
  Util::TransformIdentity(Offset.Get() ? Offset.Get() : &transform(), &frame->transform());
  AniDic[id] = Ref<UIDungeonSlingInfoFrame>(frame);
  frame->OnFadeIn(id, amount);
}

void UIDungeonSlingInfo::Return(UIDungeonSlingInfoFrame& frame) {
  // Has to precede Despawn, after which the card may be handed out again.
  frame.OnExit();
  if (Pool* pool = PoolManager::UIPool()) pool->Despawn(frame);
}

void UIDungeonSlingInfo::OnHide(const std::string& id) {
  auto found = AniDic.find(id);
  // An id without an entry is ignored, as when the message comes after OnExit has emptied the map.
  if (found == AniDic.end()) return;
  if (UIDungeonSlingInfoFrame* frame = found->second.Get()) Return(*frame);
  AniDic.erase(found);
}

void UIDungeonSlingInfo::OnExit() {
  for (auto& [id, ref] : AniDic)
    if (UIDungeonSlingInfoFrame* frame = ref.Get()) Return(*frame);
  // Emptied after the loop, since erasing inside it would invalidate the iterator the loop stands
  // on.
  AniDic.clear();
}

}  // namespace qm
