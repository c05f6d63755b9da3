// Labels that follow the language: every shown label rewritten at a change,
// labels hidden during a change brought up to date when shown again (plain
// and rich alike), an unknown key; and clickable links in a label's text.
#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "engine/ui/canvas.h"
#include "ui/localize_label.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

using ui::LocalizeLabel;
using ui::LocalizeText;
using ui::LocalizeTMP;

class LocalizeLabelTest : public UIFixture {
 protected:
  LocalizeLabelTest() {
    // One key with an English and a French text, so a label's content tells which language it was
    // last written in.
    AddText("Localize_Start", "Start", "Commencer");
    GameObject& canvasObject = engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
    canvasObject.AddComponent<Canvas>().FitToScreen(540, 960, {540, 960});
    canvas = &canvasObject.transform();
  }
  // The language belongs to the shared manager and would carry over into later tests if it were
  // not set back to English.
  ~LocalizeLabelTest() override { LocalizeManager::Instance().ChangeLanguage(LocalizeManager::kEnglish); }

  template <class T>
  T& MakeLabel(const std::string& key) {
    // Built while inactive, so the Label and the key are both in place when the component first
    // becomes active. Activated earlier, it would start without a key.
    GameObject& object = engine.world().CreateObject("Label", canvas, std::make_unique<RectTransform>());
    object.SetActive(false);
    object.AddComponent<Label>();
    T& localize = object.AddComponent<T>();
    localize.SetKey(key);
    object.SetActive(true);
    return localize;
  }
  // Reads through the common base, so the same check serves plain and rich labels.
  static const std::string& TextOf(const LocalizeLabel& l) { return l.Text->text(); }
  Transform* canvas = nullptr;
};

TEST_F(LocalizeLabelTest, ALanguageSwitchRewritesShownAndReshownLabels) {
  LocalizeText& plain = MakeLabel<LocalizeText>("Localize_Start");
  LocalizeTMP& rich = MakeLabel<LocalizeTMP>("Localize_Start");
  LocalizeText& hiddenPlain = MakeLabel<LocalizeText>("Localize_Start");
  LocalizeTMP& hiddenRich = MakeLabel<LocalizeTMP>("Localize_Start");
  EXPECT_EQ(TextOf(plain), "Start");
  EXPECT_EQ(TextOf(rich), "Start");

  hiddenPlain.gameObject().SetActive(false);
  hiddenRich.gameObject().SetActive(false);
  // 14 selects the second text given to AddText. The change reaches active labels within this
  // call; no frame is run before the checks.
  LocalizeManager::Instance().ChangeLanguage(14);
  EXPECT_EQ(TextOf(plain), "Commencer");
  EXPECT_EQ(TextOf(rich), "Commencer");
  EXPECT_EQ(TextOf(hiddenPlain), "Start") << "unsubscribed while hidden";
  // Becoming active is the only thing that happens to the hidden labels between the two checks, so
  // the new text must come from that step and not from another language change.
  hiddenPlain.gameObject().SetActive(true);
  hiddenRich.gameObject().SetActive(true);
  EXPECT_EQ(TextOf(hiddenRich), "Commencer");
  EXPECT_EQ(TextOf(hiddenPlain), "Commencer") << "a plain label shown again must not keep the old language";

  // An unknown key is not left blank: the label shows the key itself followed by " Not Find".
  EXPECT_EQ(TextOf(MakeLabel<LocalizeText>("Localize_Missing")), "Localize_Missing Not Find");
}

TEST_F(LocalizeLabelTest, ACompletedPressOnALinkHandsOnItsId) {
  GameObject& object = engine.world().CreateObject("Quest", canvas, std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(object.transform());
  rect.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 60});
  Label& label = object.AddComponent<Label>();
  label.SetFontSize(40);
  // Aligned left so that the link starts at the label's left edge, where the pointer position
  // below expects it.
  label.SetAlignment(TextAnchor::MiddleLeft);
  label.SetText("<link=\"Card_7\">Knight</link> and more words");
  TextLinkReceiver& receiver = object.AddComponent<TextLinkReceiver>();
  std::vector<std::string> clicked;
  receiver.Event.AddListener([&](const std::string& id) { clicked.push_back(id); });
  engine.Step();

  PointerEventData onLink;
  // The label is 400 wide and centred on a screen 540 wide, so its left edge is at 270 - 200 = 70.
  // Another 30 gives 100, on the first letters; 480 is half the height of 960.
  onLink.position = {270 - 200 + 30, 480};  // over "Knight", screen pixels from the bottom left
  PointerEventData offLink;
  // 420 is still inside the label, which ends at 470, but past the linked word.
  offLink.position = {270 + 150, 480};

  receiver.OnPointerUp(onLink);
  EXPECT_TRUE(clicked.empty()) << "a release without a press on the label does nothing";
  // The press only has to reach the label, not the link. The place of the release decides which
  // link is reported, so pressing elsewhere and letting go on "Knight" counts.
  receiver.OnPointerDown(offLink);
  receiver.OnPointerUp(onLink);
  EXPECT_EQ(clicked, std::vector<std::string>{"Card_7"});
  receiver.OnPointerDown(onLink);
  receiver.OnPointerUp(offLink);
  EXPECT_EQ(clicked.size(), 1u) << "a release outside every link does nothing";
}

}  // namespace
}  // namespace qm::uitest
