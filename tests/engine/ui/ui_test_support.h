// Shared setup for the UI toolkit tests: an engine with the UI installed at a
// chosen screen size, rectangles made in one call, and pointer input queued
// in screen pixels (bottom-left origin).
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_install.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/core/painted_cache.h"

namespace qm::test {

struct UiWorld {
  explicit UiWorld(int width = 540, int height = 960)
      : engine(MakeConfig(width, height)) {
    engine.SetScreenSize(width, height);
    ui = &InstallUi(engine);
    input = engine.FindService<InputState>();
  }

  static EngineConfig MakeConfig(int width, int height) {
    EngineConfig config = WithPaintedCache();
    config.seed = 7;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
  }

  // A screen-space canvas whose units are screen pixels (no scaler).
  RectTransform& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& obj = engine.world().CreateObject(name, nullptr, std::make_unique<RectTransform>());
    Canvas& canvas = obj.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.FitToScreen(engine.screenWidth(), engine.screenHeight(), ui->referenceResolution());
    return static_cast<RectTransform&>(obj.transform());
  }

  // A child rectangle with equal anchors at `anchor`, placed by its pivot.
  RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                          Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& obj = engine.world().CreateObject(name, &parent, std::make_unique<RectTransform>());
    auto& rt = static_cast<RectTransform&>(obj.transform());
    rt.SetPivot(pivot);
    rt.SetPlacement(anchor, anchor, anchoredPosition, size);
    return rt;
  }

  void Press(float x, float y) { input->QueuePointer(PointerAction::Press, x, y); }
  void Drag(float x, float y) { input->QueuePointer(PointerAction::Drag, x, y); }
  void Release(float x, float y) { input->QueuePointer(PointerAction::Release, x, y); }
  // Press, one frame, release, one frame.
  void Tap(float x, float y) {
    Press(x, y);
    engine.Step();
    Release(x, y);
    engine.Step();
  }

  Engine engine;
  UiSystem* ui = nullptr;
  InputState* input = nullptr;
};

}  // namespace qm::test
