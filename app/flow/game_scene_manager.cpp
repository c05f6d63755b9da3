/*
 * Drives the loading sequence as a chain of scheduler tasks. CorProcess waits for CorBeforeLoad,
 * then CorAfterLoad, then calls OnEnter to choose the lobby or the first battle; the smaller steps
 * are tasks of their own that a row starts and waits for. Answers from popups and platform
 * services arrive through callbacks that set shared flags, which the waiting step polls.
 * StopStartup sets startFailed_, which keeps the rest of the chain from running.
 */
#include "app/flow/game_scene_manager.h"

#include <cstdio>
#include <memory>

#include "app/alert_popup_param.h"
#include "app/flow/dungeon_state_ready.h"
#include "app/flow/game_start_manager.h"
#include "app/flow/lobby_state_base.h"
#include "app/flow/lobby_state_ready.h"
#include "app/flow/startup_asset_check.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/platform_services.h"
#include "app/pool_manager.h"
#include "app/popup_callback.h"
#include "app/resolution_manager.h"
#include "app/resource_manager.h"
#include "app/sound_manager.h"
#include "app/unbiased_time.h"
#include "battle/flow/battle_records.h"
#include "data/content_check.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/profile_notice.h"
#include "data/runtime_feed.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/game_constants.h"
#include "foundation/global_data.h"
#include "foundation/ui_hub_link.h"

namespace qm {
namespace {

// A step that tests `condition` at once and then every `interval` seconds.
Routine::Step Poll(std::function<bool()> condition, double interval) {
  // Again() repeats this same step after the wait. With an interval of 0.5, a condition that turns
  // true at 1.2 s is noticed at about 1.5 s.
  return [condition = std::move(condition), interval] {
    return condition() ? Wait::Next() : Wait::Seconds(interval).Again();
  };
}

// One row of a loading table: its work, then the next row a frame later.
void Row(Routine& routine, std::function<void()> work) { routine.Do(std::move(work)).WaitFrames(1); }
// A row that waits for a timed step it starts: the next row comes a frame
// after that step has ended.
void RowWaiting(Routine& routine, std::function<TaskHandle()> start) {
  // The timed step is started when the row is reached, not when the table is built, so its work
  // cannot run ahead of the rows before it.
  routine.Then([start = std::move(start)] { return Wait::ForTask(start()); }).WaitFrames(1);
}

// The alert both network requests open: confirm only, and closing it
// (whatever closes it) asks again.
AlertPopupParam NetworkAlert(std::function<void()> retry) {
  return AlertPopupParam::Create()
      .SetDescription(LocalizeManager::Localize("Localize_Common_39"))
      .SetYesText(LocalizeManager::Localize("Localize_Common_40"))
      .SetButtonType({ePopupButtonType::Confirm})
      .SetCloseCallback(std::move(retry));
}

}  // namespace

void GameSceneManager::SendToUI(std::string_view msg) { SendToUIParams(msg, nullptr); }

void GameSceneManager::SendToUIParams(std::string_view msg, ParamSet params) {
  // Without a hub the message is dropped and the caller gets no sign of it.
  if (IEventReceiver* ui = UIHubLink::Get()) ui->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
}

bool GameSceneManager::IsProloguePending() {
  // The preference falls back to 0, so a player with nothing stored counts as not having seen the
  // prologue.
  return GlobalData::IsShowPrologue() && Engine::Get().prefs().GetInt(std::string(PlayerPrefsName::PROLOGUE), 0) == 0;
}

// Start-up tasks run on unscaled time, so the game's time scale does not stretch their waits, and
// they belong to this manager's object.
TaskHandle GameSceneManager::StartStep(Routine routine, const char* tag) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  options.tag = tag;
  return Engine::Get().tasks().Start(std::move(routine), options);
}

void GameSceneManager::Initialize() { CorProcess(); }

// Ends nothing in the calling routine by itself: a caller has to return Wait::Done() afterwards,
// or its remaining rows would still run.
void GameSceneManager::StopStartup(const std::string& reason) {
  startFailed_ = true;
  Log::Error("Start-up stopped: " + reason);
  // The player reads why before the game closes, and the run ends with a
  // failure status however it ends (the alert's button or the window closed
  // over it). A headless run has nobody to read it: it ends at once.
  Engine::Get().SetExitStatus(kStartupStoppedExitStatus);
  auto quit = [] { Engine::Get().RequestQuit(kStartupStoppedExitStatus); };
  if (Engine::Get().config().headless) {
    std::printf("Start-up stopped: %s\n", reason.c_str());
    quit();
    return;
  }
  SendToUI(EventName::OpenAlertPopup, AlertPopupParam::Create()
                                          .SetDescription("Start-up stopped: " + reason)
                                          .SetButtonType({ePopupButtonType::Confirm})
                                          .SetConfirmCallback(quit)
                                          .SetCloseCallback(quit));
}

