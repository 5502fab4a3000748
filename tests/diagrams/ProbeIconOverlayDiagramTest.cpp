// Probe icons on a drawn wiring diagram: unbound icons jumping to the terminal their probe
// touched, the glyph at start, the stored path following its GUID, the editing label, the
// terminal lookups and the authoring rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "diagrams/DiagramElementData.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/overlays/LocaleIconOverlayDrawnView.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "diagrams/overlays/ProbeIconOverlayAuthoring.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "electrical/SystemController.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/text/Text.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "tests/diagrams/AuthoringDialogsStub.h"
#include "tests/diagrams/DiagramFixture.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Electrical::SystemController;

// A lamp and a heater in the model, a diagram showing only the lamp (2 by 2 squares at
// (2, 2): T0 on square (2, 3), T1 on (3, 3)), and a multimeter with a black and a red probe.
class ProbeIconOverlayDiagramTest : public Tests::ElementTest {
 protected:
  // The model is built before the diagram is drawn, because the lamp icon is bound to node {0} of
  // it. The chained calls set the order, so the lamp is node 0 and the heater node 1 in the paths
  // below.
  void SetUp() override {
    ElementTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    // The flag is reached by reference and outlives the fixture, so TearDown has to set it back to
    // false.
    Json::JsonLoaderObject::finishedLoading() = true;
    Electrical::testing::Definition d;
    d.Resistor("Lamp", 10).Resistor("Heater", 20);
    // BuildFromDefinition may fail inside its own asserts; the wrapper then stops SetUp before a
    // half-built model is used.
    ASSERT_NO_FATAL_FAILURE(Electrical::testing::BuildFromDefinition(controller, d.Json()));
    element = Add<DiagramElementData>("Diagram");
    lampIcon = AddTo<LocaleIconOverlayElementData>(element, "Lamp icon");
    lampIcon->propertyData = DiagramTest::IconRecord({0});
    lampIcon->overlayPosition({2, 2});
    lampIcon->overlaySize({2, 2});
    element->Draw(canvas->transform(), true);
    engine::Player::Run(2);
    // Later code reads the lamp's view and its terminals without a check, so SetUp stops here if
    // they are missing.
    ASSERT_NE(Lamp(), nullptr);
    ASSERT_EQ(Lamp()->terminals.size(), 2u);

    meter = engine::SceneObject::Create("Meter")->AddComponent<Instruments::ProbeTool>();
    meter->toolName = "Multimeter";
    // The order sets the probe numbers that the icons store: 0 is black, 1 is red.
    for (const char* name : {"Black", "Red"}) {
      auto* probe = engine::SceneObject::Create(name)->AddComponent<Instruments::Probe>();
      probe->tool = meter;
      meter->probes.emplace_back(probe);
    }
    // Icons name their tool by its text, so the meter is registered once it has its toolName and
    // its probes.
    Instruments::ToolManager::RegisterTool(meter);
  }
  void TearDown() override {
    Json::JsonLoaderObject::finishedLoading() = false;
    ElementTest::TearDown();
  }

