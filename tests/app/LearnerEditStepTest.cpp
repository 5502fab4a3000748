// The author's edit steps on the sample: each element kind's edit handle lists the kind's
// own menu, and one entry of its own, picked from the handle's list, changes the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlContext.h"
#include "platform/local/LocalPlatformServer.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using Json = nlohmann::ordered_json;

class LearnerEditStepTest : public engine::testing::EngineTest {
 protected:
  // "quorvanta play" as the sample's author with edit mode on and the learner file (a file
  // under scenarios/default/).
  Json Play(const std::string& learner, int* exitCode) {
    const qv::test::PlayOutcome outcome = qv::test::PlaySampleAuthor(learner);
    *exitCode = outcome.exitCode;
    return Json::parse(outcome.output);
  }
  // The first step of that kind and target at or after `from`.
  static const Json* Step(const Json& learner, const std::string& kind, const Json& target,
                          size_t from = 0) {
    for (size_t i = from; i < learner.size(); ++i) {
      if (learner[i]["kind"] == kind && learner[i]["target"] == target) return &learner[i];
    }
    return nullptr;
  }
  // The stored value of the record's property with that key, from a "record" step.
  static Json Property(const Json& step, const std::string& key) {
    const Json record = Json::parse(step["result"].get<std::string>());
    for (const Json& entry : record["propertyData"]) {
      if (entry.is_object() && entry.value("key", "") == key) return entry.value("data", Json());
    }
    return nullptr;
  }
};

TEST_F(LearnerEditStepTest, EachKindsMenuOffersItsOwnEntriesAndOneOfThemStores) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play("edit-menus-learner.json", &exitCode);
  const Json& learner = report["learner"];
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();

  // Each kind's own entries are in its menu, between the common ones.
  struct Menu {
    const char* label;
    std::vector<std::string> own;
  };
  const Menu menus[] = {
      {"Work order", {"Set Format", "Set Teleport Location"}},
      {"Equipment", {"Add Child Element"}},
      {"What voltage do you read across the pressure switch?",
       {"Set Content Type", "Set Correct Answer", "Set Action Object"}},
      {"Which part has failed?", {"Set Answer Options", "Shuffle Answers", "Set Correct Answer"}},
      {"Is the inducer motor running?", {"Set Correct Answer", "Set Action Object"}},
      {"Mean voltage", {"Set Expression"}},
      {"Systems", {"Set Category Page Labels", "Show/Hide Pages"}},
  };
  for (const Menu& menu : menus) {
    SCOPED_TRACE(menu.label);
    const Json* edit = Step(learner, "edit", menu.label);
    ASSERT_NE(edit, nullptr);
    const std::string entries = (*edit)["result"];
    EXPECT_EQ(entries.rfind("menu: Edit Label | Show Element ID | ", 0), 0u) << entries;
    for (const std::string& own : menu.own)
      EXPECT_NE(entries.find(own), std::string::npos) << entries;
    EXPECT_NE(entries.find("| Delete"), std::string::npos) << entries;
  }
  const Json* separator = Step(learner, "edit", "Label");
  ASSERT_NE(separator, nullptr);
  EXPECT_EQ((*separator)["result"], "menu: Delete") << "only its header and Delete";

  // What the picked entries stored.
  const Json* label = Step(learner, "record", "Work order");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Property(*label, "format"), 0) << "Normal";
  const Json* field =
      Step(learner, "record", "What voltage do you read across the pressure switch?");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Property(*field, "contentType"), 3) << "Decimal";
  const Json* dropdown = Step(learner, "record", "Which part has failed?");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(Property(*dropdown, "shuffle"), true);
  const Json* group = Step(learner, "record", "Equipment");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Json::parse((*group)["result"].get<std::string>())["childrenIDs"].size(), 3u)
      << "the note added to its two labels";
  const Json* pages = Step(learner, "record", "Systems");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(Json::parse((*pages)["result"].get<std::string>())["childrenIDs"].size(), 3u)
      << "a page added to its two";
}

