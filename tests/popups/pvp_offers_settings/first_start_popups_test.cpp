// The first-start popups on their shipped templates: the terms refuse the
// back key until accepted and open the privacy page through the safe link
// call, the consent explanation releases the start-up once however it
// closes, and the prologue plays its pages, skips and ends exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/backend_service.h"
#include "engine/input/input_state.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/game_constants.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/first_start_popups.h"
#include "services/log_manager.h"
#include "ui/popup_contents.h"

namespace qm::offertest {
namespace {

// Opens the first-start popups by their state names, as the title does.
class FirstStartScene : public UIState_Base {
 public:
  // The base class handles each message first. Of the rest, only the three opening events pass the
  // filter, so other messages add no popup here.
  void OnEvent(EventMessage& msg) override {
    UIState_Base::OnEvent(msg);
    if (msg.Msg != EventName::OpenTermsPopup && msg.Msg != EventName::OpenATTPopup && msg.Msg != EventName::OpenProloguePopup)
      return;
    // The state name is built from the event name by dropping its first four letters:
    // OpenTermsPopup becomes TermsPopup and then UITermsPopupState. A name the registry does not
    // know gives null and opens nothing.
    if (const UIStateType* type = UIPopupRegistry::Current().Find("UI" + msg.Msg.substr(4) + "State"))
      AddPopup(*type, msg.InParams);
  }
};

// Runs the tests in FirstStartScene in place of the scene that Start sets up, so popups are read
// from that scene through TopOf. Two records are kept side by side: the backend holds the
// analytics events, and gameHub holds the game hub's messages, where the move to the next scene is
// counted.
class FirstStartPopupsTest : public OfferPopupTest {
 protected:
  FirstStartPopupsTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, nullptr, nullptr});
    uitest::RecordGameHub(gameHub);
  }
  // The log fronts point at the backend member, so they are cleared before that member is
  // destroyed.
  ~FirstStartPopupsTest() override { LogManager::SetFronts({}); }
  void SetUp() override {
    Start();
    // The switch is immediate, so the next line already finds the new scene as the current state.
    hub->SetNextStateImmediately<FirstStartScene>();
    first = dynamic_cast<FirstStartScene*>(hub->GetCurState());
    ASSERT_NE(first, nullptr);
  }
  // Gives null both when no popup is open and when the open one has another type, so one null
  // check covers both.
  template <class T>
  T* TopOf() const {
    return dynamic_cast<T*>(first ? first->Popup : nullptr);
  }
  // The analytics events sent so far, by their logged names.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& e : backend.events) names.push_back(e.name);
    return names;
  }
  // This overload hides the fixture's own Count inside this class, so counting here always needs
  // an explicit list.
  int Count(const std::vector<std::string>& list, std::string_view name) const {
    return int(std::count(list.begin(), list.end(), std::string(name)));
  }
  static bool Shown(const Ref<AnimationPlayer>& page) { return page && page->gameObject().activeInHierarchy(); }

  LocalBackendService backend;
  std::vector<std::string> gameHub;
  FirstStartScene* first = nullptr;
};

TEST_F(FirstStartPopupsTest, TermsRefuseTheBackKeyOpenThePrivacyPageAsOftenAsAskedAndCloseOnceAccepted) {
  // The two callbacks are counted apart, because accepting must run both the confirm and the close
  // action, each exactly once.
  int accepted = 0, closed = 0;
  UIStateManager::Send(EventName::OpenTermsPopup,
                       PopupCallback().SetConfirmCallback([&] { ++accepted; }).SetCloseCallback([&] { ++closed; }));
  UITermsPopupState* terms = TopOf<UITermsPopupState>();
  ASSERT_TRUE(terms && terms->View());
  UITermsPopupView& view = *terms->View();
  EXPECT_EQ(view.TextDetails->text(), "<u>Privacy Policy</u>");

  PressBackKey();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(TopOf<UITermsPopupState>(), terms) << "neither the back key nor a close request closes it";

  // The list is emptied first so that it can be compared whole: two taps must leave exactly two
  // entries, with neither swallowed as a repeat.
  engine.device().openedUrls.clear();
  Tap(view.ButtonDetails);
  Tap(view.ButtonDetails);
  EXPECT_EQ(engine.device().openedUrls,
            (std::vector<std::string>{"https://quillmarch.example/privacy", "https://quillmarch.example/privacy"}));
  EXPECT_EQ(TopOf<UITermsPopupState>(), terms) << "the link leaves the terms open";
  EXPECT_EQ(accepted, 0);

  Tap(view.ButtonConfirm);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(first->IsEmptyPopup());
}

