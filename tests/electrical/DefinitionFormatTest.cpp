/*
 * Pins down the text format of system definitions: GUID fields, the stored list of initial
 * actions, and the reading and writing of whole definitions. The tests work directly on the record
 * types and the DefinitionFormat functions; no circuit is built or solved. A failed read shows in
 * its result, a null pointer or an optional without a value, and also fills the error text. A list
 * element whose type name does not fit is milder: it is dropped with a warning and the rest still
 * reads. Warnings and errors are looked up in the fixture's log, which gathers messages until it
 * is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/GuidText.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

class DefinitionFormatTest : public engine::testing::EngineTest {};

// Lower case, hyphenated and without brackets, this is the form the setters write, so the tests
// use it both as input and as expected output.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST_F(DefinitionFormatTest, GuidTextsReadInEveryStandardFormAndWriteLowerCase) {
  struct Case {
    const char* text;
    bool parses;
  };
  // The accepted texts differ in case, hyphens and enclosing brackets but all name the same GUID.
  // The last refused text has 11 digits in its final group where 12 are needed.
  const std::vector<Case> cases = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
      {"0f8fad5bd9cb469fa16570867728950e", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e}", true},
      {"(0f8fad5b-d9cb-469f-a165-70867728950e)", true},
      {"xyz", false},
      {"", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
  };
  const engine::Guid expected = *engine::Guid::Parse(kGuid);
  for (const auto& c : cases) {
    LocaleDatum datum;
    datum._guid = c.text;
    // A text that does not parse gives Guid::Empty and no error, so a caller can't tell it from a
    // GUID that was never set.
    EXPECT_EQ(datum.Guid(), c.parses ? expected : engine::Guid::Empty) << c.text;
  }
  LocaleDatum datum;
  datum.Guid(expected);
  EXPECT_EQ(datum._guid, kGuid);
  datum._childGuids = {kGuid, "", "nonsense"};
  // Entries that do not parse stay in the list as Guid::Empty, so each GUID keeps the position of
  // its text.
  EXPECT_EQ(datum.ChildGuids(),
            (std::vector<engine::Guid>{expected, engine::Guid::Empty, engine::Guid::Empty}));
  EMSInitAction action;
  action.Locale2Guid(expected);
  EXPECT_EQ(action._locale2Guid, kGuid);
  LocaleConnection wire;
  wire._finishGuid = "(0F8FAD5B-D9CB-469F-A165-70867728950E)";
  EXPECT_EQ(wire.FinishGuid(), expected);
}

// Child texts are written over the ones already stored (a rebuild writes them back):
// longer, braced or shorter lists leave exactly the new texts, in the plain form.
TEST_F(DefinitionFormatTest, ChildGuidTextsAreRewrittenWhateverWasStored) {
  const engine::Guid a = *engine::Guid::Parse(kGuid);
  const engine::Guid b = *engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
  LocaleDatum datum;
  datum._childGuids = {"{0F8FAD5B-D9CB-469F-A165-70867728950E}", "nonsense", kGuid};
  // The list has to shrink from three entries to two. In slot 0 a braced text of 38 characters
  // gives way to a plain one of 36, and in slot 1 a text of 8 characters grows to 36.
  datum.ChildGuids({b, a});
  EXPECT_EQ(datum._childGuids,
            (std::vector<std::string>{"00112233-4455-6677-8899-aabbccddeeff", kGuid}));
  datum.ChildGuids({a, b, a});
  EXPECT_EQ(datum._childGuids,
            (std::vector<std::string>{kGuid, "00112233-4455-6677-8899-aabbccddeeff", kGuid}));
  datum.ChildGuids({});
  EXPECT_TRUE(datum._childGuids.empty());
}

TEST_F(DefinitionFormatTest, InitialActionsAreStoredWithoutTheirFraming) {
  struct Case {
    std::string stored;
    std::vector<int32_t> types;  // of the actions read, in order
  };
  // The stored form is just the action objects with commas between them, without an enclosing
  // array or object. The last text also carries a key that the action record does not know, which
  // must not stop the action from being read.
  const std::vector<Case> cases = {
      {"", {}},
      {R"({"type":2,"locale1":[4,0],"locale2":[7,1]},{"type":0,"state":2})", {2, 0}},
      {R"({"type":1,"property":3,"value":120.5,"extra":"ignored"})", {1}},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(c.stored, &error);
    ASSERT_TRUE(init.has_value()) << c.stored << ": " << error;
    std::vector<int32_t> types;
    for (const auto& action : init->actions)
      types.push_back(action.type);
    // Comparing the whole vector checks count and order together: the second text has to give 2
    // and then 0.
    EXPECT_EQ(types, c.types) << c.stored;
  }
  // This takes the two-action text by its position in the table, so a case inserted before it
  // would break the checks below. The optional can be dereferenced unchecked because the loop has
  // already asserted that this text reads.
  const EMSInit two = *DefinitionFormat::ReadEMSInit(cases[1].stored);
  EXPECT_EQ(two.actions[0].locale1, (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(two.actions[0].locale2, (std::vector<int32_t>{7, 1}));
  EXPECT_EQ(two.actions[1].state, 2);

  std::string error;
  // Text that breaks off inside an object is refused as a whole: no value comes back and the error
  // is filled.
  EXPECT_FALSE(DefinitionFormat::ReadEMSInit("{\"type\":", &error).has_value());
  EXPECT_FALSE(error.empty());
}

TEST_F(DefinitionFormatTest, OneWrittenActionIsItsCompactObject) {
  EMSInit init;
  EMSInitAction action;
  action.type = 2;
  action.locale1 = {4, 0};
  action.locale2 = {7, 1};
  action.value = 0.5f;
  init.actions.push_back(action);
  const std::string stored = DefinitionFormat::WriteEMSInit(init);
  // The comparison covers the whole string, so key order, the lack of spaces and the missing outer
  // brackets all count. The fields left unset here, state and property, are still written, each as
  // 0.
  EXPECT_EQ(stored,
            R"({"type":2,"locale1":[4,0],"_locale1Guid":"","locale2":[7,1],"_locale2Guid":"",)"
            R"("state":0,"property":0,"value":0.5})");
  EXPECT_EQ(DefinitionFormat::WriteEMSInit(EMSInit{}), "");
  // With two actions the writer has to put a separator between them, and the reader has to split
  // them again.
  init.actions.push_back(action);
  const std::optional<EMSInit> back =
      DefinitionFormat::ReadEMSInit(DefinitionFormat::WriteEMSInit(init));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->actions.size(), 2u);
}

TEST_F(DefinitionFormatTest, MissingKeysKeepTheRecordsDefaults) {
  const auto definition = DefinitionFormat::ReadSystemDefinition(
      R"({"locales":[{"type":"Source","name":"S1","unknownKey":[1,2]}]})");
  ASSERT_NE(definition, nullptr);
  ASSERT_EQ(definition->locales.size(), 1u);
  const LocaleDatum& node = *definition->locales[0];
  EXPECT_EQ(node.type, "Source");
  EXPECT_TRUE(node.states.empty());
  EXPECT_TRUE(node.stateTransitions.empty());
  EXPECT_FALSE(node.MNAignore);
  EXPECT_TRUE(definition->parametricLocales.empty());
  EXPECT_TRUE(definition->localeConnections.empty());
  // A ControllerDatum constructed on its own already holds two states, so a definition without a
  // controller must leave this pointer null and not create a default board.
  EXPECT_EQ(definition->controller, nullptr);
  EXPECT_TRUE(definition->prefabs.empty());
  EXPECT_EQ(definition->GroundTerminalGuid(), engine::Guid::Empty);
}

TEST_F(DefinitionFormatTest, AFullDefinitionReadsWithItsNumbersAndNestedRecords) {
  // This text touches each kind of nested record once and mixes the ways a value can be stored:
  // enums as numbers or as names, and positions as lists or as objects. It also contains an
  // explicit null and leaves out several keys, which then take their defaults.
  const auto definition = DefinitionFormat::ReadSystemDefinition(R"({
    "locales": [{"type": "NormallyOpenSwitch", "name": "SW", "_guid": "0f8fad5b-d9cb-469f-a165-70867728950e",
                 "propertyValues": [{"name": "resistance", "value": 0.01, "type": 0}],
                 "states": [{"stateName": 1, "cachedEditorPosition": [3, 4]}],
                 "stateTransitions": [{"frm": "normal", "to": "active", "condition": "greaterThan",
                                       "metric": 5, "property": "pd", "reciprocal": true}],
                 "MNAignore": true}],
    "parametricLocales": [{"name": "P", "isPEC": true, "constants": [{"name": "k", "value": 2}],
                           "inputs": [{"name": "R", "value": 0, "propertyType": 3}],
                           "outputs": [{"name": "resistance", "propertyType": 3, "equation": "R*k"}]}],
    "localeConnections": [{"start": [0, 0], "finish": [1, 1], "startLocale": {"name": "x"},
                           "finishLocale": null, "isEntanglement": false}],
    "propertyConnections": [{"sourceLocale": [0], "sourceName": "current", "sinkLocale": [1],
                             "sinkName": "speed", "constants": [2, 0.5]}],
    "controller": {"states": [{"name": "ENTRY", "cachedEditorPosition": {"x": 1, "y": 2, "z": 0},
                               "transitions": [{"grp": 1, "toState": "ENTRY", "condition": 5,
                                                "timeLimit": 2}],
                               "actions": [{"type": 4, "locale": {"indices": [0], "_guid": ""},
                                            "newValue": 2.7, "counterName": "c"}]}]},
    "prefabs": [{"originId": "lib-1", "startIndices": [3, 0], "_guids": [],
                 "localChanges": {"propertyDeltas": [{"name": "pd", "value": 1, "type": 0, "localIndex": 2}]}}],
    "groundTerminal": [0, 1],
    "_groundTerminalGuid": ""
  })");
  ASSERT_NE(definition, nullptr);
  const LocaleDatum& sw = *definition->locales[0];
  EXPECT_EQ(sw.Guid().ToString(), kGuid);
  ASSERT_EQ(sw.states.size(), 1u);
  // Enum fields given as numbers are mapped to their values: stateName 1 is active here, and
  // further down propertyType 3 is resistance, condition 5 is timed and action type 4 is
  // setCounter.
  EXPECT_EQ(sw.states[0].stateName, StateName::active);
  EXPECT_EQ(sw.states[0].cachedEditorPosition, (std::vector<float>{3, 4}));
  EXPECT_TRUE(sw.stateTransitions[0].reciprocal);
  EXPECT_TRUE(sw.MNAignore);
  const ParametricLocaleDatum& p = *definition->parametricLocales[0];
  EXPECT_TRUE(p.isPEC);
  EXPECT_EQ(p.constants[0]->name, "k");
  EXPECT_FLOAT_EQ(p.constants[0]->value, 2.0f);
  EXPECT_EQ(p.inputs[0]->propertyType, Measurable::resistance);
  EXPECT_EQ(p.outputs[0].equation, "R*k");
  EXPECT_EQ(definition->localeConnections[0].finish, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(definition->propertyConnections[0].constants, (std::vector<float>{2.0f, 0.5f}));
  ASSERT_NE(definition->controller, nullptr);
  // A new ControllerDatum starts with ENTRY and EXIT, so a reader that appended to the list would
  // end up with 3 states here.
  ASSERT_EQ(definition->controller->states.size(), 1u);  // the document's, not the defaults
  const ControllerStateDatum& entry = definition->controller->states[0];
  // A controller state keeps its position as an object with x, y and z, unlike the state of a
  // locale above, which uses a list of floats.
  EXPECT_FLOAT_EQ(entry.cachedEditorPosition.y, 2.0f);
  EXPECT_EQ(entry.transitions[0].condition, ControllerThresholdConditionType::timed);
  // The text gives no localeIndex for this transition and no selectedLocaleType for the action
  // below, so both checks see the defaults of their records.
  EXPECT_EQ(entry.transitions[0].localeIndex, std::vector<int32_t>{0});
  EXPECT_EQ(entry.actions[0].type, StateEntryActionType::setCounter);
  EXPECT_EQ(entry.actions[0].locale.selectedLocaleType, "Locale");
  EXPECT_EQ(definition->prefabs[0]->startIndices, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(definition->prefabs[0]->localChanges.propertyDeltas[0].localIndex, 2);
  EXPECT_EQ(definition->groundTerminal, (std::vector<int32_t>{0, 1}));

  // Written and read again, it writes the same text.
  const std::string written = DefinitionFormat::WriteSystemDefinition(*definition);
  const auto again = DefinitionFormat::ReadSystemDefinition(written);
  ASSERT_NE(again, nullptr);
  // The two written texts are compared with each other and not with the input, because the input
  // has its own spacing and omits keys that the writer emits. A field lost between writing and
  // reading would show up as a difference here.
  EXPECT_EQ(DefinitionFormat::WriteSystemDefinition(*again), written);
}

TEST_F(DefinitionFormatTest, TheWriterEmitsEveryFieldInOrderWithoutTypeNames) {
  SystemDefinition definition;
  auto node = std::make_shared<LocaleDatum>();
  node->type = "Terminal";
  definition.locales.push_back(node);
  definition.localeConnections.emplace_back(std::vector<int32_t>{0}, std::vector<int32_t>{1});
  const std::string text = DefinitionFormat::WriteSystemDefinition(definition);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: locales has to be the first key, and the fields of a node have to follow in this order.
  EXPECT_EQ(
      text.rfind(R"({"locales":[{"type":"Terminal","name":"","_guid":"","_childGuids":[],)", 0), 0u)
      << text;
  EXPECT_NE(text.find(R"("localeConnections":[{"start":[0],"_startGuid":"","finish":[1],)"),
            std::string::npos);
  // A missing controller is written as null and empty lists as [], so no key is left out. The
  // closing brace in the pattern makes _groundTerminalGuid the last field of its object.
  EXPECT_NE(
      text.find(R"("controller":null,"prefabs":[],"groundTerminal":[],"_groundTerminalGuid":""})"),
      std::string::npos);
  EXPECT_EQ(text.find("$type"), std::string::npos);
  // The reader accepts a wire that carries startLocale, as the full definition above shows, but
  // the writer does not put it out.
  EXPECT_EQ(text.find("startLocale"), std::string::npos);
}

TEST_F(DefinitionFormatTest, TypeNamesAreHonouredOnlyForFittingRegisteredRecords) {
  // The four elements cover the possible outcomes: a type that fits as a kind of locale, a known
  // record that is not a locale, an unknown type, and no type name at all, which gives a plain
  // LocaleDatum.
  const auto definition = DefinitionFormat::ReadSystemDefinition(
      R"({"locales":[{"$type":"Quorvanta.Electrical.ParametricLocaleDatum, Quorvanta","isPEC":true},
                     {"$type":"Quorvanta.Electrical.ControllerDatum, Quorvanta"},
                     {"$type":"Some.Unknown.Type, Elsewhere"},
                     {"type":"Source"}]})");
  ASSERT_NE(definition, nullptr);
  ASSERT_EQ(definition->locales.size(), 2u);  // the two that fit; the others are skipped
  // The cast succeeds only if the named type was really created; a plain LocaleDatum in this place
  // would give null.
  EXPECT_NE(std::dynamic_pointer_cast<ParametricLocaleDatum>(definition->locales[0]), nullptr);
  // Skipped elements leave no gap: the fourth element of the text ends up at index 1.
  EXPECT_EQ(definition->locales[1]->type, "Source");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "skipped"));
}

TEST_F(DefinitionFormatTest, TextsThatAreNoDefinitionAreErrors) {
  // Being valid JSON is not enough: an array, null and a number are refused just like text that
  // does not parse, since a definition has to be an object.
  for (const char* text : {"", "not json", "[1,2]", "null", "42"}) {
    std::string error;
    EXPECT_EQ(DefinitionFormat::ReadSystemDefinition(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST_F(DefinitionFormatTest, ATimedSelfTransitionWithoutDelayIsRefused) {
  struct Case {
    const char* text;
    bool refused;
  };
  // A transition is refused when three things meet: it leads back to its own state, it is timed,
  // and its delay is zero or less, so it would be due again as soon as it fired. The accepted
  // cases each change one of these: a delay of 0.5, a different target state, or a condition other
  // than timed. The rule covers the transitions of locales and of the controller alike.
  const std::vector<Case> cases = {
      {R"({"locales":[{"name":"L","stateTransitions":[{"frm":"normal","to":"normal","condition":"timed","metric":0}]}]})",
       true},
      {R"({"locales":[{"name":"L","stateTransitions":[{"frm":"normal","to":"normal","condition":"timed","metric":-1}]}]})",
       true},
      {R"({"locales":[{"name":"L","stateTransitions":[{"frm":"normal","to":"normal","condition":"timed","metric":0.5}]}]})",
       false},
      {R"({"locales":[{"name":"L","stateTransitions":[{"frm":"normal","to":"active","condition":"timed","metric":0}]}]})",
       false},
      {R"({"controller":{"states":[{"name":"A","transitions":[{"toState":"A","condition":5,"timeLimit":0}]}]}})",
       true},
      {R"({"controller":{"states":[{"name":"A","transitions":[{"toState":"A","condition":1,"timeLimit":0}]}]}})",
       false},
  };
  for (const auto& c : cases) {
    // Without this, the message from an earlier refused case would still be in the log and an
    // accepted case after it would seem to have been refused.
    log.Clear();
    std::string error;
    const auto definition = DefinitionFormat::ReadSystemDefinition(c.text, &error);
    // One refused transition makes the whole read return null, not just the locale or state that
    // holds it.
    EXPECT_EQ(definition == nullptr, c.refused) << c.text;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "refused"), c.refused) << c.text;
  }
}

TEST_F(DefinitionFormatTest, ANewBoardHoldsEntryAndExit) {
  ControllerDatum board;
  // These two states come from the constructor alone, so they are what a board holds before any
  // text is read into it.
  ASSERT_EQ(board.states.size(), 2u);
  EXPECT_EQ(board.states[0].name, "ENTRY");
  EXPECT_FLOAT_EQ(board.states[0].cachedEditorPosition.x, -50.0f);
  EXPECT_EQ(board.states[1].name, "EXIT");
  EXPECT_FLOAT_EQ(board.states[1].cachedEditorPosition.x, 50.0f);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
