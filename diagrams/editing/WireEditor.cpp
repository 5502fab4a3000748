/*
 * Lets the user draw, select, recolour and reshape the wires of a WireDiagram. A press makes a
 * wire without a record, dragging moves its loose end, and a drop on another terminal stores a
 * record and replaces the drawn wire with one made from it. A click selects a wire through the
 * diagram's raster, and another click on it opens the menu. The corner handles mirror the selected
 * wire's corners by index; dragging_ points into that list at the handle the arrow keys move, so
 * it must be cleared before its handle is freed.
 */
#include "diagrams/editing/WireEditor.h"

#include <algorithm>
#include <cmath>

#include "core/ActivityContext.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WirePropertyData.h"
#include "electrical/model/Locale.h"
#include "engine/core/Guid.h"
#include "engine/math/ColorUtility.h"
#include "instruments/GlobalWireUtility.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using Instruments::WireType;
using namespace PropertyDataExtensions;

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// "Component->Terminal", or the terminal's name alone without a component.
std::string EndName(const DiagramTerminal& marker) {
  auto component = marker.parent.lock();
  return component ? component->name + "->" + marker.name : marker.name;
}

}  // namespace

WireEditor::WireEditor(WireDiagram& diagram, PropertyBag& elementProperties,
                       AuthoringDialogs& dialogs)
    : diagram_(diagram), properties_(elementProperties), dialogs_(dialogs) {}

WireEditor::~WireEditor() = default;

// Maps a screen point to a grid square, or to {-1, -1} without an image or outside it. For an
// image at x 100 that is 200 wide and a grid 50 wide, screen x 150 gives u = 0.25 and column
// floor(12.5) = 12.
engine::Vector2 WireEditor::EditingSquareVector(engine::Vector2 screen) const {
  if (!hasImage_ || image_.width <= 0 || image_.height <= 0) return {-1, -1};
  const float u = (screen.x - image_.x) / image_.width;
  const float v = (screen.y - image_.y) / image_.height;
  // The far edge is excluded, since u = 1 would give column gridWidth, one past the last.
  if (u < 0 || u >= 1 || v < 0 || v >= 1) return {-1, -1};
  return {std::floor(u * static_cast<float>(diagram_.gridWidth())),
          std::floor(v * static_cast<float>(diagram_.gridHeight()))};
}

DiagramWire* WireEditor::editingWire() const {
  return diagram_.editingWire;
}

// The previous wire is switched off before the new one takes over the handles, so it must still
// exist: clear the selection before destroying a wire. Selecting the current wire again also has
// an effect, as switching it off clears dragging_.
void WireEditor::editingWire(DiagramWire* wire) {
  if (DiagramWire* previous = diagram_.editingWire) EditWire(*previous, false);
  diagram_.editingWire = wire;
  if (wire) EditWire(*wire, true);
  diagram_.SetDiagramWiresDirty();
}

// --- Drawing

void WireEditor::TerminalPressed(DiagramTerminal& marker) {
  if (!marker.visible()) return;
  // The wire gets no record yet. Its empty data is how the enter, exit and drop handlers tell a
  // wire being drawn from a stored one.
  DiagramWire& wire = diagram_.MakeNewWire(nullptr);
  wire.startTerm = &marker;
  wire.startPoint = marker.DiagramNormalizedPosition();
  editingWire(&wire);
  // Marks this marker as the origin of the drag. Dragged finds the wire through it, and
  // TerminalReleased uses it to cancel an unfinished wire.
  marker.currentWire = &wire;
}

void WireEditor::Dragged(engine::Vector2 pointer) {
  pointer_ = pointer;
  for (DiagramTerminal* marker : diagram_.terminals) {
    DiagramWire* wire = marker->currentWire;
    // A set endTerm means the end is snapped to a marker, and it stays there until TerminalExited
    // frees it.
    if (!wire || wire->endTerm) continue;
    wire->endPoint = EditingSquareVector();
    diagram_.SetDiagramWiresDirty();
  }
}

void WireEditor::TerminalEntered(DiagramTerminal& marker) {
  if (!marker.visible() || marker.currentWire) return;
  DiagramWire* wire = editingWire();
  // A selected stored wire has data, so moving the pointer over terminals does not change its
  // ends.
  if (!wire || wire->data || wire->startTerm == &marker) return;
  wire->endTerm = &marker;
  diagram_.SetDiagramWiresDirty();
}