// The procedure-guide input's own editors: the key names one of the guide's end cards, the
// guide editor stores a guide with no end card (the key gives the target), "None" drops it,
// "Add Child Element" adds a drawn input whose menu is its own, and an element depending on
// that input chooses among its guide's end cards.
TEST_F(LearnerEditStepTest, GuideInputEditorsStoreTheGuideAndTheKeyedEndCard) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play("guide-input-edit-learner.json", &exitCode);
  const Json& learner = report["learner"];
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();

  const Json* menu = Step(learner, "edit", "Walk the troubleshooting guide");
  ASSERT_NE(menu, nullptr);
  const std::string entries = (*menu)["result"];
  for (const char* own : {"Set Action Object", "Set Correct Answer", "Set Procedure Guide"})
    EXPECT_NE(entries.find(own), std::string::npos) << entries;

  // "Replace the igniter" is keyed for the sample's input.
  std::string key = "(no input)";
  for (const Json& input : report["ui"]["inputs"]) {
    if (input["id"] == "guide-check") key = input["key"];
  }
  EXPECT_EQ(key, "guide-fault-igniter");

  const auto guideOf = [](const Json& step) {
    const Json record = Json::parse(step["result"].get<std::string>());
    for (const Json& entry : record["propertyData"]) {
      if (entry.value("$type", "").find("ProcedureGuidePropertyData") != std::string::npos)
        return entry;
    }
    return Json();
  };
  const Json* removed = Step(learner, "record", "Walk the troubleshooting guide");
  ASSERT_NE(removed, nullptr);
  EXPECT_TRUE(guideOf(*removed).is_null()) << "\"None\" removes the guide";

  const Json* added = Step(learner, "record", "Label");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Json::parse((*added)["result"].get<std::string>())["$type"],
            "Quorvanta.UI.ResourceUI.InputElementProcedureGuideData, Assembly-CSharp");
  const Json guide = guideOf(*added);
  EXPECT_EQ(guide.value("key", ""), "ui-guide-window");
  EXPECT_EQ(guide.value("answerId", "x"), "") << "no end card is chosen here";

  // A label made to depend on the new input ticks its guide's end cards and "Not Answered".
  const Json* dependent = Step(learner, "record", "Work order");
  ASSERT_NE(dependent, nullptr);
  Json property;
  const Json record = Json::parse((*dependent)["result"].get<std::string>());
  for (const Json& entry : record["propertyData"]) {
    if (entry.value("$type", "").find("AnswerDependentPropertyData") != std::string::npos)
      property = entry;
  }
  ASSERT_TRUE(property.is_object()) << record.dump();
  EXPECT_EQ(property["key"], Json::parse((*added)["result"].get<std::string>())["id"]);
  EXPECT_EQ(property["answers"], Json::array({"guide-fault-igniter", ""}));
}

// The wiring diagram's edit menu switches to wire editing and back, a pointer drag between
// two terminal markers draws a wire, the wire's menu adds a corner (its handle moves it with
// the arrow keys), recolours it, switches its overlap and deletes it, and "Add Child Element"
// adds each overlay kind.
TEST_F(LearnerEditStepTest, TheDiagramsMenuTogglesWireEditingAndAddsEachOverlayKind) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play("wiring-edit-learner.json", &exitCode);
  const Json& learner = report["learner"];
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  const Json* editing = Step(learner, "edit", "Control circuit", 4);
  ASSERT_NE(editing, nullptr);
  EXPECT_NE((*editing)["result"].get<std::string>().find("| Edit Symbols |"), std::string::npos)
      << "wire editing offers the way back";

  const Json* stored = Step(learner, "record", "Control circuit");
  ASSERT_NE(stored, nullptr);
  const Json record = Json::parse((*stored)["result"].get<std::string>());
  // The wire dragged from the thermostat's T1 to the igniter's T0 got a corner from its menu,
  // which the arrow keys moved, a colour and the overlap switch, and was deleted through its
  // menu: the stored record no longer holds it.
  std::vector<std::string> wireResults;
  for (const Json& step : learner)
    if (step["kind"] == "wire") wireResults.push_back(step["result"]);
  ASSERT_GE(wireResults.size(), 6u);
  EXPECT_EQ(wireResults[0], "11 wires, new: Thermostat->T1 to Igniter->T0");
  EXPECT_NE(wireResults[5].find("corners (12, 9)"), std::string::npos) << wireResults[5];
  EXPECT_EQ(wireResults.back(), "nothing selected");
  for (const Json& entry : record["propertyData"])
    EXPECT_NE(entry.value("name", ""), "Thermostat->T1 to Igniter->T0") << entry.dump();
  bool wires = false;
  for (const Json& entry : record["propertyData"])
    wires = wires || entry.contains("startLocInd");
  EXPECT_TRUE(wires) << "the stored wires stay";
  const Json children = record["childrenIDs"];
  ASSERT_GE(children.size(), 4u);
  std::vector<std::string> kinds;
  for (size_t i = children.size() - 4; i < children.size(); ++i) {
    for (const Json& record : report["ui"]["records"]) {
      if (record["id"] == children[i]) kinds.push_back(record["kind"]);
    }
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{
                       "ProbeIconOverlayElementData", "LocaleIconOverlayElementData",
                       "PropertyOverlayElementData", "PropertyDialOverlayElementData"}));
}