TEST_F(FirstStartPopupsTest, TheTermsLinkIsDrawnUnderlined) {
  UIStateManager::Send(EventName::OpenTermsPopup, PopupCallback());
  UITermsPopupState* terms = TopOf<UITermsPopupState>();
  ASSERT_TRUE(terms && terms->View());
  Run(0.5);  // past the opening animation
  const Framebuffer& frame = Frame();
  SaveShot(frame, "terms");
  // The link label's box on the screen, rows counted from the top.
  const auto corners = terms->View()->TextDetails->rectTransform()->GetWorldCorners();
  // Corners 0 and 2 are opposite ones, lower left and upper right, so together they give the whole
  // box.
  const int x0 = int(corners[0].x), x1 = int(corners[2].x);
  // World y grows upwards while frame rows grow downwards, so each height is subtracted from the
  // frame's. In a 960-row frame, y = 300 becomes row 660, and the upper corner gives the smaller
  // row.
  const int top = frame.height() - int(corners[2].y), bottom = frame.height() - int(corners[0].y);
  const Rgba8 link{0x8F, 0xC4, 0xFF, 255};
  int longest = 0, glyphRows = 0;
  for (int y = top; y < bottom; ++y) {
    // A run ends at the first pixel of another colour, while lit counts the whole row. The pixels
    // on, on, off, on give a longest run of 2 and a lit count of 3.
    int run = 0, rowLongest = 0, lit = 0;
    for (int x = x0; x < x1; ++x) {
      const bool on = uitest::Near(frame.GetPixel(x, y), link, 40);
      run = on ? run + 1 : 0;
      lit += on ? 1 : 0;
      rowLongest = std::max(rowLongest, run);
    }
    longest = std::max(longest, rowLongest);
    glyphRows += lit > 0 ? 1 : 0;
  }
  EXPECT_GT(glyphRows, 8) << "the link text is drawn";
  // Letters leave gaps along a row, so a run of more than 100 pixels points to the underline and
  // not to the text.
  EXPECT_GT(longest, 100) << "one unbroken line runs under the words";
}

TEST_F(FirstStartPopupsTest, TheConsentPageReleasesTheStartUpOnceByItsButtonOrTheBackKey) {
  // Both ways of closing run in the same scene. Each pass starts its own counter and must end with
  // no popup, so the second pass is not helped by the first.
  for (bool backKey : {false, true}) {
    int released = 0;
    UIStateManager::Send(EventName::OpenATTPopup, PopupCallback().SetCloseCallback([&] { ++released; }));
    UIATTPopupState* consent = TopOf<UIATTPopupState>();
    ASSERT_TRUE(consent && consent->View() && consent->View()->Contents);
    Zorvant::UIATTPopupContents& page = *consent->View()->Contents.Get();
    EXPECT_EQ(page.textTitle->text(), "Allow Tracking");
    EXPECT_EQ(page.textConfirm->text(), "Continue");
    if (backKey) {
      PressBackKey();
    } else {
      page.OnBGClick();  // the background does nothing
      EXPECT_EQ(released, 0);
      page.OnConfirmClick();
    }
    EXPECT_EQ(released, 1) << (backKey ? "back key" : "confirm");
    EXPECT_TRUE(first->IsEmptyPopup());
  }
}

