// Setting up the UI toolkit in an engine: the component and transform type
// names screen and popup templates use, and the services it runs on.
#pragma once

namespace qm {

class ComponentRegistry;
class Engine;
class UiSystem;

// "RectTransform" as a transform; "Canvas", "CanvasScaler", "CanvasGroup",
// "Image", "RawImage", "Label", "RectMask", "Button", "Toggle", "ToggleGroup",
// "InputField", "HorizontalLayoutGroup", "VerticalLayoutGroup",
// "GridLayoutGroup", "ContentSizeFitter", "LayoutElement", "ScrollRect",
// "RecyclingList", "RecyclingCell", "ScrollSnap", "UiShine", "UiColorEffect",
// "EventTrigger" as components.
void RegisterUiComponents(ComponentRegistry& registry);

// Adds what is missing of: graphics (materials, text, sprites, render
// system), resources, input, tweens, the UI system (drawn in the render
// system's overlay pass) and the event system; registers the UI types along
// with the UI system, once per engine.
UiSystem& InstallUi(Engine& engine);

}  // namespace qm
