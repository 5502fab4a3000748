/*
 * Drives WireEditor as a pointer and keyboard would and checks the view's wires, the stored
 * records and the editor's selection against each other. A wire is made by a press on one marker,
 * a drag, and a release and drop on another; it is kept only if the other marker was entered and
 * not left again. The finished wire shares its record with the property bag, so tests edit
 * wire.data and read the outcome through Stored(). Dialogs are stubbed: the stub keeps the lists
 * and alerts, and the test answers them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/scenario/ActivityController.h"
#include "diagrams/editing/WireEditor.h"
#include "instruments/GlobalWireUtility.h"
#include "tests/diagrams/AuthoringDialogsStub.h"
#include "tests/diagrams/DiagramFixture.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using namespace PropertyDataExtensions;
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

// A 30 by 30 grid on a 300 by 300 image at the origin (10 units a square), the lamp's icon
// at (2, 2) and the heater's at (10, 2), in wire mode.
class WireEditingTest : public DiagramTest {
 protected:
  // The view and Icon() come from the base fixture, so its SetUp runs first. The editor is then
  // given the same view, bag and dialogs that the tests inspect.
  void SetUp() override {
    DiagramTest::SetUp();
    lamp = &Icon(0, {2, 2});
    heater = &Icon(1, {10, 2});
    view->SetEditMode(true);
    editor = std::make_unique<WireEditor>(*view, properties, dialogs);
    editor->SetImageRect({0, 0, 300, 300});
  }
  // The editor works on the view, so it is destroyed before the base fixture takes its own state
  // down.
  void TearDown() override {
    editor.reset();
    DiagramTest::TearDown();
  }
  DiagramTerminal& Marker(LocaleIconOverlayElementView* icon, size_t i) {
    return *icon->terminals[i];
  }
  // The screen centre of a grid square.
  static engine::Vector2 At(engine::Vector2 square) {
    // Half a square is added to land in the middle: square (12, 3) gives the screen point (125,
    // 35).
    return {square.x * 10 + 5, square.y * 10 + 5};
  }
  // Press on `from`, drag to `to`'s square, hover it when asked, release and drop there.
  void Gesture(DiagramTerminal& from, DiagramTerminal& to, bool hover) {
    // The release is reported on the marker where the press began and the drop on the marker under
    // the pointer, in that order.
    editor->TerminalPressed(from);
    editor->Dragged(At(to.DiagramNormalizedPosition()));
    if (hover) editor->TerminalEntered(to);
    editor->TerminalReleased(from);
    editor->TerminalDropped(to);
  }
  // Hovers the end marker so that the wire is completed. If it wasn't, at(0) throws instead of
  // handing back a bad reference.
  DiagramWire& LampToHeater() {
    Gesture(Marker(lamp, 1), Marker(heater, 0), true);
    return *view->wires.at(0);
  }
  // Looks at the first entry only; an empty bag, or a first entry of another property type, gives
  // null.
  std::shared_ptr<WirePropertyData> Stored() const {
    return properties.empty() ? nullptr
                              : std::dynamic_pointer_cast<WirePropertyData>(properties.front());
  }

  LocaleIconOverlayElementView* lamp = nullptr;
  LocaleIconOverlayElementView* heater = nullptr;
  PropertyBag properties;
  AuthoringDialogsStub dialogs;
  std::unique_ptr<WireEditor> editor;
};

TEST_F(WireEditingTest, ASquareIsFoundInsideTheImageOnly) {
  struct Case {
    engine::Vector2 screen;
    engine::Vector2 square;
  };
  // The far edges are excluded: 299.9 falls in square 29 but 300 is already outside. The case at
  // -0.1 would land in square 0 if it were simply truncated, so it has to be refused before that.
  for (const Case& c :
       {Case{{0, 0}, {0, 0}}, Case{{299.9f, 0}, {29, 0}}, Case{{300, 5}, {-1, -1}},
        Case{{5, 300}, {-1, -1}}, Case{{-0.1f, 5}, {-1, -1}}, Case{{125, 38}, {12, 3}}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + "," + std::to_string(c.screen.y));
    EXPECT_EQ(editor->EditingSquareVector(c.screen), c.square);
  }
}

TEST_F(WireEditingTest, ACompletedWireIsRecordedAtOnce) {
  DiagramWire& wire = LampToHeater();
  auto record = Stored();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(properties.size(), 1u);
  EXPECT_EQ(record->name,
            "Lamp->" + Marker(lamp, 1).name + " to Heater->" + Marker(heater, 0).name);
  EXPECT_FALSE(record->key.empty());
  EXPECT_TRUE(engine::Guid::Parse(record->key).has_value());
  // The terminal indices count markers within their own icon, 1 on the lamp and 0 on the heater,
  // while the location lists hold the icon indices given in SetUp, 0 and 1.
  EXPECT_EQ(record->startTermInd, 1);
  EXPECT_EQ(record->endTermInd, 0);
  EXPECT_EQ(record->startLocInd, (std::vector<int32_t>{0}));
  EXPECT_EQ(record->endLocInd, (std::vector<int32_t>{1}));
  EXPECT_TRUE(record->corners->empty());
  EXPECT_EQ(*record->colors, std::vector<engine::Color>{kWhite});
  // The wire and the bag hold the same object, so an edit made through one is seen through the
  // other.
  EXPECT_EQ(wire.data, record);
  EXPECT_EQ(editor->editingWire(), &wire);
  EXPECT_EQ(lamp->numWires, 1);
  EXPECT_EQ(heater->numWires, 1);
  // A start marker points at its wire only while the drag lasts.
  EXPECT_EQ(Marker(lamp, 1).currentWire, nullptr);
  EXPECT_TRUE(wire.listening());
}

TEST_F(WireEditingTest, AReleaseAwayOrOnTheStartDiscardsTheWire) {
  struct Case {
    const char* name;
    std::function<void()> gesture;
  };
  DiagramTerminal& start = Marker(lamp, 1);
  DiagramTerminal& other = Marker(heater, 0);
  const std::vector<Case> cases = {
      {"away, no hover", [&] { Gesture(start, other, false); }},
      {"on the start marker", [&] { Gesture(start, start, true); }},
      {"hovered then left",
       [&] {
         // The hover is taken back before the release, so the drop on the marker can't complete
         // the wire by itself.
         editor->TerminalPressed(start);
         editor->TerminalEntered(other);
         editor->TerminalExited(other);
         editor->Dragged({150, 150});
         editor->TerminalReleased(start);
         editor->TerminalDropped(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.gesture();
    // The cases share one editor and diagram, so each must leave no wire, record or count behind
    // for the next.
    EXPECT_TRUE(view->wires.empty());
    EXPECT_TRUE(properties.empty());
    EXPECT_EQ(lamp->numWires, 0);
    EXPECT_EQ(heater->numWires, 0);
    EXPECT_EQ(editor->editingWire(), nullptr);
    EXPECT_EQ(start.currentWire, nullptr);
  }
}

TEST_F(WireEditingTest, HoveringSnapsTheLooseEndAndLeavingLetsItFollow) {
  DiagramTerminal& start = Marker(lamp, 1);
  DiagramTerminal& other = Marker(heater, 0);
  editor->TerminalPressed(start);
  // An unfinished wire is reached through its start marker, since it has no stored record yet.
  DiagramWire& wire = *start.currentWire;
  // The loose end is kept in grid squares, not screen units: (205, 105) lies in square (20, 10).
  editor->Dragged({205, 105});
  EXPECT_EQ(wire.endPoint, engine::Vector2(20, 10));
  editor->TerminalEntered(other);
  EXPECT_EQ(wire.endTerm, &other);
  Draw();
  EXPECT_EQ(wire.endPoint, other.DiagramNormalizedPosition());
  editor->TerminalExited(other);
  EXPECT_EQ(wire.endTerm, nullptr);
  // With endTerm cleared the end follows the pointer again, and (55, 255) is square (5, 25).
  editor->Dragged({55, 255});
  EXPECT_EQ(wire.endPoint, engine::Vector2(5, 25));
}

TEST_F(WireEditingTest, AWireBetweenLiveTerminalsFlowsFromItsFirstDrawing) {
  // Both calls come before the wire exists, so the flow has to be picked up without a later change
  // of current.
  SetCurrent(0, 1, 1);
  SetCurrent(1, 0, 1);
  EXPECT_TRUE(LampToHeater().animating);
}

TEST_F(WireEditingTest, FirstClickSelectsSecondOpensTheMenuEmptyClears) {
  DiagramWire& wire = LampToHeater();
  // A completed wire stays selected, so the selection is dropped to make the next click a first
  // one.
  editor->editingWire(nullptr);
  view->RedrawDiagramWires();
  const engine::Vector2 onWire = At(Marker(lamp, 1).DiagramNormalizedPosition());
  editor->Click(onWire, true);
  EXPECT_EQ(editor->editingWire(), &wire);
  EXPECT_FALSE(editor->menuShown());
  editor->Click(onWire, true);
  EXPECT_TRUE(editor->menuShown());
  EXPECT_EQ(editor->menuPosition(), onWire);
  editor->Click({295, 295}, false);  // outside admin edit mode: ignored
  EXPECT_EQ(editor->editingWire(), &wire);
  editor->Click({305, 5}, true);  // outside the image: ignored
  EXPECT_EQ(editor->editingWire(), &wire);
  // Square (29, 29) is inside the image but off the wire, so this click clears the selection and
  // closes the menu.
  editor->Click({295, 295}, true);
  EXPECT_EQ(editor->editingWire(), nullptr);
  EXPECT_FALSE(editor->menuShown());
}

TEST_F(WireEditingTest, TheMenuOffersItsFourOptionsAndTurnsOverlapOver) {
  DiagramWire& wire = LampToHeater();
  std::vector<std::string> texts;
  for (const auto& option : editor->MenuOptions())
    texts.push_back(option.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Set wire color", "Delete", "Add Corner", "Overlap Off"}));
  // Options are chosen by position in the list above, so 3 is the overlap entry. Its text names
  // the present setting, not the one a click would switch to.
  editor->ChooseMenuOption(3);
  EXPECT_TRUE(wire.data->overlap);
  EXPECT_EQ(editor->MenuOptions()[3].text, "Overlap On");
}

TEST_F(WireEditingTest, TypeNeutralKeepsTheKeyAndOneEntry) {
  DiagramWire& wire = LampToHeater();
  const std::string key = wire.data->key;
  // Overlap is switched on beforehand so that the check below can show that choosing a type turns
  // it off.
  wire.data->overlap = true;
  editor->ChooseMenuOption(0);
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_EQ(dialogs.lists[0].title, "Set Wire Color");
  EXPECT_EQ(dialogs.lists[0].rows.size(), 21u);
  dialogs.ChooseRow("Type: Neutral");
  EXPECT_EQ(properties.size(), 1u);
  // The record is changed in place: same object, same key and still one entry in the bag.
  EXPECT_EQ(Stored(), wire.data);
  EXPECT_EQ(wire.data->key, key);
  EXPECT_EQ(wire.data->wireType, Instruments::WireType::Neutral);
  EXPECT_FALSE(wire.data->overlap);
  // The neutral colours depend on the region, so the expected ones are looked up for the current
  // region rather than written out.
  EXPECT_EQ(*wire.data->colors,
            Instruments::GlobalWireUtility::GetColor(Instruments::WireType::Neutral,
                                                     ActivityController::GetRegion()));
}

TEST_F(WireEditingTest, RedWhiteDrawsStripesAndIsUserSet) {
  DiagramWire& wire = LampToHeater();
  // Starting from Neutral shows that a colour row replaces the type as well as the colours.
  editor->SetWireType(wire, Instruments::WireType::Neutral);
  editor->ChooseMenuOption(0);
  dialogs.ChooseRow("Red/White");
  EXPECT_EQ(wire.data->wireType, Instruments::WireType::User_Set);
  EXPECT_EQ(*wire.data->colors, (std::vector<engine::Color>{kRed, kWhite}));
  // A selected wire is drawn in the highlight colour, which would hide the stripes.
  editor->editingWire(nullptr);
  // The rows are joined so that the run of three red and three white squares may lie on any of
  // them.
  std::string all;
  for (const auto& row : Draw())
    all += row;
  EXPECT_NE(all.find("rrrwww"), std::string::npos) << all;
}

TEST_F(WireEditingTest, AddCornerAppendsTheMenuSquare) {
  DiagramWire& wire = LampToHeater();
  *wire.data->corners = {{3, 3}, {3, 9}};
  view->RedrawDiagramWires();
  // The wire is still selected from its creation, so a single click opens the menu, and the
  // clicked square is the one that the new corner takes.
  editor->Click(At(Marker(lamp, 1).DiagramNormalizedPosition()), true);
  ASSERT_TRUE(editor->menuShown());
  editor->ChooseMenuOption(2);
  EXPECT_EQ(*Stored()->corners, (std::vector<engine::Vector2>{
                                    {3, 3}, {3, 9}, Marker(lamp, 1).DiagramNormalizedPosition()}));
}

class WireEditingCornerTest : public WireEditingTest {
 protected:
  DiagramWire& ThreeCorners() {
    DiagramWire& wire = LampToHeater();
    *wire.data->corners = {{3, 8}, {6, 14}, {9, 8}};
    // The corners were written past the editor, so the wire is selected again to bring the handles
    // in line with them.
    editor->editingWire(&wire);
    return wire;
  }
  // Looked up anew at each use, because adding or removing a corner changes which handle an index
  // means.
  DiagramWireCorner& Handle(size_t i) { return *editor->handles().at(i); }
};

TEST_F(WireEditingCornerTest, ShiftClickDuplicatesAndTheCopyTakesTheArrowKeys) {
  DiagramWire& wire = ThreeCorners();
  ASSERT_EQ(editor->handles().size(), 3u);
  // The flags are the shift key and admin edit mode. The copy goes in right after the pressed
  // corner, at index 2, and is the one that is picked up.
  editor->HandlePressed(Handle(1), true, true);
  EXPECT_EQ(*wire.data->corners, (std::vector<engine::Vector2>{{3, 8}, {6, 14}, {6, 14}, {9, 8}}));
  ASSERT_EQ(editor->handles().size(), 4u);
  EXPECT_EQ(editor->draggingElement(), &Handle(2));
  EXPECT_EQ(Handle(2).color, view->highlightColor);
  // Up adds one to y, so the copy moves from (6, 14) to (6, 15) while the original stays.
  editor->HandleKeys({.up = true}, true);
  EXPECT_EQ(*Stored()->corners, (std::vector<engine::Vector2>{{3, 8}, {6, 14}, {6, 15}, {9, 8}}));
  EXPECT_TRUE(Handle(2).keyboardControlled);
}

TEST_F(WireEditingCornerTest, DeleteOrBackspaceRemovesTheCorner) {
  for (bool backspace : {false, true}) {
    SCOPED_TRACE(backspace ? "backspace" : "delete");
    properties.clear();
    view->wires.clear();
    DiagramWire& wire = ThreeCorners();
    editor->editingWire(nullptr);
    // Proves that the route passes (6, 14) before the delete; otherwise the last check would hold
    // even if nothing was removed. The wire is deselected for both drawings' sake only here, and
    // selected again to get its handles.
    ASSERT_NE(Draw()[15][6], '.');
    editor->editingWire(&wire);
    editor->HandlePressed(Handle(1), false, true);
    ASSERT_EQ(editor->draggingElement(), &Handle(1));
    WireEditor::Keys keys;
    (backspace ? keys.backspaceUp : keys.deleteUp) = true;
    editor->HandleKeys(keys, true);
    EXPECT_EQ(*wire.data->corners, (std::vector<engine::Vector2>{{3, 8}, {9, 8}}));
    EXPECT_EQ(editor->handles().size(), 2u);
    // The delete leaves nothing picked up; the corner that moves into index 1 isn't taken in its
    // place.
    EXPECT_EQ(editor->draggingElement(), nullptr);
    const auto rows = Draw();
    // The route no longer bends through (6, 14), on row 30 - 1 - 14 from the top.
    EXPECT_EQ(rows[15][6], '.') << rows[15];
  }
}

TEST_F(WireEditingCornerTest, ArrowKeysStopAtTheGridEdge) {
  struct Case {
    engine::Vector2 start;
    WireEditor::Keys keys;
    engine::Vector2 end;
  };
  for (const Case& c : {Case{{29, 29}, {.right = true, .up = true}, {29, 29}},
                        Case{{0, 0}, {.left = true, .down = true}, {0, 0}},
                        Case{{28, 5}, {.right = true}, {29, 5}}}) {
    DiagramWire& wire = ThreeCorners();
    (*wire.data->corners)[0] = c.start;
    editor->HandlePressed(Handle(0), false, true);
    // The keys are handled twice: from (28, 5) the first right reaches 29 and the second must stay
    // there. Both axes are held between 0 and 29.
    editor->HandleKeys(c.keys, true);
    editor->HandleKeys(c.keys, true);
    EXPECT_EQ((*wire.data->corners)[0], c.end);
    // Takes this wire out so that the next ThreeCorners() finds its own wire at index 0.
    editor->DeleteWire(wire);
  }
}

TEST_F(WireEditingCornerTest, ASecondPressOrReturnEndsTheKeyboardMove) {
  ThreeCorners();
  editor->HandlePressed(Handle(0), false, true);
  // The same press that picks a corner up also puts it down.
  editor->HandlePressed(Handle(0), false, true);
  EXPECT_EQ(editor->draggingElement(), nullptr);
  editor->HandlePressed(Handle(0), false, false);  // outside admin edit mode
  EXPECT_EQ(editor->draggingElement(), nullptr);
  editor->HandlePressed(Handle(0), false, true);
  editor->HandleKeys({.returnUp = true}, true);
  EXPECT_EQ(editor->draggingElement(), nullptr);
}

TEST_F(WireEditingTest, DeleteAsksThenRemovesRecordAndWire) {
  LampToHeater();
  const std::string name = Stored()->name;
  editor->ChooseMenuOption(1);
  ASSERT_EQ(dialogs.alerts.size(), 1u);
  EXPECT_EQ(dialogs.alerts[0].text, "Are you sure you want to delete " + name + "?");
  EXPECT_EQ(dialogs.alerts[0].affirmative, "Delete");
  // The test stands in for the user here by running the callback that the stub kept.
  dialogs.alerts[0].onAffirm();
  EXPECT_TRUE(properties.empty());
  EXPECT_TRUE(view->wires.empty());
  EXPECT_EQ(lamp->numWires, 0);
  EXPECT_EQ(editor->editingWire(), nullptr);
}

TEST(WireEditingColourTextTest, HexRoundTripsAndBadTextIsWhite) {
  EXPECT_EQ(WireEditor::Color2Hex({1, 0, 0, 1}), "#FF0000FF");
  // Six digits mean full alpha, so "#00FF00" reads as (0, 1, 0, 1), while written text has all
  // eight.
  EXPECT_EQ(WireEditor::Hex2Color("#00FF00"), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(WireEditor::Hex2Color("not a colour"), kWhite);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