  LocaleIconOverlayElementView* Lamp() const { return lampIcon->iconView(); }
  std::shared_ptr<Electrical::Locale> Node(int32_t top) const { return controller->locales[top]; }
  // A component's terminals are its children in the model, so the path of Terminal(0, 1) is {0,
  // 1}.
  std::shared_ptr<Electrical::Locale> Terminal(int32_t top, int32_t index) const {
    return Node(top)->children[static_cast<size_t>(index)];
  }
  Instruments::Probe* ProbeOf(int32_t index) const {
    return meter->probes[static_cast<size_t>(index)].get();
  }
  // A multimeter probe icon on the diagram, initialised as after loading; bound when a
  // path is given.
  std::shared_ptr<ProbeIconOverlayElementData> Icon(
      int32_t probe, std::optional<std::vector<int32_t>> path = std::nullopt,
      const std::string& guid = {}) {
    // The properties and the size go in before Initialize, so that it finds the tool, probe and
    // path already set. The size of 1 by 2 matters for the shifts of a turned icon.
    auto record = AddTo<ProbeIconOverlayElementData>(element, "");
    record->SetPropertyData(std::make_shared<StringPropertyData>("tool", "Multimeter"));
    record->SetPropertyData(std::make_shared<IntPropertyData>("probe", probe));
    if (path)
      record->SetPropertyData(std::make_shared<IntArrayPropertyData>(
          "locale", std::make_shared<std::vector<int32_t>>(*path)));
    if (!guid.empty())
      record->SetPropertyData(std::make_shared<StringPropertyData>("localeGuid", guid));
    record->overlaySize({1, 2});
    record->Initialize();
    return record;
  }
  // A node that the controller cannot find gives an empty path and no failure.
  std::vector<int32_t> PathOf(const std::shared_ptr<Electrical::Locale>& node) const {
    return controller->GetLocaleIndices(node.get()).value_or(std::vector<int32_t>{});
  }
  // The probe comes to rest on a point of the node, as the instruments report it.
  void Settle(Instruments::Probe* probe, const std::shared_ptr<Electrical::Locale>& node) {
    auto* point = engine::SceneObject::Create("Point");
    auto* link = point->AddComponent<Electrical::LinkToLocale>();
    link->supressRelinking = true;
    link->SetLocale(node);
    // onAttach carries no arguments, so listeners can learn the place only from the probe;
    // currentMP must therefore be set before the event is raised.
    probe->currentMP(Instruments::Probe::MeasurementPoint{point, nullptr, link});
    probe->onAttach.Invoke();
  }
  // A record without a view counts as not shown, which is the state of an unbound icon before its
  // probe first touches something.
  static bool Shown(const ProbeIconOverlayElementData& record) {
    return record.view() != nullptr && record.view()->iconShown();
  }

  SystemController* controller = nullptr;
  std::shared_ptr<DiagramElementData> element;
  std::shared_ptr<LocaleIconOverlayElementData> lampIcon;
  Instruments::ProbeTool* meter = nullptr;
};

TEST_F(ProbeIconOverlayDiagramTest, AnUnboundIconJumpsBesideTheTerminalItsProbeTouched) {
  struct Case {
    const char* name;
    int32_t top, terminal;  // terminal -1: the component itself
    float terminalRotation;
    engine::Vector2 position;  // the icon is 1 wide and 2 high
    bool shown;
  };
  // T1 is on square (3, 3). At 90 the x is 3 - 2 = 1, at 270 the y is 3 - 1 = 2, and at 180 both
  // shifts apply: (3 - 1, 3 - 2) = (2, 1). At 0 and 45 the square stays. The heater is not drawn
  // here, so its position is not compared.
  for (const Case& c : {
           Case{"terminal", 0, 1, 0, {3, 3}, true},
           Case{"component: its first terminal", 0, -1, 0, {2, 3}, true},
           Case{"turned 90: x less the height", 0, 1, 90, {1, 3}, true},
           Case{"turned 270: y less the width", 0, 1, 270, {3, 2}, true},
           Case{"turned 180: both", 0, 1, 180, {2, 1}, true},
           Case{"turned 45: no shift", 0, 1, 45, {3, 3}, true},
           Case{"not on this diagram", 1, 0, 0, {0, 0}, false},
       }) {
    SCOPED_TRACE(c.name);
    // Only the entry for T1 varies. T0 has -1, and the case that falls back to T0 expects a
    // rotation of 0.
    Lamp()->terminalRotationOverrides({-1, c.terminalRotation});
    auto icon = Icon(1);
    Settle(ProbeOf(1), c.terminal < 0 ? Node(c.top) : Terminal(c.top, c.terminal));
    ASSERT_TRUE(icon->isDrawn());  // drawn by the attach, during play
    EXPECT_EQ(icon->isAttached, c.shown);
    EXPECT_EQ(Shown(*icon), c.shown);
    if (c.shown) {
      EXPECT_EQ(icon->overlayPosition(), c.position);
      EXPECT_EQ(icon->overlayRotation(), c.terminalRotation);
      ASSERT_TRUE(icon->view()->icon);
      EXPECT_EQ(icon->view()->icon->text(), "<sprite=\"Probes\" name=\"RedProbe\">");
    }
    ProbeOf(1)->onGrab.Invoke();
    EXPECT_FALSE(icon->isAttached);
    EXPECT_FALSE(Shown(*icon));
    // The meter and its probes are shared by the cases, so the resting point is cleared and the
    // record deleted before the next one.
    ProbeOf(1)->currentMP(std::nullopt);
    ResourceElementBaseExtensions::Delete(icon);
  }
}

