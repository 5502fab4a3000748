#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::House {

// The builder's inspector panel: a column of rows on a screen canvas at the right edge of
// the screen. A row is a text with buttons after it, or a row of buttons alone; a press on
// a button (through the event system) runs its action. The host gives the rows anew each
// frame; the panel is built again only when a text or a caption changed.
class BuilderInspector {
 public:
  struct Control {
    std::string caption;
    std::function<void()> run;
  };
  struct Row {
    std::string text;
    std::vector<Control> controls;
  };

  static constexpr float kWidth = 300.0f;
  static constexpr float kRowHeight = 30.0f;

  BuilderInspector();
  ~BuilderInspector();
  BuilderInspector(const BuilderInspector&) = delete;
  BuilderInspector& operator=(const BuilderInspector&) = delete;

  void Show(std::vector<Row> rows);

  struct Shown {
    std::string caption;
    engine::Button* button;
  };
  // The buttons as built, in order.
  const std::vector<Shown>& buttons() const { return buttons_; }
  const std::vector<Row>& rows() const { return rows_; }
  engine::SceneObject* root() const { return canvas_; }

 private:
  void Build();
  void Run(size_t row, size_t control);

  engine::SceneObject* canvas_ = nullptr;
  engine::SceneObject* panel_ = nullptr;
  std::vector<Row> rows_;
  std::vector<Shown> buttons_;
};

}  // namespace Quorvanta::House
