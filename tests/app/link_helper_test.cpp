// The outside links: the feedback mail and the social pages.
#include "app/link_helper.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Calls LinkHelper and watches the addresses that arrive at the engine's device. The device notes
// attempts in openedUrls, and a test can install its own urlOpener to see, or refuse, what would
// really be opened. A new Engine per test keeps one test's addresses out of the next.
class LinkHelperTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(LinkHelperTest, TheFeedbackMailEscapesSpacesAsPercent20) {
  engine.device().deviceModel = "Phone X";
  engine.device().operatingSystem = "OS 12";
  engine.device().appVersion = "1.2.3";
  std::string url = LinkHelper::GoFeedback();
  EXPECT_EQ(engine.device().openedUrls.back(), url);
  EXPECT_EQ(url.rfind("mailto:support@quillmarch.example?subject=QUILLMARCH.%20Feed%20Back&body=", 0), 0u);
  // The space in form encoding would be a plus, so no plus may appear anywhere: " : " has to come
  // out as %20%3A%20.
  EXPECT_EQ(url.find('+'), std::string::npos);
  EXPECT_NE(url.find("Device%20Model%20%3A%20Phone%20X"), std::string::npos);
  EXPECT_NE(url.find("Bundle%20Version%20%3A%201.2.3"), std::string::npos);
  EXPECT_EQ(LinkHelper::EscapeURL("a+b c"), "a%2Bb%20c") << "a plus of the text stays a plus";
}

TEST_F(LinkHelperTest, SocialLinksFallBackToTheWebPage) {
  engine.device().urlOpener = [](const std::string&) { return false; };
  LinkHelper::GoSNS(eSNSType::Facebook);
  LinkHelper::GoSNS(eSNSType::Youtube);
  LinkHelper::GoSNS(eSNSType(9));
  EXPECT_EQ(engine.device().openedUrls, (std::vector<std::string>{"quillmarch-social://page", "https://quillmarch.example/social",
                                                                  "https://quillmarch.example/channel"}));
}

TEST_F(LinkHelperTest, EveryLinkReachesTheOpenerOnlyAsAWebOrMailAddress) {
  std::vector<std::string> handed;
  engine.device().urlOpener = [&](const std::string& url) {
    handed.push_back(url);
    return true;
  };
  LinkHelper::GoStore();
  LinkHelper::GoPrivacy();
  LinkHelper::GoFeedback();
  LinkHelper::GoSNS(eSNSType::Facebook);  // its app address is refused, the web page opens
  LinkHelper::GoSNS(eSNSType::Youtube);
  // The size check is fatal because the lines below index up to 4. Five calls give five addresses,
  // as the refused app address never reaches this opener.
  ASSERT_EQ(handed.size(), 5u);
  EXPECT_EQ(handed[0].rfind("https://", 0), 0u);
  EXPECT_EQ(handed[1], "https://quillmarch.example/privacy");
  EXPECT_EQ(handed[2].rfind("mailto:", 0), 0u);
  EXPECT_EQ(handed[3], "https://quillmarch.example/social");
  EXPECT_EQ(handed[4], "https://quillmarch.example/channel");
}

}  // namespace
}  // namespace qm