TEST_F(ProbeIconOverlayDiagramTest, AnUnboundIconFollowsOnlyItsOwnProbeAndEndsWithItsRecord) {
  auto red = Icon(1);
  Settle(ProbeOf(0), Terminal(0, 0));
  EXPECT_FALSE(red->isDrawn());
  Settle(ProbeOf(1), Terminal(0, 0));
  EXPECT_TRUE(Shown(*red));
  ProbeOf(0)->onGrab.Invoke();
  EXPECT_TRUE(Shown(*red));

  // The weak pointer shows whether something still owns the record. A listener holding a shared
  // pointer to it would keep it from expiring.
  std::weak_ptr<ProbeIconOverlayElementData> gone = red;
  ResourceElementBaseExtensions::Delete(red);
  red.reset();
  engine::Player::Run(1);  // the view goes at the frame's end
  ASSERT_TRUE(gone.expired());
  EXPECT_EQ(ProbeOf(1)->onAttach.listenerCount(), 0u);
  EXPECT_EQ(ProbeOf(1)->onGrab.listenerCount(), 0u);
  // There is nothing to compare here: the event only has to run without reaching the deleted
  // record.
  Settle(ProbeOf(1), Terminal(0, 1));
}

TEST_F(ProbeIconOverlayDiagramTest, TheGlyphAtStartFollowsWhereTheProbeSits) {
  struct Case {
    const char* name;
    bool admin;
    int32_t sitsOn;  // -1 nowhere, else the lamp's terminal
    bool shown;
  };
  // Bound to the lamp's T0, its view drawn and shown before it starts listening again.
  for (const Case& c :
       {Case{"nowhere, admin edit mode", true, -1, true}, Case{"nowhere, play", false, -1, false},
        Case{"elsewhere, play", false, 1, false}, Case{"on its terminal, play", false, 0, true}}) {
    SCOPED_TRACE(c.name);
    auto icon = Icon(0, PathOf(Terminal(0, 0)));
    icon->DrawOnUse();
    ASSERT_NE(icon->view(), nullptr);
    // The icon is shown first, so that a hidden icon afterwards is the work of AttachEvents and
    // not just its starting state.
    icon->view()->ShowIcon(true);
    if (c.sitsOn >= 0) Settle(ProbeOf(0), Terminal(0, c.sitsOn));
    AdminController::Instance()->adminEditMode(c.admin);
    icon->AttachEvents();
    // In admin edit mode the icon stays visible although no probe sits anywhere; in play it needs
    // its probe on T0.
    EXPECT_EQ(Shown(*icon), c.shown);
    ProbeOf(0)->currentMP(std::nullopt);
    ResourceElementBaseExtensions::Delete(icon);
  }
}

