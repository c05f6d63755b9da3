// Two settings paths a player waits on, on the game's own boot and content.
//
// A language switch with the lobby and three popups open (options, credits,
// and the language popup on top): the tap on another language through the
// text renderer's fresh start, every label rewritten and the next frame
// drawn. Goal: at most 30 ms a switch in Release.
//
// The cloud copy of a maxed profile (every card, artifact, skin, buff and
// building owned at its top level): checked and parsed as the cloud popup
// does when it opens. Goal: at most 10 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_state_base.h"
#include "app/localize_manager.h"
#include "app/main/boot.h"
#include "data/artifact_data.h"
#include "data/buff_data.h"
#include "data/building_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/skin_data.h"
#include "data/user_data.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/render/render_system.h"
#include "foundation/event_name.h"
#include "foundation/global_data.h"
#include "popups/pvp_offers_settings/cloud_copy.h"
#include "popups/pvp_offers_settings/ui_language_popup.h"
#include "ui/ui_state_base.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int kFrench = 14;

// The game booted headless to its running lobby in a folder of its own.
struct RunningGame {
  fs::path root = fs::temp_directory_path() / ("qm_settings_bench_" + std::to_string(::getpid()));
  Engine engine{Config(root)};
  Application app;
  bool running = false;

  RunningGame() {
    engine.device().clock.SetFollowFrames(true);
    engine.Service<InputState>();
    engine.Service<AudioSystem>().catalogue().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json");
    GlobalData::Data().IsShowTutorial = false;
    GlobalData::Data().IsShowPrologue = false;
    app = MakeGameApplication();
    app.setup(engine);
    for (int i = 0; i < 2000 && !running; ++i) {
      engine.Step();
      GameState_Base* current = GameStateManager::IsValid() ? GameStateManager::Instance().GetCurrentState() : nullptr;
      running = current && current->Type().Name() == "LobbyState_Running";
    }
  }
  ~RunningGame() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static EngineConfig Config(const fs::path& root) {
    fs::remove_all(root);
    EngineConfig config;
    config.headless = true;
    config.dataDir = (root / "data").string();
    config.cacheDir = (root / "cache").string();
    fs::create_directories(config.dataDir);
    return config;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  UISubState_Base* Top() {
    UIState_Base* scene = UIStateManager::Instance().GetCurState();
    UISubState_Base* top = scene ? scene->Popup : nullptr;
    while (top && top->Popup) top = top->Popup;
    return top;
  }
};

UILanguageFrame* FrameFor(UILanguagePopupView& view, int language) {
  for (const Ref<UILanguageFrame>& f : view.LanguageFrames)
    if (f && f->systemLanguage == language) return f.Get();
  return nullptr;
}

void BM_LanguageSwitchLobbyAndThreePopups(benchmark::State& state) {
  Log::SetEcho(false);
  RunningGame game;
  if (!game.running) return state.SkipWithError("the lobby never ran");
  for (std::string_view open : {EventName::OpenOptionPopup, EventName::OpenCreditPopup, EventName::OpenLocalizePopup}) {
    UIStateManager::Send(open);
    game.Frames(60);  // each opening animation ends
  }
  auto* popup = dynamic_cast<UILanguagePopupState*>(game.Top());
  if (!popup || !popup->View()) return state.SkipWithError("the language popup did not open on top");
  RenderSystem& render = *game.engine.FindService<RenderSystem>();
  render.SetDrawPolicy(DrawPolicy::EveryFrame);
  game.Frames(2);
  bool french = false;
  for (auto _ : state) {
    french = !french;
    UILanguageFrame* frame = FrameFor(*popup->View(), french ? kFrench : LocalizeManager::kEnglish);
    if (!frame) return state.SkipWithError("no button for the language");
    frame->OnClick();
    game.engine.Step();
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_LanguageSwitchLobbyAndThreePopups)->Unit(benchmark::kMillisecond)->Iterations(40);

// Every collectable owned at its top level, with full balances.
std::string MaxedProfileText() {
  UserData& user = Data::User();
  GameData& game = Data::Game();
  for (const auto& card : user.cardDataList) {
    user.AddCard(card->Key, 0);
    card->level = card->GetMaxLevel();
    card->cardCount = 9999;
  }
  for (const auto& artifact : user.artifactDataList) {
    user.AddArtifact(artifact->Key);
    artifact->level = artifact->GetMaxLevel();
  }
  for (const auto& skin : user.skinDataList) {
    user.AddSkin(skin->Key);
    skin->level = skin->GetMaxLevel();
  }
  for (const auto& buff : user.buffDataList) {
    user.AddBuff(buff->Key);
    buff->level = buff->GetMaxLevel();
  }
  for (BuildingData* building : game.BuildingDataList) {
    user.AddBuidling(building->Key);
    building->level = building->GetMaxLevel();
  }
  user.gold = user.gem = 99'999'999;
  return game.SaveToCloudJson();
}

void BM_CheckMaxedCloudCopy(benchmark::State& state) {
  Log::SetEcho(false);
  RunningGame game;
  if (!game.running) return state.SkipWithError("the lobby never ran");
  const std::string text = MaxedProfileText();
  for (auto _ : state) {
    CloudCopy copy = ReadCloudCopy(text);
    if (!copy.user) return state.SkipWithError(("the maxed copy was refused: " + copy.refusal).c_str());
    benchmark::DoNotOptimize(copy.user.get());
  }
  state.counters["bytes"] = double(text.size());
  Log::SetEcho(true);
}
BENCHMARK(BM_CheckMaxedCloudCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
