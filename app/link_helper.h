// Links out of the game: the store page, the privacy policy, the support
// mail with the device details, and the social pages. The addresses are settings in the content
// file "GlobalData/Links"; a missing file leaves them empty (logged once).
#pragma once

#include <string>
#include <string_view>

namespace qm {

enum class eSNSType { Youtube = 0, Facebook = 1, Instagram = 2 };

namespace LinkHelper {

inline constexpr std::string_view LinksPath = "GlobalData/Links";
inline constexpr std::string_view FeedbackSubject = "QUILLMARCH. Feed Back";

void GoStore();
// The privacy-policy page the terms link to.
void GoPrivacy();
// A mail to the support address with the subject and a body of the device
// model, operating system and app version; returns the URL it opened.
std::string GoFeedback();
// The platform's URL escaping, with every "+" then written "%20".
std::string EscapeURL(std::string_view text);
// Youtube: the channel page. Facebook and Instagram: the service's own app,
// else the web page when that fails. Any other value: nothing.
void GoSNS(eSNSType type);

}  // namespace LinkHelper
}  // namespace qm