TEST_F(ProbeIconOverlayDiagramTest, TheStoredPathFollowsItsGuidAtEverySwitchOfTheMode) {
  Node(0)->guid = engine::Guid::NewGuid();
  const std::string lampGuid = Node(0)->guid.ToString();
  struct Case {
    std::string guid;
    std::vector<int32_t> path;
  };
  // Every record starts at {1}, the heater. Only the lamp's GUID leads to another node and moves
  // the path to {0}; with the other three texts the stored path stays.
  for (const Case& c :
       {Case{lampGuid, {0}}, Case{"not a guid", {1}}, Case{engine::Guid::Empty.ToString(), {1}},
        Case{engine::Guid::NewGuid().ToString(), {1}}}) {
    SCOPED_TRACE(c.guid);
    // The case before left admin mode on, so it is turned off first; otherwise setting it on would
    // be no switch.
    AdminController::Instance()->SetAdminMode(false);
    auto icon = Icon(0, std::vector<int32_t>{1}, c.guid);
    EXPECT_EQ(icon->locale(), (std::vector<int32_t>{1}));
    AdminController::Instance()->SetAdminMode(true);
    ASSERT_TRUE(icon->isDrawn());
    EXPECT_EQ(icon->locale(), c.path);
    ResourceElementBaseExtensions::Delete(icon);
  }
  // The node moves in the model: the next switch, off this time, follows it again.
  auto icon = Icon(0, std::vector<int32_t>{1}, lampGuid);
  AdminController::Instance()->SetAdminMode(true);
  // The first switch has already moved the path to {0}. Putting {1} back by hand makes path and
  // GUID disagree again, so the second switch has something to correct.
  icon->locale({1});
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_EQ(icon->locale(), (std::vector<int32_t>{0}));
}

TEST_F(ProbeIconOverlayDiagramTest, ABoundIconIsNamedAfterItsTerminalAndFindsItsMarker) {
  AdminController::Instance()->SetAdminMode(true);
  auto icon = Icon(1, PathOf(Terminal(0, 1)));
  icon->Draw(canvas->transform(), true);
  ASSERT_NE(icon->view(), nullptr);
  const std::string t1 = Terminal(0, 1)->name;
  // The name is made of the component's name and the terminal's, each followed by a space; for a
  // component alone it is just "Heater ", as checked below.
  EXPECT_EQ(icon->view()->sceneObject()->name(), "Lamp " + t1 + " ");

  // T1 is terminal 1 in the model and marker 1 on the lamp's view, so that very marker object is
  // expected and not one that merely looks alike.
  EXPECT_EQ(icon->diagramTerminal(), Lamp()->terminals[1].get());
  std::vector<DiagramTerminal*> lampMarkers;
  for (const auto& marker : Lamp()->terminals)
    lampMarkers.push_back(marker.get());
  EXPECT_TRUE(icon->view()->AttachedToTerminal(lampMarkers));
  EXPECT_FALSE(icon->view()->AttachedToTerminal({lampMarkers[0]}));

  icon->SetLocale(PathOf(Node(1)));
  EXPECT_EQ(icon->view()->sceneObject()->name(), "Heater ");
  EXPECT_EQ(icon->diagramTerminal(), nullptr);  // the heater has no marker here

  auto unbound = Icon(1);
  unbound->Draw(canvas->transform(), true);
  EXPECT_EQ(unbound->diagramTerminal(), nullptr);
}

TEST_F(ProbeIconOverlayDiagramTest, MovingABoundIconShowsItsTerminalLabel) {
  AdminController::Instance()->SetAdminMode(true);
  auto icon = Icon(0, PathOf(Terminal(0, 1)));
  icon->Draw(canvas->transform(), true);
  ProbeIconOverlayElementView* view = icon->view();
  ASSERT_NE(view, nullptr);
  // The label is made on the first Edit(true) and afterwards only switched off, not destroyed,
  // which is why the check after Edit(false) reads activeSelf.
  EXPECT_FALSE(view->m_TerminalText);
  view->Edit(true);
  ASSERT_TRUE(view->m_TerminalText);
  EXPECT_EQ(view->m_TerminalText->sceneObject()->name(), "Terminal");
  EXPECT_TRUE(view->m_TerminalText->sceneObject()->activeSelf());
  EXPECT_EQ(view->m_TerminalText->text(), "Terminal\n" + Terminal(0, 1)->name);
  // As no raycast target, the label lets pointer events pass to whatever lies under it.
  EXPECT_FALSE(view->m_TerminalText->raycastTarget);
  view->Edit(false);
  EXPECT_FALSE(view->m_TerminalText->sceneObject()->activeSelf());

  auto unbound = Icon(0);
  unbound->Draw(canvas->transform(), true);
  unbound->view()->Edit(true);
  EXPECT_FALSE(unbound->view()->m_TerminalText);
}