void WireEditor::TerminalExited(DiagramTerminal& marker) {
  if (!marker.visible() || marker.currentWire) return;
  DiagramWire* wire = editingWire();
  // Only the marker that holds the snapped end may free it, so an exit from another marker cannot
  // undo a newer snap.
  if (!wire || wire->data || wire->endTerm != &marker) return;
  wire->endTerm = nullptr;
  wire->endPoint = EditingSquareVector();
  diagram_.SetDiagramWiresDirty();
}

void WireEditor::TerminalReleased(DiagramTerminal& pressed) {
  // Works whether the release comes before or after the drop. If it comes first, the snapped
  // endTerm keeps the wire alive for TerminalDropped; if the drop came first, currentWire is
  // already null and nothing is cancelled.
  if (pressed.currentWire && !pressed.currentWire->endTerm) CancelWireEditing();
  pressed.currentWire = nullptr;
}

void WireEditor::TerminalDropped(DiagramTerminal& marker) {
  if (!marker.visible()) return;
  DiagramWire* wire = editingWire();
  // Only a wire being drawn takes a drop; a stored wire keeps its ends.
  if (!wire || wire->data || !wire->startTerm) return;
  if (&marker == wire->startTerm) {
    CancelWireEditing();
    return;
  }
  DiagramTerminal& start = *wire->startTerm;
  // Cleared before the drawn wire is destroyed below, since a release that follows would otherwise
  // read it through currentWire.
  start.currentWire = nullptr;
  // The corner list starts empty rather than null, because the corner operations dereference it
  // without a test.
  auto record = std::make_shared<WirePropertyData>(
      engine::Guid::NewGuid().ToString(), EndName(start) + " to " + EndName(marker), start.index(),
      marker.index(), start.parent.lock(), marker.parent.lock(),
      std::make_shared<std::vector<engine::Vector2>>(),
      std::make_shared<std::vector<engine::Color>>(std::vector<engine::Color>{kWhite}));
  SetPropertyData(properties_, record);
  // The drawn wire is replaced by one bound from its record, as a stored wire binds: that
  // counts it on both icons and starts its current listeners and flow.
  editingWire(nullptr);
  // The handles point at the wire and take their colour from it, so they go before it is
  // destroyed.
  ForgetHandles(wire);
  diagram_.DestroyWire(wire);
  DiagramWire& made = diagram_.MakeNewWire(record);
  editingWire(&made);
}

void WireEditor::CancelWireEditing() {
  DiagramWire* wire = editingWire();
  if (!wire) return;
  // A marker that kept the pointer would lead Dragged or TerminalReleased to a destroyed wire.
  for (DiagramTerminal* marker : diagram_.terminals)
    if (marker->currentWire == wire) marker->currentWire = nullptr;
  editingWire(nullptr);
  ForgetHandles(wire);
  diagram_.DestroyWire(wire);
}

// --- Clicks and the menu

void WireEditor::Click(engine::Vector2 screen, bool adminEditMode) {
  if (!adminEditMode || !diagram_.editWires) return;
  if (editingWire() && handlesWire_ == editingWire()) {
    for (const auto& handle : handles_) {
      if (!handle->shown) continue;
      const engine::Vector2 c = HandleScreenCentre(*handle);
      // A click this close to a shown handle belongs to the handle and leaves the selection and
      // menu alone. An offset of (3, 4) has length 5 and still counts.
      if (std::hypot(screen.x - c.x, screen.y - c.y) <= 5.0f) return;
    }
  }
  const engine::Vector2 square = EditingSquareVector(screen);
  if (square.x < 0 || square.y < 0) return;
  // The raster is stored row by row: square (4, 2) in a grid 50 wide is cell 4 + 2 * 50 = 104.
  const auto n = static_cast<size_t>(square.x) +
                 static_cast<size_t>(square.y) * static_cast<size_t>(diagram_.gridWidth());
  DiagramWire* hit = nullptr;
  if (n < diagram_.colors.size()) {
    // The cell's pointer is only compared with the wires the diagram holds now, so a cell that
    // still names a removed wire selects nothing.
    const DiagramWire* owner = diagram_.colors[n].setWire;
    for (auto& wire : diagram_.wires)
      if (wire.get() == owner) hit = wire.get();
  }
  // The menu needs a hit on the wire that is already selected, so the first click only selects. A
  // click that hits no wire leaves hit null, which clears the selection below.
  if (hit && hit == editingWire()) {
    menuShown_ = true;
    // Add Corner uses this position later, so the corner lands where the menu was opened.
    menuPosition_ = screen;
  } else {
    menuShown_ = false;
  }
  editingWire(hit);
}

