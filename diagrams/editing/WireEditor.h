#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/editing/AuthoringDialogs.h"
#include "diagrams/editing/DiagramWireCorner.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "instruments/WireProfile.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

class DiagramTerminal;
class DiagramWire;
class WireDiagram;

// The wire mode of a diagram in admin edit mode: drawing wires between terminal markers,
// selecting a wire and its menu, recolouring, deleting and re-routing it, and moving its
// corners with the keyboard. Every change is written to the wire's record in the element's
// property list at once.
class WireEditor {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  struct MenuOption {
    std::string text;
    std::string glyph;
  };
  // The keys of one frame for the selected corner handle.
  struct Keys {
    bool left = false, right = false, up = false, down = false;    // pressed this frame
    bool returnUp = false, deleteUp = false, backspaceUp = false;  // released this frame
  };
  // One entry of the colour list: a wire type, or a colour list.
  struct ColourEntry {
    std::string text;
    Instruments::WireType type = Instruments::WireType::User_Set;
    std::vector<engine::Color> colours;  // empty: the entry sets the type
  };

  WireEditor(WireDiagram& diagram, PropertyBag& elementProperties, AuthoringDialogs& dialogs);
  ~WireEditor();
  WireEditor(const WireEditor&) = delete;
  WireEditor& operator=(const WireEditor&) = delete;

  // --- Where the diagram image is on screen (none: no image yet)
  void SetImageRect(Rect rect) {
    image_ = rect;
    hasImage_ = true;
  }
  void SetPointer(engine::Vector2 position) { pointer_ = position; }
  // The grid square under a screen position, (-1, -1) outside the image.
  engine::Vector2 EditingSquareVector(engine::Vector2 screen) const;
  engine::Vector2 EditingSquareVector() const { return EditingSquareVector(pointer_); }

  // --- Selection
  DiagramWire* editingWire() const;
  void editingWire(DiagramWire* wire);

  // --- Drawing a wire from a terminal marker
  void TerminalPressed(DiagramTerminal& marker);
  void Dragged(engine::Vector2 pointer);
  void TerminalEntered(DiagramTerminal& marker);
  void TerminalExited(DiagramTerminal& marker);
  // The release of the press on `pressed`, delivered before any drop.
  void TerminalReleased(DiagramTerminal& pressed);
  void TerminalDropped(DiagramTerminal& marker);
  void CancelWireEditing();

  // --- Clicks and the wire menu
  void Click(engine::Vector2 screen, bool adminEditMode);
  bool menuShown() const { return menuShown_; }
  engine::Vector2 menuPosition() const { return menuPosition_; }
  std::vector<MenuOption> MenuOptions() const;
  void ChooseMenuOption(int32_t index);
  static const std::vector<ColourEntry>& ColourEntries();
  void ChooseColour(int32_t index);

  // --- Operations on a wire's record
  void SetWireType(DiagramWire& wire, Instruments::WireType type);
  void SetWireColor(DiagramWire& wire, const std::vector<engine::Color>& colours);
  void AddCorner(DiagramWire& wire, engine::Vector2 square);
  void UpdateCornerPosition(DiagramWire& wire, int32_t index, engine::Vector2 square);
  void DuplicateCorner(DiagramWire& wire, int32_t index);
  void DeleteCorner(DiagramWire& wire, int32_t index);
  void ToggleOverlap(DiagramWire& wire);
  void DeleteWire(DiagramWire& wire);

  // --- Corner handles of the selected wire
  void EditWire(DiagramWire& wire, bool on);
  const std::vector<std::unique_ptr<DiagramWireCorner>>& handles() const { return handles_; }
  DiagramWireCorner* draggingElement() const { return dragging_; }
  void HandlePressed(DiagramWireCorner& handle, bool shiftHeld, bool adminEditMode);
  // The keys of one frame, applied to the dragging handle.
  void HandleKeys(const Keys& keys, bool adminEditMode);
  void SnapTo(DiagramWireCorner& handle, engine::Vector2 square);
  void SetOverlayPosition(DiagramWireCorner& handle, engine::Vector2 square);

  // An HTML colour text's colour, white when it does not parse; and the "#RRGGBBAA" text.
  static engine::Color Hex2Color(const std::string& text);
  static std::string Color2Hex(const engine::Color& colour);

 private:
  void Store(DiagramWire& wire);
  // Drops the handles when they belong to a wire about to go.
  void ForgetHandles(const DiagramWire* wire);
  void SetDragging(DiagramWireCorner* handle);
  void SetHandleEdit(DiagramWireCorner& handle, bool editing);
  void SetHandleInteractable(DiagramWireCorner& handle, bool on);
  engine::Vector2 HandleScreenCentre(const DiagramWireCorner& handle) const;
  engine::Vector2 ClampSquare(engine::Vector2 square) const;

  WireDiagram& diagram_;
  PropertyBag& properties_;
  AuthoringDialogs& dialogs_;
  Rect image_;
  bool hasImage_ = false;
  engine::Vector2 pointer_;
  bool menuShown_ = false;
  engine::Vector2 menuPosition_;
  std::vector<std::unique_ptr<DiagramWireCorner>> handles_;
  DiagramWireCorner* dragging_ = nullptr;
  DiagramWire* handlesWire_ = nullptr;
};

}  // namespace Quorvanta::UI::ResourceUI