TEST_F(ProbeIconOverlayDiagramTest, MovingOrTurningTheComponentFaceMovesItsTerminals) {
  AdminController::Instance()->SetAdminMode(true);
  auto icon = Icon(0, PathOf(Terminal(0, 1)));
  icon->Draw(canvas->transform(), true);
  // This square is away from the lamp, so the last check would notice if moving the face dragged
  // the icon along.
  icon->overlayPosition({7, 7});
  LocaleIconOverlayDrawnView* face = lampIcon->drawnView();
  ASSERT_NE(face, nullptr);
  WireDiagram& diagram = element->diagramView()->wireDiagram();

  // Cleared first, so that finding it set later can come only from the face's move.
  diagram.diagramWiresDirty = false;
  face->overlayPosition({6, 2});
  EXPECT_EQ(Lamp()->gridPosition, engine::Vector2(6, 2));
  // The face goes from (2, 2) to (6, 2), 4 squares in x, which takes T1 from (3, 3) to (7, 3).
  EXPECT_EQ(Lamp()->terminals[1]->DiagramNormalizedPosition(), engine::Vector2(7, 3));
  EXPECT_TRUE(diagram.diagramWiresDirty);
  face->RotateImage();
  EXPECT_EQ(Lamp()->rotation, 90);
  EXPECT_EQ(Lamp()->terminals[1]->DiagramNormalizedPosition(), engine::Vector2(7, 3));
  // T0 was on (6, 3) after the move. The turn puts both terminals in column 7, T0 on row 2, while
  // T1 keeps the square it had.
  EXPECT_EQ(Lamp()->terminals[0]->DiagramNormalizedPosition(), engine::Vector2(7, 2));
  face->overlaySize({4, 4});
  EXPECT_EQ(Lamp()->size, engine::Vector2(4, 4));
  // The probe icon on its terminal keeps its own square.
  EXPECT_EQ(icon->overlayPosition(), engine::Vector2(7, 7));
}

// --- Authoring rows

class ProbeIconAuthoringTest : public ProbeIconOverlayDiagramTest {
 protected:
  std::vector<std::string> RowTexts(const ProbeIconOverlayAuthoring& authoring) const {
    std::vector<std::string> texts;
    for (const auto& row : authoring.EditorOptions())
      texts.push_back(row.text);
    return texts;
  }
  // The stub records the dialogs that the authoring code asks for, and the tests answer them
  // through the stored callbacks.
  AuthoringDialogsStub dialogs;
};

TEST_F(ProbeIconAuthoringTest, TheRowsOfferSetProbeOnlyWithATool) {
  auto blank = AddTo<ProbeIconOverlayElementData>(element, "");
  blank->Initialize();
  EXPECT_EQ(RowTexts(ProbeIconOverlayAuthoring(blank, dialogs)),
            (std::vector<std::string>{"Set Tool", "Set Probe Icon", "Set Terminal"}));
  auto icon = Icon(0);
  EXPECT_EQ(RowTexts(ProbeIconOverlayAuthoring(icon, dialogs)),
            (std::vector<std::string>{"Set Tool", "Set Probe", "Set Probe Icon", "Set Terminal"}));

  // The view's menu: the rows after the header, then the icon overlay's own.
  AdminController::Instance()->SetAdminMode(true);
  icon->Draw(canvas->transform(), true);
  const OptionDataList menu = icon->view()->EditorOptions();
  std::vector<std::string> texts;
  for (size_t i = 1; i < menu.options.size(); ++i)
    texts.push_back(menu.options[i]->text);
  ASSERT_GE(texts.size(), 5u);
  // Only the first five rows are compared, so further rows may follow them; the size check above
  // keeps begin() + 5 within the vector.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            (std::vector<std::string>{"Set Tool", "Set Probe", "Set Probe Icon", "Set Terminal",
                                      "Rotate image"}));
  // The edit handle lists them too.
  OptionDataList handle;
  UIViewEditOptions::EditorOptions(*icon->view(), handle);
  std::vector<std::string> handleTexts;
  for (const auto& option : handle.options)
    handleTexts.push_back(option->text);
  EXPECT_NE(std::find(handleTexts.begin(), handleTexts.end(), "Set Terminal"), handleTexts.end());
}

