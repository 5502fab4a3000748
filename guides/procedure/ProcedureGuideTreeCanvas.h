#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "guides/procedure/ProcedureGuideTreeFrame.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ProcedureGuideTreeLine;

// The author's card tree of the guide window drawn on the canvas while the window is open
// in admin edit mode: a box per shown card with its label, a bar per line between cards with
// its answer, and the lines' "+" buttons, which grow the tree as a click on them does. The
// drawing follows the window's card views every frame; the guide window lays the tree out.
class ProcedureGuideTreeCanvas : public engine::Behaviour {
 public:
  QV_CLONEABLE(ProcedureGuideTreeCanvas)

  // The drawing on the tree's content object, made on first need.
  static ProcedureGuideTreeCanvas* Ensure();
  // The drawing when it exists and shows the tree.
  static ProcedureGuideTreeCanvas* Shown();

  struct DrawnCard {
    std::string id;
    std::string label;
    engine::Ref<engine::Image> box;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> line;
    engine::Ref<engine::Text> answer;
    // The "+" buttons of the add-branch line below the card.
    engine::Ref<engine::Button> addChild;
    // The "+" above the card, which puts a new card between it and its parent, and, on a
    // first child's line, the "+" below the parent that inserts a level under the parent.
    engine::Ref<engine::Button> addParent;
    engine::Ref<engine::Button> insertLevel;
    // The card's edit handle, which lists its edit menu.
    engine::Ref<engine::Button> edit;
  };
  const std::vector<DrawnCard>& cards() const { return cards_; }
  // The card's add-child "+" while shown; null otherwise.
  engine::Button* AddChildButton(const std::string& label) const;
  // The card's edit handle; null when no card has that label.
  engine::Button* EditButton(const std::string& label) const;
  // The "+" above the card while shown; null otherwise.
  engine::Button* AddParentButton(const std::string& label) const;
  // The "+" that inserts a level under the card labelled `parent`, while shown.
  engine::Button* InsertLevelButton(const std::string& parent) const;
  // The labels of the card's drawn children, in order.
  std::vector<std::string> ChildLabels(const std::string& label) const;
  // The scrolled, zoomable area the tree is drawn in; made when the tree is first shown.
  const ProcedureGuideTreeFrame& frame() const { return frame_; }

  void LateUpdate() override;

 private:
  void Clear();
  void Build(const std::vector<std::string>& ids);
  void Place();
  // Presses the first shown "+" of the card's add-branch line.
  static void AddChild(const std::string& id);
  // Presses the "+" of the card's parent line: above the card, or below its parent.
  static void AddParent(const std::string& id);
  static void InsertLevel(const std::string& id);
  engine::Button* MakeButton(const std::string& name, const std::string& id,
                             void (*press)(const std::string&));
  // Follows the window's scroll target.
  void FollowScroll();
  // Lists the card's edit menu; a chosen entry runs.
  static void ShowMenu(const std::string& id);

  std::vector<DrawnCard> cards_;
  bool showing_ = false;
  ProcedureGuideTreeFrame frame_;
  const void* scrolledTo_ = nullptr;
};

}  // namespace Quorvanta::UI::ResourceUI
