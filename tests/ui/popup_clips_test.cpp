// Popups open and close with motion: the shipped templates scale in from 0.9
// with a fade on real time, with the open sound, and fade out with the close
// sound after they left their chain, taking no touch meanwhile; a view
// without clips comes and goes at once; a sound name without a row plays
// nothing and says so once.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/framebuffer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_popup_view_source.h"
#include "ui/ui_sound.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

class ClipLobby : public LobbyUI_Base {
 public:
  void OnEvent(EventMessage& msg) override {
    LobbyUI_Base::OnEvent(msg);
    if (msg.Msg == EventName::OpenAlertPopup) AddPopup<UIAlertPopupState>(msg.InParams);
  }
};

class PopupClipsTest : public UIFixture {
 protected:
  PopupClipsTest() {
    SoundTable::Get().rows["Sound_SFX_UI_33"] = {"ui_close", 0.5f, eSoundPlayType::PlaySFX};
    // The buttons' click on the other source, so the effect source tells the popup's own sounds.
    SoundTable::Get().rows["Sound_SFX_UI_1"] = {"ui_click", 0.5f, eSoundPlayType::PlayOneShot};
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    hub->SetNextStateImmediately<ClipLobby>();
    lobby = hub->GetCurState();
    warningListener = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Warning) warnings.emplace_back(text);
    });
  }
  ~PopupClipsTest() override { Log::RemoveCallback(warningListener); }

  static Vector2 Centre(const Component& c) {
    std::array<Vector3, 4> corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Tap(Vector2 at) {
    InputState& input = *engine.FindService<InputState>();
    input.QueuePointer(PointerAction::Press, at.x, at.y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, at.x, at.y);
    engine.Step();
  }
  int Brightness(Rgba8 p) const { return int(p.r) + p.g + p.b; }

  UIManager* manager = nullptr;
  UIState_Base* lobby = nullptr;
  std::vector<std::string> warnings;
  int warningListener = 0;
};

TEST_F(PopupClipsTest, TheAlertScalesAndFadesInOnRealTimeThenFadesOutWithoutTakingATouch) {
  const Rgba8 lobbyOnly = Frame().GetPixel(270, 480);
  engine.time().timeScale = 0;  // a paused battle: the clips run on real time
  int confirms = 0;
  UIStateManager::Send(EventName::OpenAlertPopup,
                       AlertPopupParam::Create().SetDescription("Leave?").SetConfirmCallback([&] { ++confirms; }));
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  UIAlertPopupView* view = alert->View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(LastEffectClip(), "ui_open") << "the open sound";
  EXPECT_TRUE(view->IsPlaying());
  for (int i = 0; i < 6; ++i) engine.Step();  // 0.1 s: half way through the open clip
  const Framebuffer& half = Frame();
  SaveShot(half, "popup_half_open");
  const float scale = view->transform().localScale().x;
  EXPECT_GT(scale, 0.9f);
  EXPECT_LT(scale, 1.0f) << "still growing";
  const Rgba8 halfCentre = half.GetPixel(270, 480);
  engine.StepSeconds(0.25);
  EXPECT_FALSE(view->IsPlaying());
  EXPECT_FLOAT_EQ(view->transform().localScale().x, 1.0f);
  const Rgba8 panel = Frame().GetPixel(270, 480);
  EXPECT_TRUE(Near(panel, {0x33, 0x40, 0x5E, 255}, 24)) << "the panel in full";
  EXPECT_FALSE(Near(halfCentre, panel, 6)) << "half way it is still fading in";
  EXPECT_FALSE(Near(halfCentre, lobbyOnly, 6)) << "but already showing";

  // The confirm button, tapped: the dialog leaves its chain at once and
  // fades out with the close sound; a second tap meanwhile reaches nothing.
  const Vector2 confirm = Centre(*view->ButtonConfirm.Get());
  Tap(confirm);
  EXPECT_EQ(confirms, 1);
  EXPECT_TRUE(lobby->IsEmptyPopup());
  EXPECT_EQ(LastEffectClip(), "ui_close");
  EXPECT_TRUE(PoolManager::UIPopupPool()->IsSpawned(*view)) << "still on screen, fading";
  Tap(confirm);
  EXPECT_EQ(confirms, 1);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(PoolManager::UIPopupPool()->IsSpawned(*view)) << "back in the pool once faded";
  EXPECT_TRUE(Near(Frame().GetPixel(270, 480), lobbyOnly, 6));

  // Opened again, the pooled view plays its opening clip from the start.
  UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create().SetDescription("Again?"));
  alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  ASSERT_NE(alert->View(), nullptr);
  EXPECT_TRUE(alert->View()->IsPlaying());
  engine.StepSeconds(0.25);
  EXPECT_TRUE(Near(Frame().GetPixel(270, 480), panel, 6));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

class BareModel : public PopupModel {};
class BareView : public UIBasePopupView<BareModel> {
 public:
  int completes = 0;
  void OnRefresh() override {}
  void OnEnterComplete() override { ++completes; }
};

TEST_F(PopupClipsTest, AViewWithoutClipsOpensAndGoesAtOnce) {
  GameObject& object = engine.world().CreateObject("BarePopup", nullptr, std::make_unique<RectTransform>());
  auto& view = object.AddComponent<BareView>();
  view.CloseClip = "UIPopup_Close";  // named, but the view has no player to play it
  BareModel model;
  view.OnEnter(model);
  EXPECT_EQ(view.completes, 1) << "entered complete at once";
  EXPECT_FALSE(view.IsPlaying());
  Ref<Component> held(&view);
  PopupViewSource::Give(view);
  engine.Step();
  EXPECT_EQ(held.Get(), nullptr) << "a view the pool does not know is destroyed at once";
}

TEST_F(PopupClipsTest, ASoundNameWithoutARowPlaysNothingAndIsLoggedOnce) {
  PlayUISound("Sound_SFX_UI_24");
  ASSERT_EQ(LastEffectClip(), "ui_open");
  PlayUISound("Sound_SFX_UI_NoSuchRow");
  PlayUISound("Sound_SFX_UI_NoSuchRow");
  EXPECT_EQ(LastEffectClip(), "ui_open") << "nothing else played";
  int named = 0;
  for (const std::string& w : warnings) named += w.find("Sound_SFX_UI_NoSuchRow") != std::string::npos;
  EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace qm::uitest
