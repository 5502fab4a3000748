/*
 * Plays the author of a diagram against LocaleIconOverlayAuthoring, which turns dropdown choices
 * into properties stored on an icon. The fixture builds a circuit, draws one icon per node and
 * passes in a dialogs stub that records lists, prompts and pickers, so a test answers them by
 * calling their callbacks. A typical path is choosing an option, picking a row, pressing a prompt
 * button, then comparing the stored override with the icon or terminal marker it changes. Records
 * for new probe overlays leave through a callback and are collected in `added`.
 */
#include <gtest/gtest.h>

#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "engine/core/SceneObject.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "resource_ui/PropertyDataKinds.h"
#include "tests/diagrams/AuthoringDialogsStub.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using namespace PropertyDataExtensions;
using Button = AuthoringDialogs::PromptButton;
using Rows = std::vector<std::string>;

// A lamp (two terminals) and a three-terminal selector switch, each with an icon.
class LocaleIconAuthoringTest : public Electrical::testing::CircuitTest {
 protected:
  // The circuit is built before the view because the icons look up their nodes by path when added:
  // the lamp is node 0 and the switch node 1, in the order of definition.
  void SetUp() override {
    CircuitTest::SetUp();
    Electrical::testing::Definition d;
    d.Resistor("Lamp", 10).Node("ChangeoverSwitch", "Selector");
    Build(d);
    view = std::make_unique<WireDiagram>();
    lamp = &view->AddLocaleIcon(Path({0}), {2, 2}, {2, 2});
    selector = &view->AddLocaleIcon(Path({1}), {10, 2}, {2, 2});
  }
  // The view goes first, while the circuit its icons are bound to still exists.
  void TearDown() override {
    view.reset();
    CircuitTest::TearDown();
  }
  // Makes the smallest record an icon needs: its node path under the key "locale".
  static PropertyBag Path(std::vector<int32_t> path) {
    return {std::make_shared<IntArrayPropertyData>(
        "locale", std::make_shared<std::vector<int32_t>>(std::move(path)))};
  }
  // Each call makes a new authoring object, but they share the fixture's dialogs and `added`, so
  // recorded entries pile up over a test. The lambda captures the fixture, so the object must not
  // outlive it.
  LocaleIconOverlayAuthoring Authoring(LocaleIconOverlayElementView& icon) {
    return LocaleIconOverlayAuthoring(icon, dialogs,
                                      [this](const std::string& kind, PropertyBag p) {
                                        added.push_back({kind, std::move(p)});
                                      });
  }
  static Rows Texts(const std::vector<LocaleIconOverlayAuthoring::Row>& rows) {
    Rows texts;
    for (const auto& row : rows)
      texts.push_back(row.text);
    return texts;
  }
  // Opens the prompt for the terminal at `i` and presses `button` with the texts.
  bool Prompt(LocaleIconOverlayAuthoring& authoring, const std::string& option, int32_t i,
              Button button, const std::vector<std::string>& texts) {
    // The stub keeps earlier dialogs, so the one just opened is at the back: Choose adds a list
    // and picking its row adds a prompt. The result is the prompt's answer, true when the input
    // was accepted and false when it was refused.
    authoring.Choose(option);
    dialogs.lists.back().onChoose(i);
    return dialogs.prompts.back().onButton(button, texts);
  }

  std::unique_ptr<WireDiagram> view;
  // Both icons are owned by the view; these pointers end with it.
  LocaleIconOverlayElementView* lamp = nullptr;
  LocaleIconOverlayElementView* selector = nullptr;
  AuthoringDialogsStub dialogs;
  std::vector<std::pair<std::string, PropertyBag>> added;
};

TEST_F(LocaleIconAuthoringTest, TheDropdownOffersItsRowsByState) {
  // The full list applies to a bound icon without wires. One wire removes the first row, since the
  // node can no longer be swapped. An unbound icon keeps that row but loses the last, as it has no
  // terminals to put probes on.
  const Rows all = {"Set Locale",
                    "Override Locale Icon",
                    "Override Terminal Locations",
                    "Override Terminal Rotations",
                    "Set Inspector Location",
                    "Add Probe Overlays"};
  EXPECT_EQ(Texts(Authoring(*lamp).EditorOptions()), all);
  lamp->numWires = 1;
  EXPECT_EQ(Texts(Authoring(*lamp).EditorOptions()), Rows(all.begin() + 1, all.end()));
  auto& unbound = LocaleIconOverlayAuthoring::AddAsChildElement(*view);
  EXPECT_EQ(unbound.gridPosition, engine::Vector2(0, 0));
  EXPECT_EQ(Texts(Authoring(unbound).EditorOptions()), Rows(all.begin(), all.end() - 1));
}

