#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/controls/MaterialDropdown.h"

namespace engine {
class Button;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace Quorvanta::Electrical {

class EMSCanvasObject;
class EMSWebEditor;
struct PanelDropdown;

// The node editor's options panel drawn on the canvas: the shown sub-panel's title and
// facts, its one text field (a locale's name, a property's value, a link's scale factor),
// a locale's root controls as buttons and a top-level property's name and type as
// dropdowns. A finished edit of the field, each button and each choice run the panel's
// operation.
class EMSPanelCanvas : public engine::Behaviour {
 public:
  QV_CLONEABLE(EMSPanelCanvas)

  static constexpr float kWidth = 300.0f;

  // The panel at the right edge of `parent`.
  static EMSPanelCanvas* Create(engine::Transform* parent, EMSWebEditor& editor);

  EMSWebEditor* editor = nullptr;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> facts;
  engine::Ref<engine::InputField> field;
  // "Add Property", "Rotate Left", "Rotate Right", "Grow", "Shrink", "Delete".
  std::vector<engine::Ref<engine::Button>> rootButtons;
  // A top-level property's kind ("Name") and type ("Type"), each opened by its base button.
  engine::Ref<UI::MaterialDropdown> keyList;
  engine::Ref<UI::MaterialDropdown> typeList;

  // The button with that text while shown; null otherwise.
  engine::Button* ShownButton(const std::string& text) const;
  // The dropdown "Name" or "Type" while shown; null otherwise.
  UI::MaterialDropdown* ShownList(const std::string& name) const;
  // Shows the selected object's sub-panel; the field is filled again when the selection
  // changed.
  void Sync();

 private:
  void AddButton(const std::string& text, void (*action)(EMSWebEditor&));
  UI::MaterialDropdown* AddList(const std::string& name, int32_t row,
                                void (*action)(EMSWebEditor&, int32_t));
  void FillList(UI::MaterialDropdown* list, const PanelDropdown& data);
  void FieldEdited(const std::string& text);
  EMSCanvasObject* shownFor_ = nullptr;
  uint64_t shownGeneration_ = 0;
};

}  // namespace Quorvanta::Electrical