// ChooseMenuOption switches on the position in this list, so a new or moved row needs the same
// change there.
std::vector<WireEditor::MenuOption> WireEditor::MenuOptions() const {
  const DiagramWire* wire = editingWire();
  // The last label names the present state, not the action: with overlap set it reads "Overlap
  // On", and choosing it turns overlap off.
  const bool overlap = wire && wire->data && wire->data->overlap;
  return {{"Set wire color", "PAINT_BRUSH"},
          {"Delete", "TRASH"},
          {"Add Corner", "WAVE_SQUARE"},
          {overlap ? "Overlap On" : "Overlap Off", "TIMES"}};
}

void WireEditor::ChooseMenuOption(int32_t index) {
  DiagramWire* wire = editingWire();
  menuShown_ = false;
  if (!wire || !wire->data) return;
  switch (index) {
    case 0: {
      std::vector<AuthoringDialogs::Row> rows;
      for (const auto& entry : ColourEntries())
        rows.push_back({entry.text, {}});
      // The callback looks up the selection again through ChooseColour, so the colour goes to the
      // wire selected when the list is answered, and to none if the selection was cleared.
      dialogs_.ShowList("Set Wire Color", "PAINT_BRUSH", rows,
                        [this](int32_t chosen) { ChooseColour(chosen); });
      break;
    }
    case 1: {
      const std::string key = wire->data->key;
      dialogs_.ShowAlert("Are you sure you want to delete " + wire->data->name + "?", "Delete",
                         "TRASH", "Delete", "Cancel", [this, key] {
                           // The wire may have gone while the alert was open.
                           for (auto& w : diagram_.wires)
                             if (w->data && w->data->key == key) return DeleteWire(*w);
                         });
      break;
    }
    case 2:
      AddCorner(*wire, EditingSquareVector(menuPosition_));
      break;
    case 3:
      ToggleOverlap(*wire);
      break;
    default:
      break;
  }
}

// The rows of the colour list are built from this table and the chosen index is used on it
// directly, so both share one order. An entry without colours sets a wire type, which brings its
// own colours; an entry with one or two colours sets just those.
const std::vector<WireEditor::ColourEntry>& WireEditor::ColourEntries() {
  static const std::vector<ColourEntry> kEntries = {
      {"Type: Hot Alt", WireType::Hot_Alt, {}},
      {"Type: Hot Main", WireType::Hot_Main, {}},
      {"Type: Neutral", WireType::Neutral, {}},
      {"Type: Ground Shield", WireType::Ground_Shield, {}},
      {"Type: Ground Bare", WireType::Ground_Bare, {}},
      {"Type: Traveller Main", WireType::Traveller_Main, {}},
      {"Type: Traveller Alt", WireType::Traveller_Alt, {}},
      {"Type: Traveller Alt 2", WireType::Traveller_Alt_2, {}},
      {"Black", WireType::User_Set, {{0, 0, 0, 1}}},
      {"White", WireType::User_Set, {kWhite}},
      {"Red", WireType::User_Set, {kRed}},
      {"Blue", WireType::User_Set, {{0, 0, 1, 1}}},
      {"Green", WireType::User_Set, {kGreen}},
      {"Cyan", WireType::User_Set, {{0, 1, 1, 1}}},
      {"Magenta", WireType::User_Set, {{1, 0, 1, 1}}},
      {"Yellow", WireType::User_Set, {kYellow}},
      {"Orange", WireType::User_Set, {{1, 0.6f, 0, 1}}},
      {"Brown", WireType::User_Set, {{0.396f, 0.263f, 0.129f, 1}}},
      {"Gray", WireType::User_Set, {{0.8f, 0.8f, 0.8f, 1}}},
      {"Red/White", WireType::User_Set, {kRed, kWhite}},
      {"Green/Yellow", WireType::User_Set, {kGreen, kYellow}},
  };
  return kEntries;
}