// The icon goes from the two-terminal lamp to the three-terminal switch, so the old markers cannot
// be reused: there must now be three, with the last bound to terminal 2 of node 1.
TEST_F(LocaleIconAuthoringTest, SetLocaleRebindsAndRebuildsTheMarkers) {
  auto authoring = Authoring(*lamp);
  authoring.Choose("Set Locale");
  ASSERT_EQ(dialogs.pickers.size(), 1u);
  EXPECT_EQ(dialogs.pickers[0].initialPath, (std::vector<int32_t>{0}));
  dialogs.pickers[0].onChoose({1});
  EXPECT_EQ(lamp->locale(), (std::vector<int32_t>{1}));
  EXPECT_EQ(lamp->loc(), At({1}));
  ASSERT_EQ(lamp->terminals.size(), 3u);
  EXPECT_EQ(lamp->terminals[2]->terminal.lock(), Term(1, 2));
}

// An override is kept per state under "overrideicon_" plus the state's name. The lamp is in its
// normal state, so the choice shows at once. Deleting removes the entry itself, which lets the
// type's icon through again.
TEST_F(LocaleIconAuthoringTest, AnIconOverrideShowsAndItsDeletionReturnsTheTypeIcon) {
  auto authoring = Authoring(*lamp);
  const auto typeIcon = lamp->icon;
  authoring.Choose("Override Locale Icon");
  EXPECT_EQ(dialogs.RowTexts(),
            (Rows{"normal", "active", "faulted", "isolated", "unsealed", "intermediate"}));
  dialogs.ChooseRow("normal");
  // 48 rows of choices and a last one that deletes the override; the number changes whenever the
  // list of choices does.
  ASSERT_EQ(dialogs.lists.back().rows.size(), 49u);
  EXPECT_EQ(dialogs.RowTexts().back(), "Delete Override");
  dialogs.ChooseRow("MOTOR_NORMAL");
  auto stored = GetPropertyData<IntPropertyData>(lamp->properties, "overrideicon_normal");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->data, static_cast<int32_t>(WiringDiagramIconEnum::MOTOR_NORMAL));
  EXPECT_EQ(lamp->icon, WiringDiagramIconEnum::MOTOR_NORMAL);
  authoring.Choose("Override Locale Icon");
  dialogs.ChooseRow("normal");
  dialogs.ChooseRow("Delete Override");
  EXPECT_FALSE(HasPropertyData(lamp->properties, "overrideicon_normal"));
  EXPECT_EQ(lamp->icon, typeIcon);
}

// In the stored list -1 means "not overridden". The x field is sent back as it was shown, so it
// counts as unchanged and stays -1, while y becomes 0.25. The list gets an entry for each of the
// three terminals, with the untouched ones at {-1, -1}.
TEST_F(LocaleIconAuthoringTest, ALocationOverrideStoresOnlyTheChangedCoordinates) {
  auto authoring = Authoring(*selector);
  ASSERT_EQ(selector->terminals.size(), 3u);
  const engine::Vector2 before = selector->terminals[1]->anchor;
  authoring.Choose("Override Terminal Locations");
  EXPECT_EQ(dialogs.lists.back().rows.size(), 3u);
  dialogs.lists.back().onChoose(1);
  const auto& prompt = dialogs.prompts.back();
  ASSERT_EQ(prompt.fields.size(), 2u);
  EXPECT_EQ(prompt.fields[0].text, LocaleIconOverlayAuthoring::FormatNumber(before.x));
  EXPECT_TRUE(prompt.onButton(Button::Affirmative, {prompt.fields[0].text, "0.25"}));
  EXPECT_EQ(selector->terminalLocationOverrides(),
            (std::vector<engine::Vector2>{{-1, -1}, {-1, 0.25f}, {-1, -1}}));
  EXPECT_EQ(selector->terminals[1]->anchor, engine::Vector2(before.x, 0.25f));
  // The neutral button clears both coordinates without reading the fields, so empty texts are
  // accepted here, and the marker returns to the type's anchor.
  EXPECT_TRUE(Prompt(authoring, "Override Terminal Locations", 1, Button::Neutral, {"", ""}));
  EXPECT_EQ(selector->terminalLocationOverrides()[1], engine::Vector2(-1, -1));
  EXPECT_EQ(selector->terminals[1]->anchor, before);
}

