/*
 * Draws the battle display: a shared HUD with castle HP, mana gauge, timer, card costs, joystick
 * and sling cards, extended by the arena view with the portal and monster icons and by the PvP
 * view with the opponent and the artifacts. Paths are first loaded from content and then bound to
 * parts, and a part that was not found is passed over when drawing. The refresh methods fetch
 * current values from the dungeon, game or actor data. The mana gauge also remembers the fill it
 * last aimed at, which decides whether it climbs, drops or rests.
 */
#include "battle/flow/ui/ui_dungeon_view.h"

#include <cmath>

#include "app/camera_manager.h"
#include "app/effect_manager.h"
#include "app/popup_callback.h"
#include "app/sound_manager.h"
#include "battle/flow/player_pvp_user_data.h"
#include "battle/flow/ui/ui_button_binding.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "data/arena_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/table_monster.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "foundation/tween_util.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_emblem.h"

namespace qm {
namespace {

// The single parts of the display, in the order of UIDungeonHud's fields.
enum HudField {
  // Each value indexes both kHudFields and paths_, so a new part goes in at the same place in the
  // enum and in the names, ahead of the count that sizes the array.
  kSlingInfo, kMineMp, kEnemyMp, kCastleSlider, kCastleText, kTextMP, kGoast, kReal, kFlash,
  kTimer, kCountDown, kPause, kJoyBG, kJoy, kHudFieldCount
};
constexpr const char* kHudFields[kHudFieldCount] = {
    "SlingInfo",         "rectMineMpOffset", "rectEnemyMpOffset", "CastleSliderHP",   "TextCastleHPPer",
    "TextMP",            "ImageGaugeMPGoast", "ImageGaugeMPReal", "ImageGaugeMPFlash", "TextTimer",
    "TextCountDown",     "GoPauseButton",    "GoJoyStickBG",      "GoJoyStick"};
// The same pairing for parts that come as lists: the value indexes kHudLists and lists_.
enum HudList { kDivides, kCostAnimations, kCosts, kPanels, kHudListCount };
constexpr const char* kHudLists[kHudListCount] = {"GoSliderDivides", "AnimationMPCosts", "TextCosts",
                                                  "GoControllPanels"};

constexpr std::string_view kCountDownSound = "Sound_SFX_UI_28";
constexpr float kSuddenDeathBgmPitch = 1.15f;

void SetText(const Ref<Label>& label, std::string text) {
  if (Label* l = label.Get()) l->SetText(std::move(text));
}

void SetFill(const Ref<Image>& image, float value) {
  if (Image* i = image.Get()) i->SetFillAmount(value);
}

std::string HpText(float hp, float max) { return Format(UIDungeonHud::HPFormat, hp, max); }

// A maximum of 0 gives an empty bar where a division would fail. The result is not clamped: 30 of
// 120 gives 0.25, 130 of 100 gives 1.3.
float Ratio(float value, float max) { return max > 0 ? value / max : 0; }

template <class T>
std::vector<Ref<T>> BindList(const Component& owner, const std::vector<std::string>& paths, std::string_view field) {
  std::vector<Ref<T>> out;
  // A path that finds nothing still takes its place in the list, so index i keeps meaning the i-th
  // label, divider or panel.
  for (const std::string& path : paths) out.push_back(BindPath<T>(owner, path, field));
  return out;
}

// A pooled effect of the UI shown under `parent` and played; null when the
// effect pool lacks it (reported once).
BaseEffect* PlayUIEffect(std::string_view name, Transform* parent) {
  // A null parent takes the same way out as a missing effect, so callers can pass a root they have
  // not checked.
  BaseEffect* effect = parent ? EffectManager::Instance().ShowEffect<BaseEffect>(name, *parent) : nullptr;
  if (!effect) {
    Log::WarnOnce("UIDungeonHud." + std::string(name), "The battle display cannot show the effect \"" + std::string(name) + "\"");
    return nullptr;
  }
  effect->gameObject().SetActive(true);
  effect->Play();
  return effect;
}

DungeonData* Dungeon() { return Data::Dungeon(); }

}  // namespace

// --- the arena model ---

void UIDungeonArenaModel::OnEnter() {
  UIDungeonModel::OnEnter();
  // Emptied first, so that an arena without monster information does not show the monsters of the
  // one before.
  appaerMonsterKeyList.clear();
  ArenaData = Data::Game().GetCurrentArenaData();
  if (!ArenaData || !ArenaData->IsMonsterInfoView()) return;
  TableData::TryTableMonsterDataKeyList(ArenaData->battleNum(), appaerMonsterKeyList);
}

bool UIDungeonArenaModel::IsAppearMonsterView() const {
  // The arena must want the information shown and the table must have given at least one monster;
  // otherwise the button would open onto nothing.
  return ArenaData && ArenaData->IsMonsterInfoView() && !appaerMonsterKeyList.empty();
}

// --- the shared parts ---

void UIDungeonHud::LoadFields(const Fields& fields) {
  // Without this a second load would append to the first, and Bind, which compares the number of
  // paths with the number of parts, would bind nothing.
  paths_.clear();
  for (const char* name : kHudFields) paths_.push_back(fields.String(name));
  lists_.clear();
  for (const char* name : kHudLists) lists_.push_back(fields.StringList(name));
  // Each entry is a pair of numbers. A missing or empty list leaves the curve as it is.
  if (fields.Has("CurveMPRealIncreace")) {
    std::vector<Keyframe> keys;
    const JsonValue& raw = fields.Raw("CurveMPRealIncreace");
    for (const JsonValue& key : raw.Items()) keys.push_back({key[0].AsFloat(), key[1].AsFloat()});
    if (!keys.empty()) CurveMPRealIncreace = AnimationCurve(std::move(keys));
  }
}

void UIDungeonHud::Bind(const Component& owner) {
  if (paths_.size() != kHudFieldCount) return;  // never loaded from content
  SlingInfo = BindPath<UIDungeonSlingInfo>(owner, paths_[kSlingInfo], kHudFields[kSlingInfo]);
  rectMineMpOffset = BindPath<RectTransform>(owner, paths_[kMineMp], kHudFields[kMineMp]);
  rectEnemyMpOffset = BindPath<RectTransform>(owner, paths_[kEnemyMp], kHudFields[kEnemyMp]);
  CastleSliderHP = BindPath<UISliderMulti>(owner, paths_[kCastleSlider], kHudFields[kCastleSlider]);
  TextCastleHPPer = BindPath<Label>(owner, paths_[kCastleText], kHudFields[kCastleText]);
  TextMP = BindPath<Label>(owner, paths_[kTextMP], kHudFields[kTextMP]);
  ImageGaugeMPGoast = BindPath<Image>(owner, paths_[kGoast], kHudFields[kGoast]);
  ImageGaugeMPReal = BindPath<Image>(owner, paths_[kReal], kHudFields[kReal]);
  ImageGaugeMPFlash = BindPath<Image>(owner, paths_[kFlash], kHudFields[kFlash]);
  TextTimer = BindPath<Label>(owner, paths_[kTimer], kHudFields[kTimer]);
  TextCountDown = BindPath<Label>(owner, paths_[kCountDown], kHudFields[kCountDown]);
  GoPauseButton = BindPath<Transform>(owner, paths_[kPause], kHudFields[kPause]);
  GoJoyStickBG = BindPath<Transform>(owner, paths_[kJoyBG], kHudFields[kJoyBG]);
  GoJoyStick = BindPath<Transform>(owner, paths_[kJoy], kHudFields[kJoy]);
  GoSliderDivides = BindList<Transform>(owner, lists_[kDivides], kHudLists[kDivides]);
  AnimationMPCosts = BindList<AnimationPlayer>(owner, lists_[kCostAnimations], kHudLists[kCostAnimations]);
  TextCosts = BindList<Label>(owner, lists_[kCosts], kHudLists[kCosts]);
  GoControllPanels = BindList<Transform>(owner, lists_[kPanels], kHudLists[kPanels]);
}

void UIDungeonHud::OnEnter() {
  if (UISliderMulti* bar = CastleSliderHP.Get()) bar->Init(1);
  // The climb tween is made to outlive its end, so it has to be killed by hand. With the handle
  // emptied and the remembered fill at 0, the first refresh with at least one whole mana builds a
  // new tween and climbs from empty.
  tweenerMPReal.Kill();
  tweenerMPReal = {};
  curMpRealFill = 0;
}

void UIDungeonHud::OnExit() {
  if (UIDungeonSlingInfo* info = SlingInfo.Get()) info->OnExit();
}

void UIDungeonHud::OnRefresh() {
  OnReflashHp();
  OnReflashMp();
  OnReflashDeck();
  OnReflashTime();
}

void UIDungeonHud::OnReflashHp() {
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return;
  float hp = dungeon->GetCastleHP(eTeamType::Mine), max = dungeon->GetCastleHPMax(eTeamType::Mine);
  SetText(TextCastleHPPer, HpText(hp, max));
  if (UISliderMulti* bar = CastleSliderHP.Get()) bar->SetValue(Ratio(hp, max));
}

// Runs every frame from the sub-state's OnUpdate, so it starts an animation only when the fill in
// whole mana changes. The Goast image follows the exact progress, while the Real image moves in
// steps of one mana.
void UIDungeonHud::OnReflashMp() {
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return;
  float mana = dungeon->GetCastleMP(eTeamType::Mine);
  float max = dungeon->GetCastleMPMax(eTeamType::Mine);
  float progress = dungeon->GetCastleMPProgress(eTeamType::Mine);
  // Mana is cut to whole points for the text, so 3.9 reads as 3 and the label does not promise a
  // point that is not there yet.
  SetText(TextMP, Format("{0}", int64_t(std::floor(mana))) + " / " + Format("{0}", max));
  SetFill(ImageGaugeMPGoast, progress);
  // Rounds the fill down to whole mana: with a maximum of 10 and a progress of 0.37, 3.7 becomes 3
  // and the target 0.3. Between two points the result stays the same, so neither branch below is
  // taken.
  float target = max > 0 ? std::trunc(progress * max) / max : 0;
  if (curMpRealFill < target) {
    if (!tweenerMPReal.IsActive()) {
      // The setter holds a reference to the image alone, and does nothing once the image is gone.
      Ref<Image> real = ImageGaugeMPReal;
      tweenerMPReal = Engine::Get().Service<TweenSystem>().Number(curMpRealFill, target, ManaClimbSeconds, [real](float v) {
        if (Image* image = real.Get()) image->SetFillAmount(v);
      });
      // One tween serves all the climbs: without auto-kill it stays usable after its end, and it
      // is created paused because the lines below start the first climb and later ones alike.
      tweenerMPReal.SetEase(CurveMPRealIncreace).SetAutoKill(false).Pause();
      if (Image* image = real.Get()) tweenerMPReal.SetTarget(*image);
    }
    // Starts from the previous target, wherever the image stands: a climb from 0.3 to 0.4 begins
    // at 0.3 even if the one before was cut short.
    tweenerMPReal.ChangeValues(curMpRealFill, target);
    tweenerMPReal.Restart(true);
    tweenerMPReal.Play();
  } else if (curMpRealFill > target) {
    // A drop shows at once. A climb still running has to be held, or it would write its higher
    // fill over the new one.
    if (tweenerMPReal.IsActive()) tweenerMPReal.Pause();
    SetFill(ImageGaugeMPReal, target);
    SetFill(ImageGaugeMPFlash, target);
    if (Image* flash = ImageGaugeMPFlash.Get()) {
      // The flash starts transparent; the two yoyo loops of 0.2 s take it to full white and back.
      flash->SetColor(Color{1, 1, 1, 0});
      Ref<Image> weak(flash);
      TweenUtil::Play<TweenOf<Color>>(flash->transform(), [weak]() -> TweenOf<Color> {
        Image* image = weak.Get();
        // The image is looked up again when the tween is built, and an empty tween stands in for
        // one that is gone.
        if (!image) return {};
        return Engine::Get()
            .Service<TweenSystem>()
            .ColorTo(
                *image, [weak] { return weak ? weak->color() : Color::White(); },
                [weak](Color c) {
                  if (Image* i = weak.Get()) i->SetColor(c);
                },
                Color::White(), 0.2f)
            .SetLoops(2, LoopType::Yoyo);
      });
    }
  }
  // Stored at once and not when the climb ends, so the next frame finds nothing to do and does not
  // restart the tween.
  curMpRealFill = target;
  // A gauge of n mana needs n - 1 dividers: with a maximum of 5, indices 0 to 3 are below 4 and
  // shown, and index 4 is hidden.
  for (size_t i = 0; i < GoSliderDivides.size(); ++i) SetShown(GoSliderDivides[i], max - 1 > float(i));
}

void UIDungeonHud::OnReflashDeck() {
  DungeonData* dungeon = Dungeon();
  DungeonCardData::Slots* cards = dungeon ? dungeon->GetDungeonCards(eTeamType::Mine) : nullptr;
  if (!cards) return;
  // Cards and labels are paired by position up to the shorter of the two.
  for (size_t i = 0; i < cards->size() && i < TextCosts.size(); ++i) {
    CardData* card = (*cards)[i];
    const TableCardData* row = card ? card->TableCardData() : nullptr;
    // An empty slot, or a card without a table row, leaves the cost already on its label.
    if (row) SetText(TextCosts[i], Format("{0}", row->cost));
  }
}

void UIDungeonHud::OnReflashTime() {
  DungeonData* dungeon = Dungeon();
  float remain = dungeon ? dungeon->PlayRemainTime : 0;
  // A remaining time below zero is drawn as zero, as is the lack of a dungeon.
  SetText(TextTimer, TimeSpanExtensions::ToStringColon(TimeSpan::FromSeconds(std::max(0.0f, remain)),
                                                       eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
}

void UIDungeonHud::OnReflashCountDown() {
  DungeonData* dungeon = Dungeon();
  float remain = dungeon ? dungeon->PlayRemainTime : 0;
  Label* text = TextCountDown.Get();
  // Covers the last ten seconds only: 10 is drawn, while 10.5 blanks the label, and so does 0.
  if (remain <= 0 || remain > 10) {
    if (text) text->SetText("");
    return;
  }
  if (!text) return;
  text->SetText(Format("{0}", remain));
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // The fade works on the label and the pop on its transform, so both are stopped; a leftover from
  // the previous number would go on fading or scaling the new one.
  tweens.KillTarget(*text);
  tweens.KillTarget(text->transform());
  // The number shrinks from 1.2 to its normal size in 0.4 s. It stays white for 0.5 s and then
  // fades for 0.3 s, so it is gone 0.8 s after it appeared, with the fade on unscaled time.
  text->transform().SetLocalScale(Vector3{1.2f, 1.2f, 1.2f});
  tweens.Scale(text->transform(), 1.0f, 0.4f);
  text->SetColor(Color::White());
  Ref<Label> weak(text);
  tweens
      .ColorTo(
          *text, [weak] { return weak ? weak->color() : Color::White(); },
          [weak](Color c) {
            if (Label* l = weak.Get()) l->SetColor(c);
          },
          Color{1, 1, 1, 0}, 0.3f)
      .SetDelay(0.5f)
      .SetUnscaledTime(true);
  PlayUISound(kCountDownSound);
}

void UIDungeonHud::SetContorllerColliderEnable(bool on) {
  for (const Ref<Transform>& panel : GoControllPanels) SetShown(panel, on);
}

void UIDungeonHud::SetContorllerColliderLeftEnable(bool on) {
  // Panel 0 is the left one and panel 1 the right one, by their order in the content. A list too
  // short for a side makes its switch do nothing.
  if (!GoControllPanels.empty()) SetShown(GoControllPanels[0], on);
}

void UIDungeonHud::SetContorllerColliderRightEnable(bool on) {
  if (GoControllPanels.size() > 1) SetShown(GoControllPanels[1], on);
}

void UIDungeonHud::OnManaAnimation(int index) {
  // The content may list fewer animations than there are shots to play them for, so an index
  // without one is skipped.
  if (index < 0 || size_t(index) >= AnimationMPCosts.size()) return;
  if (AnimationPlayer* player = AnimationMPCosts[size_t(index)].Get()) player->OnPlay();
}

void UIDungeonHud::OnShowSlingInfo(const std::string& actorId, float amount) {
  if (UIDungeonSlingInfo* info = SlingInfo.Get()) info->OnShow(actorId, amount);
}

void UIDungeonHud::OnHideSlingInfo(const std::string& actorId) {
  if (UIDungeonSlingInfo* info = SlingInfo.Get()) info->OnHide(actorId);
}

void UIDungeonHud::OnSuddenDeath() {
  PlayUIEffect("UISuddenDeath", UIManager::IsValid() ? UIManager::Instance()->UIEffectRoot() : nullptr);
  if (SoundManager::IsValid()) SoundManager::Instance().SetBGMPitch(kSuddenDeathBgmPitch);
  Transform* uiRoot = UIManager::IsValid() ? UIManager::Instance()->UICanvasRoot() : nullptr;
  // The frame goes beside the canvas root, under its parent, when there is one, and under the root
  // itself otherwise. Being made first sibling then puts it ahead of the others in the child
  // order.
  if (Transform* root = uiRoot ? uiRoot->parent() : nullptr) uiRoot = root;
  if (BaseEffect* frame = PlayUIEffect("UISuddenDeathFrame", uiRoot)) frame->transform().SetAsFirstSibling();
}

void UIDungeonHud::OnTimeOver() {
  PlayUIEffect("UITieBreaker", UIManager::IsValid() ? UIManager::Instance()->UIEffectRoot() : nullptr);
}

namespace {
// Where a field point shows for a part of the display: on a canvas drawn
// over the screen that is the point's screen pixel, else the point itself.
Vector3 FieldPointOn(const Transform& part, Vector2 world) {
  Vector3 point{world.x, world.y, 0};
  const Canvas* canvas = part.gameObject().GetComponentInParent<Canvas>();
  if (!canvas || canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay) return point;
  // The camera manager's camera is preferred, and the engine's main camera steps in when the
  // manager or its camera is missing. With neither, the point stays in world units.
  const Camera* camera = CameraManager::Instance() && CameraManager::Instance()->MainCamera
                             ? CameraManager::Instance()->MainCamera
                             : Camera::main();
  if (!camera) return point;
  Vector3 screen = camera->WorldToScreenPoint(point);
  // The depth from the camera is dropped, since a part on an overlay canvas is placed by its pixel
  // alone.
  return {screen.x, screen.y, 0};
}
}  // namespace

void UIDungeonHud::ShowJoyStick(Vector2 start, Vector2 current) {
  SetShown(GoJoyStickBG, true);
  SetShown(GoJoyStick, true);
  // Base and knob are converted separately, as each may sit under a canvas of its own.
  if (Transform* base = GoJoyStickBG.Get()) base->SetPosition(FieldPointOn(*base, start));
  if (Transform* knob = GoJoyStick.Get()) knob->SetPosition(FieldPointOn(*knob, current));
}

void UIDungeonHud::HideJoyStick() {
  SetShown(GoJoyStickBG, false);
  SetShown(GoJoyStick, false);
}

// --- the arena display ---

bool UIDungeonArenaView::LoadFields(const Fields& fields) {
  // paths_ is filled and read by position, so this order and the indices in Awake have to change
  // together.
  const char* names[4] = {"GoTimer", "PortalSliderHP", "TextPortalHPPer", "GoMonsterInfoButton"};
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(names[i]);
  monsterPaths_ = fields.StringList("ImageMonsters");
  return UIDungeonView<UIDungeonArenaModel>::LoadFields(fields);
}

void UIDungeonArenaView::Awake() {
  UIDungeonView<UIDungeonArenaModel>::Awake();
  GoTimer = BindPath<Transform>(*this, paths_[0], "GoTimer");
  PortalSliderHP = BindPath<UISliderMulti>(*this, paths_[1], "PortalSliderHP");
  TextPortalHPPer = BindPath<Label>(*this, paths_[2], "TextPortalHPPer");
  // The same path serves twice: here for the object that is shown or hidden, and below for the
  // button that takes the tap.
  GoMonsterInfoButton = BindPath<Transform>(*this, paths_[3], "GoMonsterInfoButton");
  ImageMonsters = BindList<Image>(*this, monsterPaths_, "ImageMonsters");
  // The button itself is the object: its tap opens the information popup.
  BindClick(*this, paths_[3], "GoMonsterInfoButton", [this] { OnMonsterInfoClick(); });
}

void UIDungeonArenaView::OnEnter(UIDungeonArenaModel& model) {
  UIDungeonView<UIDungeonArenaModel>::OnEnter(model);
  if (UISliderMulti* bar = PortalSliderHP.Get()) bar->Init(1);
  // The empty text stands until there is a portal to read, because the refresh that follows draws
  // nothing without one.
  SetText(TextPortalHPPer, "");
  OnRefreshPortalHP();
  OnRefreshMonsterInfo();
  // Until the battle tutorial has been completed, the player gets neither the timer nor the pause
  // button.
  if (!Data::Game().IsTutorialComplete(eTutorialType::Battle)) {
    SetShown(GoTimer, false);
    SetShown(Hud.GoPauseButton, false);
  }
}

void UIDungeonArenaView::OnRefresh() {
  UIDungeonView<UIDungeonArenaModel>::OnRefresh();
  OnRefreshPortalHP();
}

void UIDungeonArenaView::OnRefreshPortalHP() {
  GameActor* portal = ActorManager::IsValid() ? ActorManager::Instance().PortalActor.Get() : nullptr;
  GameActorModel* model = portal ? portal->ActorModel() : nullptr;
  // With no portal in the registry, the last HP drawn stays on screen.
  if (!model) return;
  float hp = model->HP(), max = model->HPMAX();
  SetText(TextPortalHPPer, HpText(hp, max));
  if (UISliderMulti* bar = PortalSliderHP.Get()) bar->SetValue(Ratio(hp, max));
}

void UIDungeonArenaView::OnRefreshMonsterInfo() {
  if (!Model || !Model->IsAppearMonsterView()) {
    SetShown(GoMonsterInfoButton, false);
    return;
  }
  SetShown(GoMonsterInfoButton, true);
  const std::vector<std::string>& keys = Model->appaerMonsterKeyList;
  // Monsters and images are paired by position up to the shorter list. A key without a table row
  // leaves its image as it was, and images beyond the last monster are not touched.
  for (size_t k = 0; k < keys.size() && k < ImageMonsters.size(); ++k) {
    const TableMonsterData* row = TableData::GetTableMonsterData(keys[k]);
    Image* image = ImageMonsters[k].Get();
    if (row && image) image->SetSprite(row->small_icon_name);
  }
}

void UIDungeonArenaView::OnMonsterInfoClick() {
  // The popup can outlast this view, so its callback holds a reference and looks the view up
  // again.
  Ref<UIDungeonArenaView> self(this);
  PopupCallback callback;
  callback.onCloseCallback = [self] {
    UIDungeonArenaView* view = self.Get();
    // Does something only when the monster information ceased to be available while the popup was
    // open; the refresh then hides the button.
    if (view && view->Model && !view->Model->IsAppearMonsterView()) view->OnRefreshMonsterInfo();
  };
  UIStateManager::Send(EventName::OpenArenaMonsterInfoPopupView, callback);
}

// --- the PvP display ---

bool UIDungeonPvPView::LoadFields(const Fields& fields) {
  // The position of a name is the index Awake binds it by, so both have to keep the same order.
  const char* names[8] = {"EnemySliderHP",   "TextEnemyHP",       "AnimationArtifact", "MineArtifact",
                          "EnemyArtifact",   "TextEnemyUserName", "TextEnemyTrophy",   "emblem"};
  for (int i = 0; i < 8; ++i) paths_[i] = fields.String(names[i]);
  return UIDungeonView<UIDungeonPvPModel>::LoadFields(fields);
}

void UIDungeonPvPView::Awake() {
  UIDungeonView<UIDungeonPvPModel>::Awake();
  EnemySliderHP = BindPath<UISliderMulti>(*this, paths_[0], "EnemySliderHP");
  TextEnemyHP = BindPath<Label>(*this, paths_[1], "TextEnemyHP");
  AnimationArtifact = BindPath<AnimationPlayer>(*this, paths_[2], "AnimationArtifact");
  MineArtifact = BindPath<UIArtifact>(*this, paths_[3], "MineArtifact");
  EnemyArtifact = BindPath<UIArtifact>(*this, paths_[4], "EnemyArtifact");
  TextEnemyUserName = BindPath<Label>(*this, paths_[5], "TextEnemyUserName");
  TextEnemyTrophy = BindPath<Label>(*this, paths_[6], "TextEnemyTrophy");
  emblem = BindPath<UIEmblem>(*this, paths_[7], "emblem");
}

void UIDungeonPvPView::OnEnter(UIDungeonPvPModel& model) {
  UIDungeonView<UIDungeonPvPModel>::OnEnter(model);
  if (UISliderMulti* bar = EnemySliderHP.Get()) bar->Init(1);
  OnReflashEmemyHP();
  // The cast gives null for absent enemy data and for data of another kind alike. Name, trophies
  // and emblem are set in that case too, so nothing of a former opponent remains.
  auto* enemy = dynamic_cast<PlayerPvPUserData*>(Data::Game().PVPUserEnemyData.get());
  SetText(TextEnemyUserName, enemy ? enemy->nickName : std::string());
  SetText(TextEnemyTrophy, Format("{0}", enemy ? enemy->pvpTrophy : 0));
  if (UIEmblem* e = emblem.Get()) e->OnEnter(enemy ? enemy->emblemkey : std::string());
  // Hidden until the stage starts, when OnReflashArtifact activates them again.
  SetShown(MineArtifact, false);
  SetShown(EnemyArtifact, false);
}

void UIDungeonPvPView::OnReflashEmemyHP() {
  DungeonData* dungeon = Dungeon();
  if (!dungeon) return;
  float hp = dungeon->GetCastleHP(eTeamType::Enemy), max = dungeon->GetCastleHPMax(eTeamType::Enemy);
  if (UISliderMulti* bar = EnemySliderHP.Get()) bar->SetValue(Ratio(hp, max));
  // The text shows HP and maximum as they are, while the bar gets their ratio.
  SetText(TextEnemyHP, HpText(hp, max));
}

void UIDungeonPvPView::OnReflashArtifact() {
  GameData& game = Data::Game();
  std::pair<UIArtifact*, PlayerUserData*> sides[2] = {{MineArtifact.Get(), game.PVPUserMineData.get()},
                                                      {EnemyArtifact.Get(), game.PVPUserEnemyData.get()}};
  for (auto& [icon, side] : sides) {
    // An icon missing from the layout drops its own side only; the other one is still filled.
    if (!icon) continue;
    auto* pvp = dynamic_cast<PlayerPvPUserData*>(side);
    icon->gameObject().SetActive(true);
    icon->SetTimerActive(false);
    // A side without PvP data is entered with no artifact, but its icon is shown all the same.
    icon->OnEnter(pvp ? pvp->artifactData.get() : nullptr);
    // Names the message for a selected icon. UIDungeonPvPState answers it with a popover
    // describing the artifact.
    icon->SetSelectEventName(std::string(EventName::OnPvPDungeonArtifactSelect));
    icon->SetLevelActive(false);
  }
}

}  // namespace qm
