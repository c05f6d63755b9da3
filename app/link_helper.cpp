/*
 * Opens the game's outside links through the device. Each Go function takes its address from
 * Settings(), which reads the content file on first use and keeps the result as an engine service.
 * GoFeedback also builds a mailto URL, for which EscapeURL prepares the subject and body.
 */
#include "app/link_helper.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm::LinkHelper {
namespace {

struct Links {
  std::string store, privacy, supportMail;
  // Indexed by the value of eSNSType, so the services array in Settings() must keep the same
  // order: 0 youtube, 1 facebook, 2 instagram.
  std::string snsApp[3], snsWeb[3];
};

// The first call for an engine loads the links and later calls return the stored service. The
// result is stored even when the file could not be read, so a failed read is not tried again for
// that engine.
const Links& Settings() {
  Engine& engine = Engine::Get();
  if (Links* links = engine.FindService<Links>()) return *links;
  auto links = std::make_unique<Links>();
  Resources* resources = engine.FindService<Resources>();
  // Links can be asked for before the engine has a Resources service, so one is installed here if
  // needed.
  if (!resources) resources = &InstallResources(engine);
  if (const JsonValue* json = resources->LoadJson(std::string(LinksPath))) {
    links->store = std::string((*json)["store"].AsString());
    links->privacy = std::string((*json)["privacy"].AsString());
    links->supportMail = std::string((*json)["supportMail"].AsString());
    const char* services[] = {"youtube", "facebook", "instagram"};
    for (int i = 0; i < 3; ++i) {
      links->snsApp[i] = std::string((*json)[services[i]]["app"].AsString());
      links->snsWeb[i] = std::string((*json)[services[i]]["web"].AsString());
    }
  } else {
    Log::WarnOnce("Links missing", "LinkHelper: the link settings could not be read");
  }
  return engine.AddService(std::move(links));
}

}  // namespace

void GoStore() { Engine::Get().device().OpenURL(Settings().store); }

void GoPrivacy() { Engine::Get().device().OpenURL(Settings().privacy); }

std::string EscapeURL(std::string_view text) {
  // The qm:: prefix is needed: without it the name would find this function itself and recurse
  // without end. A space escaped as "+" may show up as a plus sign in a mail, so "a+b" becomes
  // "a%20b".
  std::string escaped = qm::EscapeURL(text);
  std::string out;
  for (char c : escaped) {
    if (c == '+') out += "%20";
    else out.push_back(c);
  }
  return out;
}

std::string GoFeedback() {
  Device& device = Engine::Get().device();
  std::string body = "Please write it here. \n\n\n\n________Device Model : " + device.deviceModel +
                     "\n\nDevice OS : " + device.operatingSystem + "\n\nBundle Version : " + device.appVersion +
                     "\n\n________";
  // Subject and body are escaped because their spaces and line breaks may not stand in a URL as
  // they are, and an "&" in them would start a new field.
  std::string url = "mailto:" + Settings().supportMail + "?subject=" + EscapeURL(FeedbackSubject) +
                    "&body=" + EscapeURL(body);
  device.OpenURL(url);
  return url;
}

void GoSNS(eSNSType type) {
  const Links& links = Settings();
  Device& device = Engine::Get().device();
  switch (type) {
    case eSNSType::Youtube:
      device.OpenURL(links.snsWeb[0]);
      break;
    case eSNSType::Facebook:
    case eSNSType::Instagram: {
      int i = int(type);
      if (!device.OpenURL(links.snsApp[i])) device.OpenURL(links.snsWeb[i]);
      break;
    }
    default:
      break;
  }
}

}  // namespace qm::LinkHelper
