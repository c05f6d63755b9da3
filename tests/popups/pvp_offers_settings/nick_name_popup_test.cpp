// The nickname popup on its shipped template and tables: the proposal for a
// profile without a name, the dice and the emblems, the back key refused,
// the name rules with their toasts as a table, typed text confirmed, and a
// stored name drawn as plain text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "foundation/event_name.h"
#include "engine/text/text_renderer.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/nick_name_rules.h"
#include "popups/pvp_offers_settings/ui_nick_name_popup.h"

namespace qm::offertest {
namespace {

// The popup is worked by events, taps and typed text, and each move is checked in its model, in
// the stored user and in the toasts. The chosen name and emblem stay in the popup until a valid
// confirm, and only then appear in the user. A refused name leaves the popup open, so the table
// test releases it by hand before its next case. The last test reads the drawn pixels to show that
// markup in a name appears as plain characters.
constexpr const char* kRefused = "That name cannot be used.";
constexpr const char* kLength = "Names must be 2 to 12 characters long.";

class NickNamePopupTest : public OfferPopupTest {
 protected:
  void SetUp() override { Start(); }
  UINickNamePopupState* Open(int* confirms = nullptr) {
    PopupCallback callback;
    // Without a counter the callback carries no confirm action, so the tests that do not pass one
    // also cover that form.
    if (confirms) callback.SetConfirmCallback([confirms] { ++*confirms; });
    UIStateManager::Send(EventName::OpenNickNamePopup, callback);
    return Top<UINickNamePopupState>();
  }
  // The emblem widget showing `key`, or null.
  static UIEmblem* EmblemOf(UINickNamePopupView& view, const std::string& key) {
    // Inactive widgets are passed over even if they still hold a matching key, so a result is an
    // emblem the player can see.
    for (const Ref<UIEmblem>& e : view.Emblems)
      if (e && e->gameObject().activeInHierarchy() && e->emblemKey == key) return e.Get();
    return nullptr;
  }
  static bool Marked(const UIEmblem& emblem) { return emblem.ImageSelect.get() && emblem.ImageSelect.get()->activeSelf(); }
};

TEST_F(NickNamePopupTest, ANamelessProfileGetsAProposalTheDiceChangesOnlyTheNameAndTheBackKeyIsRefused) {
  // The name is cleared after SetUp has started the game and before the popup opens, because the
  // proposal is made for a profile without a name.
  User().nickName.clear();
  UINickNamePopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UINickNamePopupView& view = *popup->View();
  const std::string proposed = popup->Model->nickName;
  ASSERT_FALSE(proposed.empty());
  bool reserved = false;
  // The loop stops at the reserved count or at the end of the table, whichever comes first. The
  // result is gathered over all matching rows, so a name that occurs twice passes if either row
  // has the proposed emblem.
  for (int i = 0; i < TableData::kUserNickNameCount && i < TableData::GetTableNickNameDictionary().Count(); ++i) {
    const TableNickNameData& row = TableData::GetTableNickNameDictionary().At(i);
    if (row.nick_name == proposed) reserved = reserved || row.emblem_key == popup->Model->emblemKey;
  }
  EXPECT_TRUE(reserved) << "a reserved row's name with that row's emblem";
  EXPECT_EQ(view.InputField->text(), proposed);
  EXPECT_TRUE(User().nickName.empty()) << "nothing is stored before confirming";
  const int shown = int(std::count_if(view.Emblems.begin(), view.Emblems.end(),
                                      [](const Ref<UIEmblem>& e) { return e && e->gameObject().activeInHierarchy(); }));
  // Spare widgets stay hidden and surplus rows are not shown: 12 widgets with 10 rows would show
  // 10, and 8 widgets with 10 rows would show 8.
  EXPECT_EQ(shown, std::min(int(view.Emblems.size()), TableData::GetTableEmblemDictionary().Count()));

  // An emblem chosen by a tap stays through the dice.
  const std::string chosen = TableData::GetTableEmblemDictionary().At(2).Key;
  UIEmblem* emblem = EmblemOf(view, chosen);
  ASSERT_NE(emblem, nullptr);
  Tap(*emblem);
  EXPECT_EQ(popup->Model->emblemKey, chosen);
  EXPECT_TRUE(Marked(*EmblemOf(view, chosen)));
  // A throw may repeat a name, so the test does not ask for a new one. It checks that the field
  // follows the model and that the emblem stays.
  for (int i = 0; i < 5; ++i) Tap(view.ButtonRandom);
  EXPECT_EQ(popup->Model->emblemKey, chosen) << "the dice keeps the emblem";
  EXPECT_TRUE(Marked(*EmblemOf(view, chosen)));
  EXPECT_EQ(view.InputField->text(), popup->Model->nickName);

  // A key outside the table changes nothing.
  UIStateManager::Send("OnEmblemSelect", std::string("Emblem_NotARow"));
  EXPECT_EQ(popup->Model->emblemKey, chosen);

  // The back key and the close event are separate ways to ask for closing, and both must be
  // refused.
  PressBackKey();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Top<UINickNamePopupState>(), popup) << "not closable before a valid name";
}

TEST_F(NickNamePopupTest, ConfirmRefusesEachUnsafeOrBadlySizedNameAndAcceptsTheRest) {
  // Characters beyond the basic plane that the game's font draws (two UTF-16
  // units each), and an emoji it does not draw.
  const std::string drawn[] = {"\U0001D538", "\U0001D539", "\U0001D53B", "\U0001D53C", "\U0001D53D", "\U0001D53E", "\U0001D540"};
  std::string six, seven;
  // The first six characters go into six and the last into seven, which the next line completes.
  // At two UTF-16 units each, six make 12 units and fit the limit of 12, while seven make 14 and
  // do not.
  for (int i = 0; i < 7; ++i) (i < 6 ? six : seven) += drawn[i];
  seven = six + seven;
  // Checks what the table below takes for granted about the fonts, when a renderer is running: the
  // wide letter has a glyph and the emoji has none.
  if (TextRenderer* renderer = engine.FindService<TextRenderer>(); renderer && renderer->ok()) {
    ASSERT_TRUE(renderer->fonts().HasGlyph(FontFace::Bold, 0x1D538));
    ASSERT_FALSE(renderer->fonts().HasGlyph(FontFace::Regular, 0x1F680));
  }
  struct Case {
    const char* name;
    std::string text;
    const char* toast;  // null: accepted
  };
  // The empty name expects the general refusal and not the length message, so that rule has to win
  // over the length rule. The invalid bytes are split into two literals because c and d are hex
  // digits and would otherwise be read as part of the escape before them.
  const Case cases[] = {
      {"empty", "", kRefused},
      {"blank", "a b", kRefused},
      {"sign", "a=b", kRefused},
      {"markup", "<b>x</b>", kRefused},
      {"line break", "a\nb", kRefused},
      {"tab", "a\tb", kRefused},
      {"bidi override", "ab\u202Edc", kRefused},
      {"zero-width space", "ab\u200Bcd", kRefused},
      {"no-break blank", "ab\u00A0cd", kRefused},
      {"invalid bytes", "ab\xFF\xFE" "cd", kRefused},
      {"lone surrogate bytes", "ab\xED\xA0\x80", kRefused},
      {"undrawn emoji", "ab\U0001F680", kRefused},
      {"one character", "a", kLength},
      {"thirteen characters", "abcdefghijklm", kLength},
      {"seven wide characters", seven, kLength},
      {"two characters", "ab", nullptr},
      {"twelve characters", "abcdefghijkl", nullptr},
      {"six wide characters", six, nullptr},
      {"accents", "J\u00E9r\u00F4me", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is reset for each case, since an accepted one overwrites it and the refused cases
    // compare against this value.
    User().nickName = "Keeper";
    User().emblemKey = TableData::GetTableEmblemDictionary().At(0).Key;
    int confirms = 0;
    UINickNamePopupState* popup = Open(&confirms);
    ASSERT_TRUE(popup && popup->View());
    UINickNamePopupView& view = *popup->View();
    // The text is set directly and not typed, so that line breaks, tabs and broken bytes are put
    // to the confirm rules themselves.
    view.InputField->SetText(c.text);
    // Cleared just before the tap, so the list holds only what this confirm produced and can be
    // compared whole.
    toasts.clear();
    Tap(view.ButtonConfirm);
    if (c.toast) {
      EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
      EXPECT_EQ(User().nickName, "Keeper");
      EXPECT_EQ(Top<UINickNamePopupState>(), popup) << "stays open with the typed text";
      EXPECT_EQ(view.InputField->text(), c.text);
      EXPECT_EQ(confirms, 0);
      // The popup refuses to close without a valid name, so the flag is set by hand before the
      // scene is emptied for the next case.
      popup->Model->IsPossibleClose = true;
      scene->RemoveAllPopup();
    } else {
      EXPECT_TRUE(toasts.empty());
      EXPECT_EQ(User().nickName, c.text);
      EXPECT_EQ(confirms, 1);
      EXPECT_EQ(Top<UINickNamePopupState>(), nullptr);
      // The popup is already gone here, so a late tap on its button must not run the confirm
      // action again.
      Tap(view.ButtonConfirm);
      EXPECT_EQ(confirms, 1) << "the confirm action runs once";
    }
  }
}

TEST_F(NickNamePopupTest, TypedTextThenConfirmStoresTheTypedNameAndTheChosenEmblem) {
  User().nickName = "Hawk";
  UINickNamePopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UINickNamePopupView& view = *popup->View();
  const std::string emblem = TableData::GetTableEmblemDictionary().At(4).Key;
  Tap(*EmblemOf(view, emblem));
  Tap(view.InputField);
  // Queued text reaches the field during the next step, so the step has to come before the
  // confirm. Typing adds to the stored name: "Hawk" and "Eye" give "HawkEye".
  engine.Service<InputState>().QueueText("Eye");
  engine.Step();
  Tap(view.ButtonConfirm);
  EXPECT_EQ(User().nickName, "HawkEye");
  EXPECT_EQ(User().emblemKey, emblem);
  EXPECT_EQ(Top<UINickNamePopupState>(), nullptr);
}

TEST_F(NickNamePopupTest, AStoredMarkupNameIsDrawnAsTypedWithoutItsColour) {
  User().nickName = "<color=#FF0000>x</color>";
  UINickNamePopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UINickNamePopupView& view = *popup->View();
  StepReal(0.5);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "nick_name_markup");
  Label* text = view.InputField->textComponent();
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->richText());
  EXPECT_EQ(text->text(), "<color=#FF0000>x</color>");
  const auto corners = text->rectTransform()->GetWorldCorners();
  int red = 0, lit = 0;
  for (int y = frame.height() - int(corners[2].y); y < frame.height() - int(corners[0].y); ++y)
    for (int x = int(corners[0].x); x < int(corners[2].x); ++x) {
      const Rgba8 p = frame.GetPixel(x, y);
      // The two tests cannot both hold for one pixel: red needs green below 90 and lit needs it
      // above 180. Pure red counts only as red and white only as lit.
      red += (p.r > 180 && p.g < 90 && p.b < 90) ? 1 : 0;
      lit += (p.r > 180 && p.g > 180) ? 1 : 0;
    }
  EXPECT_EQ(red, 0) << "no red pixels";
  // The lit count guards the check before it, which an empty field would also pass.
  EXPECT_GT(lit, 50) << "the tags are drawn as text";

  // The label helper every name label uses turns markup off too.
  Label& label = *text;
  // Markup is switched on first, so that the helper has something to turn off.
  label.SetRichText(true);
  NickNameRules::ShowNickName(label, "<b>y</b>");
  EXPECT_FALSE(label.richText());
  EXPECT_EQ(label.text(), "<b>y</b>");
}

}  // namespace
}  // namespace qm::offertest
