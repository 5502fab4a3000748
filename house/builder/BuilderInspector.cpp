/*
 * Turns rows of data into text and button objects on a screen canvas. Show compares the new rows
 * with the kept ones and has Build make the objects anew when something visible differs. A button
 * knows its row and control index but not its action, so a click goes to Run, which looks the
 * action up in the newest rows. That lets the host replace actions each frame while the same
 * button objects stay on the screen.
 */
#include "house/builder/BuilderInspector.h"

#include "engine/core/Object.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::House {

namespace {

using engine::Vector2;

constexpr float kMargin = 8.0f;
constexpr float kGap = 4.0f;
constexpr float kFontSize = 16.0f;
// A text row's buttons share this part of the row's width; a row of buttons alone, all.
constexpr float kControlsShare = 0.42f;

const engine::Color kPanel{0.93f, 0.94f, 0.95f, 0.96f};
const engine::Color kHeading{0.12f, 0.2f, 0.35f, 1.0f};

engine::RectTransform* RectOf(engine::SceneObject* o) {
  return static_cast<engine::RectTransform*>(o->transform());
}

// Places a part by its top-left corner, measured from the panel's top left.
void PlaceTopLeft(engine::SceneObject* o, float x, float y, float width, float height) {
  // Callers count y downward from the panel's top, while the rect's y axis points up, hence the
  // minus sign.
  RectOf(o)->placement({{0, 1}, {0, 1}, {0, 1}, {x, -y}, {width, height}});
}

}  // namespace

BuilderInspector::BuilderInspector() {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Builder Inspector");
  canvas->sortingOrder(10);
  canvas_ = canvas->sceneObject();
  engine::Image* panel = engine::UIFactory::CreatePanel(canvas_->transform(), "Panel");
  panel->color(kPanel);
  panel_ = panel->sceneObject();
  // Stretched along the whole right edge, so a size of zero height still covers the full height of
  // the screen.
  RectOf(panel_)->placement({{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kWidth, 0}});
}

BuilderInspector::~BuilderInspector() {
  if (canvas_ != nullptr) engine::Object::DestroyImmediate(canvas_);
}

void BuilderInspector::Show(std::vector<Row> rows) {
  bool same = rows.size() == rows_.size();
  for (size_t i = 0; same && i < rows.size(); ++i) {
    // The row counts are equal once this runs, so rows_[i] exists; the control counts are compared
    // before the captions for the same reason. Actions cannot be compared and are left out.
    same = rows[i].text == rows_[i].text && rows[i].controls.size() == rows_[i].controls.size();
    for (size_t j = 0; same && j < rows[i].controls.size(); ++j)
      same = rows[i].controls[j].caption == rows_[i].controls[j].caption;
  }
  // Kept even when nothing visible changed, since the actions may have captured newer values.
  rows_ = std::move(rows);
  if (!same || buttons_.empty()) Build();
}

void BuilderInspector::Run(size_t row, size_t control) {
  // The indices date from the last Build, so they are checked against the rows as they are now.
  if (row >= rows_.size() || control >= rows_[row].controls.size()) return;
  // A copy: the action may give the panel new rows.
  const std::function<void()> run = rows_[row].controls[control].run;
  if (run) run();
  engine::detail::PictureChanged();
}

void BuilderInspector::Build() {
  // DestroyImmediate takes the child away at once, which lets the count fall to zero; a delayed
  // destroy would keep this loop running.
  while (panel_->transform()->childCount() > 0)
    engine::Object::DestroyImmediate(panel_->transform()->GetChild(0)->sceneObject());
  buttons_.clear();
  const float inner = kWidth - 2.0f * kMargin;
  float y = kMargin;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    float controlsX = kMargin;
    float controlsWidth = inner;
    if (!row.text.empty()) {
      // A heading is the first row when it has no buttons; later rows of text alone keep the
      // normal size.
      const bool heading = row.controls.empty() && i == 0;
      engine::Text* text =
          engine::UIFactory::CreateText(panel_->transform(), "Row " + std::to_string(i), row.text);
      text->fontSize(heading ? kFontSize + 3.0f : kFontSize);
      text->alignment = engine::TextAnchor::MiddleLeft;
      if (heading) text->color(kHeading);
      const float textWidth = row.controls.empty() ? inner : inner * (1.0f - kControlsShare);
      PlaceTopLeft(text->sceneObject(), kMargin, y, textWidth, kRowHeight);
      controlsX = kMargin + textWidth;
      controlsWidth = inner - textWidth;
    }
    const size_t n = row.controls.size();
    if (n > 0) {
      // Two buttons alone share 300 - 16 = 284: (284 - 4) / 2 = 140 each, at x 8 and 152. After a
      // text, which takes 164.72, they get (119.28 - 4) / 2 = 57.64 each.
      const float width =
          (controlsWidth - kGap * static_cast<float>(n - 1)) / static_cast<float>(n);
      for (size_t j = 0; j < n; ++j) {
        const std::string& caption = row.controls[j].caption;
        engine::Button* button =
            engine::UIFactory::CreateButton(panel_->transform(), caption, caption);
        PlaceTopLeft(button->sceneObject(), controlsX + static_cast<float>(j) * (width + kGap), y,
                     width, kRowHeight - kGap);
        if (auto* label = button->sceneObject()->GetComponentInChildren<engine::Text>())
          label->fontSize(kFontSize);
        button->onClick.AddListener(button, [this, i, j] { Run(i, j); });
        buttons_.push_back({caption, button});
      }
    }
    y += kRowHeight;
  }
  engine::detail::PictureChanged();
}

}  // namespace Quorvanta::House
