/*
 * Builds, measures and places the option rows shown in dialogs. Bind finds a row's parts by child
 * name and must run before Initialize, which skips a part that is unset. Initialize fills in the
 * text, the minimum size methods measure what was filled in, and SetLayoutHorizontal places the
 * parts with matching offsets, so those numbers must change together. Simple rows are clicked
 * through their button, while radio rows inherit click and submit handling from the clickable
 * option.
 */
#include "ui/dialogs/DialogOptionRows.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogOptionRows) {
  engine::RegisterClass<DialogClickableOption>("Quorvanta.UI.DialogClickableOption", kSystemModule,
                                               registry);
  engine::RegisterClass<DialogSimpleOption>("Quorvanta.UI.DialogSimpleOption", kSystemModule,
                                            registry);
  engine::RegisterClass<DialogCheckboxOption>("Quorvanta.UI.DialogCheckboxOption", kSystemModule,
                                              registry);
  engine::RegisterClass<DialogRadioOption>("Quorvanta.UI.DialogRadioOption", kSystemModule,
                                           registry)
      .Base<DialogClickableOption>();
}

using DialogLayout::Child;
using DialogLayout::Rect;

float LabelWidth(const engine::Ref<engine::Text>& label) {
  return label ? label->preferredWidth() : 0.0f;
}

namespace {
float LabelHeight(const engine::Ref<engine::Text>& label) {
  return label ? label->preferredHeight() : 0.0f;
}

// Gives null both when the child is missing and when it lacks the component, so callers test the
// result before each use.
template <class T>
T* ChildComponent(const engine::SceneObject* parent, const char* name) {
  engine::SceneObject* child = Child(parent, name);
  return child ? child->GetComponent<T>() : nullptr;
}

// A toggle anchored at the middle of an edge, 22 x 22.
void PlaceToggle(const engine::Ref<engine::Toggle>& toggle, float anchorX, float x) {
  engine::RectTransform* rect = toggle ? Rect(toggle->sceneObject()) : nullptr;
  if (rect == nullptr) return;
  // Both anchors share one point, so sizeDelta is the toggle's real size; the pivot at its left
  // edge makes x the place where the toggle starts.
  DialogLayout::Anchor(*rect, {anchorX, 0.5f}, {anchorX, 0.5f}, {0, 0.5f});
  rect->anchoredPosition(engine::Vector2(x, 0));
  rect->sizeDelta(engine::Vector2(22, 22));
}
}  // namespace

void DialogClickableOption::OnPointerClick(engine::PointerEventData&) {
  Click();
}
void DialogClickableOption::OnSubmit(engine::BaseEventData&) {
  Click();
}

// ---- simple option ----

void DialogSimpleOption::Bind() {
  // An early Bind makes the later Awake call do nothing. The flag is set before the lookups, so a
  // part added afterwards is not picked up by calling Bind again.
  if (bound_) return;
  bound_ = true;
  button = GetComponent<engine::Button>();
  // A template without a button gets one here, so callers can attach to `button` after Bind.
  if (!button) button = sceneObject()->AddComponent<engine::Button>();
  itemText = ChildComponent<engine::Text>(sceneObject(), "Text");
  fontIcon = GetComponentInChildren<FontIcon>(true);
}

void DialogSimpleOption::text(const std::string& value) {
  if (itemText) itemText->text(value);
}

void DialogSimpleOption::Initialize(const OptionData& data) {
  text(data.text);
  // False for an option without an image, with another kind of image, or with the font icon kind
  // but no glyph data.
  const bool glyph = data.imageData &&
                     data.imageData->imageDataType == ImageDataType::FontIconImageData &&
                     data.imageData->fontIconImageData != nullptr;
  if (!fontIcon) return;
  // The active state is set before the early return, so a row filled again with an option without
  // a glyph hides the old one.
  fontIcon->sceneObject()->SetActive(glyph);
  if (!glyph) return;
  fontIcon->SetIcon(data.imageData->fontIconImageData);
  fontIcon->UpdateStyleColor(StyleColor("Grey"), true);
}

