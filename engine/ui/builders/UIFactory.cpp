/*
 * Assembles ready-made UI controls as small object trees. Each builder makes its objects with
 * CreateUIObject, which supplies the rectangle the layout helpers rely on, then sizes them, adds
 * components and finally points the control at its child parts. Composite builders reuse the
 * simpler ones, as the scroll view does with scrollbars. Apart from CreateUIObject, the builders
 * return the main component rather than its object.
 */
#include "engine/ui/builders/UIFactory.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace engine::UIFactory {

namespace {

// Dark grey, about 50 of 255 per channel; it also tints the toggle's checkmark.
const Color kTextColor{0.1960784f, 0.1960784f, 0.1960784f, 1.0f};

// The cast is unchecked, so the object must already have a RectTransform, as those from
// CreateUIObject do.
RectTransform* RectOf(SceneObject* o) {
  return static_cast<RectTransform*>(o->transform());
}

// `size` is added to the span between the anchors. Where the anchors coincide on an axis it is the
// plain size; where they stretch, 0 means exactly the anchored span.
RectTransform* Place(SceneObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
  RectTransform* rt = RectOf(o);
  rt->placement({anchorMin, anchorMax, pivot, position, size});
  return rt;
}

// Anchors to the parent's full area, so `sizeDelta` is the difference from the parent's size:
// {-20, 0} in a parent 160 wide gives 140, and the defaults match the parent exactly.
RectTransform* Stretch(SceneObject* o, Vector2 sizeDelta = Vector2::zero,
                       Vector2 position = Vector2::zero) {
  return Place(o, Vector2::zero, Vector2::one, {0.5f, 0.5f}, position, sizeDelta);
}

// Applies the text defaults shared by the builders; callers adjust alignment, style or wrapping on
// the returned component.
Text* AddLabel(SceneObject* o, std::string content) {
  auto* text = o->AddComponent<Text>();
  text->fontSize(14.0f);
  text->color(kTextColor);
  text->text(std::move(content));
  return text;
}

}  // namespace

SceneObject* CreateUIObject(std::string name, Transform* parent) {
  SceneObject* o = SceneObject::Create(std::move(name), parent);
  // Must come before anything reads the rectangle: RectOf casts the object's transform to this
  // type, and builders pass that transform on as the parent of child objects.
  o->AddComponent<RectTransform>();
  o->layer(kUILayer);
  return o;
}

Canvas* CreateCanvas(std::string name, RenderMode mode) {
  // No parent is passed, so the canvas object is a root.
  SceneObject* o = CreateUIObject(std::move(name));
  auto* canvas = o->AddComponent<Canvas>();
  canvas->renderMode(mode);
  o->AddComponent<CanvasScaler>();
  o->AddComponent<GraphicRaycaster>();
  return canvas;
}

EventSystem* CreateEventSystem(std::string name) {
  // Bypasses CreateUIObject, so no rectangle is added and the UI layer is not set; RectOf must not
  // be used on this object.
  return SceneObject::Create(std::move(name))->AddComponent<EventSystem>();
}

Image* CreatePanel(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  Stretch(o);
  auto* image = o->AddComponent<Image>();
  // An alpha of 0.392 is about 100 of 255, so what lies behind the panel shows through.
  image->color(Color(1.0f, 1.0f, 1.0f, 0.392f));
  return image;
}

Image* CreateImage(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({100, 100});
  return o->AddComponent<Image>();
}

RawImage* CreateRawImage(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({100, 100});
  return o->AddComponent<RawImage>();
}

Text* CreateText(Transform* parent, std::string name, std::string text) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({160, 30});
  return AddLabel(o, std::move(text));
}

Button* CreateButton(Transform* parent, std::string name, std::string label) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({160, 30});
  auto* image = o->AddComponent<Image>();
  image->type = Image::Type::Sliced;
  auto* button = o->AddComponent<Button>();
  // The button's own image is its target graphic; the label is a separate child stretched over it.
  button->targetGraphic(image);
  SceneObject* textObject = CreateUIObject("Text", o->transform());
  Stretch(textObject);
  Text* text = AddLabel(textObject, std::move(label));
  text->alignment = TextAnchor::MiddleCenter;
  return button;
}

Toggle* CreateToggle(Transform* parent, std::string name, std::string label) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({160, 20});
  auto* toggle = o->AddComponent<Toggle>();
  SceneObject* background = CreateUIObject("Background", o->transform());
  // Anchored to the top left corner with its centre 10 in and 10 down, the 20 by 20 box covers x 0
  // to 20 and the full height of the 20-high toggle.
  Place(background, {0, 1}, {0, 1}, {0.5f, 0.5f}, {10, -10}, {20, 20});
  auto* backgroundImage = background->AddComponent<Image>();
  // A child of the box rather than of the toggle, so the checkmark stays centred on the box
  // wherever that is placed.
  SceneObject* check = CreateUIObject("Checkmark", background->transform());
  Place(check, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  auto* checkImage = check->AddComponent<Image>();
  checkImage->color(kTextColor);
  SceneObject* labelObject = CreateUIObject("Label", o->transform());
  RectTransform* labelRect = Stretch(labelObject);
  // The left inset of 23 clears the 20-wide box with a gap of 3. With the other insets, the label
  // is 132 by 17 in the default 160 by 20 toggle.
  labelRect->offsetMin({23, 1});
  labelRect->offsetMax({-5, -2});
  AddLabel(labelObject, std::move(label));
  toggle->targetGraphic(backgroundImage);
  toggle->graphic(checkImage);
  // The initial on state is set last, once the checkmark has been attached as the toggle's
  // graphic.
  toggle->SetIsOnWithoutNotify(true);
  return toggle;
}

