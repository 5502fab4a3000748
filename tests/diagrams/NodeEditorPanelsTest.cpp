/*
 * Loads a six-node model from JSON into a SystemController, opens the node editor on it and drives
 * the side panels as an author would, then checks the definition records behind them. A selected
 * node, property dot or link goes through the editor, which shows the matching panel; the panel's
 * methods change the SystemDefinition. Paths are index lists into that definition, so {2, 0} is
 * child 0 of node 2, and a deletion has to renumber them. Deletions also reach the scene given to
 * ModelEditing, which is cleared in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSOptionsPanel.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ModelEditing.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "tests/core/PlatformFixture.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::Electrical::testing {
namespace {

using Path = std::vector<int32_t>;

// Heat holds potential and current and feeds Sink's tickable temperature, which feeds
// Sink's pressure; B is wired twice to A, C once to D.
constexpr const char* kModel = R"({"locales":[
  {"type":"Locale","name":"Heat","cachedEditorPosition":[10,20,0],
   "propertyValues":[{"name":"potential","value":1,"type":0},{"name":"current","value":2,"type":0}]},
  {"type":"ElectricalComponent","name":"A","cachedEditorPosition":[100,0]},
  {"type":"ElectricalComponent","name":"B","cachedEditorPosition":[200,0]},
  {"type":"ElectricalComponent","name":"C","cachedEditorPosition":[300,0]},
  {"type":"ElectricalComponent","name":"D","cachedEditorPosition":[400,0]},
  {"type":"Locale","name":"Sink","cachedEditorPosition":[500,0],
   "propertyValues":[{"name":"temperature","value":3,"type":2},{"name":"pressure","value":4,"type":1}]}],
  "localeConnections":[{"start":[2,0],"finish":[1,0]},{"start":[1,1],"finish":[2,1]},
    {"start":[3,1],"finish":[4,0]}],
  "propertyConnections":[
    {"sourceLocale":[0],"sourceName":"current","sinkLocale":[5],"sinkName":"temperature","constants":[1.5,0.25]},
    {"sourceLocale":[5],"sourceName":"temperature","sinkLocale":[5],"sinkName":"pressure"}]})";

class NodeEditorPanelsTest : public Tests::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    area = engine::UIFactory::CreateUIObject("MainUI");
    static_cast<engine::RectTransform*>(area->transform())->sizeDelta({1000, 700});
    engine::SceneObject* object =
        engine::UIFactory::CreateUIObject("DialogManager", area->transform());
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    object->AddComponent<UI::DialogManager>();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
    Reload();
  }
  // The model as written above, and a fresh editor on it.
  void Reload() {
    std::string error;
    controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(kModel, &error);
    ASSERT_NE(controller->systemDefinition, nullptr) << error;
    // The new editor is constructed before the assignment destroys the old one. Node views and
    // panel references taken earlier come from the old editor and must be fetched again.
    editor = std::make_unique<EMSWebEditor>(*controller);
    editor->Init();
  }
  void TearDown() override {
    // The scene is set outside the fixture, so it would stay in force for the next test. The
    // editor goes before the base class is torn down because it works on the controller.
    ModelEditing::SetScene(nullptr);
    editor.reset();
    PlatformFixture::TearDown();
  }
  SystemDefinition& Definition() { return *controller->systemDefinition; }
  EMSOptionsPanel& Panel() { return editor->optionsPanel(); }
  // Returns the editor's one locale panel, so a reference kept from an earlier call shows the
  // state after the latest selection. A missing node is recorded as a failure, and the panel comes
  // back without a new selection.
  LocalePanelView& Select(const Path& path) {
    EMSLocaleNodeView* node = editor->GetLocaleNode(path);
    EXPECT_NE(node, nullptr);
    if (node) node->OnPointerClick(true);
    return Panel().localePanel;
  }
  // Confirms the open delete prompt as an author does: a text, then "DELETE".
  void ConfirmDelete() {
    // The prompt is read from the locale panel, so Delete must have been called before. The cast
    // is unchecked and relies on the first field being a text field. Confirming once while the
    // text is empty shows that the prompt stays open; "yes" is enough to let it through.
    UI::DialogPrompt* prompt = Panel().localePanel.deletePrompt;
    ASSERT_NE(prompt, nullptr);
    auto* field = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
    prompt->AffirmativeButtonClicked();
    ASSERT_TRUE(prompt->isShown()) << "an empty text cannot confirm";
    field->inputField->text("yes");
    prompt->AffirmativeButtonClicked();
  }
  // Keeps the order of the definition, so the comparisons also check that the surviving wires were
  // not reordered.
  static std::vector<std::pair<Path, Path>> Wires(const SystemDefinition& d) {
    std::vector<std::pair<Path, Path>> wires;
    for (const auto& c : d.localeConnections)
      wires.emplace_back(c.start, c.finish);
    return wires;
  }

  engine::Ref<engine::SceneObject> area;
  SystemController* controller = nullptr;
  std::unique_ptr<EMSWebEditor> editor;
};

TEST_F(NodeEditorPanelsTest, EachKindOfObjectOpensItsOwnPanel) {
  LocalePanelView& locale = Select({2});
  EXPECT_TRUE(locale.shown);
  EXPECT_EQ(locale.name.text, "B");
  EXPECT_EQ(locale.type, "Type: ElectricalComponent");
  EXPECT_TRUE(locale.rootControlsShown);
  // A terminal below it: no root controls, the name is not editable.
  Select({2, 0});
  EXPECT_FALSE(locale.rootControlsShown);
  EXPECT_FALSE(locale.name.interactable);
  EXPECT_FALSE(Panel().propertyPanel.shown);
  editor->GetPropertyNode({5}, "temperature")->OnPointerClick(true);
  EXPECT_FALSE(locale.shown);
  EXPECT_TRUE(Panel().propertyPanel.shown);
  for (const auto& connector : editor->connectors) {
    if (auto* link = dynamic_cast<EMSPropertyConnectorView*>(connector.get())) {
      editor->Selected(link);
      break;
    }
  }
  EXPECT_FALSE(Panel().propertyPanel.shown);
  EXPECT_TRUE(Panel().propertyConnectionPanel.shown);
  editor->Selected(nullptr);
  EXPECT_FALSE(Panel().propertyConnectionPanel.shown);
}

TEST_F(NodeEditorPanelsTest, RenamingChangesTheRecordAndLabelWithoutARebuild) {
  // Holding the shared pointer keeps the old object alive, so a rebuilt node could not turn up at
  // the same address and pass for it.
  const auto built = controller->locales[2];
  Select({2}).ChangeName("Blower");
  EXPECT_EQ(Definition().locales[2]->name, "Blower");
  EXPECT_EQ(editor->locales[2]->label, "Blower");
  EXPECT_EQ(controller->locales[2], built) << "the live model is not rebuilt";
}

TEST_F(NodeEditorPanelsTest, AddingAPropertyTakesTheFirstMissingKindAndSelectsItsDot) {
  // Heat already has potential and current, which makes pd the first kind still free; the new
  // record starts at value 0 and type 0.
  Select({0}).AddProperty();
  const auto& records = Definition().locales[0]->propertyValues;
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].name, "pd");
  EXPECT_EQ(records[2].value, 0.0f);
  EXPECT_EQ(records[2].type, 0);
  EMSPropertyNodeView* dot = editor->GetPropertyNode({0}, "pd");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(editor->currentSelection, dot);
  EXPECT_TRUE(dot->selected);
  EXPECT_TRUE(Panel().propertyPanel.shown);
  EXPECT_EQ(Panel().propertyPanel.currentNode, dot);
}

TEST_F(NodeEditorPanelsTest, RotateAndSizeStepTheirEntryPaddingAShortArray) {
  struct Case {
    std::vector<float> before;
    bool rotate;
    int32_t dir;
    std::vector<float> after;
  };
  // Entry 3 holds the rotation and steps by 90, entry 4 the size and steps by 5; dir 0 adds and
  // dir 1 subtracts. A size step down on {10, 20, 0, 0} starts from 0 and gives -5.
  const Case cases[] = {
      {{10, 20, 0}, true, 0, {10, 20, 0, 90}},
      {{10, 20, 0}, true, 1, {10, 20, 0, -90}},
      {{10, 20, 0, 90}, true, 0, {10, 20, 0, 180}},
      {{10, 20, 0, 0}, false, 1, {10, 20, 0, 0, -5}},
      {{10, 20, 0, 0, 5}, false, 0, {10, 20, 0, 0, 10}},
      {{10, 20}, false, 0, {10, 20, 0, 0, 5}},  // two short: zeros, then the step
  };
  for (const Case& c : cases) {
    // The record is changed directly and not through the panel, so RedrawAll has to run before the
    // node is picked, or the click would land on a view built from the previous case.
    Definition().locales[0]->cachedEditorPosition = c.before;
    editor->RedrawAll();
    LocalePanelView& panel = Select({0});
    if (c.rotate)
      panel.Rotate(c.dir);
    else
      panel.ChangeSize(c.dir);
    EXPECT_EQ(Definition().locales[0]->cachedEditorPosition, c.after);
    // The panel stays on the rebuilt node.
    EXPECT_EQ(panel.currentNode, editor->locales[0].get());
    EXPECT_TRUE(panel.shown);
  }
}

TEST_F(NodeEditorPanelsTest, DeletingANodeDropsItsConnectionsAndLowersThoseBeyondIt) {
  struct Case {
    int32_t index;
    std::vector<std::pair<Path, Path>> wires;
    std::vector<std::pair<Path, Path>> links;
  };
  // Deleting 2 drops the two wires that name it. In {3, 1} to {4, 0} only the first index of each
  // end falls by one, giving {2, 1} to {3, 0}; the terminal index stays. Sink moves from 5 to 4,
  // so both property links are renumbered. Deleting 0 also drops the link from Heat, whose source
  // is gone.
  const Case cases[] = {
      // B, wired twice to A: the C-D wire now joins 2 and 3.
      {2, {{{2, 1}, {3, 0}}}, {{{0}, {4}}, {{4}, {4}}}},
      // Heat has property links only: every wire still moves down.
      {0, {{{1, 0}, {0, 0}}, {{0, 1}, {1, 1}}, {{2, 1}, {3, 0}}}, {{{4}, {4}}}},
  };
  for (const Case& c : cases) {
    Reload();
    Select({c.index}).Delete();
    ConfirmDelete();
    EXPECT_EQ(Wires(Definition()), c.wires) << "deleting " << c.index;
    std::vector<std::pair<Path, Path>> links;
    for (const auto& l : Definition().propertyConnections)
      links.emplace_back(l.sourceLocale, l.sinkLocale);
    EXPECT_EQ(links, c.links) << "deleting " << c.index;
    EXPECT_EQ(Definition().locales.size(), 5u);
    EXPECT_EQ(editor->locales.size(), 5u) << "the view is rebuilt";
    EXPECT_FALSE(Panel().localePanel.shown);
  }
}

TEST_F(NodeEditorPanelsTest, TheConfirmationDeletesTheNodeItWasAskedFor) {
  // The prompt has to remember B itself. If confirming used the current selection, C would
  // disappear from the names below instead.
  Select({2}).Delete();
  // The view is rebuilt and another node chosen while the prompt is open.
  editor->RedrawAll();
  Select({3});
  ConfirmDelete();
  std::vector<std::string> names;
  for (const auto& record : Definition().locales)
    names.push_back(record->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Heat", "A", "C", "D", "Sink"}));
}

TEST_F(NodeEditorPanelsTest, ADeletionUnbindsTheDiagramsReferencesAndThePromptCountsThem) {
  auto scene = std::make_shared<WebPlatform::Scene>();
  scene->id = "scene-9";
  auto ui = std::make_shared<WebPlatform::ResourceData>();
  ui->id = "rd-ui";
  ui->resource_type = "UIData";
  ui->jsonDataReceived = true;
  ui->json_text =
      R"([{"$type":"Quorvanta.UI.LocaleIconOverlayElementData","locale":[2],"localeGuid":"x"},
    {"$type":"Quorvanta.UI.LocaleIconOverlayElementData","locale":[3]},
    {"$type":"Quorvanta.UI.DiagramElementData","wires":[{"startLocInd":[2,0],"endLocInd":[3,1]}]}])";
  scene->resource_data = {ui};
  ModelEditing::SetScene(scene);
  Select({2}).Delete();
  UI::DialogPrompt* prompt = Panel().localePanel.deletePrompt;
  ASSERT_NE(prompt, nullptr);
  auto* field = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
  // The two are the icon at [2] and the wire start at [2,0]. The icon at [3] and the wire end at
  // [3,1] name C and are not counted.
  EXPECT_EQ(field->label,
            "Are you sure you want to delete this locale? 2 diagram references to it will be "
            "unbound.");
  ConfirmDelete();
  // The same save carries the UI data with the references to B unbound, not moved onto C.
  const auto j = nlohmann::json::parse(ui->json_text);
  EXPECT_FALSE(j[0].contains("locale"));
  EXPECT_FALSE(j[0].contains("localeGuid"));
  // C was node 3 and is node 2 after the deletion; left at 3, the icon would point to D.
  EXPECT_EQ(j[1]["locale"], nlohmann::json::parse("[2]"));
  // A wire end keeps its key with a null value, while an icon loses its key.
  EXPECT_TRUE(j[2]["wires"][0]["startLocInd"].is_null());
  EXPECT_EQ(j[2]["wires"][0]["endLocInd"], nlohmann::json::parse("[2,1]"));
}

TEST_F(NodeEditorPanelsTest, ThePropertyPanelOffersOnlyFreeKindsAndIsReadOnlyBelowTheTop) {
  editor->GetPropertyNode({0}, "current")->OnPointerClick(true);
  PropertyPanelView& panel = Panel().propertyPanel;
  EXPECT_EQ(panel.keyLabel, "<b>Name:</b>");
  ASSERT_TRUE(panel.keySelection.shown);
  const auto& options = panel.keySelection.options;
  // potential belongs to Heat's other property and is not offered; current is, because it is the
  // kind of the property being shown.
  EXPECT_EQ(std::find(options.begin(), options.end(), "potential"), options.end());
  ASSERT_LT(panel.keySelection.selected, static_cast<int32_t>(options.size()));
  EXPECT_EQ(options[static_cast<size_t>(panel.keySelection.selected)], "current");
  EXPECT_EQ(options.front(), "pd");
  EXPECT_EQ(panel.val.text, "2.00");
  EXPECT_TRUE(panel.val.interactable);
  EXPECT_EQ(panel.typeSelection.selected, 0);
  // pd is at the front of the list, as checked above, so index 0 renames current to pd. The record
  // stays in place at position 1.
  panel.ChooseKey(0);
  EXPECT_EQ(Definition().locales[0]->propertyValues[1].name, "pd");
  panel.ChangePropertyValue(7.5f);
  EXPECT_EQ(Definition().locales[0]->propertyValues[1].value, 7.5f);

  // A terminal's property: facts only.
  EMSLocaleNodeView* terminal = editor->GetLocaleNode({1, 0});
  ASSERT_NE(terminal, nullptr);
  ASSERT_FALSE(terminal->properties.empty());
  terminal->properties[0]->OnPointerClick(true);
  // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
  // text after it open.
  EXPECT_EQ(panel.keyLabel.rfind("<b>Name:  </b>", 0), 0u);
  EXPECT_EQ(panel.typeLabel.rfind("<b>Type:  </b>", 0), 0u);
  EXPECT_FALSE(panel.keySelection.shown);
  EXPECT_FALSE(panel.typeSelection.shown);
  EXPECT_FALSE(panel.val.interactable);
}

TEST_F(NodeEditorPanelsTest, APlainTypeCutsTheLinksFeedingThePropertyOnly) {
  editor->GetPropertyNode({5}, "temperature")->OnPointerClick(true);
  EXPECT_EQ(Panel().propertyPanel.typeSelection.selected, 2);
  // Going from type 2 to type 0 removes the link in which temperature is the sink, the one from
  // Heat. The link in which it is the source, to pressure, must survive.
  Panel().propertyPanel.ChangePropertyType(0);
  EXPECT_EQ(Definition().locales[5]->propertyValues[0].type, 0);
  ASSERT_EQ(Definition().propertyConnections.size(), 1u);
  EXPECT_EQ(Definition().propertyConnections[0].sourceName, "temperature");
  EXPECT_EQ(Definition().propertyConnections[0].sinkName, "pressure");
}

TEST_F(NodeEditorPanelsTest, TheLinkPanelShowsItsConstantsAndIgnoresTextThatIsNoNumber) {
  EMSPropertyConnectorView* link = nullptr;
  for (const auto& connector : editor->connectors) {
    auto* candidate = dynamic_cast<EMSPropertyConnectorView*>(connector.get());
    // Links are told apart by the property they feed: the one into temperature has the constants
    // 1.5 and 0.25, the other has none.
    if (candidate && candidate->endProperty->key == Measurable::temperature) link = candidate;
  }
  ASSERT_NE(link, nullptr);
  editor->Selected(link);
  PropertyConnectionPanelView& panel = Panel().propertyConnectionPanel;
  EXPECT_TRUE(panel.rateOfChangeRowShown) << "the sink changes over time";
  EXPECT_EQ(panel.scaleFactor.text, "1.500");
  EXPECT_EQ(panel.rateOfChange.text, "0.250");
  panel.UpdateScaleFactor("lots");
  EXPECT_EQ(Definition().propertyConnections[0].constants, (std::vector<float>{1.5f, 0.25f}));
  panel.UpdateRateOfChange("0.75");
  EXPECT_EQ(Definition().propertyConnections[0].constants, (std::vector<float>{1.5f, 0.75f}));
  // A link with no constants gets both slots.
  for (const auto& connector : editor->connectors) {
    // The model has two property links, so this selects the one into pressure, which is of type 1
    // and shows no rate row.
    auto* other = dynamic_cast<EMSPropertyConnectorView*>(connector.get());
    if (other && other != link) editor->Selected(other);
  }
  EXPECT_FALSE(panel.rateOfChangeRowShown);
  panel.UpdateScaleFactor("2");
  EXPECT_EQ(Definition().propertyConnections[1].constants, (std::vector<float>{2.0f, 0.0f}));
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