// Reads the icon object's own flag, as set by Initialize, so the answer does not depend on whether
// the row's parents are active.
bool DialogSimpleOption::glyphShown() const {
  return fontIcon && fontIcon->sceneObject()->activeSelf();
}

// The 34 is the glyph's inset of 10 plus its width of 24, and the 20 is two margins of 10. A label
// 100 wide needs 154 with a glyph and 120 without.
float DialogSimpleOption::minWidth() const {
  return LabelWidth(itemText) + (glyphShown() ? 34.0f : 0.0f) + 20.0f;
}

void DialogSimpleOption::SetLayoutHorizontal() {
  if (fontIcon) {
    if (engine::RectTransform* rect = Rect(fontIcon->sceneObject())) {
      // Stretch clears the old offsets and gives the glyph the row's full height; the inset call
      // comes last and fixes it from 10 to 34 across.
      DialogLayout::Stretch(*rect, 0, 0, 0, 0);
      DialogLayout::Anchor(*rect, {0, 0}, {0, 1}, {0, 0.5f});
      rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Left, 10, 24);
    }
  }
  // Beside a glyph the text starts at 44, which is 10 past the glyph's right edge.
  if (itemText) {
    if (engine::RectTransform* rect = Rect(itemText->sceneObject()))
      DialogLayout::Stretch(*rect, glyphShown() ? 44.0f : 10.0f, 5, -10, -5);
  }
}

// ---- checkbox option ----

void DialogCheckboxOption::Bind() {
  if (bound_) return;
  bound_ = true;
  labelText = ChildComponent<engine::Text>(sceneObject(), "Label");
  toggle = ChildComponent<engine::Toggle>(sceneObject(), "Toggle");
}

void DialogCheckboxOption::Initialize(const std::string& option) {
  if (labelText) labelText->text(option);
}

// The 40 is the label's start at 30 plus 10 to spare.
float DialogCheckboxOption::minWidth() const {
  return LabelWidth(labelText) + 40.0f;
}

// The floor of 30 leaves room for the 22 high toggle: a label 18 high gives 30, one 48 high gives
// 48.
float DialogCheckboxOption::minHeight() const {
  return std::max(LabelHeight(labelText), 30.0f);
}

// The toggle covers 0 to 22 and the label starts at 30, which leaves a gap of 8.
void DialogCheckboxOption::SetLayoutHorizontal() {
  if (labelText) {
    if (engine::RectTransform* rect = Rect(labelText->sceneObject()))
      DialogLayout::Stretch(*rect, 30, 0, 0, 0);
  }
  PlaceToggle(toggle, 0.0f, 0.0f);
}

// ---- radio option ----

void DialogRadioOption::Bind() {
  // Finds only the label and toggle; the index and click action of the base class are left for the
  // caller to set.
  if (bound_) return;
  bound_ = true;
  labelText = ChildComponent<engine::Text>(sceneObject(), "Label");
  toggle = ChildComponent<engine::Toggle>(sceneObject(), "Toggle");
}

void DialogRadioOption::Initialize(const std::string& option) {
  if (labelText) labelText->text(option);
}

float DialogRadioOption::minWidth() const {
  return LabelWidth(labelText) + 40.0f;
}

float DialogRadioOption::minHeight() const {
  return std::max(LabelHeight(labelText), 30.0f);
}

// Offsets count from the row's right edge. In a row 600 wide the label ends at 250 and the toggle
// covers 260 to 282.
void DialogRadioOption::SetLayoutHorizontal() {
  if (labelText) {
    if (engine::RectTransform* rect = Rect(labelText->sceneObject()))
      DialogLayout::Stretch(*rect, 0, 0, -350, 0);
  }
  // 10 to the right of the label's end.
  PlaceToggle(toggle, 1.0f, -340.0f);
}

}  // namespace Quorvanta::UI