TaskHandle GameSceneManager::CorProcess() {
  Routine routine;
  // startFailed_ is read when the second step runs, after CorBeforeLoad has ended. Wait::Done()
  // there ends the whole routine, so OnEnter is not reached after a failed start.
  routine.Then([this] { return Wait::ForTask(CorBeforeLoad()); })
      .Then([this] { return startFailed_ ? Wait::Done() : Wait::ForTask(CorAfterLoad()); })
      .Do([this] { OnEnter(); });
  return StartStep(std::move(routine), "GameSceneManager.CorProcess");
}

// The first step holds what can stop the start: the tables, then the scenes and templates. Only
// with both accepted are the tables fed on and the backend initialised, which the network row
// needs later.
TaskHandle GameSceneManager::CorBeforeLoad() {
  Routine routine;
  routine.Then([this] {
    SendProgress(0);
    IPlatformServices& services = PlatformServices::Services();
    services.InitializeConsent();
    ResolutionManager::Instance().Initialize();
    std::string error;
    if (!InitializeContent(error)) {
      StopStartup("the static tables cannot be used (" + error + ")");
      return Wait::Done();
    }
    if (std::vector<std::string> bad = CheckStartupAssets(Engine::Get()); !bad.empty()) {
      std::string named;
      // Joins the problems into one line: two entries "a" and "b" give "a; b", with no separator
      // before the first.
      for (const std::string& problem : bad) named += (named.empty() ? "" : "; ") + problem;
      StopStartup("the scenes or templates cannot be used (" + named + ")");
      return Wait::Done();
    }
    RuntimeFeed::FeedTables();
    PlatformServices::Backend().Initialize();
    return Wait::Frame();
  });
  // An empty row does no work; it only lets another frame pass before the next one.
  Row(routine, [] {});
  Row(routine, [] {
    SendProgress(0.8f);
    if (ResourceManager* resources = ResourceManager::Instance()) resources->Initialize();
    else Log::Warning("Start-up: no ResourceManager in the persistent scene");
  });
  Row(routine, [] {});
  Row(routine, [] {
    SendProgress(0.85f);
    if (PoolManager* pools = PoolManager::Instance()) pools->Initialize();
    else Log::Warning("Start-up: no PoolManager in the persistent scene");
  });
  Row(routine, [] {});
  // Outside test mode this row ends only when the server time is ready, so the game data in the
  // next row is initialised with the clock already set.
  RowWaiting(routine, [this] {
    SendProgress(0.86f);
    return CorNetwork();
  });
  RowWaiting(routine, [this] { return CorGameData(); });
  RowWaiting(routine, [this] {
    // Reads the option and user data, so this row has to stay behind CorGameData.
    PlatformServices::Backend().ReflashNotificationEnable(Data::Option().isNotification);
    LocalizeManager::Instance().Initialize(Data::User().systemLanguage);
    SendProgress(0.87f);
    PlatformServices::Services().InitializeSocial();
    PlatformServices::Services().InitializeAttribution();
    return CorTerms();
  });
  RowWaiting(routine, [this] {
    SendProgress(0.88f);
    return CorIDFA();
  });
  Row(routine, [] {
    SendProgress(0.89f);
    SoundManager& sound = SoundManager::Instance();
    sound.Initialize();
    // The main music is held back while the prologue is still to be shown.
    if (!IsProloguePending()) sound.OnPlay(MainBGM);
  });
  return StartStep(std::move(routine), "GameSceneManager.CorBeforeLoad");
}

