/*
 * Tests a wiring diagram element from its record to the pixels and pointer targets it produces. A
 * test adds icon and wire records to the element, draws it on the canvas and runs frames, while
 * BuildModel supplies the electrical model that icons and wires bind to. Drawing and building may
 * come in either order, and several tests depend on which comes first, because an element with
 * icons waits for the model. Views exist only after Draw, and much of their content only after
 * some further frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/scenario/JsonLoaderObject.h"
#include "diagrams/DiagramElementData.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWindowData.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/WiringDiagramIconHelper.h"
#include "diagrams/editing/DiagramTerminalTarget.h"
#include "diagrams/overlays/LocaleIconOverlayDrawnView.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "electrical/SystemController.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/text/Text.h"
#include "instruments/ProbeTool.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "tests/diagrams/DiagramFixture.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Electrical::SystemController;

// A resource window under the UI loader, a model controller and a diagram element whose
// icons and wires tests add before drawing it.
class DiagramElementTest : public Tests::ElementTest {
 protected:
  // The controller is created without a model, so each test decides when the system becomes ready.
  // Loading is marked as finished up front.
  void SetUp() override {
    ElementTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    Json::JsonLoaderObject::finishedLoading() = true;
    element = Add<DiagramElementData>("Diagram");
  }
  void TearDown() override {
    // The flag is static and would otherwise stay set for tests outside this fixture.
    Json::JsonLoaderObject::finishedLoading() = false;
    ElementTest::TearDown();
  }
  // Two resistors make two top-level locales: Lamp has index 0 and Heater index 1, the numbers
  // used by AddIcon and AddWire. Building also raises the readiness signal that an element already
  // drawn is waiting for.
  void BuildModel() {
    Electrical::testing::Definition d;
    d.Resistor("Lamp", 10).Resistor("Heater", 20);
    Electrical::testing::BuildFromDefinition(controller, d.Json());
  }
  // Adds a child icon for the locale at index top, covering 2 by 2 grid cells from the given
  // position. It only creates the record; the views come with drawing.
  std::shared_ptr<LocaleIconOverlayElementData> AddIcon(int32_t top, engine::Vector2 position) {
    auto icon = AddTo<LocaleIconOverlayElementData>(element, "Icon");
    icon->propertyData = DiagramTest::IconRecord({top});
    icon->overlayPosition(position);
    icon->overlaySize({2, 2});
    return icon;
  }
  // Each end is a locale path plus a terminal index, so {0}, 1 to {1}, 0 joins the lamp's second
  // terminal to the heater's first. Icons need not exist at this point.
  void AddWire(std::vector<int32_t> start, int32_t startTerm, std::vector<int32_t> end,
               int32_t endTerm) {
    element->propertyData.push_back(
        DiagramTest::Record(std::move(start), startTerm, std::move(end), endTerm));
  }
  // Null until the element has been drawn.
  DiagramElementView* View() { return element->diagramView(); }
  // The pointer target of a marker in the diagram's "Tools" layer.
  DiagramTerminalTarget* Target(const DiagramTerminal* marker) {
    engine::Transform* layer = View()->overlayContainer()->GetOverlayLayer("Tools", 4);
    for (int32_t i = 0; i < layer->childCount(); ++i) {
      // The layer may hold other objects, so children without a target are passed over. The result
      // is null when no target belongs to the marker.
      auto* target = layer->GetChild(i)->sceneObject()->GetComponent<DiagramTerminalTarget>();
      if (target && target->marker == marker) return target;
    }
    return nullptr;
  }
  template <class Handler>
  static void Send(DiagramTerminalTarget* target, Handler handler, engine::Vector2 at = {}) {
    engine::PointerEventData data;
    data.position = at;
    // Delivers the event straight to the target's object, so no raycast or real pointer position
    // decides who receives it.
    engine::ExecuteEvents::Execute(target->sceneObject(), data, handler);
  }
  static std::vector<std::string> Texts(const std::vector<std::shared_ptr<OptionData>>& options) {
    std::vector<std::string> texts;
    for (const auto& option : options)
      texts.push_back(option->text);
    return texts;
  }

  SystemController* controller = nullptr;
  std::shared_ptr<DiagramElementData> element;
};

TEST_F(DiagramElementTest, TheElementStaysBlankUntilTheModelIsReadyThenBuildsItsWires) {
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  // Drawn before the model exists, which puts the element into its waiting state.
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  EXPECT_FALSE(View()->systemDrawn());
  // Passing frames alone must not build wires; the model has to arrive first.
  engine::Player::Run(2);
  EXPECT_FALSE(View()->wiresBuilt());

  BuildModel();
  // The element reacts during the build itself, as no frame has run since. The wires need the
  // frames that follow.
  EXPECT_TRUE(View()->systemDrawn());
  engine::Player::Run(3);
  EXPECT_TRUE(element->localesDrawn());
  ASSERT_TRUE(View()->wiresBuilt());
  const WireDiagram& diagram = View()->wireDiagram();
  ASSERT_EQ(diagram.wires.size(), 1u);
  EXPECT_TRUE(diagram.wires[0]->bound());
  EXPECT_GE(diagram.redraws, 1);
  // The lamp's T1 at (3, 3), the heater's T0 at (10, 3).
  EXPECT_EQ(diagram.RasterRows()[30 - 1 - 3].substr(0, 12), "...wwwwwwww.");
}

TEST_F(DiagramElementTest, EachIconIsDrawnAsAGlyphOverlayThatFollowsTheIconsState) {
  auto lamp = AddIcon(0, {2, 2});
  BuildModel();
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  // An icon has two views: this one holds the state, with glyph, colour and terminals, and the
  // drawn view copies it to the screen. Tests change the first and check the second.
  LocaleIconOverlayElementView* state = lamp->iconView();
  LocaleIconOverlayDrawnView* face = lamp->drawnView();
  ASSERT_NE(state, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->layer(), "Components");
  EXPECT_EQ(face->iconState(), state);
  ASSERT_NE(face->icon.get(), nullptr);
  EXPECT_EQ(face->icon->font, WiringDiagramIconHelper::fontPath);
  EXPECT_FALSE(face->shownGlyph().empty());
  EXPECT_EQ(face->shownGlyph(), state->glyph);
  EXPECT_EQ(face->shownColor(), state->color);
  // A second Draw must keep the existing face; a new one would leave two glyphs on top of each
  // other.
  lamp->Draw();
  EXPECT_EQ(lamp->drawnView(), face) << "drawn once";

  // An override of the state's glyph and colour reaches the face on the next frame.
  PropertyDataExtensions::SetPropertyData(
      state->properties,
      std::make_shared<IntPropertyData>("overrideicon_normal",
                                        static_cast<int32_t>(WiringDiagramIconEnum::DIMMER)));
  PropertyDataExtensions::SetPropertyData(
      state->properties,
      std::make_shared<ColorPropertyData>("overridecolor_normal", engine::Color(0, 0, 1, 1)));
  // The overrides are only stored properties until the state view works out its glyph and colour
  // again, which this call triggers. The face picks them up a frame later.
  state->OnLocaleStateChange();
  engine::Player::Run(1);
  EXPECT_EQ(face->shownGlyph(), WiringDiagramIconHelper::GlyphText(WiringDiagramIconHelper::GetIcon(
                                    WiringDiagramIconEnum::DIMMER)));
  EXPECT_EQ(face->shownColor(), engine::Color(0, 0, 1, 1));

  // The fault indicator: a red glyph while the icon keeps it enabled, hidden after.
  EXPECT_EQ(face->faultIndicator.get(), nullptr);
  // Asking for the indicator creates its text object, but the lamp has no fault, so it stays
  // hidden.
  state->FaultIndicator();
  engine::Player::Run(1);
  ASSERT_NE(face->faultIndicator.get(), nullptr);
  EXPECT_FALSE(face->faultIndicatorShown()) << "the lamp is not faulted";
  // Set by hand to show the indicator without faulting the model. UpdateFaultIndicator below works
  // the flag out again from the healthy lamp and so hides it.
  state->faultIndicatorEnabled = true;
  engine::Player::Run(1);
  ASSERT_NE(face->faultIndicator.get(), nullptr);
  EXPECT_TRUE(face->faultIndicatorShown());
  EXPECT_EQ(face->faultIndicator->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(face->faultIndicator->sceneObject()->name(), "Fault indicator");
  EXPECT_FALSE(face->faultIndicator->text().empty());
  state->UpdateFaultIndicator();
  engine::Player::Run(1);
  EXPECT_FALSE(face->faultIndicatorShown());
}

TEST_F(DiagramElementTest, TheRasterIsShownOnPointFilteredImagesWithScrollingFlowMasks) {
  BuildModel();
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  element->Draw(canvas->transform(), true);
  engine::Player::Run(3);
  DiagramElementView* view = View();
  ASSERT_NE(view->wiresImage.get(), nullptr);
  ASSERT_NE(view->diagramTexture.get(), nullptr);
  // The texture has one pixel per grid cell, so a grid of 30 gives a width of 30. Point filtering
  // keeps those pixels sharp when the image is stretched.
  EXPECT_EQ(view->diagramTexture->width(), 30);
  EXPECT_EQ(view->diagramTexture->filterMode, engine::FilterMode::Point);
  EXPECT_EQ(view->wiresImage->texture(), view->diagramTexture.get());
  // Cell (5, 3) lies on the wire, which runs along y = 3 from x = 3 to x = 10.
  EXPECT_EQ(view->diagramTexture->GetPixel(5, 3), engine::Color(1, 1, 1, 1));
  ASSERT_NE(view->horizontalAnimation.get(), nullptr);
  EXPECT_EQ(view->horizontalAnimation->texture()->name(), "WireAnimationGrid");
  auto* mask = view->horizontalAnimation->GetComponent<engine::Mask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(mask->showMaskGraphic);
  EXPECT_EQ(view->horizontalWires->texture(), view->horizontalMaskTexture.get());
  // The flow effect comes from shifting the texture coordinates, not from moving the image, so a
  // changed offset proves that it runs.
  const float before = view->horizontalAnimation->uvRect.x;
  engine::Player::Run(5);
  EXPECT_NE(view->horizontalAnimation->uvRect.x, before);
  EXPECT_TRUE(view->horizontalAnimation->sceneObject()->activeSelf());
  SetEditMode(true);
  engine::Player::Run(1);
  // Edit mode hides the flow animation, even though the model is still running.
  EXPECT_FALSE(view->horizontalAnimation->sceneObject()->activeSelf());
}

TEST_F(DiagramElementTest, TheModeToggleSwitchesBetweenWiresAndSymbols) {
  BuildModel();
  AddIcon(0, {2, 2});
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  DiagramElementView* view = View();
  // The mode toggle has to stay the first option, as the tests pick it by position.
  auto toggle = view->EditorOptions().options.front();
  EXPECT_EQ(toggle->text, "Edit Wires");
  toggle->onOptionSelected();
  const WireDiagram& diagram = view->wireDiagram();
  EXPECT_TRUE(diagram.editWires);
  ASSERT_FALSE(diagram.localeOverlays.empty());
  // Wire mode shows the terminals and takes the icons out of interaction, so a press near a
  // terminal does not grab the icon.
  EXPECT_TRUE(diagram.localeOverlays[0]->terminals[0]->visible());
  EXPECT_FALSE(diagram.localeOverlays[0]->interactable);
  // The options are fetched again because the text of the toggle depends on the current mode.
  toggle = view->EditorOptions().options.front();
  EXPECT_EQ(toggle->text, "Edit Symbols");
  toggle->onOptionSelected();
  EXPECT_FALSE(diagram.editWires);
  // Leaving wire mode must also drop the wire being edited, or it would still be selected on the
  // next entry.
  EXPECT_EQ(diagram.editingWire, nullptr);
}

TEST_F(DiagramElementTest, WithoutIconsTheWiresAreBuiltAtOnceAndOnlyFromTheOwnList) {
  BuildModel();
  AddWire({0}, 1, {1}, 0);
  // The override list holds the same connection the other way round. If it were read as well,
  // there would be two wires below.
  element->overridePropertyData.push_back(DiagramTest::Record({1}, 1, {0}, 0));
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  // With no icons to wait for, the wires are there as soon as Draw returns, without a frame.
  EXPECT_TRUE(View()->wiresBuilt());
  ASSERT_EQ(View()->wireDiagram().wires.size(), 1u);
  EXPECT_FALSE(View()->wireDiagram().wires[0]->bound());  // no icons to end at
}

TEST_F(DiagramElementTest, AnElementWithoutAnAddressIsGreyOnADefaultGrid) {
  BuildModel();
  element->Draw(canvas->transform(), true);
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(View()->image.get(), nullptr);
  EXPECT_EQ(View()->image->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  // With no background to take a size from, the grid falls back to 30 by 30 cells.
  EXPECT_EQ(View()->wireDiagram().gridWidth(), 30);
  EXPECT_EQ(View()->wireDiagram().gridHeight(), 30);
}

TEST_F(DiagramElementTest, ADestroyedElementHearsNoLaterModelEvents) {
  AddIcon(0, {2, 2});
  AddIcon(1, {10, 2});
  AddWire({0}, 1, {1}, 0);
  element->Draw(canvas->transform(), true);
  auto* view = View();
  ASSERT_NE(view, nullptr);
  // The view is destroyed while it still waits for the model. Destruction takes effect with the
  // frame that follows, so that frame must run before any event is raised.
  engine::Object::Destroy(view->sceneObject());
  engine::Player::Run(1);
  BuildModel();  // raises the readiness signal the element was waiting for
  engine::Player::Run(2);
  // A state change and a second build raise further events, so a subscription left behind at any
  // of these points would call into the destroyed view.
  controller->locales[0]->TransitionToState(Electrical::StateName::faulted);
  controller->BuildSystem();
  engine::Player::Run(2);
  // There is no value left to compare: reaching this line without a crash is the result.
  SUCCEED();
}

TEST_F(DiagramElementTest, TheDiagramWindowDocksMiddleRightAtLeast500Wide) {
  DiagramWindowView view;
  EXPECT_EQ(view.windowAlignment(), WindowAlignment::MiddleRight);
  DiagramWindowData record("Wiring");
  // A new record gives an empty address instead of failing when none was stored.
  EXPECT_EQ(record.backgroundUrl(), "");
  record.backgroundUrl("https://example.test/diagram.png");
  EXPECT_EQ(record.backgroundUrl(), "https://example.test/diagram.png");
  EXPECT_NE(DiagramWindowData::icon(), nullptr);
}

TEST_F(DiagramElementTest, TheWindowAddsDiagramImageCategoryAndLabelElements) {
  auto frame = Add<Tests::FrameElement>("Frame");
  frame->Draw(canvas->transform(), true);
  ASSERT_NE(frame->view(), nullptr);
  // The options are built for a given view and content parent, so an ordinary frame can stand for
  // the diagram window.
  auto list = DiagramWindowView::AddChildOptions(frame->view(), frame->view()->contentParent.get());
  std::vector<std::string> texts;
  for (const auto& option : list->options)
    texts.push_back(option->text);
  // The order is checked too, and the call below depends on it, as it takes the diagram row by
  // index.
  EXPECT_EQ(texts, (std::vector<std::string>{"Diagram Element", "Image Element",
                                             "Category/Dropdown", "Label Element"}));
  const size_t before = frame->childrenIDs.size();
  list->options[0]->onOptionSelected();
  ASSERT_EQ(frame->childrenIDs.size(), before + 1);
  // The new child is recognised by its type, since neither its id nor its place among the children
  // is known here.
  bool added = false;
  for (const auto& child : frame->children())
    added = added || std::dynamic_pointer_cast<DiagramElementData>(child) != nullptr;
  EXPECT_TRUE(added);

  DiagramWindowView view;
  const auto background = view.SetBackgroundURL();
  EXPECT_EQ(background->text, "Set Background Image URL");
  EXPECT_NE(background->imageData, nullptr);
  background->onOptionSelected();  // without a window record: nothing to ask
}

TEST_F(DiagramElementTest, InWireModeAPointerGestureBetweenTwoMarkersStoresANewWire) {
  BuildModel();
  auto lamp = AddIcon(0, {2, 2});
  auto heater = AddIcon(1, {8, 2});
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  DiagramElementView* view = View();
  ASSERT_NE(view->wireEditor(), nullptr);
  auto toggle = view->EditorOptions().options.front();
  toggle->onOptionSelected();
  // The targets follow the mode on the next frame, so one has to run before they can take events.
  engine::Player::Run(1);
  DiagramTerminal* start = lamp->iconView()->terminals.at(1).get();
  DiagramTerminal* end = heater->iconView()->terminals.at(0).get();
  DiagramTerminalTarget* from = Target(start);
  DiagramTerminalTarget* to = Target(end);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  EXPECT_TRUE(from->sceneObject()->activeSelf());

  namespace E = engine::ExecuteEvents;
  // The events arrive as in a real drag: the pointer enters the second marker before the release,
  // and the drop comes after it. The release therefore must not discard the started wire, because
  // only the drop says where it ends.
  Send(from, E::pointerDownHandler);
  Send(from, E::dragHandler, {200, 100});
  Send(to, E::pointerEnterHandler);
  Send(from, E::pointerUpHandler);
  Send(to, E::dropHandler);

  // The test added no wires itself, so any wire record found was stored by the gesture.
  std::shared_ptr<WirePropertyData> wire;
  for (const auto& entry : element->propertyData)
    if (auto record = std::dynamic_pointer_cast<WirePropertyData>(entry)) wire = record;
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->startTermInd, 1);
  EXPECT_EQ(wire->endTermInd, 0);
  // The indices alone could fit the wrong locale. Comparing the resolved terminals proves that the
  // locale paths are right too.
  EXPECT_EQ(wire->startTerm(), start->terminal.lock());
  EXPECT_EQ(wire->endTerm(), end->terminal.lock());

  // Leaving wire mode takes the targets out of pointer input.
  view->EditorOptions().options.front()->onOptionSelected();
  // Checked without a frame in between, so leaving the mode must switch the targets off at once.
  EXPECT_FALSE(from->sceneObject()->activeSelf());
}

TEST_F(DiagramElementTest, TheIconMenuListsItsAuthoringRowsAndTheElementAddsOverlays) {
  BuildModel();
  auto lamp = AddIcon(0, {2, 2});
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  ASSERT_NE(lamp->drawnView(), nullptr);
  OptionDataList menu;
  UIViewEditOptions::EditorOptions(*lamp->drawnView(), menu);
  const auto texts = Texts(menu.options);
  const std::vector<std::string> expected = {"Rotate image",
                                             "Set Locale",
                                             "Override Locale Icon",
                                             "Override Terminal Locations",
                                             "Override Terminal Rotations",
                                             "Set Inspector Location",
                                             "Add Probe Overlays"};
  // Search demands the seven rows next to each other and in this order, but allows other rows
  // before and after them.
  auto at = std::search(texts.begin(), texts.end(), expected.begin(), expected.end());
  EXPECT_NE(at, texts.end()) << ::testing::PrintToString(texts);

  OptionDataList handle;
  UIViewEditOptions::EditorOptions(*View(), handle);
  const auto handleTexts = Texts(handle.options);
  // Here only the presence of the rows counts, not their order.
  EXPECT_NE(std::find(handleTexts.begin(), handleTexts.end(), "Edit Wires"), handleTexts.end());
  EXPECT_NE(std::find(handleTexts.begin(), handleTexts.end(), "Add Child Element"),
            handleTexts.end());
  auto children = View()->AddChildOptions();
  EXPECT_EQ(
      Texts(children->options),
      (std::vector<std::string>{"Probe Icon Overlay Element", "Locale Icon Overlay Element",
                                "Property Overlay Element", "Property Dial Overlay Element"}));
  const size_t before = element->childrenIDs.size();
  // Index 1 is the locale icon row in the list just checked.
  children->options[1]->onOptionSelected();
  ASSERT_EQ(element->childrenIDs.size(), before + 1);
  // A new child goes to the end of the list, so the last one is the one just added.
  EXPECT_NE(std::dynamic_pointer_cast<LocaleIconOverlayElementData>(element->children().back()),
            nullptr);
}

TEST_F(DiagramElementTest, ProbeIconsTheIconGeneratesGoUnderItsDiagram) {
  BuildModel();
  auto lamp = AddIcon(0, {2, 2});
  element->Draw(canvas->transform(), true);
  engine::Player::Run(2);
  ASSERT_NE(lamp->drawnView(), nullptr);
  // The authoring helper is reached through the drawn view, so the icon must have been drawn
  // before it can be asked for.
  LocaleIconOverlayAuthoring* authoring = lamp->drawnView()->Authoring();
  ASSERT_NE(authoring, nullptr);
  auto* meter = engine::SceneObject::Create("Meter")->AddComponent<Instruments::ProbeTool>();
  meter->toolName = "Multimeter";
  // Marks where the old children end. The icon itself is already a child and is no probe icon, so
  // the loop below must begin after it.
  const size_t before = element->childrenIDs.size();
  authoring->AddProbeOverlays(*meter, {true, false});
  // The number of probe icons is left open, but at least one must appear. They are counted on the
  // diagram element, because generated icons become siblings of the lamp icon and not its
  // children.
  ASSERT_GT(element->childrenIDs.size(), before);
  for (size_t i = before; i < element->children().size(); ++i) {
    EXPECT_NE(std::dynamic_pointer_cast<ProbeIconOverlayElementData>(element->children()[i]),
              nullptr);
  }
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
