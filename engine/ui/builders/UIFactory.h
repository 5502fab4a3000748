#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/canvas/Canvas.h"

namespace engine {

class Button;
class EventSystem;
class Image;
class InputField;
class RawImage;
class SceneObject;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class Transform;

// Builds the standard canvas objects by code, with the child names that code binds to.
// Every object has a rectangle and is on the UI layer (5); sizes are defaults.
namespace UIFactory {

constexpr int32_t kUILayer = 5;

// An object with a rectangle on the UI layer.
SceneObject* CreateUIObject(std::string name, Transform* parent = nullptr);
// A root canvas with a scaler and a graphic ray caster.
Canvas* CreateCanvas(std::string name = "Canvas", RenderMode mode = RenderMode::ScreenSpaceOverlay);
EventSystem* CreateEventSystem(std::string name = "EventSystem");
// An image filling its parent.
Image* CreatePanel(Transform* parent, std::string name = "Panel");
Image* CreateImage(Transform* parent, std::string name = "Image");
RawImage* CreateRawImage(Transform* parent, std::string name = "RawImage");
Text* CreateText(Transform* parent, std::string name = "Text", std::string text = "New Text");
// "Button" (image, button) > "Text".
Button* CreateButton(Transform* parent, std::string name = "Button", std::string label = "Button");
// "Toggle" > "Background" > "Checkmark"; "Toggle" > "Label".
Toggle* CreateToggle(Transform* parent, std::string name = "Toggle", std::string label = "Toggle");
// "Slider" > "Background", "Fill Area" > "Fill", "Handle Slide Area" > "Handle".
Slider* CreateSlider(Transform* parent, std::string name = "Slider");
// "Scrollbar" > "Sliding Area" > "Handle"; bottom to top.
Scrollbar* CreateScrollbar(Transform* parent, std::string name = "Scrollbar");
// "Scroll View" > "Viewport" (image, mask) > "Content"; "Scroll View" > "Scrollbar
// Horizontal", "Scrollbar Vertical".
ScrollRect* CreateScrollView(Transform* parent, std::string name = "Scroll View");
// "InputField" (image, input field) > "Placeholder", "Text".
InputField* CreateInputField(Transform* parent, std::string name = "InputField");

}  // namespace UIFactory

}  // namespace engine