Slider* CreateSlider(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({160, 20});
  auto* slider = o->AddComponent<Slider>();
  SceneObject* background = CreateUIObject("Background", o->transform());
  // The anchors take the middle half of the height, so the track is 10 high in a 20-high slider
  // and follows its width.
  Place(background, {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  background->AddComponent<Image>();
  SceneObject* fillArea = CreateUIObject("Fill Area", o->transform());
  // At the default width of 160 the area is 140 wide and its centre moves left by 5, so it spans x
  // 5 to 145.
  Place(fillArea, {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {-5, 0}, {-20, 0});
  SceneObject* fill = CreateUIObject("Fill", fillArea->transform());
  // Both x anchors start at 0, so the fill is 10 wide and centred on the area's left edge: x 0 to
  // 10 of the slider.
  Place(fill, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0});
  fill->AddComponent<Image>();
  SceneObject* handleArea = CreateUIObject("Handle Slide Area", o->transform());
  // Ten units are left free at each end, half the handle's width of 20. A handle centred on either
  // end of this area therefore stays within the slider: x 0 to 20, or 140 to 160.
  Stretch(handleArea, {-20, 0});
  SceneObject* handle = CreateUIObject("Handle", handleArea->transform());
  Place(handle, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
  auto* handleImage = handle->AddComponent<Image>();
  // The fill and handle are handed over as rectangles, not as their areas; each area is reached
  // only as the parent of its part.
  slider->fillRect(RectOf(fill));
  slider->handleRect(RectOf(handle));
  slider->targetGraphic(handleImage);
  return slider;
}

Scrollbar* CreateScrollbar(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({20, 160});
  o->AddComponent<Image>();
  auto* scrollbar = o->AddComponent<Scrollbar>();
  SceneObject* area = CreateUIObject("Sliding Area", o->transform());
  // Shrinks the area by 20 on both axes, to 0 by 140 at the default size; the handle adds the same
  // 20 back, so stretched over the whole area it covers the full 20 by 160 bar. The two values
  // must change together.
  Stretch(area, {-20, -20});
  SceneObject* handle = CreateUIObject("Handle", area->transform());
  Stretch(handle, {20, 20});
  auto* handleImage = handle->AddComponent<Image>();
  // CreateScrollView relies on this default for its vertical bar and overrides it for the
  // horizontal one.
  scrollbar->direction(Scrollbar::Direction::BottomToTop);
  scrollbar->handleRect(RectOf(handle));
  scrollbar->targetGraphic(handleImage);
  return scrollbar;
}

ScrollRect* CreateScrollView(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({200, 200});
  o->AddComponent<Image>()->color(Color(1.0f, 1.0f, 1.0f, 0.392f));
  auto* scroll = o->AddComponent<ScrollRect>();
  SceneObject* viewport = CreateUIObject("Viewport", o->transform());
  // The pivot is the top left corner, the same as the content's.
  Place(viewport, Vector2::zero, Vector2::one, {0, 1}, {0, 0}, {0, 0});
  viewport->AddComponent<Image>();
  // The mask works with the image added just above on the same object; that image itself is not
  // shown.
  viewport->AddComponent<Mask>()->showMaskGraphic = false;
  SceneObject* content = CreateUIObject("Content", viewport->transform());
  // Stretched along the viewport's top edge: the width follows the viewport, while the height is a
  // fixed 300, which is 100 more than the default 200-high view.
  Place(content, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 300});

  Scrollbar* horizontalBar = CreateScrollbar(o->transform(), "Scrollbar Horizontal");
  // Replaces the upright 20 by 160 placement from CreateScrollbar with a strip 20 high along the
  // bottom edge, so the direction has to be changed as well.
  Place(horizontalBar->sceneObject(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 20});
  horizontalBar->direction(Scrollbar::Direction::LeftToRight);
  Scrollbar* verticalBar = CreateScrollbar(o->transform(), "Scrollbar Vertical");
  // A strip 20 wide along the right edge, as tall as the view; its direction stays bottom to top.
  Place(verticalBar->sceneObject(), {1, 0}, {1, 1}, {1, 1}, {0, 0}, {20, 0});

  scroll->content(RectOf(content));
  scroll->viewport(RectOf(viewport));
  scroll->horizontalScrollbar(horizontalBar);
  scroll->verticalScrollbar(verticalBar);
  return scroll;
}

InputField* CreateInputField(Transform* parent, std::string name) {
  SceneObject* o = CreateUIObject(std::move(name), parent);
  RectOf(o)->sizeDelta({160, 30});
  auto* image = o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  SceneObject* placeholder = CreateUIObject("Placeholder", o->transform());
  RectTransform* placeholderRect = Stretch(placeholder);
  // Insets of 10 at the sides, 7 below and 6 above leave 140 by 17 in the default 160 by 30 field.
  // The text below uses the same values, so the placeholder and the typed text line up.
  placeholderRect->offsetMin({10, 7});
  placeholderRect->offsetMax({-10, -6});
  Text* placeholderText = AddLabel(placeholder, "Enter text...");
  placeholderText->fontStyle = FontStyles::Italic;
  SceneObject* textObject = CreateUIObject("Text", o->transform());
  RectTransform* textRect = Stretch(textObject);
  textRect->offsetMin({10, 7});
  textRect->offsetMax({-10, -6});
  Text* text = AddLabel(textObject, "");
  // Keeps the text on one line instead of wrapping it at the field's width.
  text->enableWordWrapping = false;
  field->targetGraphic(image);
  // The field is given both labels explicitly; the empty one takes the text and the italic one is
  // the placeholder.
  field->textComponent(text);
  field->placeholder(placeholderText);
  return field;
}

}  // namespace engine::UIFactory