TaskHandle GameSceneManager::CorAfterLoad() {
  // Shared between the routine and the unload callback, so the flag stays alive for whichever of
  // them finishes last.
  auto unloaded = std::make_shared<bool>(false);
  Routine routine;
  RowWaiting(routine, [this] {
    PlatformServices::Services().InitializeLocalPush();
    PlatformServices::Services().InitializeAds();
    SendProgress(0.9f);
    return CorGameService();
  });
  Row(routine, [] { PlatformServices::Services().InitializeIAP(); });
  Row(routine, [] {
    SendProgress(1.0f);
    GameStartManager::Instance().RebuildPerformance();
  });
  Row(routine, [] {});
  routine.Do([unloaded] {
    SendToUI(EventName::OnLoadingComplete);
    SceneManager& scenes = Engine::Get().scenes();
    scenes.CollectGarbage();
    AsyncOperation* unload = scenes.UnloadUnusedAssets();
    // With no operation, or one already finished, the flag is set here, since a callback attached
    // now might not be called.
    if (!unload || unload->isDone()) *unloaded = true;
    else unload->completed = [unloaded] { *unloaded = true; };
  });
  // Checked once a frame; the task, and with it CorProcess, goes on only when the unload is
  // finished.
  routine.Then([unloaded] { return *unloaded ? Wait::Next() : Wait::Frame().Again(); });
  return StartStep(std::move(routine), "GameSceneManager.CorAfterLoad");
}

// Test mode sends both requests and waits for neither answer. Otherwise the time is requested only
// after the backend reports success, and neither poll has a time limit: a failed request is
// repeated through its alert while the poll keeps waiting.
TaskHandle GameSceneManager::CorNetwork() {
  Routine routine;
  if (GlobalData::IsTestMode()) {
    routine.Do([this] {
      RequestConnection();
      RequestTime();
    });
  } else {
    routine.WaitSeconds(kNetworkStartWait)
        .Do([this] { RequestConnection(); })
        .Then(Poll([] { return PlatformServices::Backend().ReadyState() == eResult::Success; }, kNetworkPoll))
        .Do([this] { RequestTime(); })
        .Then(Poll([] { return UnbiasedTime::Instance().IsReady(); }, kNetworkPoll));
  }
  return StartStep(std::move(routine), "GameSceneManager.CorNetwork");
}

void GameSceneManager::RequestConnection() {
  // Success needs no action here, because CorNetwork polls the backend's ready state itself.
  PlatformServices::Backend().REQConnection([](bool connected) {
    if (connected) return;
    SendToUI(EventName::OpenAlertPopup, NetworkAlert([] {
               // The manager is looked up again when the alert closes instead of being captured,
               // so a late callback holds no stale pointer.
               if (GameSceneManager* manager = GameSceneManager::Instance()) manager->RequestConnection();
             }));
  });
}

void GameSceneManager::RequestTime() {
  UnbiasedTime::Instance().Initialize();
  PlatformServices::Backend().REQTime([](int64_t milliseconds) {
    UnbiasedTime& clock = UnbiasedTime::Instance();
    clock.SetServerTime(milliseconds);
    // The clock decides whether the answer was usable: if it is still not ready after taking the
    // value, the request counts as failed.
    if (clock.IsReady()) return;
    SendToUI(EventName::OpenAlertPopup, NetworkAlert([] {
               if (GameSceneManager* manager = GameSceneManager::Instance()) manager->RequestTime();
             }));
  });
}

TaskHandle GameSceneManager::CorGameData() {
  Routine routine;
  routine.Do([] {
    // A requested wipe comes before the initialisation below, which would otherwise be followed by
    // the loss of the data it had just set up.
    if (GlobalData::IsDestroyData()) Data::DestoryGameData();
    // A replacing live state keeps the makers (Data::ReplaceGame), so one
    // install at start serves the whole run.
    InstallBattleMakers(Data::Game());
    Data::InitializeGameData();
    RuntimeFeed::LinkProfile();
  });
  // What happened to the profile, told once before the lobby: logged, and
  // shown in the alert dialog (the start waits for it) or, headless, printed.
  auto answered = std::make_shared<bool>(false);
  // Ends with the flag set on each path: at once without a notice, after printing in a headless
  // run, or from the alert. Confirm and close share one callback, and setting the flag twice does
  // no harm.
  routine.Do([answered] {
    const std::string notice = LoadNoticeText(Data::Game());
    if (notice.empty()) {
      *answered = true;
      return;
    }
    Log::Warning("Profile notice: " + notice);
    if (Engine::Get().config().headless) {
      std::printf("Profile notice: %s\n", notice.c_str());
      *answered = true;
      return;
    }
    auto done = [answered] { *answered = true; };
    SendToUI(EventName::OpenAlertPopup, AlertPopupParam::Create()
                                            .SetDescription(notice)
                                            .SetButtonType({ePopupButtonType::Confirm})
                                            .SetConfirmCallback(done)
                                            .SetCloseCallback(done));
  });
  routine.Then(Poll([answered] { return *answered; }, kConsentPoll));
  return StartStep(std::move(routine), "GameSceneManager.CorGameData");
}

