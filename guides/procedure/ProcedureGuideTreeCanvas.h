#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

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
    // The card's edit handle, which lists its edit menu.
    engine::Ref<engine::Button> edit;
  };
  const std::vector<DrawnCard>& cards() const { return cards_; }
  // The card's add-child "+" while shown; null otherwise.
  engine::Button* AddChildButton(const std::string& label) const;
  // The card's edit handle; null when no card has that label.
  engine::Button* EditButton(const std::string& label) const;

  void LateUpdate() override;

 private:
  void Clear();
  void Build(const std::vector<std::string>& ids);
  void Place();
  // Presses the first shown "+" of the card's add-branch line.
  static void AddChild(const std::string& id);
  // Lists the card's edit menu; a chosen entry runs.
  static void ShowMenu(const std::string& id);

  std::vector<DrawnCard> cards_;
  bool showing_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
