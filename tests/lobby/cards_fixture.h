// The card and challenge tabs as the player opens them from the lobby, with
// doubles for the popups other screens bring: the card information popup
// (its side of the protocol: the questions, the payment, "OnCardUpgrade ",
// and "OnCardUpgradeComplete" when it closes after an upgrade), the card
// level-up popup and the nickname popup. Taps go through the event system
// or the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/popup_callback.h"
#include "data/card_data.h"
#include "data/deck_data.h"
#include "engine/assets/resources.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/cards/card_frames.h"
#include "lobby/cards/card_selector.h"
#include "lobby/cards/ui_lobby_card.h"
#include "lobby_screen_fixture.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/zv_button.h"

namespace qm::lobbytest {

// Plays the card information popup: opened with a card, it shows an upgrade
// button (the tutorial's marker) that asks the tab, pays and reports.
class CardInfoPopupDouble : public UISubState_Base {
 public:
  static constexpr const char* kMarker = "Focus_CardInfo_UpgradeButton";
  static inline std::vector<CardData*>* opened = nullptr;
  static inline CardInfoPopupDouble* current = nullptr;
  CardData* card = nullptr;
  bool upgraded = false;
  GameObject* button = nullptr;

  void OnEnter() override {
    UISubState_Base::OnEnter();
    card = IsType<CardData*>(StateParams) ? Cast<CardData*>(StateParams)->item1 : nullptr;
    if (opened) opened->push_back(card);
    current = this;
    Transform* root = UIManager::PopupRootOrNull();
    button = &Engine::Get().world().CreateObject("CardInfoUpgrade", root, std::make_unique<RectTransform>());
    static_cast<RectTransform&>(button->transform()).SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {300, 120});
    button->AddComponent<ButtonEx>().onClick().AddListener([this] { Upgrade(); });
    auto& marker = button->AddComponent<TutorialFocusObject>();
    marker.Key = kMarker;
    TutorialManager::AddFocusObject(marker);
  }
  void OnExit() override {
    UISubState_Base::OnExit();
    if (current == this) current = nullptr;
    if (button) Engine::Get().world().Destroy(*button);
    button = nullptr;
    if (upgraded) UIStateManager::Send(EventName::OnCardUpgradeComplete, card);
  }
  static bool Ask(std::string_view question) {
    MessageHandle answer = UIStateManager::SendDontRemove(question, nullptr);
    return answer && IsType<bool>(answer->OutParams) && Cast<bool>(answer->OutParams)->item1;
  }
  void Upgrade() {
    if (!card || !Ask(EventName::OnCheckCardUpgrade)) return;
    std::unique_ptr<IBaseCardLevelData> next = card->GetNextLevelData();
    UserData& user = Data::User();
    if (!next || user.gold < next->CostGoods() || card->cardCount < next->CostCard()) return;
    user.gold -= next->CostGoods();
    card->cardCount -= next->CostCard();
    card->AddLevel(1);
    upgraded = true;
    UIStateManager::Send(EventName::OnCardUpgrade, card);
  }
};

// The level-up animation popup: counts its openings, closes when asked.
class CardLevelupPopupDouble : public UISubState_Base {
 public:
  static inline int* opened = nullptr;
  void OnEnter() override {
    UISubState_Base::OnEnter();
    if (opened && IsType<CardData*, PopupCallback>(StateParams)) ++*opened;
  }
};

// The nickname popup: keeps the opener's confirm for the test to run.
class NickNamePopupDouble : public UISubState_Base {
 public:
  static inline std::function<void()>* confirm = nullptr;
  void OnEnter() override {
    UISubState_Base::OnEnter();
    if (confirm && IsType<PopupCallback>(StateParams)) *confirm = Cast<PopupCallback>(StateParams)->item1.onConfirmCallback;
  }
};

