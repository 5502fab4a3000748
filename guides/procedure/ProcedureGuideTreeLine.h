#pragma once

#include <functional>
#include <string>

namespace Quorvanta::UI::ResourceUI {

class ProcedureGuideCardElementView;
class ProcedureGuideTreeFormatter;

// One line of the author's card tree: from a card down to one of its children, labelled
// with the child's answer, or the short add-branch line below a card. Its "+" buttons grow
// or restructure the tree. Positions are in the content area's units: a card's x is its
// centre, its y its top edge.
class ProcedureGuideTreeLine {
 public:
  static constexpr float kMinLabelWidth = 50.0f;
  static constexpr float kMaxLabelWidth = 150.0f;
  static constexpr float kBranchOverhang = 150.0f;

  ProcedureGuideTreeLine() = default;
  ProcedureGuideTreeLine(const ProcedureGuideTreeLine&) = delete;
  ProcedureGuideTreeLine& operator=(const ProcedureGuideTreeLine&) = delete;
  ~ProcedureGuideTreeLine();

  // Registers with the formatter of the content it lies in (none: stays unregistered).
  void Start(ProcedureGuideTreeFormatter* formatter);

  // Both stubs and both buttons hidden.
  void Initialize();
  // The line from `parent` to its child `child`, labelled with the child's answer.
  void Initialize(ProcedureGuideCardElementView* parent, ProcedureGuideCardElementView* child,
                  const std::string& answer);
  // The grey add-branch line below `parent`; only its bottom "+" shows by default.
  void Initialize(ProcedureGuideCardElementView* parent);

  // The "+" at the parent's end; shown (with the bottom stub) exactly when given.
  void SetAddChildToParentButton(std::function<void()> action);
  // The "+" at the child's end; shown (with the top stub and the bar) exactly when given.
  void SetAddParentToChildButton(std::function<void()> action);
  // Fades the parent-end "+" in or out; a hidden one takes no clicks.
  void ViewAddChildToParentButton(bool visible);
  // Runs the buttons' actions, as a click would; false when not shown or not usable.
  bool PressAddChildToParent();
  bool PressAddParentToChild();

  // Places the box from the cards' x; `labelPreferredWidth` is the label text's width.
  void SetLayoutHorizontal(float labelPreferredWidth);
  // Hangs the box from the parent card's bottom edge, `height` tall.
  void SetLayoutVertical(float height);

  ProcedureGuideCardElementView* parent = nullptr;
  ProcedureGuideCardElementView* child = nullptr;
  bool isAddBranch = false;
  std::string label;
  bool shown = true;
  bool grey = false;
  bool labelShown = true;

  // The box: left edge x, top y, width, height.
  float x = 0, y = 0, width = 0, height = 0;
  // Which end the stub at the parent's end sits on.
  bool bottomStubAtRight = false;
  float labelWidth = kMinLabelWidth;
  // The label's measured text width, kept while the label stays the same.
  std::string measuredLabel;
  float labelPreferredWidth = 0;

  bool topLineShown = false;
  bool bottomLineShown = false;
  bool horizontalLineShown = true;
  bool addParentToChildShown = false;
  bool addChildToParentShown = false;
  float addChildToParentAlpha = 1.0f;
  bool addChildToParentUsable = true;

 private:
  ProcedureGuideTreeFormatter* formatter_ = nullptr;
  std::function<void()> addChildToParent_;
  std::function<void()> addParentToChild_;
};

}  // namespace Quorvanta::UI::ResourceUI