TEST_F(ProbeIconAuthoringTest, SetToolStoresTheToolThenAsksForItsProbe) {
  // This is a plain Tool and not a ProbeTool, so choosing it later must give a null probeTool and
  // no second probe dialog.
  auto* tester = engine::SceneObject::Create("Tester")->AddComponent<Instruments::Tool>();
  tester->toolName = "Voltage Tester";
  Instruments::ToolManager::RegisterTool(tester);
  auto icon = AddTo<ProbeIconOverlayElementData>(element, "");
  icon->Initialize();
  ProbeIconOverlayAuthoring authoring(icon, dialogs);

  authoring.Choose("Set Tool");
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_EQ(dialogs.RowTexts(), (std::vector<std::string>{"Multimeter", "Voltage Tester"}));
  dialogs.ChooseRow("Multimeter");
  EXPECT_EQ(icon->tool(), "Multimeter");
  EXPECT_EQ(icon->probeTool.get(), meter);
  ASSERT_EQ(dialogs.checkboxes.size(), 1u);
  // This refers into the stub's list of dialogs, so it is used only until the next tool is chosen.
  const auto& probes = dialogs.checkboxes.back();
  EXPECT_EQ(probes.button, "OK");
  ASSERT_EQ(probes.rows.size(), 2u);
  EXPECT_EQ(probes.rows[0].text, "Black");
  EXPECT_EQ(probes.rows[1].text, "Red");
  probes.onOk({false, false});
  // probe() gives 0 even when no property is stored; the next line tells that apart from a stored
  // 0.
  EXPECT_EQ(icon->probe(), 0);
  EXPECT_EQ(icon->GetPropertyData<IntPropertyData>("probe"), nullptr);  // nothing ticked
  probes.onOk({false, true});
  EXPECT_EQ(icon->probe(), 1);

  // A tool without probes asks for none.
  authoring.SetTool();
  dialogs.ChooseRow("Voltage Tester");
  EXPECT_EQ(icon->tool(), "Voltage Tester");
  EXPECT_EQ(icon->probeTool.get(), nullptr);
  EXPECT_EQ(dialogs.checkboxes.size(), 1u);
}

TEST_F(ProbeIconAuthoringTest, AnUnboundIconFollowsTheProbeAndTerminalLastChosen) {
  auto icon = Icon(0);
  // The icon was initialised for probe 0, so the change has to move its listening to probe 1 as
  // well as the stored number.
  icon->probe(1);
  Settle(ProbeOf(0), Terminal(0, 0));
  EXPECT_FALSE(icon->isAttached);
  Settle(ProbeOf(1), Terminal(0, 0));
  EXPECT_TRUE(icon->isAttached);
  ProbeOf(1)->onGrab.Invoke();

  // Another tool: the multimeter's probes no longer move the icon.
  icon->tool("Clamp");
  // No tool called Clamp is registered, so the icon has no probe left to listen to.
  Settle(ProbeOf(1), Terminal(0, 1));
  EXPECT_FALSE(icon->isAttached);
  EXPECT_EQ(ProbeOf(1)->onAttach.listenerCount(), 0u);

  // Bound to a terminal: only that terminal's probe events count.
  icon->tool("Multimeter");
  icon->SetLocale(PathOf(Terminal(0, 1)));
  EXPECT_EQ(ProbeOf(1)->onAttach.listenerCount(), 0u);
  // The terminal's event carries the probe number. The icon still stores probe 1, so raising it
  // with 1 counts.
  Terminal(0, 1)->onProbeAttach.Raise(1);
  EXPECT_TRUE(icon->isAttached);
}