// Asks for the terms only on a title start with the terms not yet accepted. Otherwise the routine
// is empty and the row waiting for it simply moves on.
TaskHandle GameSceneManager::CorTerms() {
  Routine routine;
  bool titleStart = GameStartManager::IsValid() && GameStartManager::IsTitleStart(GameStartManager::Instance().StartSceneName);
  if (titleStart && !GlobalData::IsTerms()) {
    // A terms popup closed without the terms accepted opens again, so the
    // wait always has a popup to answer it.
    auto open = std::make_shared<bool>(false);
    // The flag is raised before the message goes out, so a popup that closes during the call still
    // leaves it false and is shown again by the poll.
    auto show = [open] {
      *open = true;
      SendToUI(EventName::OpenTermsPopup, PopupCallback()
                                              .SetConfirmCallback([] { GlobalData::SetIsTerms(true); })
                                              .SetCloseCallback([open] { *open = false; }));
    };
    routine.Do(show).Then([open, show] {
      // Acceptance is tested before the popup's state, so a popup that closes after its confirm is
      // not opened again.
      if (GlobalData::IsTerms()) return Wait::Next();
      if (!*open) show();
      return Wait::Seconds(kTermsPoll).Again();
    });
  }
  return StartStep(std::move(routine), "GameSceneManager.CorTerms");
}

// The explaining popup comes first, and only while consent is undetermined; the authorization
// request follows in either case. Its callback carries no result, so the start waits for an answer
// without depending on which one it was.
TaskHandle GameSceneManager::CorIDFA() {
  auto closed = std::make_shared<bool>(false);
  auto answered = std::make_shared<bool>(false);
  Routine routine;
  if (PlatformServices::Services().IsConsentNotDetermined()) {
    routine.Do([closed] { SendToUI(EventName::OpenATTPopup, PopupCallback().SetCloseCallback([closed] { *closed = true; })); })
        .Then(Poll([closed] { return *closed; }, kConsentPoll));
  }
  routine.Do([answered] { PlatformServices::Services().RequestAuthorization([answered] { *answered = true; }); })
      .Then(Poll([answered] { return *answered; }, kConsentPoll));
  return StartStep(std::move(routine), "GameSceneManager.CorIDFA");
}

TaskHandle GameSceneManager::CorGameService() {
  Routine routine;
  if (GlobalData::IsServiceLogin()) {
    auto received = std::make_shared<bool>(false);
    auto waited = std::make_shared<double>(0);
    routine
        .Do([received] {
          // The callback holds the shared flag, so a success that arrives after the time limit
          // still syncs the cloud.
          PlatformServices::Services().LogIn([received](bool success) {
            *received = true;
            if (success) PlatformServices::Services().SyncCloud();
          });
        })
        .Then([received, waited] {
          if (*received) return Wait::Next();
          // Counts the waits, not a clock: 0.5 is added per check, so after 20 waits the total is
          // 10.0 and the 21st check gives up.
          if (*waited >= kSignInLimit) {
            Log::Warning("Start-up: the game-service sign-in did not answer; going on without it");
            return Wait::Next();
          }
          *waited += kSignInPoll;
          return Wait::Seconds(kSignInPoll).Again();
        });
  }
  return StartStep(std::move(routine), "GameSceneManager.CorGameService");
}

void GameSceneManager::OnEnter() {
  GameStateManager& hub = GameStateManager::Instance();
  if (Data::Game().IsTutorialComplete(eTutorialType::Battle)) {
    // Any lobby state already current is kept, so that the lobby is not entered a second time.
    if (!dynamic_cast<LobbyState_Base*>(hub.GetCurrentState())) hub.SetNextStateImmediately<LobbyState_Ready>();
  } else {
    // The arena is prepared before the state changes, because DungeonState_Ready reads the battle
    // type as soon as it is entered.
    Data::Game().OnEnter_Arena();
    if (ISceneUI* ui = SceneUI::Get()) ui->CreateLobbyModels();
    if (!dynamic_cast<DungeonState_Ready*>(hub.GetCurrentState())) hub.SetNextStateImmediately<DungeonState_Ready>();
  }
  Data::SaveData(1);
}

void GameSceneManager::OnChangeScene(eSceneType type) {
  SceneType = type;
  if (ISceneUI* ui = SceneUI::Get()) ui->OnChangeScene(type);
}

}  // namespace qm