void WireEditor::ChooseColour(int32_t index) {
  const auto& entries = ColourEntries();
  DiagramWire* wire = editingWire();
  // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
  if (!wire || !wire->data || index < 0 || static_cast<size_t>(index) >= entries.size()) return;
  const ColourEntry& entry = entries[static_cast<size_t>(index)];
  if (entry.colours.empty())
    SetWireType(*wire, entry.type);
  else
    SetWireColor(*wire, entry.colours);
}

// --- Record operations

void WireEditor::Store(DiagramWire& wire) {
  if (wire.data) SetPropertyData(properties_, wire.data);
}

// For a type other than User_Set, the colours come from the type and the current region. They go
// into a new record with the old key, name and ends, which then takes the place of the old one on
// the wire.
void WireEditor::SetWireType(DiagramWire& wire, WireType type) {
  if (!wire.data) return;
  wire.data->wireType = type;
  if (type == WireType::User_Set) return;
  const auto& old = *wire.data;
  auto colours = std::make_shared<std::vector<engine::Color>>(
      Instruments::GlobalWireUtility::GetColor(type, ActivityContext::GetRegion()));
  auto record =
      std::make_shared<WirePropertyData>(old.key, old.name, old.startTermInd, old.endTermInd,
                                         old.startLoc(), old.endLoc(), old.corners, colours);
  // An end whose component does not resolve keeps its stored path rather than losing it.
  if (!record->startLocInd) record->startLocInd = old.startLocInd;
  if (!record->endLocInd) record->endLocInd = old.endLocInd;
  // The constructor call above passes no type, so it is set here, before Store hands the record
  // over.
  record->wireType = type;
  wire.data = record;
  Store(wire);
  diagram_.SetDiagramWiresDirty();
}

void WireEditor::SetWireColor(DiagramWire& wire, const std::vector<engine::Color>& colours) {
  if (!wire.data) return;
  wire.data->wireType = WireType::User_Set;
  // The list is copied, because the one passed in can belong to the shared colour table.
  wire.data->colors = std::make_shared<std::vector<engine::Color>>(colours);
  Store(wire);
  diagram_.SetDiagramWiresDirty();
  // Handles hold a copy of the wire's colour, so they are refreshed here. EditWire also takes over
  // the handle list, so the wire passed in should be the selected one.
  EditWire(wire, true);
}

void WireEditor::AddCorner(DiagramWire& wire, engine::Vector2 square) {
  // EditingSquareVector reports a point off the image as {-1, -1}. Without this test ClampSquare
  // would turn that into a corner at (0, 0).
  if (!wire.data || square.x < 0 || square.y < 0) return;
  wire.data->corners->push_back(ClampSquare(square));
  Store(wire);
  diagram_.SetDiagramWiresDirty();
}

void WireEditor::UpdateCornerPosition(DiagramWire& wire, int32_t index, engine::Vector2 square) {
  if (!wire.data || index < 0 || static_cast<size_t>(index) >= wire.data->corners->size()) return;
  (*wire.data->corners)[static_cast<size_t>(index)] = ClampSquare(square);
  Store(wire);
  diagram_.SetDiagramWiresDirty();
}

void WireEditor::DuplicateCorner(DiagramWire& wire, int32_t index) {
  if (!wire.data || index < 0 || static_cast<size_t>(index) >= wire.data->corners->size()) return;
  auto& corners = *wire.data->corners;
  // The copy goes right behind its original, so the path keeps its shape: A, B, C with index 1
  // becomes A, B, B, C. Inserting an element of the same vector is allowed by std::vector.
  corners.insert(corners.begin() + index + 1, corners[static_cast<size_t>(index)]);
  Store(wire);
  diagram_.SetDiagramWiresDirty();
  // The handles belong to the selected wire, so for another wire there is none to pick up at index
  // + 1.
  if (editingWire() != &wire) return;
  EditWire(wire, true);
  // EditWire has just matched the handles to the corners, so this one exists. The copy becomes the
  // handle the arrow keys move, and the original stays where it is.
  DiagramWireCorner& copy = *handles_[static_cast<size_t>(index) + 1];
  SetHandleInteractable(copy, true);
  SetHandleEdit(copy, true);
}