TEST_F(FirstStartPopupsTest, ThePrologueRecordsItselfPlaysItsPagesInTurnAndASkipOnPageTwoStopsThere) {
  UIStateManager::Send(EventName::OpenProloguePopup);
  UIProloguePopupState* prologue = TopOf<UIProloguePopupState>();
  ASSERT_TRUE(prologue && prologue->View());
  // The default is 0, so reading 1 proves that the value was written during the opening and not
  // only at the end.
  EXPECT_EQ(engine.prefs().GetInt(std::string(PlayerPrefsName::PROLOGUE), 0), 1) << "recorded as it opens";
  UIProloguePopupView& view = *prologue->View();
  // Pages 0 to 2 are indexed below, so at least three are required before going on.
  ASSERT_GE(view.AnimationPages.size(), 3u);
  EXPECT_LE(view.AnimationPages.size(), 5u);
  EXPECT_EQ(Events(), std::vector<std::string>{"prologue_start"});
  EXPECT_TRUE(Shown(view.AnimationPages[0]));
  EXPECT_FALSE(Shown(view.AnimationPages[1]));

  StepReal(1.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "prologue_page1");
  // The first page's moon, high on the right of its picture.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(395, 230), {0xF5, 0xE6, 0xB8, 255}, 40));

  // Together with the 1.5 s above this makes 4 s, past the 3.6 s that the full playing below
  // allows for one page.
  StepReal(2.5);
  EXPECT_FALSE(Shown(view.AnimationPages[0]));
  EXPECT_TRUE(Shown(view.AnimationPages[1])) << "the second page follows the first";
  EXPECT_EQ(prologue->Model->pageIndex, 1);

  Tap(view.ButtonSkip);
  // The second tap must add neither a skip event nor a second scene change.
  Tap(view.ButtonSkip);
  // The wait is long enough for page two to run out, so a missing third page is due to the skip
  // and not to time.
  StepReal(4);
  const std::vector<std::string> events = Events();
  EXPECT_EQ(Count(events, "prologue_skip"), 1);
  EXPECT_EQ(Count(events, "prologue_finish"), 0);
  EXPECT_EQ(Count(gameHub, EventName::OnGotoScene), 1);
  EXPECT_FALSE(Shown(view.AnimationPages[1])) << "the page that played finished and hid itself";
  EXPECT_FALSE(Shown(view.AnimationPages[2])) << "and started no third page";
  EXPECT_EQ(TopOf<UIProloguePopupState>(), prologue) << "the popup waits for the next scene";
}

TEST_F(FirstStartPopupsTest, ThePrologueClosedByTheBackKeyCountsAsOneSkip) {
  UIStateManager::Send(EventName::OpenProloguePopup);
  ASSERT_NE(TopOf<UIProloguePopupState>(), nullptr);
  StepReal(0.5);
  PressBackKey();
  PressBackKey();
  // The back key takes the popup away at once, unlike the skip button, which leaves it up until
  // the next scene.
  EXPECT_TRUE(first->IsEmptyPopup());
  EXPECT_EQ(Count(Events(), "prologue_skip"), 1);
  EXPECT_EQ(Count(Events(), "prologue_finish"), 0);
  EXPECT_EQ(Count(gameHub, EventName::OnGotoScene), 1) << "the start-up goes on";
}

TEST_F(FirstStartPopupsTest, APrologueWithoutPagesEndsWithinItsEntryAndPlaysToTheEndOtherwise) {
  // A full playing first: every page in turn, then the finish.
  UIStateManager::Send(EventName::OpenProloguePopup);
  UIProloguePopupState* prologue = TopOf<UIProloguePopupState>();
  ASSERT_TRUE(prologue && prologue->View());
  const size_t pages = prologue->View()->AnimationPages.size();
  // Allows 3.6 s for each page and half a second to spare, so three pages get 3.6 * 3 + 0.5 = 11.3
  // s.
  StepReal(3.6 * double(pages) + 0.5);
  EXPECT_EQ(Count(Events(), "prologue_finish"), 1);
  EXPECT_EQ(Count(gameHub, EventName::OnGotoScene), 1);
  first->RemoveAllPopup();

  // A view without pages, as a template that holds none.
  backend.events.clear();
  // Both records are cleared after the first popup has been removed, so nothing sent by its
  // closing is counted for the second part.
  gameHub.clear();
  // The view is built by hand and not from a template, so its list of pages stays empty.
  GameObject& object = engine.world().CreateObject("EmptyPrologue", nullptr, std::make_unique<RectTransform>());
  auto& empty = object.AddComponent<UIProloguePopupView>();
  UIProloguePopupModel model;
  // The model is entered before the view, which is handed that model and plays from it.
  model.OnEnter(PopupCallback());
  empty.OnEnter(model);
  // The finish comes first in the list because, without pages, the end is reached while the entry
  // is still running, before the start event is sent.
  EXPECT_EQ(Events(), (std::vector<std::string>{"prologue_finish", "prologue_start"}));
  EXPECT_EQ(Count(gameHub, EventName::OnGotoScene), 1);
  EXPECT_TRUE(model.IsEnd);
}

}  // namespace
}  // namespace qm::offertest
