// The persistent scene manager placed in "GlobalScene": it runs the loading
// sequence of the game, one step per frame, reporting the loading progress
// to the UI hub. CorBeforeLoad runs before the next scene loads (consent,
// screen ratio, tables, backend, resources, pools, network and server time,
// game data, push topics, localisation, SDKs, terms, consent popup, sound);
// CorAfterLoad runs while that scene waits at 90 % (notifications, ads,
// sign-in, purchases, warm-up). The title state drives both; a run started
// inside another scene runs them through CorProcess and then picks the lobby
// or the first battle. Found rather than created; kept for the whole run.
#pragma once

#include <string_view>
#include <utility>

#include "app/scene_ui.h"
#include "engine/core/scheduler.h"
#include "foundation/event_param.h"
#include "foundation/singleton.h"

namespace qm {

class GameSceneManager : public MonoSingletonDontDestory<GameSceneManager> {
 public:
  static constexpr double kNetworkStartWait = 2.0;  // seconds before the first connection request
  static constexpr double kNetworkPoll = 0.5;
  static constexpr double kTermsPoll = 0.5;
  static constexpr double kConsentPoll = 0.1;
  static constexpr double kSignInPoll = 0.5;
  // How long start-up waits for a sign-in answer the platform never gives.
  static constexpr double kSignInLimit = 10.0;
  static constexpr std::string_view MainBGM = "Sound_BGM_Main_1";

  eSceneType SceneType = eSceneType::Title;

  // Starts CorProcess.
  void Initialize();
  // The timed steps. Each starts a frame task owned by this manager, on real
  // time (the waits are for answers from outside the game), and returns it.
  TaskHandle CorProcess();
  TaskHandle CorBeforeLoad();
  TaskHandle CorAfterLoad();
  TaskHandle CorNetwork();
  TaskHandle CorGameData();
  TaskHandle CorTerms();
  TaskHandle CorIDFA();
  TaskHandle CorGameService();

  // After CorProcess: the lobby with the battle tutorial done, else the
  // arena prepared and the first battle; a save follows 1 s later.
  void OnEnter();
  // Stores the scene type and lets the UI take that scene's UI root.
  void OnChangeScene(eSceneType type);

  // The connection check; a false answer opens an alert whose closing asks again.
  void RequestConnection();
  // The server time; a failed answer opens an alert whose closing (by any
  // button or the back key) asks again.
  void RequestTime();

  // The tables could not be loaded: the loading sequence stopped at its
  // first step and goes no further.
  bool IsStartFailed() const { return startFailed_; }

  // The prologue is enabled and has never been seen.
  static bool IsProloguePending();
  // A message to the UI hub, when one exists; a value that is not yet a
  // parameter set is wrapped in EventParam<T1>.
  static void SendToUI(std::string_view msg);
  template <class T1>
  static void SendToUI(std::string_view msg, T1&& t1) {
    SendToUIParams(msg, MakeParamSet(std::forward<T1>(t1)));
  }
  static void SendProgress(float progress) { SendToUI("OnLoadingProgress", progress); }

 private:
  static void SendToUIParams(std::string_view msg, ParamSet params);
  TaskHandle StartStep(Routine routine, const char* tag);

  bool startFailed_ = false;
};

}  // namespace qm