void WireEditor::DeleteCorner(DiagramWire& wire, int32_t index) {
  if (!wire.data || index < 0 || static_cast<size_t>(index) >= wire.data->corners->size()) return;
  auto& corners = *wire.data->corners;
  corners.erase(corners.begin() + index);
  Store(wire);
  diagram_.SetDiagramWiresDirty();
  // The handles follow the corner list, so none is left on a removed corner.
  if (editingWire() == &wire) EditWire(wire, true);
}

void WireEditor::ToggleOverlap(DiagramWire& wire) {
  if (!wire.data) return;
  wire.data->overlap = !wire.data->overlap;
  diagram_.SetDiagramWiresDirty();
}

// DestroyWire comes last because each step before it still uses the wire: its key, its handles'
// colour and its address.
void WireEditor::DeleteWire(DiagramWire& wire) {
  if (wire.data) DeletePropertyData(properties_, wire.data->key);
  if (editingWire() == &wire) editingWire(nullptr);
  ForgetHandles(&wire);
  diagram_.DestroyWire(&wire);
}

// --- Handles

void WireEditor::ForgetHandles(const DiagramWire* wire) {
  // Handles of another wire are left alone. Otherwise dragging_ is cleared first, as it points
  // into the list being emptied.
  if (handlesWire_ != wire) return;
  dragging_ = nullptr;
  handles_.clear();
  handlesWire_ = nullptr;
}

// Switching on fits the handle list to the wire's corners, one handle each, and reuses those
// already there, so dragging_ survives a refresh while its index still exists. Switching off keeps
// the handles in the list but makes them unresponsive and clears dragging_.
void WireEditor::EditWire(DiagramWire& wire, bool on) {
  if (on) {
    if (handlesWire_ != &wire) {
      dragging_ = nullptr;
      handles_.clear();
      handlesWire_ = &wire;
    }
    for (auto& handle : handles_)
      handle->shown = false;
    const size_t count = wire.data ? wire.data->corners->size() : 0;
    // Has to come before the resize, which frees the surplus handles. With dragging_ on corner 2
    // and two corners left, 2 >= 2 clears it.
    if (dragging_ && static_cast<size_t>(dragging_->corner) >= count) dragging_ = nullptr;
    handles_.resize(std::min(handles_.size(), count));
    for (size_t i = 0; i < count; ++i) {
      if (i >= handles_.size()) handles_.push_back(std::make_unique<DiagramWireCorner>());
      DiagramWireCorner& handle = *handles_[i];
      handle.shown = true;
      handle.diagramWire = &wire;
      handle.corner = static_cast<int32_t>(i);
      SetOverlayPosition(handle, (*wire.data->corners)[i]);
    }
  }
  // Switching off a wire that does not own the handles must not disable those of another wire.
  if (handlesWire_ != &wire) return;
  for (auto& handle : handles_)
    SetHandleInteractable(*handle, on);
}

void WireEditor::SetHandleInteractable(DiagramWireCorner& handle, bool on) {
  handle.interactable = on;
  if (on) {
    handle.color =
        dragging_ == &handle ? diagram_.highlightColor : handle.diagramWire->GetColorNoIncrement();
    return;
  }
  if (dragging_ == &handle) dragging_ = nullptr;
  SetHandleEdit(handle, false);
}

// Calls SetDragging, which calls back here. The recursion ends because SetDragging assigns
// dragging_ first, so the second call finds the handle in place and only colours it.
void WireEditor::SetHandleEdit(DiagramWireCorner& handle, bool editing) {
  if (!editing) {
    handle.color = handle.diagramWire->GetColorNoIncrement();
    return;
  }
  if (dragging_ != &handle)
    SetDragging(&handle);
  else
    handle.color = diagram_.highlightColor;
}

void WireEditor::SetDragging(DiagramWireCorner* handle) {
  DiagramWireCorner* previous = dragging_;
  dragging_ = handle;
  if (previous && previous != handle) SetHandleEdit(*previous, false);
  if (handle) SetHandleEdit(*handle, true);
}

void WireEditor::HandlePressed(DiagramWireCorner& handle, bool shiftHeld, bool adminEditMode) {
  // Shift is tested first, so it duplicates the corner even when this handle is the one being
  // moved.
  if (shiftHeld) {
    DuplicateCorner(*handle.diagramWire, handle.corner);
  } else if (dragging_ == &handle) {
    SetDragging(nullptr);
  } else if (adminEditMode && handle.interactable) {
    SetDragging(&handle);
    // A new press lets SnapTo move the handle again, until an arrow key changes its position.
    handle.keyboardControlled = false;
  }
}

