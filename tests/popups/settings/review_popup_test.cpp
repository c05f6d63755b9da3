// The store-review popup on its shipped template and tables: the pages of
// each branch as a table of taps, the stars with one event a press, submit
// without a rating, the three choices with their events, profile changes and
// links, and the back key changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/backend_service.h"
#include "data/table_progress.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "popups/pvp_offers_settings/ui_review_popup.h"
#include "services/log_manager.h"
#include "settings_popup_fixture.h"

namespace qm::settingstest {
namespace {

class ReviewPopupTest : public SettingsPopupTest {
 protected:
  void SetUp() override {
    Start();
    GlobalData::Data().IsEventLog = true;
    // The front is a fixture member passed by address, which is why TearDown clears the fronts
    // before the fixture goes.
    LogManager::SetFronts({&analytics, nullptr, nullptr});
  }
  void TearDown() override { LogManager::SetFronts({}); }

  UIReviewPopupState* Open() {
    UIStateManager::Send(EventName::OpenReviewPopup);
    StepReal(0.5);
    return Top<UIReviewPopupState>();
  }
  // What the player sees: the talk line's row (or "-" when the box is
  // hidden), then "stars" and "choices" when shown; "closed" once gone.
  std::string Page(UIReviewPopupState* popup) const {
    // Only the pointer is compared here. The view is read after this check, because a popup that
    // has left the top may no longer have one to read.
    if (Top<UIReviewPopupState>() != popup) return "closed";
    UIReviewPopupView& view = *popup->View();
    // Parts are appended in a fixed order, so a page compares as one string: a hidden talk box
    // with the stars gives "- stars", and a shown row with the choices gives "Tutorial_1000007
    // choices".
    std::string out = "-";
    if (Shown(view.CutsceneTalk) && view.CutsceneTalk->Row) out = view.CutsceneTalk->Row->Key;
    if (Shown(view.GoSurvey)) out += " stars";
    if (Shown(view.GoSelectOption)) out += " choices";
    return out;
  }
  // Runs one step of a script: "talk", "submit", "good", "later", "never" or a star count.
  void Do(UIReviewPopupView& view, const std::string& step) {
    // Words are matched first and anything else is read as a star count, so "4" taps index 3.
    // Counts start at 1 and must not exceed the number of star buttons; a misspelt word makes
    // std::stoi throw and fails the test.
    if (step == "talk") Tap(view.CutsceneTalk);
    else if (step == "submit") Tap(view.ImageSubmissionButton);
    else if (step == "good") Tap(view.ButtonGood);
    else if (step == "later") Tap(view.ButtonNotNow);
    else if (step == "never") Tap(view.ButtonNever);
    else Tap(view.ButtonStars[size_t(std::stoi(step) - 1)]);
    // Lets the tap take effect before the caller reads the page.
    StepReal(0.3);
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    // Searching backwards from position 0 can match only at the start, so this keeps the names
    // beginning with "review_" in the order sent and drops other analytics events.
    for (const auto& e : analytics.events)
      if (e.name.rfind("review_", 0) == 0) names.push_back(e.name);
    return names;
  }
  int LitStars(UIReviewPopupView& view) const {
    // Shown asks for active in the whole hierarchy, so a star under a hidden parent counts as
    // unlit.
    return int(std::count_if(view.GoStars.begin(), view.GoStars.end(), [](const Ref<Transform>& s) { return Shown(s); }));
  }