class CardsFixture : public LobbyScreenFixture {
 protected:
  CardsFixture() {
    engine.FindService<Resources>()->UnloadUnused();
    pools->InitializePool("EffectPool");  // the experience flight's movers
    UIPopupRegistry::Current().Add<CardInfoPopupDouble>("UICardInfoPopupState");
    UIPopupRegistry::Current().Add<CardLevelupPopupDouble>("UICardLevelUpPopupState");
    UIPopupRegistry::Current().Add<NickNamePopupDouble>("UINickNamePopupState");
    CardInfoPopupDouble::opened = &infoOpened;
    CardLevelupPopupDouble::opened = &levelupOpened;
    NickNamePopupDouble::confirm = &nickConfirm;
  }
  ~CardsFixture() override {
    CardInfoPopupDouble::opened = nullptr;
    CardLevelupPopupDouble::opened = nullptr;
    NickNamePopupDouble::confirm = nullptr;
  }

  // The lobby with every tab open, then the card tab slid in.
  void OpenCards(const std::function<void()>& prepare = {}) {
    OpenLobby([&] {
      User().level = 30;
      if (prepare) prepare();
    });
    Run(0.5);
    UIStateManager::Send(EventName::OnCardTab);
    Run(0.5);
    cards = hub->GetSubState<UILobbyCardState>();
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(cards->View, nullptr);
  }
  UILobbyCardView& CardView() { return *cards->View; }
  CardSelector& Selector() { return *CardView().Selector.Get(); }
  RecyclingList& List() { return *CardView().Scroll.Get(); }
  // The row kinds as names, in order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    using M = UILobbyCardModel;
    for (const M::CellData* row : cards->Model->CellDataList) {
      if (dynamic_cast<const M::CellDeckData*>(row)) out.push_back("deck");
      else if (dynamic_cast<const M::CellMiddleData*>(row)) out.push_back("middle");
      else if (dynamic_cast<const M::CellChangeData*>(row)) out.push_back("change");
      else if (dynamic_cast<const M::CellLineData*>(row)) out.push_back("line");
      else if (auto* inven = dynamic_cast<const M::CellInvenData*>(row)) out.push_back(inven->isExist ? "owned" : "not");
    }
    return out;
  }
  CardData* Card(std::string_view key) {
    for (auto& c : User().cardDataList)
      if (c->Key == key) return c.get();
    return nullptr;
  }
  // Every card owned except those named, at level 1 with no copies.
  void OwnAllBut(std::vector<std::string> notOwned) {
    for (auto& c : User().cardDataList)
      c->isExist = std::find(notOwned.begin(), notOwned.end(), c->Key) == notOwned.end();
    Game().ReflashCardData();
  }
  // The two side cards join the collection, so the inventory holds nine.
  void AddSideCards() {
    for (const char* key : {"Card_110001", "Card_110002"}) {
      auto card = std::make_unique<CardData>(key);
      card->Bind(Game());
      User().cardDataList.push_back(std::move(card));
    }
    Game().ReflashCardData();
  }
  // A click on an object's button, through the event system.
  void Tap(Component* on) {
    ASSERT_NE(on, nullptr);
    ASSERT_TRUE(on->gameObject().activeInHierarchy()) << on->gameObject().name() << " is shown";
    PointerEventData data;
    EventSystem::Execute(&on->gameObject(), UiEventType::PointerClick, data);
  }
  void Tap(GameObject* on) {
    ASSERT_NE(on, nullptr);
    Tap(on->GetComponent<Button>());
  }
  static Vector2 Centre(const Component& c) {
    auto corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A finger's tap on the screen at a point (pixels from the bottom left).
  void TapScreen(Vector2 at) {
    InputState& input = *engine.FindService<InputState>();
    input.QueuePointer(PointerAction::Press, at.x, at.y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, at.x, at.y);
    engine.Step();
  }

  UILobbyCardState* cards = nullptr;
  std::vector<CardData*> infoOpened;
  int levelupOpened = 0;
  std::function<void()> nickConfirm;
};

}  // namespace qm::lobbytest