void WireEditor::HandleKeys(const Keys& keys, bool adminEditMode) {
  if (!adminEditMode || !dragging_) return;
  DiagramWireCorner& handle = *dragging_;
  DiagramWire& wire = *handle.diagramWire;
  if (!wire.data || static_cast<size_t>(handle.corner) >= wire.data->corners->size()) return;
  const engine::Vector2 before = (*wire.data->corners)[static_cast<size_t>(handle.corner)];
  engine::Vector2 p = before;
  // Each key adds its own step, so opposite keys cancel out and left with up moves diagonally.
  if (keys.left) p.x -= 1;
  if (keys.right) p.x += 1;
  if (keys.down) p.y -= 1;
  if (keys.up) p.y += 1;
  p = ClampSquare(p);
  // Compared after clamping, so a push against the edge stores nothing: in a grid 50 wide, column
  // 49 plus 1 is clamped back to 49.
  if (p.x != before.x || p.y != before.y) {
    UpdateCornerPosition(wire, handle.corner, p);
    SetOverlayPosition(handle, p);
    handle.keyboardControlled = true;
  }
  if (keys.returnUp) {
    SetDragging(nullptr);
    handle.keyboardControlled = false;
  } else if (keys.deleteUp || keys.backspaceUp) {
    // The index is read before DeleteCorner, which can free this handle. The drag is released
    // first because handles are reused by index: dragging_ would otherwise pass to the corner that
    // moves into the gap.
    const int32_t corner = handle.corner;
    SetDragging(nullptr);
    DeleteCorner(wire, corner);
  }
}

void WireEditor::SnapTo(DiagramWireCorner& handle, engine::Vector2 square) {
  if (handle.keyboardControlled || dragging_ != &handle) return;
  UpdateCornerPosition(*handle.diagramWire, handle.corner, square);
  // UpdateCornerPosition clamps only its own copy, so the square is clamped again to keep the
  // handle on the stored corner.
  SetOverlayPosition(handle, ClampSquare(square));
}

void WireEditor::SetOverlayPosition(DiagramWireCorner& handle, engine::Vector2 square) {
  const float w = static_cast<float>(std::max(1, diagram_.gridWidth()));
  const float h = static_cast<float>(std::max(1, diagram_.gridHeight()));
  // The anchors span exactly one square: column 3 of a grid 10 wide runs from 0.3 to 0.4.
  handle.anchorMin = {square.x / w, square.y / h};
  handle.anchorMax = {(square.x + 1) / w, (square.y + 1) / h};
}

engine::Vector2 WireEditor::HandleScreenCentre(const DiagramWireCorner& handle) const {
  // Anchors 0.3 and 0.4 on an image at x 100 that is 200 wide give 100 + 0.35 * 200 = 170. The
  // handle's default offsets are equal on opposite sides, so leaving them out does not move the
  // centre.
  return {image_.x + (handle.anchorMin.x + handle.anchorMax.x) * 0.5f * image_.width,
          image_.y + (handle.anchorMin.y + handle.anchorMax.y) * 0.5f * image_.height};
}

// Grid squares run 0..W-1 and 0..H-1: a point on W or H would fall outside the raster.
engine::Vector2 WireEditor::ClampSquare(engine::Vector2 square) const {
  // The minimum of 1 keeps the upper bound at 0 or more, as std::clamp requires a low bound no
  // greater than the high one.
  const float w = static_cast<float>(std::max(1, diagram_.gridWidth()));
  const float h = static_cast<float>(std::max(1, diagram_.gridHeight()));
  return {std::clamp(square.x, 0.0f, w - 1), std::clamp(square.y, 0.0f, h - 1)};
}

engine::Color WireEditor::Hex2Color(const std::string& text) {
  // Text that does not parse gives white instead of an error.
  return engine::ColorUtility::TryParseHtmlString(text).value_or(kWhite);
}

std::string WireEditor::Color2Hex(const engine::Color& colour) {
  return "#" + engine::ColorUtility::ToHtmlStringRGBA(colour);
}

}  // namespace Quorvanta::UI::ResourceUI
