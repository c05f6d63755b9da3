// Toasts: a plain text line as sized and placed by default, the real-time
// rise and fade under a slowed game, reuse of a pooled line, ignored
// parameters, and the line on screen.
#include <gtest/gtest.h>

#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_toast.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

class ToastTest : public UIFixture {
 protected:
  ToastTest() {
    engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.05));
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    class Lobby : public LobbyUI_Base {};
    hub->SetNextStateImmediately<Lobby>();
    toasts = hub->AddSubStateImmediately<UIToastState>();
  }
  // The lines the view shows now.
  std::vector<UIToastText*> Lines() {
    std::vector<UIToastText*> lines;
    if (UIToastView* view = toasts->View()) view->gameObject().GetComponentsInChildren(lines);
    return lines;
  }
  void StepReal(double seconds) {
    for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) engine.Step();
  }
  UIManager* manager = nullptr;
  UIToastState* toasts = nullptr;
};

TEST_F(ToastTest, APlainTextShowsCentredAtTheDefaultSizeWithItsSound) {
  ASSERT_NE(toasts->View(), nullptr);
  EXPECT_EQ(toasts->View()->transform().parent(), manager->UIToastRoot());
  UIStateManager::Send(EventName::OnToast, std::string("Not enough gold"));
  ASSERT_EQ(Lines().size(), 1u);
  UIToastText* line = Lines()[0];
  EXPECT_EQ(line->TextDescription->text(), "Not enough gold");
  EXPECT_EQ(line->TextDescription->fontSize(), 36);
  EXPECT_EQ(line->rectTransform()->size(), (Vector2{1500, 100}));
  EXPECT_EQ(line->rectTransform()->anchorMin(), (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(line->transform().localPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(LastEffectClip(), "ui_open");

  UIStateManager::Send(EventName::OnToast, 42);
  UIStateManager::Send(EventName::OnToast);
  EXPECT_EQ(Lines().size(), 1u) << "other parameters are ignored";
  UIStateManager::Send(EventName::OnToast, ToastParam::Create("Second").SetFontSize(50));
  ASSERT_EQ(Lines().size(), 2u) << "no queue: both show";
  EXPECT_EQ(Lines()[1]->TextDescription->fontSize(), 50);
}

TEST_F(ToastTest, RisesAndFadesOnRealTimeWhileTheGameRunsSlowed) {
  engine.time().timeScale = 0.1f;
  UIStateManager::Send(EventName::OnToast, std::string("Aim!"));
  UIToastText* line = Lines().at(0);
  float startY = line->transform().position().y;
  StepReal(0.95);
  EXPECT_FLOAT_EQ(line->Group()->alpha(), 1.0f) << "opaque through the first real second";
  EXPECT_GT(line->transform().position().y, startY + 0.9f) << "nearly risen one unit";
  StepReal(0.55);
  EXPECT_GT(line->Group()->alpha(), 0.2f);
  EXPECT_LT(line->Group()->alpha(), 0.8f) << "fading in the second second";
  StepReal(0.55);
  EXPECT_LT(line->Group()->alpha(), 0.05f);
  EXPECT_TRUE(line->gameObject().activeInHierarchy()) << "still there at 2.05 s";
  StepReal(0.1);
  EXPECT_TRUE(Lines().empty()) << "back in the pool after 2.1 s";
  EXPECT_FALSE(line->gameObject().activeInHierarchy());

  // The pooled line comes back opaque, at the new place, rising from there
  // (the pool hands out its oldest idle line first).
  for (int i = 0; i < 4 && (Lines().empty() || Lines().back() != line); ++i)
    UIStateManager::Send(EventName::OnToast, ToastParam::Create("Again").SetPosition({0, 300, 0}));
  ASSERT_EQ(Lines().back(), line) << "the same pooled line";
  EXPECT_FLOAT_EQ(line->Group()->alpha(), 1.0f);
  EXPECT_EQ(line->transform().localPosition(), (Vector3{0, 300, 0}));
  float again = line->transform().position().y;
  StepReal(0.5);
  EXPECT_FLOAT_EQ(line->Group()->alpha(), 1.0f);
  EXPECT_GT(line->transform().position().y, again + 0.5f);
  EXPECT_LT(line->transform().position().y, again + 1.01f);
}

TEST_F(ToastTest, TheLineIsDrawnOverTheScreenAndGoesWithItsState) {
  UIStateManager::Send(EventName::OnToast, std::string("Saved"));
  const Framebuffer& frame = Frame();
  SaveShot(frame, "toast");
  // The line's backing sits on the middle of the screen, beside its text.
  EXPECT_TRUE(Near(frame.GetPixel(80, 480), {0x33, 0x40, 0x5E, 255}, 30));
  hub->SetRemoveSubStateImmediately(toasts);
  EXPECT_EQ(PoolManager::UIPool()->Find("UIToastText")->spawnedCount(), 0u);
}

}  // namespace
}  // namespace qm::uitest
