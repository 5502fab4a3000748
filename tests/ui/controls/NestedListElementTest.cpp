/*
 * Loads small trees into a nested list and checks which rows appear, which toggles are on and
 * which events are raised. The fixture builds the list with two row templates and records each
 * event as a row name and type. Fill loads a standard tree, and Row and On find rows by name.
 * Order matters in the tests: rows ignore presses while they animate in, so frames are run before
 * a press, and events recorded while loading are cleared before new ones are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/NestedListElement.h"

namespace Quorvanta::Tests {
namespace {

using UI::HierarchyLevelInfo;
using UI::ItemEventType;
using UI::NestedListElement;
using UI::NestedListItemView;
using Node = GenericHierarchy<HierarchyLevelInfo>;

// Nested calls spell out a tree in one expression; a leaf simply omits the children.
std::shared_ptr<Node> N(const char* name, std::vector<std::shared_ptr<Node>> children = {}) {
  auto node = std::make_shared<Node>(HierarchyLevelInfo(name));
  node->children = std::move(children);
  return node;
}

class NestedListElementTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject* object = engine::UIFactory::CreateUIObject("List");
    // Kept inactive until the container and templates are assigned, so the list does not start up
    // half configured.
    object->SetActive(false);
    object->AddComponent<engine::CanvasGroup>();
    object->AddComponent<engine::VerticalLayoutGroup>();
    list = object->AddComponent<NestedListElement>();
    list->itemContainer = object->transform();
    // Templates are chosen by depth: the first serves top-level rows, the second everything below.
    // Their differing tags let a test see which one a row was made from.
    list->protoItems.emplace_back(Template("Proto1", ""));
    list->protoItems.emplace_back(Template("Proto2", "Deep"));
    object->SetActive(true);
    list->itemEvent.AddListener([this](NestedListItemView* row, ItemEventType type) {
      events.emplace_back(row->sceneObject()->name(), type);
    });
    engine::Player::Run(1);
  }

  static engine::SceneObject* Template(const char* name, const char* tag) {
    engine::SceneObject* row = engine::UIFactory::CreateUIObject(name);
    row->tag(tag);
    row->AddComponent<engine::Toggle>();
    row->AddComponent<engine::CanvasGroup>();
    auto* view = row->AddComponent<NestedListItemView>();
    engine::SceneObject* label = engine::UIFactory::CreateUIObject("Label", row->transform());
    view->text = label->AddComponent<engine::Text>();
    return row;
  }

  // A{A1, A2}, B{B1{B1a}}, C.
  void Fill() {
    // The root gets no row of its own, so the seven rows are A, A1, A2, B, B1, B1a and C.
    list->Init(N("root", {N("A", {N("A1"), N("A2")}), N("B", {N("B1", {N("B1a")})}), N("C")}));
    engine::Player::Run(3);
    ASSERT_TRUE(list->Inited());
    ASSERT_EQ(list->items.size(), 7u);
  }

  // Returns the first match, so names in a test tree must be unique. On dereferences the result
  // unchecked and may only be asked about rows that exist.
  NestedListItemView* Row(const char* name) {
    for (const auto& row : list->items) {
      if (row->sceneObject()->name() == name) return row.get();
    }
    return nullptr;
  }
  bool On(const char* name) { return Row(name)->toggle->isOn(); }

  NestedListElement* list = nullptr;
  std::vector<std::pair<std::string, ItemEventType>> events;
  engine::PointerEventData press;
};

TEST_F(NestedListElementTest, ChildlessRootIsAnInitedEmptyList) {
  list->Init(N("root"));
  engine::Player::Run(2);
  EXPECT_TRUE(list->Inited());
  EXPECT_TRUE(list->items.empty());
  // A null root is logged as an error and also clears the inited state left by the successful Init
  // above.
  list->Init(std::shared_ptr<Node>());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "hierarchy"));
  EXPECT_FALSE(list->inited);
}

TEST_F(NestedListElementTest, ExpandingSelectsTheFirstVisibleLeaf) {
  Fill();
  // Nothing was pressed: groups expand on loading, and each expansion turns on the first leaf it
  // reveals, A1 under A and B1a under B1.
  EXPECT_TRUE(On("A1"));
  EXPECT_FALSE(On("A2"));
  EXPECT_TRUE(On("B1a"));
  EXPECT_TRUE(Row("B")->isGroup());
  EXPECT_EQ(Row("B1")->parent.get(), Row("B"));
  // B1a lies at depth 2 but there are only templates 0 and 1, so it takes the last.
  EXPECT_EQ(Row("B1a")->sceneObject()->tag(), "Deep") << "past the templates: the last one";
  EXPECT_EQ(Row("A1")->sceneObject()->tag(), "Deep");
  EXPECT_EQ(Row("A")->sceneObject()->tag(), "");
}

TEST_F(NestedListElementTest, GroupOfGroupsSelectsNothing) {
  // Starting collapsed leaves the explicit Expand below as the only possible source of events.
  list->startExpanded = false;
  list->Init(N("root", {N("B", {N("B1", {N("B1a")}), N("B2", {N("B2a")})})}));
  engine::Player::Run(3);
  events.clear();
  Row("B")->Expand(true);
  // Both children of B are groups, so expanding it reveals no leaf to select.
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(On("B1a"));
}

TEST_F(NestedListElementTest, SelectingALeafRaisesOnlyItsOwnEvent) {
  Fill();
  // Fill has run only three frames, so the rows are still animating and the press is ignored.
  Row("A2")->OnPointerDown(press);
  EXPECT_FALSE(On("A2")) << "not while the rows animate in";
  engine::Player::Run(40);
  events.clear();
  Row("A2")->OnPointerDown(press);
  EXPECT_TRUE(On("A2"));
  EXPECT_FALSE(On("A1")) << "switched off through the toggle group";
  // One event in total: A1 going off through the toggle group raises none of its own.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(std::string("A2"), ItemEventType::selected));
}

TEST_F(NestedListElementTest, ASiblingGroupNeitherTakesNorDropsTheSelectedLeaf) {
  // Outdoor{Fan, Board{Thermostat}, Coil}: the board expands after the fan was selected.
  list->Init(N("root", {N("Outdoor", {N("Fan"), N("Board", {N("Thermostat")}), N("Coil")})}));
  engine::Player::Run(3);
  ASSERT_TRUE(list->Inited());
  EXPECT_TRUE(On("Fan")) << "the board's expanding left the fan selected";
  EXPECT_TRUE(On("Board"));
  EXPECT_TRUE(On("Thermostat"));
  // Lets the rows finish animating in; otherwise the press on Coil would be ignored.
  engine::Player::Run(40);
  events.clear();
  Row("Coil")->OnPointerDown(press);
  EXPECT_TRUE(On("Coil"));
  EXPECT_FALSE(On("Fan"));
  EXPECT_TRUE(On("Board")) << "selecting a leaf does not fold the sibling group";
  EXPECT_TRUE(Row("Thermostat")->sceneObject()->activeSelf());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(std::string("Coil"), ItemEventType::selected));
}

TEST_F(NestedListElementTest, SelectItemOutsideTheRowsDoesNothing) {
  Fill();
  events.clear();
  // Seven rows exist, so both 99 and -7 are out of range; each logs one warning and raises no
  // event.
  list->SelectItem(99);
  list->SelectItem(-7);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SelectItem"), 2u);
  // Indices follow the rows depth first: A is 0, A1 is 1, A2 is 2. Unlike a press, this works
  // while the rows still animate.
  list->SelectItem(2);  // A2
  EXPECT_TRUE(On("A2"));
}

TEST_F(NestedListElementTest, CollapsingHidesTheDescendantsAfterTheAnimation) {
  Fill();
  engine::Player::Run(40);
  Row("B")->OnPointerDown(press);  // collapse
  // The toggles of the group and its subgroup drop at once, while the rows stay active until the
  // animation ends, somewhere between 10 and 30 frames after the press.
  EXPECT_FALSE(On("B"));
  EXPECT_FALSE(On("B1"));
  engine::Player::Run(10);
  EXPECT_TRUE(Row("B1")->sceneObject()->activeSelf()) << "still animating";
  engine::Player::Run(20);
  EXPECT_FALSE(Row("B1")->sceneObject()->activeSelf());
  EXPECT_FALSE(Row("B1a")->sceneObject()->activeSelf());
  EXPECT_FALSE(On("B1a")) << "a collapsed leaf is deselected";
}

}  // namespace
}  // namespace Quorvanta::Tests
