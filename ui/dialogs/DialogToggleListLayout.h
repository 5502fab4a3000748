/*
 * Measures and places the rows of a toggle list, skipping null rows in both steps so that the
 * measured size and the positions agree. The measuring functions return the new total and store
 * nothing, so the caller has to assign it.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogOptionRows.h"

// The layout the checkbox and radio lists share: rows of their labels' width + 40, stacked
// from the top with 5 between them.
namespace Quorvanta::UI::DialogToggleListLayout {

// Labels of 120 and 90 with a current width of 0 give 120 + 40 + 20 = 180; a current width of 200
// outweighs both and gives 220.
template <class Row>
float ContentWidth(float current, const std::vector<engine::Ref<Row>>& rows) {
  for (const auto& row : rows) {
    if (row) current = std::max(current, LabelWidth(row->labelText) + 40.0f);
  }
  return current + 20.0f;
}

template <class Row>
void PlaceHorizontal(const std::vector<engine::Ref<Row>>& rows) {
  for (const auto& row : rows) {
    if (!row) continue;
    row->SetLayoutHorizontal();
    if (engine::RectTransform* rect = row->rectTransform()) DialogLayout::SpanTop(*rect);
  }
}

// Rows of 40 and 50 give 5 + 45 + 55 = 105, in step with PlaceVertical, which puts them at 5 and
// 50 and so ends at 100.
template <class Row>
float ContentHeight(float current, const std::vector<engine::Ref<Row>>& rows) {
  current += 5.0f;
  for (const auto& row : rows) {
    if (row) current += row->minHeight() + 5.0f;
  }
  return current;
}

template <class Row>
void PlaceVertical(const std::vector<engine::Ref<Row>>& rows) {
  float y = 5.0f;
  for (const auto& row : rows) {
    if (!row) continue;
    row->SetLayoutVertical();
    const float height = row->minHeight();
    if (engine::RectTransform* rect = row->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, y, height);
    y += height + 5.0f;
  }
}

}  // namespace Quorvanta::UI::DialogToggleListLayout
