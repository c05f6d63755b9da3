// The UI engine of the UI tests with the shipped tables and a new profile
// in a scratch folder, the UI manager of the persistent scene over a lobby
// root, the tutorial overlay's components and a recorder of what reaches
// the UI hub. Shared by the lobby and the tutorial tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/resolution_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "ui/ui_state_base.h"
#include "foundation/global_data.h"
#include "game_data_fixture.h"
#include "lobby/tutorial/tutorial_components.h"
#include "ui/ui_sub_state_base.h"
#include "ui/ui_toast.h"
#include "ui_fixture.h"

namespace qm::lobbytest {

// Keeps the names of the UI messages it sees; added as a sub-state, it sees
// each message before the states added earlier.
class UIRecorder : public UISubState_Base {
 public:
  static inline std::vector<std::string>* log = nullptr;
  static inline std::vector<std::string>* toasts = nullptr;
  void OnEvent(EventMessage& msg) override {
    if (log) log->push_back(msg.Msg);
    if (toasts && IsType<ToastParam>(msg.InParams)) toasts->push_back(Cast<ToastParam>(msg.InParams)->item1.text);
  }
};

class LobbyFixture : public uitest::UIFixture {
 protected:
  // `registerMore` adds the components of higher layers before the pools read their templates.
  explicit LobbyFixture(void (*registerMore)(ComponentRegistry&) = nullptr) : uitest::UIFixture(registerMore) {
    engine.device().persistentDataPath = folder.path();
    engine.device().clock.Set(std::chrono::system_clock::time_point(std::chrono::seconds(1798761600)));  // 2027-01-01
    UtilTime::BindServerClock(&server);
    RegisterTutorialComponents(engine.Service<ComponentRegistry>());
    GlobalData::Data().IsShowTutorial = true;
    ResolutionManager::Instance().Initialize(540, 960);
    UIRecorder::log = &messages;
    UIRecorder::toasts = &toasts;
  }

  // The shipped tables, or the given asset, and a new profile on them.
  void StartProfile(const testing::TableAsset* asset = nullptr) {
    TableLoadResult tables = asset ? Data::Tables().LoadText(asset->Text(), "fixture")
                                   : Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(tables.ok) << tables.message;
    GameData& game = Data::Game();
    game.Initialize();
    game.OnStart();
  }
  bool ProfileSaved() const { return std::filesystem::exists(folder.path() + "/key_user.bin"); }
  ~LobbyFixture() override {
    UIRecorder::log = nullptr;
    UIRecorder::toasts = nullptr;
    UtilTime::BindServerClock(nullptr);
  }

  GameData& Game() { return Data::Game(); }
  UserData& User() { return Data::Game().User(); }
  // Steps frames until `seconds` of game time have passed.
  void Run(double seconds) {
    const double until = engine.time().time + seconds;
    while (engine.time().time < until - 1e-6) engine.Step();
  }
  int Count(std::string_view msg) const { return int(std::count(messages.begin(), messages.end(), std::string(msg))); }
  void RecordUI() { hub->AddSubStateImmediately<UIRecorder>(); }
  // Runs at most `seconds` of game time, tapping the screen's middle every
  // few frames while a reward reveal, a new card or the reward summary is on
  // top, as a player taps through them (a tap during an opening only speeds
  // it); it stops once the last of them has closed.
  void TapThroughRewards(double seconds) {
    const double until = engine.time().time + seconds;
    bool seen = false;
    for (int frame = 0; engine.time().time < until - 1e-6; ++frame) {
      UIState_Base* scene = hub->GetCurState();
      UISubState_Base* top = scene ? scene->Popup : nullptr;
      while (top && top->Popup) top = top->Popup;
      const std::string name = top ? top->Type().Name() : std::string();
      const bool reveal = name.find("UIRewardPopupState") != std::string::npos ||
                          name.find("UINewCardPopupState") != std::string::npos ||
                          name.find("UIGetRewardSummaryPopupState") != std::string::npos;
      if (seen && !reveal) return;
      seen = seen || reveal;
      if (reveal && frame % 12 == 0) {
        engine.Service<InputState>().QueuePointer(PointerAction::Press, 270, 480);
        engine.Step();
        engine.Service<InputState>().QueuePointer(PointerAction::Release, 270, 480);
      }
      engine.Step();
    }
  }

  testing::ScratchFolder folder;
  testing::DeviceClockServer server;
  std::vector<std::string> messages;
  std::vector<std::string> toasts;
};

}  // namespace qm::lobbytest
