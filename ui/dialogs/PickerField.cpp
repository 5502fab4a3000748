/*
 * Finds the parts of a picker column by child name and creates whichever are missing, so an
 * authored layout and a bare content object both work. Row comes first, because Bind places its
 * column under the object Row returns; Bind then hands back references that Show writes through.
 * New columns and buttons are laid out once, on creation, while the row is placed again on every
 * call.
 */
#include "ui/dialogs/PickerField.h"

#include <string>

#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogLayout.h"

namespace Quorvanta::UI {

namespace {
using engine::SceneObject;
using engine::Vector2;

// Places `rect` by its top edge at `top` below the parent's top, centred, `height` high.
void PlaceInColumn(engine::RectTransform& rect, float top, float height) {
  // The anchors span the parent's width, so the x offsets are insets of 5 per side. The y offsets
  // count down from the top: top 45 and height 40 give -85 and -45.
  DialogLayout::Anchor(rect, {0, 1}, {1, 1}, {0.5f, 1});
  rect.offsetMin(Vector2(5, -top - height));
  rect.offsetMax(Vector2(-5, -top));
}

engine::Button* ColumnButton(SceneObject& column, const char* name, const char* label, float top) {
  // A found child keeps its own label and placement.
  if (SceneObject* found = DialogLayout::Child(&column, name))
    return found->GetComponent<engine::Button>();
  engine::Button* button = engine::UIFactory::CreateButton(column.transform(), name, label);
  if (engine::RectTransform* rect = DialogLayout::Rect(button->sceneObject()))
    PlaceInColumn(*rect, top, 35);
  return button;
}
}  // namespace

SceneObject* PickerField::Row(SceneObject& content, int32_t count) {
  SceneObject* row = DialogLayout::Child(&content, "Fields");
  if (row == nullptr) row = engine::UIFactory::CreateUIObject("Fields", content.transform());
  if (engine::RectTransform* rect = DialogLayout::Rect(row)) {
    DialogLayout::Anchor(*rect, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    rect->anchoredPosition(Vector2(0, -5));
    // Three columns give 270 by 130. A found row is resized too, so `count` must match the columns
    // bound.
    rect->sizeDelta(Vector2(kWidth * static_cast<float>(count), kHeight));
  }
  return row;
}

PickerField PickerField::Bind(SceneObject& row, const char* name, int32_t index,
                              engine::Color accent) {
  SceneObject* column = DialogLayout::Child(&row, name);
  if (column == nullptr) {
    column = engine::UIFactory::CreateUIObject(name, row.transform());
    if (engine::RectTransform* rect = DialogLayout::Rect(column)) {
      DialogLayout::Anchor(*rect, {0, 0}, {0, 1}, {0, 0.5f});
      // Column 1 spans 90 to 180 from the row's left edge.
      rect->offsetMin(Vector2(kWidth * static_cast<float>(index), 0));
      rect->offsetMax(Vector2(kWidth * static_cast<float>(index + 1), 0));
    }
  }
  PickerField field;
  field.up = ColumnButton(*column, "Up", "+", 0);
  SceneObject* valueObject = DialogLayout::Child(column, "Value");
  if (valueObject == nullptr) {
    valueObject = engine::UIFactory::CreateUIObject("Value", column->transform());
    auto* text = valueObject->AddComponent<engine::Text>();
    text->fontSize(24.0f);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Up takes 0 to 35, the value 45 to 85 and Down 95 to 130, which fills kHeight.
    if (engine::RectTransform* rect = DialogLayout::Rect(valueObject)) PlaceInColumn(*rect, 45, 40);
  }
  field.value = valueObject->GetComponent<engine::Text>();
  if (field.value) field.value->color(accent);
  field.down = ColumnButton(*column, "Down", "-", 95);
  // Binding again must not stack handlers, so callers add theirs after Bind.
  for (engine::Button* button : {field.up.get(), field.down.get()})
    if (button) button->onClick.RemoveAllListeners();
  return field;
}

std::string PickerField::Padded(int32_t number, int32_t digits) {
  std::string text = std::to_string(number);
  // 7 with two digits gives "07", while 123 stays "123". The signed comparison makes zero or
  // negative `digits` add nothing.
  if (static_cast<int32_t>(text.size()) < digits)
    text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return text;
}

void PickerField::Show(int32_t number, int32_t digits) const {
  if (value) value->text(Padded(number, digits));
}

}  // namespace Quorvanta::UI
