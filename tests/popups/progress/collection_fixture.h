// The collection popups over a stand-in for the screens that will open them:
// a scene state that routes nothing, and an owner popup on it that maps each
// opening message onto its own stack and answers the popups' questions as
// the card tab and the workshops do. Taps go through the event system.
#pragma once

#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "foundation/event_name.h"
#include "lobby_fixture.h"
#include "popups/progress/progress_popups.h"
#include "popups/progress/ui_card_info_popup.h"
#include "popups/progress/ui_card_level_up_popup.h"
#include "popups/progress/ui_artifact_info_popup.h"
#include "popups/progress/ui_buff_info_popup.h"
#include "popups/progress/ui_item_level_up_popup.h"
#include "popups/progress/ui_skin_info_popup.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "app/timer_manager.h"
#include "data/artifact_upgrade.h"
#include "data/table_data.h"
#include "data/table_tuning.h"
#include "ui/notice_icon.h"
#include "popups/progress/ui_monster_info_popup.h"
#include "ui/lobby_ui_base.h"
#include "ui/widgets/widget_components.h"
#include "data/runtime_feed.h"
#include "ui/ui_popup_registry.h"

namespace qm::collectiontest {

// Stands for the card tab, the workshops and the trophy shop until they come.
class CollectionOwnerPopup : public UISubState_Base {
 public:
  // Whether the questions of the popups above get their yes.
  bool answers = true;
  // Whether an upgrade opens the level-up popup, as the card tab does.
  bool openLevelUps = true;
  // The cards "OnCardUse" asked to put into the deck.
  std::vector<CardData*> used;
  // Artifact upgrades started and collected ("OnArtifactUpgrade ", "OnArtifactLevelUpReward ").
  int upgradesStarted = 0;
  int collects = 0;

  void OnEvent(EventMessage& msg) override {
    // The popups above hear each message first.
    UISubState_Base::OnEvent(msg);
    if (msg.Msg == EventName::OpenMonsterInfoPopup) AddPopup<UIMonsterInfoPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenCardInfoPopup) AddPopup<UICardInfoPopupState>(msg.InParams);
    if ((msg.Msg == EventName::OnCheckCardUpgrade || msg.Msg == EventName::OnCheckCardUse) && answers)
      msg.Response(MakeParamSet(true));
    if (msg.Msg == EventName::OnCardUse && IsType<CardData*>(msg.InParams)) used.push_back(Cast<CardData*>(msg.InParams)->item1);
    if (msg.Msg == EventName::OnCardUpgrade && openLevelUps && IsType<CardData*>(msg.InParams))
      AddPopup<UICardLevelUpPopupState>(CreateEventParam(Cast<CardData*>(msg.InParams)->item1, PopupCallback()));
    if (msg.Msg == EventName::OpenCardLevelupPopup) AddPopup<UICardLevelUpPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenArtifactInfoPopup) AddPopup<UIArtifactInfoPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenArtifactLevelupPopup) AddPopup<UIArtifactLevelUpPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenSkinLevelUpPopup) AddPopup<UISkinLevelUpPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenBuffInfoPopup) AddPopup<UIBuffInfoPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenSkinInfoPopup) AddPopup<UISkinInfoPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenRewardPopup)
      if (const UIStateType* reward = UIPopupRegistry::Current().Find("UIRewardPopupState")) AddPopup(*reward, msg.InParams);
    if (msg.Msg == EventName::OnArtifactUpgrade) {
      ++upgradesStarted;
      UIStateManager::Send(EventName::OnGold);
    }
    // The workshop's collect: the level through the one data operation, then its level-up.
    if (msg.Msg == EventName::OnArtifactLevelUpReward && IsType<ArtifactData*>(msg.InParams)) {
      ArtifactData* artifact = Cast<ArtifactData*>(msg.InParams)->item1;
      UIStateManager::Send(EventName::OnGem);
      if (!CollectArtifactUpgrade(Data::User(), *artifact)) return;
      ++collects;
      TimerManager::Instance().StopTimer(artifact->Key);
      PopupCallback reflash;
      reflash.onCloseCallback = [] { UIStateManager::Send(EventName::OnArtifactReflash); };
      AddPopup<UIArtifactLevelUpPopupState>(CreateEventParam(artifact, reflash));
      NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::RuneTab);
    }
  }
};