// A refused prompt must change neither the stored list nor the marker. The second field is valid
// in each case, so one bad field is enough to refuse the pair.
TEST_F(LocaleIconAuthoringTest, ANonNumberOrAnEmptyFieldIsRefused) {
  struct Case {
    std::vector<std::string> texts;
    size_t toasts;
  };
  auto authoring = Authoring(*lamp);
  // An override is stored beforehand so that a refusal which wiped or reset the list would show
  // up.
  const std::vector<engine::Vector2> stored = {{0.5f, -1}, {-1, -1}};
  lamp->terminalLocationOverrides(stored);
  lamp->SetTerminalLocations();
  const engine::Vector2 before = lamp->terminals[0]->anchor;
  // The toast counts are running totals. "abc" and "0,5" add one each, the empty field is refused
  // silently and leaves the total at 2, and "1e999" overflows a float and brings it to 3.
  for (const Case& c : {Case{{"abc", "0.5"}, 1}, Case{{"0,5", "0.5"}, 2}, Case{{"", "0.5"}, 2},
                        Case{{"1e999", "0.5"}, 3}}) {
    SCOPED_TRACE(c.texts[0]);
    EXPECT_FALSE(Prompt(authoring, "Override Terminal Locations", 0, Button::Affirmative, c.texts));
    EXPECT_EQ(dialogs.toasts.size(), c.toasts);
    EXPECT_EQ(lamp->terminalLocationOverrides(), stored);
    EXPECT_EQ(lamp->terminals[0]->anchor, before);
  }
  EXPECT_EQ(dialogs.toasts.back(), "Value was not set as it could not be converted into a float!");
  EXPECT_FALSE(Prompt(authoring, "Override Terminal Rotations", 0, Button::Affirmative, {"x"}));
  EXPECT_TRUE(lamp->terminalRotationOverrides().empty());
}

// Rotations use 0 for "no change", unlike the -1 of locations. Entering the 0 already shown still
// creates a list with one entry per terminal, {0, 0}; entering 90 for terminal 1 gives {0, 90}.
// The neutral button ignores the 90 in the field and puts 0 back.
TEST_F(LocaleIconAuthoringTest, ARotationOverrideStoresOnlyAChange) {
  auto authoring = Authoring(*lamp);
  EXPECT_TRUE(Prompt(authoring, "Override Terminal Rotations", 1, Button::Affirmative, {"0"}));
  EXPECT_EQ(dialogs.prompts.back().fields[0].text, "0");
  EXPECT_EQ(lamp->terminalRotationOverrides(), (std::vector<float>{0, 0}));
  EXPECT_TRUE(Prompt(authoring, "Override Terminal Rotations", 1, Button::Affirmative, {"90"}));
  EXPECT_EQ(lamp->terminalRotationOverrides(), (std::vector<float>{0, 90}));
  EXPECT_EQ(lamp->terminals[1]->rotation, 90.0f);
  EXPECT_TRUE(Prompt(authoring, "Override Terminal Rotations", 1, Button::Neutral, {"90"}));
  EXPECT_EQ(lamp->terminalRotationOverrides(), (std::vector<float>{0, 0}));
  EXPECT_EQ(lamp->terminals[1]->rotation, 0.0f);
}

// The flags say which probes to place. Probes form the outer loop and terminals the inner one, so
// two probes on two terminals give 2 x 2 = 4 records. Each path is the lamp's own path with the
// terminal index appended, such as {0, 1}.
TEST_F(LocaleIconAuthoringTest, ProbeIconsComeProbeByProbeThenTerminalByTerminal) {
  auto* object = engine::SceneObject::Create("Meter");
  auto* tool = object->AddComponent<Instruments::ProbeTool>();
  tool->toolName = "Multimeter";
  Authoring(*lamp).AddProbeOverlays(*tool, {true, true});
  ASSERT_EQ(added.size(), 4u);
  const std::vector<std::pair<int32_t, int32_t>> order = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (size_t i = 0; i < added.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& [kind, record] = added[i];
    EXPECT_EQ(kind, "ProbeIconOverlayElementData");
    EXPECT_EQ(GetPropertyData<StringPropertyData>(record, "tool")->data, "Multimeter");
    EXPECT_EQ(GetPropertyData<IntPropertyData>(record, "probe")->data, order[i].first);
    const auto path = GetPropertyData<IntArrayPropertyData>(record, "locale")->data;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, (std::vector<int32_t>{0, order[i].second}));
  }
  added.clear();
  // With the first probe switched off, one probe on two terminals leaves 2 records.
  Authoring(*lamp).AddProbeOverlays(*tool, {false, true});
  EXPECT_EQ(added.size(), 2u);
}

// The whole text has to be a finite number with a point as decimal mark. A comma, a leading space,
// trailing letters and "nan" all give an empty optional instead of a partly read value such as 1
// for "1x".
TEST_F(LocaleIconAuthoringTest, NumbersAreReadInTheInvariantForm) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  for (const Case& c :
       {Case{"0.25", 0.25f}, Case{"-3", -3.0f}, Case{"0,25", std::nullopt},
        Case{" 1", std::nullopt}, Case{"1x", std::nullopt}, Case{"nan", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocaleIconOverlayAuthoring::ParseNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
