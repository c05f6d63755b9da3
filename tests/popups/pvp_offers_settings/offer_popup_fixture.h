// The reward and offer popups on the game's own content: the shipped tables
// (a few tuning values replaceable by a test), a new profile in a scratch
// folder, the UI manager over the lobby's root with the popup pool, and a
// scene state that opens popups the way the lobby's router does. Taps go in
// as pointer events at a control's place on the screen.
#pragma once

#include "app/flow/game_popups.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/runtime_feed.h"
#include "engine/ui/rect_transform.h"
#include "foundation/global_data.h"
#include "lobby/lobby_popup_router.h"
#include "lobby/shop/shop_components.h"
#include "lobby_fixture.h"
#include "popups/pvp_offers_settings/offer_popups.h"
#include "popups/pvp_offers_settings/pvp_popups.h"
#include "popups/pvp_offers_settings/settings_popups.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_base.h"
#include "ui/widgets/widget_components.h"

namespace qm::offertest {

// Opens the popups the lobby's router names, on top, with the message's parameters.
class RoutingScene : public UIState_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    UIState_Base::OnEvent(msg);
    if (msg.Msg.rfind("Open", 0) != 0) return;
    const std::string name = LobbyPopupStateName(msg.Msg);
    if (const UIStateType* type = name.empty() ? nullptr : UIPopupRegistry::Current().Find(name))
      AddPopup(*type, msg.InParams);
  }
};

class OfferPopupTest : public lobbytest::LobbyFixture {
 protected:
  OfferPopupTest() : LobbyFixture(&RegisterPopupComponents) { GlobalData::Data().IsShowTutorial = false; }
  // Before the popup pool builds the popups' templates.
  static void RegisterPopupComponents(ComponentRegistry& registry) {
    RegisterWidgetComponents(registry);
    RegisterShopComponents(registry);
    // Every popup the pool holds, as the game registers them.
    ::qm::RegisterPopupComponents(registry);
    if (moreComponents) moreComponents(registry);
  }

 public:
  // Components of other popups a derived fixture opens, set before it is built.
  static inline void (*moreComponents)(ComponentRegistry&) = nullptr;

 protected:

  // The shipped tables with each (from, to) text replaced (the text must be there).
  void Start(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::ifstream in(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string asset = text.str();
    for (const auto& [from, to] : edits) {
      const size_t at = asset.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      asset.replace(at, from.size(), to);
    }
    TableLoadResult tables = Data::Tables().LoadText(asset, "edited");
    ASSERT_TRUE(tables.ok) << tables.message;
    RuntimeFeed::FeedTables();
    Game().Initialize();
    Game().OnStart();
    RuntimeFeed::LinkProfile();
    // As the game's start-up orders it: the popups' copies are made once the texts are in.
    pools->InitializePool(PoolName::UIPopup);
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    RegisterOfferPopups(UIPopupRegistry::Current());
    RegisterPvPPopups(UIPopupRegistry::Current());
    RegisterSettingsPopups(UIPopupRegistry::Current());
    hub->SetNextStateImmediately<RoutingScene>();
    scene = dynamic_cast<RoutingScene*>(hub->GetCurState());
    ASSERT_NE(scene, nullptr);
    RecordUI();
  }

  // The topmost popup of the scene's chain as T (null when it is another).
  template <class T>
  T* Top() const {
    UISubState_Base* top = scene ? scene->Popup : nullptr;
    return dynamic_cast<T*>(top);
  }
  int Depth() const {
    int n = 0;
    for (UISubState_Base* p = scene ? scene->Popup : nullptr; p; p = p->PreState) ++n;
    return n;
  }

  // A tap at a control's centre on the screen, through the input queue.
  void Tap(const Component& control) {
    const auto* rect = dynamic_cast<const RectTransform*>(&control.transform());
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->GetWorldCorners();
    float x = 0, y = 0;
    for (const Vector3& c : corners) x += c.x / 4, y += c.y / 4;
    TapAt(x, y);
  }
  template <class T>
  void Tap(const Ref<T>& control) {
    ASSERT_NE(control.Get(), nullptr);
    Tap(*control.Get());
  }
  void TapAt(float x, float y) {
    InputState& input = engine.Service<InputState>();
    input.QueuePointer(PointerAction::Press, x, y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, x, y);
    engine.Step();
  }
  // The back key pressed and let go.
  void PressBackKey() {
    InputState& input = engine.Service<InputState>();
    input.QueueKey(Key::Escape, true);
    engine.Step();
    input.QueueKey(Key::Escape, false);
    engine.Step();
  }
  // A tap on the middle of the screen (the reveals' frame covers it).
  void TapScreen() { TapAt(270, 480); }
  // The profile as a restart reads it.
  std::unique_ptr<GameData> SavedProfile() {
    auto saved = std::make_unique<GameData>();
    saved->Initialize();
    saved->LoadData();
    saved->OnStart();
    return saved;
  }
  void StepReal(double seconds) {
    const double until = engine.time().unscaledTime + seconds;
    while (engine.time().unscaledTime < until - 1e-6) engine.Step();
  }

  UIManager* manager = nullptr;
  RoutingScene* scene = nullptr;
};

}  // namespace qm::offertest
