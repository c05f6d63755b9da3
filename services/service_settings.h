// The settings of the platform services: the SDK keys and ids a phone build
// would carry (empty here: no SDK runs on the desktop and none is built in)
// and how the desktop stand-ins behave. Read once per run from
// "<data dir>/services/settings.json" when it exists; every value has a
// default that works at once. An engine service (Engine::Service).
#pragma once

#include <string>

namespace qm {

struct ServiceSettings {
  // Ad mediation: the SDK key and the rewarded ad-unit id.
  std::string adSdkKey;
  std::string rewardedAdUnitId;
  // Without an ad adapter, count every video as watched (a build without ads).
  bool adsWatchedWithoutAdapter = false;
  // The generated clip a rewarded video plays, from the video catalogue.
  std::string adVideoClip = "AdsRewardedVideo";
  // Install attribution: the developer key and the app's store id.
  std::string attributionDevKey;
  std::string storeAppId;
  // The mobile backend's realtime-database endpoint.
  std::string databaseEndpoint;
  // The currency the desktop store prices its products in.
  std::string storeCurrency = "USD";
  // Whether the desktop game services (sign-in, leaderboards) exist.
  bool gameServicesAvailable = true;
  // The cloud store's folder; "" is "<data dir>/cloud". Two data folders
  // naming the same cloud folder share it, as two devices share an account.
  std::string cloudFolder;
  // Print what is scheduled as local notifications (headless runs).
  bool printNotifications = false;

  // Reads the settings file of the running engine's data folder over the defaults.
  void Load();
  // The running engine's settings, loaded on first use.
  static ServiceSettings& Get();
};

}  // namespace qm