  LocalBackendService analytics;
};

TEST_F(ReviewPopupTest, EachBranchShowsItsPagesInOrderAndTheChoicesActAsTheyShould) {
  // The profile's own starting value is the base, so each case states only its raise, such as 300
  // for postponing.
  const int trophy = User().reviewTrophy;
  struct Case {
    const char* name;
    // Each step adds one page to the one seen on opening, so a case of seven steps lists eight
    // pages.
    std::vector<std::string> steps;
    std::vector<std::string> pages;  // after opening, then after each step
    std::vector<std::string> events;
    eReviewState state;
    int trophyRaise;
    const char* link;  // the start of the address opened, or ""
  };
  // The rows for three and two stars pin the border between the branches. A positive rating leads
  // through row 1000006 to the choices on 1000007; a negative one shows 1000003, then 1000004
  // twice, the second time with the choices. Going to the store or the mail closes the popup at
  // once, while postponing or refusing shows one more line that needs a last tap.
  const Case cases[] = {
      {"positive, postponed",
       {"talk", "talk", "4", "submit", "talk", "later", "talk"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000006", "Tutorial_1000007 choices",
        "Tutorial_1000008", "closed"},
       {"review_star_04", "review_positive_postpone"}, eReviewState::Start, 300, ""},
      {"three stars count as positive, to the store",
       {"talk", "talk", "3", "submit", "talk", "good"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000006", "Tutorial_1000007 choices",
        "closed"},
       {"review_star_03", "review_positive_gostore"}, eReviewState::Never, 0, "https://store."},
      {"positive, never",
       {"talk", "talk", "5", "submit", "talk", "never", "talk"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000006", "Tutorial_1000007 choices",
        "Tutorial_1000008", "closed"},
       {"review_star_05", "review_positive_ignore"}, eReviewState::Never, 0, ""},
      {"a tap on the choice page skips the choice",
       {"talk", "talk", "4", "submit", "talk", "talk", "talk"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000006", "Tutorial_1000007 choices",
        "Tutorial_1000008", "closed"},
       {"review_star_04"}, eReviewState::Start, 0, ""},
      {"two stars count as negative, never",
       {"talk", "talk", "2", "submit", "talk", "talk", "never", "talk"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000003", "Tutorial_1000004",
        "Tutorial_1000004 choices", "Tutorial_1000005", "closed"},
       {"review_star_02", "review_negative_ignore"}, eReviewState::Never, 0, ""},
      {"negative, postponed",
       {"talk", "talk", "1", "submit", "talk", "talk", "later", "talk"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000003", "Tutorial_1000004",
        "Tutorial_1000004 choices", "Tutorial_1000005", "closed"},
       {"review_star_01", "review_negative_postpone"}, eReviewState::Start, 300, ""},
      {"negative, to the support mail",
       {"talk", "talk", "2", "submit", "talk", "talk", "good"},
       {"Tutorial_1000001", "Tutorial_1000002", "- stars", "- stars", "Tutorial_1000003", "Tutorial_1000004",
        "Tutorial_1000004 choices", "closed"},
       {"review_star_02", "review_negative_gomail"}, eReviewState::Never, 0, "mailto:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one profile and device, and an earlier case may have left Never, a raised
    // trophy, events or an opened address, so each starts from the same state.
    User().reviewState = eReviewState::Start;
    User().reviewTrophy = trophy;
    analytics.events.clear();
    engine.device().openedUrls.clear();
    UIReviewPopupState* popup = Open();
    ASSERT_TRUE(popup && popup->View());
    UIReviewPopupView& view = *popup->View();
    std::vector<std::string> pages = {Page(popup)};
    for (const std::string& step : c.steps) {
      // A popup that closes too early ends the script here, before a tap reaches a view that is
      // gone. The shorter page list then fails the comparison below and shows where it stopped.
      if (pages.back() == "closed") break;
      Do(view, step);
      pages.push_back(Page(popup));
    }
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(User().reviewState, c.state);
    EXPECT_EQ(User().reviewTrophy, trophy + c.trophyRaise);
    const std::vector<std::string>& urls = engine.device().openedUrls;
    // An empty link means that no address may be opened at all.
    if (*c.link) {
      // Has to be an ASSERT, since the next line reads the first element.
      ASSERT_EQ(urls.size(), 1u);
      // Only the start is compared, so the rest of the address can change without touching the
      // table.
      EXPECT_EQ(urls[0].rfind(c.link, 0), 0u) << urls[0];
    } else {
      EXPECT_TRUE(urls.empty());
    }
  }
}

TEST_F(ReviewPopupTest, StarsFourTwoFiveSendThreeEventsAndLightFiveAndSubmitNeedsARating) {
  UIReviewPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIReviewPopupView& view = *popup->View();
  // Two talk lines come before the star page.
  Do(view, "talk");
  Do(view, "talk");
  ASSERT_EQ(Page(popup), "- stars");
  EXPECT_EQ(SpriteName(view.ImageSubmissionButton), "Img_Button_Gray");
  EXPECT_EQ(LitStars(view), 0);

  // Emptied so that the whole list can be compared, which also proves that one press gives exactly
  // one toast.
  toasts.clear();
  Do(view, "submit");
  EXPECT_EQ(toasts, std::vector<std::string>{"Choose a rating first."});
  EXPECT_EQ(Page(popup), "- stars") << "stays on the star page";

  Do(view, "4");
  EXPECT_EQ(LitStars(view), 4);
  EXPECT_EQ(SpriteName(view.ImageSubmissionButton), "Img_Button_Green");
  // Going down from 4 to 2 shows that the lit stars follow the latest press and not the highest
  // one.
  Do(view, "2");
  EXPECT_EQ(LitStars(view), 2);
  Do(view, "5");
  EXPECT_EQ(LitStars(view), 5);
  // Replaced ratings are reported as well, in the order pressed, and none of this waits for a
  // submit.
  EXPECT_EQ(Events(), (std::vector<std::string>{"review_star_04", "review_star_02", "review_star_05"}));
  const Framebuffer& frame = Shot("review_stars");
  // The fifth star is drawn lit (gold), not in the unlit grey.
  const Rgba8 lit = Pixel(frame, *view.GoStars[4].Get(), 0.5f, 0.55f);
  // Gold has strong red and green with weak blue, while a grey has nearly equal channels and
  // cannot pass both the red and the blue bound. Bounds leave room for shading.
  EXPECT_GT(lit.r, 180);
  EXPECT_GT(lit.g, 140);
  EXPECT_LT(lit.b, 120);
}

TEST_F(ReviewPopupTest, TheBackKeyClosesAtAnyPageAndChangesNothingAndAPositiveProfileStartsThere) {
  const int trophy = User().reviewTrophy;
  UIReviewPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  Do(*popup->View(), "talk");
  Do(*popup->View(), "talk");
  // Rated but not submitted, so the back key has a pending choice to discard.
  Do(*popup->View(), "5");
  PressBackKey();
  StepReal(0.3);
  EXPECT_EQ(Top<UIReviewPopupState>(), nullptr);
  EXPECT_EQ(User().reviewState, eReviewState::Start);
  EXPECT_EQ(User().reviewTrophy, trophy);

  // Set straight on the profile, so the next opening must skip the greeting and the stars and
  // begin at the positive line.
  User().reviewState = eReviewState::Positive;
  popup = Open();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Page(popup), "Tutorial_1000006");
  // The previous opening was rated 5, so a leftover rating would show here.
  EXPECT_EQ(popup->Model->star, 0) << "every opening starts afresh";
}

}  // namespace
}  // namespace qm::settingstest