TEST_F(ProbeIconAuthoringTest, SetProbeIconStoresTheChosenPicture) {
  AdminController::Instance()->SetAdminMode(true);
  auto icon = Icon(0);
  icon->Draw(canvas->transform(), true);
  ASSERT_NE(icon->view(), nullptr);
  // The authoring object is a temporary and is gone by the time ChooseRow runs the callback, so
  // the callback must not depend on it.
  ProbeIconOverlayAuthoring(icon, dialogs).Choose("Set Probe Icon");
  EXPECT_EQ(dialogs.RowTexts(), (std::vector<std::string>{"BlackProbe", "RedProbe", "Multimeter",
                                                          "ReceptacleTester", "PenVoltageTester"}));
  dialogs.ChooseRow("ReceptacleTester");
  // The number is the row's position counted from 0. The glyph then follows the stored picture and
  // no longer the icon's probe, number 0.
  EXPECT_EQ(icon->probeIcon(), 3);
  EXPECT_EQ(icon->view()->icon->text(), "<sprite=\"Probes\" name=\"ReceptacleTester\">");
}

TEST_F(ProbeIconAuthoringTest, SetTerminalRebindsOnOkAndListensAgainOnCancel) {
  auto icon = Icon(0, PathOf(Terminal(0, 0)));
  ProbeIconOverlayAuthoring authoring(icon, dialogs);

  authoring.Choose("Set Terminal");
  ASSERT_EQ(dialogs.pickers.size(), 1u);
  EXPECT_EQ(dialogs.pickers[0].initialPath, PathOf(Terminal(0, 0)));
  Terminal(0, 0)->onProbeAttach.Raise(0);
  EXPECT_FALSE(icon->isAttached);  // not listening while the picker is open
  ASSERT_TRUE(dialogs.pickers[0].onCancel);
  dialogs.pickers[0].onCancel();
  Terminal(0, 0)->onProbeAttach.Raise(0);
  EXPECT_TRUE(icon->isAttached);
  // Ends the attachment, so that the check after the rebind does not start from an icon that is
  // still attached.
  Terminal(0, 0)->onProbeDetach.Raise(0);

  authoring.Choose("Set Terminal");
  dialogs.pickers.back().onChoose(PathOf(Terminal(0, 1)));
  EXPECT_EQ(icon->locale(), PathOf(Terminal(0, 1)));
  Terminal(0, 0)->onProbeAttach.Raise(0);
  EXPECT_FALSE(icon->isAttached);
  Terminal(0, 1)->onProbeAttach.Raise(0);
  EXPECT_TRUE(icon->isAttached);
  EXPECT_EQ(icon->diagramTerminal(), Lamp()->terminals[1].get());
}

TEST_F(ProbeIconAuthoringTest, TheAddRowAddsAnEmptyIconAndAsksForItsTool) {
  AdminController::Instance()->SetAdminMode(true);
  DiagramElementView* diagram = element->diagramView();
  ASSERT_NE(diagram, nullptr);
  const size_t before = element->childrenIDs.size();
  auto icon =
      ProbeIconOverlayAuthoring::AddAsChildElement(diagram, diagram->contentParent.get(), dialogs);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(element->childrenIDs.size(), before + 1);
  EXPECT_EQ(element->children().back(), icon);
  EXPECT_TRUE(icon->propertyData.empty() || icon->tool().empty());
  ASSERT_NE(icon->view(), nullptr);
  ASSERT_EQ(dialogs.lists.size(), 1u);
  // Only the meter from SetUp is registered here, so the list has a single row.
  EXPECT_EQ(dialogs.RowTexts(), (std::vector<std::string>{"Multimeter"}));

  // During play the new record has no view yet, so nothing is asked.
  AdminController::Instance()->SetAdminMode(false);
  ProbeIconOverlayAuthoring::AddAsChildElement(diagram, diagram->contentParent.get(), dialogs);
  EXPECT_EQ(dialogs.lists.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