// A component icon is selected with the pointer and its edit menu's own entries override a
// state's glyph, a terminal's place and turn, and pick its inspection target; the icon's
// record keeps each change (a save writes the record), and "Add Probe Overlays" adds probe
// icons for its terminals.
TEST_F(LearnerEditStepTest, AComponentIconsMenuEditsReachItsRecord) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  int exitCode = -1;
  const Json report = Play("wiring-icon-learner.json", &exitCode);
  const Json& learner = report["learner"];
  EXPECT_EQ(exitCode, 0) << learner.dump(1);
  for (const Json& step : learner)
    EXPECT_TRUE(step["ok"].get<bool>()) << step.dump();
  const Json* stored = Step(learner, "record", "Label");
  ASSERT_NE(stored, nullptr);
  const Json record = Json::parse((*stored)["result"].get<std::string>());
  EXPECT_EQ(record["id"], "ui-wiring-icon-transformer");
  Json kept = Json::object();
  for (const Json& entry : record["propertyData"])
    kept[entry["key"].get<std::string>()] = entry["data"];
  EXPECT_EQ(kept["location"], 1) << "Control board, the second target";
  EXPECT_EQ(kept["overrideicon_faulted"], 1);
  ASSERT_TRUE(kept["terminalLocationOverrides"].is_array()) << record.dump(1);
  EXPECT_FLOAT_EQ(kept["terminalLocationOverrides"][1]["x"].get<float>(), 0.25f);
  ASSERT_TRUE(kept["terminalRotationOverrides"].is_array()) << record.dump(1);
  EXPECT_FLOAT_EQ(kept["terminalRotationOverrides"][0].get<float>(), 90.0f);
  size_t probes = 0;
  for (const Json& entry : report["ui"]["records"])
    if (entry["kind"] == "ProbeIconOverlayElementData") ++probes;
  EXPECT_GT(probes, 4u) << "the sample's four probe icons and the new ones";
  // The dial's own entries, and the locale picker its "Set locale" opens.
  const Json* dial = nullptr;
  for (size_t i = 0; i < learner.size(); ++i) {
    if (learner[i]["kind"] == "record" &&
        learner[i]["result"].get<std::string>().find("PropertyDialOverlayElementData") !=
            std::string::npos)
      dial = &learner[i];
  }
  ASSERT_NE(dial, nullptr);
  const Json dialRecord = Json::parse((*dial)["result"].get<std::string>());
  Json dialKept = Json::object();
  for (const Json& entry : dialRecord["propertyData"])
    dialKept[entry["key"].get<std::string>()] = entry["data"];
  EXPECT_EQ(dialKept["dialType"], 1) << "Linear";
  EXPECT_FLOAT_EQ(dialKept["margin"].get<float>(), 0.2f);
  EXPECT_FLOAT_EQ(dialKept["scale"]["y"].get<float>(), 200.0f);
  bool picked = false;
  for (const Json& dialog : report["dialogs"])
    picked = picked || dialog.value("kind", "") == "locale_picker";
  EXPECT_TRUE(picked) << "Set locale opens the model's locale picker";
}

// The opened edit menu as the screen shows it: compared with the screen before the handle
// was clicked, the change lies beside the label's handle near the top of the screen (not in
// a corner), and its rows are written in the theme's dark text on the light panel.
TEST_F(LearnerEditStepTest, AnOpenedEditMenuIsDrawnBesideItsHandleWithItsRows) {
  if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  if (!engine::gl::GlContext::MakeCurrent()) GTEST_SKIP() << "no OpenGL";
  qv::test::TempDir dir("qv-edit-menu-shot");
  const std::string before = (dir / "before.png").string();
  const std::string after = (dir / "after.png").string();
  const std::filesystem::path file = dir / "learner.json";
  std::ofstream(file) << R"({"steps": [{"open": "Job notes"}, {"wait": 3}, {"screenshot": ")"
                      << before << R"("}, {"edit": "Work order"}, {"wait": 3}, {"screenshot": ")"
                      << after << R"("}]})";
  const qv::test::PlayOutcome outcome = qv::test::PlaySampleAs(
      "author.json", {"--admin", "--learner", file.string(), "--report", "json"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;

  auto load = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    engine::Texture2D* picture = engine::Texture2D::Create(1, 1);
    EXPECT_TRUE(picture->LoadImage(bytes)) << path;
    return picture;
  };
  const engine::Texture2D* first = load(before);
  const engine::Texture2D* second = load(after);
  ASSERT_EQ(first->width(), second->width());
  ASSERT_EQ(first->height(), second->height());
  const int width = second->width(), height = second->height();
  const std::vector<engine::Color32> was = first->GetPixels32(), is = second->GetPixels32();
  // Dark Text is #22272E.
  auto darkText = [](const engine::Color32& c) {
    return std::abs(c.r - 0x22) + std::abs(c.g - 0x27) + std::abs(c.b - 0x2E) < 60;
  };
  int changed = 0, text = 0, lowest = height, highest = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const engine::Color32 a = was[i], b = is[i];
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      ++changed;
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
      if (darkText(b)) ++text;
    }
  }
  ASSERT_GT(changed, 20000) << "the menu's panel is drawn";
  // Rows go upwards from the bottom: the label and its handle sit in the upper half.
  EXPECT_GT(lowest, height / 2) << "the panel opens beside the handle, not at the bottom";
  EXPECT_GT(highest, height * 3 / 4);
  EXPECT_GT(text, 1000) << "the rows' labels are drawn in dark text";
}

}  // namespace
}  // namespace Quorvanta::Tests
