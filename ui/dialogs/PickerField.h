#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::UI {

// One field of a picker: a column named after the field under the picker's "Fields" row,
// its value's text ("Value") between an "Up" and a "Down" button.
struct PickerField {
  static constexpr float kWidth = 90.0f;
  static constexpr float kHeight = 130.0f;

  engine::Ref<engine::Text> value;
  engine::Ref<engine::Button> up;
  engine::Ref<engine::Button> down;

  // The "Fields" row under `content`, made when missing, sized for `count` columns and
  // centred at the top of the content.
  static engine::SceneObject* Row(engine::SceneObject& content, int32_t count);
  // The column `name` of `row` (made when missing as the `index`th column), its value
  // tinted with `accent` and both buttons' listeners cleared.
  static PickerField Bind(engine::SceneObject& row, const char* name, int32_t index,
                          engine::Color accent);

  // `number` with leading zeros up to `digits` digits.
  static std::string Padded(int32_t number, int32_t digits);
  // Shows `number` padded to `digits`.
  void Show(int32_t number, int32_t digits) const;
};

}  // namespace Quorvanta::UI
