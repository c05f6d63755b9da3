/*
 * Gives an engine the UI toolkit: type names for templates, the services the toolkit runs on, and
 * a hook that draws it. InstallUi can be called again on the same engine; an existing UiSystem
 * tells it that the types, the alpha binder and the overlay hook are already in place. Graphics
 * come first because the hook needs their render system.
 */
#include "engine/ui/ui_install.h"

#include "engine/animation/animation_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/input/input_state.h"
#include "engine/text/graphics.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_group_binder.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_color_effect.h"
#include "engine/ui/ui_shine.h"
#include "engine/ui/ui_system.h"

namespace qm {

void RegisterUiComponents(ComponentRegistry& r) {
  // Registered as a transform, not a component, because it serves as the object's own transform;
  // UiSystem casts transform() to RectTransform when it rebuilds layouts.
  r.RegisterTransform<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<RawImage>("RawImage");
  r.Register<Label>("Label");
  r.Register<RectMask>("RectMask");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<Dropdown>("Dropdown");
  r.Register<DropdownItem>("DropdownItem");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<InputField>("InputField");
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<GridLayoutGroup>("GridLayoutGroup");
  r.Register<ContentSizeFitter>("ContentSizeFitter");
  r.Register<LayoutElement>("LayoutElement");
  r.Register<ScrollRect>("ScrollRect");
  r.Register<RecyclingList>("RecyclingList");
  r.Register<RecyclingCell>("RecyclingCell");
  r.Register<ScrollSnap>("ScrollSnap");
  r.Register<UiShine>("UiShine");
  r.Register<UiColorEffect>("UiColorEffect");
  r.Register<EventTrigger>("EventTrigger");
}

UiSystem& InstallUi(Engine& engine) {
  GraphicsServices graphics = InstallGraphics(engine);
  // Resources that the caller installed earlier are kept.
  if (!engine.FindService<Resources>()) InstallResources(engine);
  engine.Service<InputState>();
  engine.Service<TweenSystem>();
  UiSystem* ui = engine.FindService<UiSystem>();
  // The whole block hangs on this one lookup, so a second call neither adds another binder nor
  // hooks the overlay again.
  if (!ui) {
    // Once per engine, so types a game or test registered over ours stay.
    RegisterUiComponents(engine.Service<ComponentRegistry>());
    engine.Service<AnimationSystem>().binders().Add(std::make_unique<CanvasGroupAlphaBinder>());
    // The engine owns the system from here on; ui is a plain pointer to it, used for the hook and
    // the return value.
    ui = &engine.AddService(std::make_unique<UiSystem>());
    ui->HookOverlay(graphics.render);
  }
  // Outside the block, so an engine that already had a UiSystem still gets its event system.
  engine.Service<EventSystem>();
  return *ui;
}

}  // namespace qm