// A tuning value set for one test and put back after it.
class ScopedDefine {
 public:
  ScopedDefine(std::string_view key, float value)
      : row_(const_cast<TableDefineValueData*>(TableData::GetTableDefineValueData(key))) {
    if (row_) std::swap(row_->value, value), kept_ = value;
  }
  ~ScopedDefine() {
    if (row_) row_->value = kept_;
  }
  ScopedDefine(const ScopedDefine&) = delete;
  ScopedDefine& operator=(const ScopedDefine&) = delete;
  explicit operator bool() const { return row_ != nullptr; }

 private:
  TableDefineValueData* row_;
  float kept_ = 0;
};

// The scene under the owner: popups of its own only.
class OwnerScene : public LobbyUI_Base {};

class CollectionFixture : public lobbytest::LobbyFixture {
 protected:
  // The popups' components before the popup pool reads their templates.
  static void RegisterCollectionComponents(ComponentRegistry& registry) {
    RegisterWidgetComponents(registry);
    RegisterProgressComponents(registry);
    RegisterOfferPopupComponents(registry);
  }
  CollectionFixture() : lobbytest::LobbyFixture(&RegisterCollectionComponents) {
    RegisterProgressPopups(UIPopupRegistry::Current());
    RegisterOfferPopups(UIPopupRegistry::Current());
  }
  // A new profile on the shipped tables, the scene and its owner popup.
  void OpenOwner() {
    StartProfile();
    RuntimeFeed::FeedTables();
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    hub->SetNextStateImmediately<OwnerScene>();
    scene = hub->GetCurState();
    RecordUI();
    owner = scene->AddPopup<CollectionOwnerPopup>();
    ASSERT_NE(owner, nullptr);
  }
  // Frames of 1/60 s; the device clock (which counters end by) moves with them.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      engine.device().clock.Advance(std::chrono::microseconds(16667));
      engine.Step();
    }
  }
  void Run(double seconds) { Steps(int(std::ceil(seconds * 60 - 1e-6))); }
  // The owner's top popup as a T, null when it is something else.
  template <class T>
  T* Top() const {
    return owner ? dynamic_cast<T*>(owner->Popup) : nullptr;
  }
  // A tap on the object of a component, through the event system.
  void Tap(const Component* on) {
    ASSERT_NE(on, nullptr);
    PointerEventData data;
    EventSystem::Execute(&const_cast<Component*>(on)->gameObject(), UiEventType::PointerClick, data);
    engine.Step();
  }
  void BackKey() {
    engine.Service<InputState>().QueueKey(Key::Escape, true);
    engine.Step();
    engine.Service<InputState>().QueueKey(Key::Escape, false);
    engine.Step();
  }
  static std::string TextOf(const Ref<Label>& label) { return label ? label->text() : std::string("<no label>"); }
  static std::string TextOf(const Slot<Label>& label) { return label ? label->text() : std::string("<no label>"); }
  static bool Shown(const Slot<GameObject>& object) { return object && object->activeInHierarchy(); }
  template <class T>
  static bool Shown(const Slot<T>& slot) {
    return slot && slot->gameObject().activeInHierarchy();
  }
  static std::string Text(std::string_view key) { return LocalizeManager::Localize(key); }
  // Sends a message to the UI hub as the game's screens do.
  void Send(std::string_view msg, ParamSet params = {}) {
    hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
  }

  UIManager* manager = nullptr;
  UIState_Base* scene = nullptr;
  CollectionOwnerPopup* owner = nullptr;
};

}  // namespace qm::collectiontest
