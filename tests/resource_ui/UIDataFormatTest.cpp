/*
 * Pins down the JSON text of UI records from both sides: what the writer emits and what the reader
 * accepts, drops, refuses or keeps. Most tests assemble a document by hand with Tagged, read it
 * into typed objects, and then check the objects, the text written from them, or both.
 * RecordOfEveryKind feeds the round trip and the exact-text checks, so its order is part of what
 * they rely on. The region used to pick a text variant is static state that outlives a test, which
 * is why the fixture saves and restores it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/Log.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIDataFormatNotes.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"

namespace Quorvanta::Tests {
namespace {

// The runtime kind of the object a pointer holds.
template <class T>
std::type_index KindOf(const std::shared_ptr<T>& pointer) {
  // typeid gives the runtime kind only when applied to the object itself; applied to the pointer
  // it would give the shared_ptr type. The pointer must not be null here.
  const T& value = *pointer;
  return typeid(value);
}

using namespace UI::ResourceUI;

constexpr const char* kTagPrefix = "Quorvanta.UI.ResourceUI.";

// Tagged("UIData") gives "Quorvanta.UI.ResourceUI.UIData, Assembly-CSharp". The tag is spelled out
// here rather than taken from UIDataFormat::Tag, so a wrong tag in the format code cannot agree
// with itself.
std::string Tagged(const std::string& kind) {
  return std::string(kTagPrefix) + kind + ", Assembly-CSharp";
}

class UIDataFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { savedRegion = ActivityController::region_str(); }
  void TearDown() override { ActivityController::region_str() = savedRegion; }
  std::string savedRegion;
};

// The round trip test addresses entries by position: 11 is tint, 14 is q1 and 15 is note. A new
// kind therefore goes at the end, or those indexes have to move with it.
std::shared_ptr<UIData> RecordOfEveryKind() {
  auto record = std::make_shared<UIData>();
  record->id = "r1";
  record->childrenIDs = {"c1", "c2"};
  auto& bag = record->propertyData;
  bag.push_back(std::make_shared<StringPropertyData>("label", "Breaker"));
  bag.push_back(std::make_shared<BoolPropertyData>("hidden", true));
  bag.push_back(std::make_shared<IntPropertyData>("count", -7));
  // 0.1f has no exact binary form; widened to double it would print as 0.10000000149011612. The
  // exact-text test expects the short 0.1.
  bag.push_back(std::make_shared<FloatPropertyData>("width", 0.1f));
  bag.push_back(std::make_shared<FloatArrayPropertyData>(
      "widths", std::make_shared<std::vector<float>>(std::vector<float>{1.5f, 2.f})));
  bag.push_back(std::make_shared<IntArrayPropertyData>(
      "ints", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3, 4})));
  bag.push_back(
      std::make_shared<StringListPropertyData>("names", StringListPropertyData::List{"a", "b"}));
  bag.push_back(std::make_shared<Vector2PropertyData>("pos", engine::Vector2(1.f, 2.f)));
  bag.push_back(std::make_shared<Vector2ArrayPropertyData>(
      "points",
      std::make_shared<std::vector<engine::Vector2>>(std::vector<engine::Vector2>{{1.f, 2.f}})));
  bag.push_back(std::make_shared<Vector3PropertyData>("v3", engine::Vector3(1.f, 2.f, 3.f)));
  bag.push_back(std::make_shared<Vector4PropertyData>("v4", engine::Vector4(1.f, 2.f, 3.f, 4.f)));
  bag.push_back(
      std::make_shared<ColorPropertyData>("tint", engine::Color(0.25f, 0.5f, 0.75f, 1.f)));
  bag.push_back(std::make_shared<IconPropertyData>("glyph", "Icons", std::nullopt, 24));
  bag.push_back(std::make_shared<AudioPropertyData>("audio", "https://x/a.ogg"));
  bag.push_back(std::make_shared<AnswerDependentPropertyData>(
      "q1", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"yes"}),
      AnswerDependentPropertyData::Mode::Locked));
  bag.push_back(std::make_shared<StringPropertyData>("note", std::nullopt));
  return record;
}

TEST_F(UIDataFormatTest, RoundTripKeepsKindsIdsChildrenAndPropertyOrder) {
  auto root = std::make_shared<UIDataRoot>();
  root->id = "root";
  root->childrenIDs = {"r1"};
  std::vector<UIDataPtr> list{root, RecordOfEveryKind()};

  const std::string text = UIDataFormat::WriteList(list);
  auto read = UIDataFormat::ReadList(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ(KindOf((*read)[0]), typeid(UIDataRoot));
  EXPECT_EQ(KindOf((*read)[1]), typeid(UIData));
  EXPECT_EQ((*read)[1]->id, "r1");
  EXPECT_EQ((*read)[1]->childrenIDs, (std::vector<std::string>{"c1", "c2"}));
  const auto& original = list[1]->propertyData;
  const auto& copy = (*read)[1]->propertyData;
  ASSERT_EQ(copy.size(), original.size());
  for (size_t i = 0; i < copy.size(); ++i) {
    EXPECT_EQ(KindOf(copy[i]), KindOf(original[i])) << i;
    EXPECT_EQ(copy[i]->key, original[i]->key) << i;
  }
  // Writing what was read gives the same text.
  EXPECT_EQ(UIDataFormat::WriteList(*read), text);

  auto tint = std::static_pointer_cast<ColorPropertyData>(copy[11]);
  EXPECT_EQ(tint->data, engine::Color(0.25f, 0.5f, 0.75f, 1.f));
  auto answers = std::static_pointer_cast<AnswerDependentPropertyData>(copy[14]);
  EXPECT_EQ(answers->mode, AnswerDependentPropertyData::Mode::Locked);
  EXPECT_FALSE(std::static_pointer_cast<StringPropertyData>(copy[15])->data);
}

TEST_F(UIDataFormatTest, WritesExactTagsFirstCompactNullsAndColourOrder) {
  auto record = RecordOfEveryKind();
  const std::string text = UIDataFormat::WriteRecord(*record);
  // rfind with start 0 can match only at the very beginning, so this is a starts-with test: $type
  // comes first and id second.
  EXPECT_EQ(text.rfind("{\"$type\":\"" + Tagged("UIData") + "\",\"id\":\"r1\"", 0), 0u) << text;
  EXPECT_NE(text.find("{\"$type\":\"" + Tagged("StringPropertyData") +
                      "\",\"key\":\"label\","
                      "\"data\":\"Breaker\"}"),
            std::string::npos);
  EXPECT_NE(text.find("\"data\":{\"a\":1.0,\"r\":0.25,\"g\":0.5,\"b\":0.75}"), std::string::npos);
  // The closing brace is part of the search, so a number with more digits after 0.1 would not
  // match.
  EXPECT_NE(text.find("\"data\":0.1}"), std::string::npos);
  EXPECT_NE(text.find("\"glyphUnicode\":null"), std::string::npos);
  EXPECT_NE(text.find("\"key\":\"note\",\"data\":null"), std::string::npos);
  EXPECT_NE(text.find("\"mode\":1"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Works as a check for compact output because no text in the record contains a colon followed by
  // a space; the audio address has a slash after its colon.
  EXPECT_EQ(text.find(": "), std::string::npos);
}

TEST_F(UIDataFormatTest, NestedClassTagUsesPlus) {
  EXPECT_EQ(UIDataFormat::Tag("UIRootLoader+ActionObjectAdminData"),
            "Quorvanta.UI.ResourceUI.UIRootLoader+ActionObjectAdminData, Assembly-CSharp");
}

// Null lists are read as empty ones. An object without a tag falls back to a plain record in the
// list and to the base PropertyData in the bag. A record stored without an id gets one of 36
// characters, 32 hex digits and 4 hyphens.
TEST_F(UIDataFormatTest, MissingMembersAndUntaggedObjects) {
  const std::string text = "[{\"$type\":\"" + Tagged("UIData") +
                           "\",\"childrenIDs\":null,\"propertyData\":null},"
                           "{\"id\":\"plain\",\"propertyData\":[{\"key\":\"k\",\"data\":5}]}]";
  auto read = UIDataFormat::ReadList(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  // No stored id: a fresh GUID.
  EXPECT_EQ((*read)[0]->id.size(), 36u);
  EXPECT_TRUE((*read)[0]->propertyData.empty());
  EXPECT_EQ((*read)[1]->id, "plain");
  ASSERT_EQ((*read)[1]->propertyData.size(), 1u);
  EXPECT_EQ(KindOf((*read)[1]->propertyData[0]), typeid(PropertyData));
  EXPECT_EQ((*read)[1]->propertyData[0]->key, "k");
}

// A tag counts only as the first member. Property late has its tag second, so it is read as the
// base kind and yields two notes, one for the tag and one for data, although BoolPropertyData
// would have taken the data. Notes come in document order, each naming the record and, where there
// is one, the property.
TEST_F(UIDataFormatTest, MembersTheReadDropsAreNamedOneLineEach) {
  const std::string text = "[{\"$type\":\"" + Tagged("UIData") +
                           "\",\"id\":\"r1\",\"colour\":\"red\",\"propertyData\":["
                           "{\"$type\":\"" +
                           Tagged("StringPropertyData") +
                           "\",\"key\":\"label\",\"data\":\"Fan\",\"text\":\"Fan\"},"
                           "{\"key\":\"plain\",\"data\":5},"
                           "{\"key\":\"late\",\"$type\":\"" +
                           Tagged("BoolPropertyData") + "\",\"data\":true}]}]";
  std::vector<std::string> ignored;
  auto read = UIDataFormatNotes::ReadList(text, ignored);
  ASSERT_TRUE(read);
  EXPECT_EQ(ignored, (std::vector<std::string>{
                         "record \"r1\" has no field \"colour\"; it is ignored",
                         "record \"r1\", property \"label\" has no field \"text\"; it is ignored",
                         "record \"r1\", property \"plain\" has no field \"data\"; it is ignored",
                         "record \"r1\", property \"late\": \"$type\" is not the first member; "
                         "it is ignored",
                         "record \"r1\", property \"late\" has no field \"data\"; it is ignored"}));

  // Everything a writer writes reads back without a note.
  ignored.clear();
  ASSERT_TRUE(UIDataFormatNotes::ReadList(UIDataFormat::WriteList({RecordOfEveryKind()}), ignored));
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(ignored.empty()) << ignored.front();
}

TEST_F(UIDataFormatTest, TheLoaderLogsIgnoredMembersWithTheDocument) {
  // The capture has to be in place before the load, or the warning would pass it by.
  engine::LogCapture log;
  // childrenIds differs from the real childrenIDs only in the case of one letter, and that is
  // enough to make it unknown: the child link is dropped, but the load still succeeds.
  const std::string text = "[{\"id\":\"r1\",\"childrenIds\":[\"c1\"]}]";
  ASSERT_TRUE(UIRootLoader::LoadUIDataFromJson(text, "rd-ui-guide"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "UI document \"rd-ui-guide\": record \"r1\" has no field \"childrenIds\"; "
                      "it is ignored"),
            1u);
}

// An answer dependence made empty, or read without its answers, writes an empty list that
// reads back as one; the one-answer constructor holds just that answer.
TEST_F(UIDataFormatTest, AnEmptyAnswerDependenceIsWrittenAsAnEmptyList) {
  const AnswerDependentPropertyData made;
  // Comparing with an empty array also rules out null, which a missing list could otherwise turn
  // into.
  EXPECT_EQ(UIDataFormat::WriteProperty(made)["answers"], engine::Json::array());

  const engine::Json stored = {{"$type", Tagged("AnswerDependentPropertyData")}, {"key", "q1"}};
  auto read =
      std::dynamic_pointer_cast<AnswerDependentPropertyData>(UIDataFormat::ReadProperty(stored));
  ASSERT_NE(read, nullptr);
  const engine::Json written = UIDataFormat::WriteProperty(*read);
  EXPECT_EQ(written["answers"], engine::Json::array());
  auto again =
      std::dynamic_pointer_cast<AnswerDependentPropertyData>(UIDataFormat::ReadProperty(written));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->answers, nullptr);
  EXPECT_TRUE(again->answers->empty());
  EXPECT_FALSE(again->IsCorrectAnswer(""));

  const AnswerDependentPropertyData one("q1", "Yes");
  EXPECT_EQ(one.key, "q1");
  EXPECT_EQ(one.mode, AnswerDependentPropertyData::Mode::Hidden);
  EXPECT_TRUE(one.IsCorrectAnswer("Yes"));
  EXPECT_FALSE(one.IsCorrectAnswer("No"));
  EXPECT_EQ(UIDataFormat::WriteProperty(one)["answers"], engine::Json::array({"Yes"}));
}

TEST_F(UIDataFormatTest, BadDocumentsYieldNoList) {
  const std::string record = "{\"$type\":\"" + Tagged("UIData") + "\",\"id\":\"a\"}";
  // Wraps one property of the given kind in an otherwise valid record, so that the tag or the
  // value is the one thing wrong.
  auto property = [](const std::string& kind, const std::string& data) {
    return "[{\"id\":\"a\",\"propertyData\":[{\"$type\":\"" + Tagged(kind) +
           "\",\"key\":\"k\",\"data\":" + data + "}]}]";
  };
  std::string deep(200, '[');
  deep += std::string(200, ']');
  // 4294967296 is 2 to the power 32: cut down to 32 bits it would pass as 0. 1e300 is a valid
  // double but far above the float limit of about 3.4e38. The System.IO.File tag lies outside the
  // Quorvanta prefix and is refused, whereas an unknown kind under that prefix is kept, as the
  // next test shows.
  const std::pair<std::string, std::string> cases[] = {
      {"empty", ""},
      {"malformed", "[{\"id\":"},
      {"root object", record},
      {"record not an object", "[" + record + ",5]"},
      {"property tag where a record is expected",
       "[{\"$type\":\"" + Tagged("IntPropertyData") + "\"}]"},
      {"record tag where a property is expected", property("UIData", "1")},
      {"general type name", "[{\"$type\":\"System.IO.File, mscorlib\"}]"},
      {"integer out of range", property("IntPropertyData", "4294967296")},
      {"float out of range", property("FloatPropertyData", "1e300")},
      {"wrong value type", property("BoolPropertyData", "\"yes\"")},
      {"id not a text", "[{\"id\":3}]"},
      {"deep nesting", deep},
      {"invalid UTF-8", "[{\"id\":\"\xff\xfe\"}]"},
  };
  // Each text goes through both entries: ReadList has to yield no list and give a reason, and the
  // loader has to turn it down as well.
  for (const auto& [name, text] : cases) {
    std::string error;
    EXPECT_FALSE(UIDataFormat::ReadList(text, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_FALSE(UIRootLoader::LoadUIDataFromJson(text, "doc-1")) << name;
  }
}

// A kind of this system that this build does not know is kept as read, so that a save
// writes it back unchanged; an edit of a kept record rewrites only what it changed.
TEST_F(UIDataFormatTest, UnknownKindsAreKeptAndWrittenBackAsRead) {
  // axes stands between id and childrenIDs, so comparing the text also catches a kept member that
  // changes its place.
  const std::string chart = "{\"$type\":\"" + Tagged("WireGaugeChartData") +
                            "\",\"id\":\"c\",\"axes\":{\"x\":[1,2]},\"childrenIDs\":[\"a\"]}";
  const std::string needle = "{\"$type\":\"" + Tagged("GaugeNeedlePropertyData") +
                             "\",\"key\":\"n\",\"data\":{\"turns\":3}}";
  const std::string plain = "{\"$type\":\"" + Tagged("UIData") +
                            "\",\"id\":\"a\",\"childrenIDs\":[],\"propertyData\":[" + needle + "]}";
  const std::string text = "[" + chart + "," + plain + "]";
  auto read = UIDataFormat::ReadList(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  // Though the kind is unknown, its id and childrenIDs are still read into the record, so its
  // links stay usable.
  EXPECT_EQ((*read)[0]->id, "c");
  EXPECT_EQ((*read)[0]->childrenIDs, (std::vector<std::string>{"a"}));
  ASSERT_EQ((*read)[1]->propertyData.size(), 1u);
  EXPECT_EQ((*read)[1]->propertyData[0]->key, "n");
  EXPECT_EQ(UIDataFormat::WriteList(*read), text);
  (*read)[0]->childrenIDs.push_back("b");
  // Only the childrenIDs array grows, from ["a"] to ["a","b"]; the tag, the id and axes keep their
  // text and order, and the second record is written as it was read.
  EXPECT_EQ(UIDataFormat::WriteList(*read),
            "[{\"$type\":\"" + Tagged("WireGaugeChartData") +
                "\",\"id\":\"c\",\"axes\":{\"x\":[1,2]},\"childrenIDs\":[\"a\",\"b\"]}," + plain +
                "]");
}

TEST_F(UIDataFormatTest, RegionSectionIsShownButItsStoredTextIsWrittenBack) {
  // Set before the read, because the variant is chosen then: afterwards data already holds just
  // "240v".
  ActivityController::region_str() = "za";
  // The backslashes belong to the text: in the raw string they are JSON escapes, so the value is
  // {{"us":"120v","za":"240v"}} once the document is parsed.
  const std::string stored = R"({{\"us\":\"120v\",\"za\":\"240v\"}})";
  const std::string text = "[{\"$type\":\"" + Tagged("UIData") +
                           "\",\"id\":\"a\",\"childrenIDs\":[],\"propertyData\":[{\"$type\":\"" +
                           Tagged("StringPropertyData") + "\",\"key\":\"label\",\"data\":\"" +
                           stored + "\"},{\"$type\":\"" + Tagged("StringListPropertyData") +
                           "\",\"key\":\"l\",\"data\":[\"" + stored + "\",\"x\"]}]}]";
  auto read = UIDataFormat::ReadList(text);
  ASSERT_TRUE(read);
  auto label = std::static_pointer_cast<StringPropertyData>((*read)[0]->propertyData[0]);
  EXPECT_EQ(label->data, "240v");
  auto list = std::static_pointer_cast<StringListPropertyData>((*read)[0]->propertyData[1]);
  EXPECT_EQ(*list->data, (std::vector<std::string>{"240v", "x"}));
  // Unchanged values keep every region's variant.
  EXPECT_EQ(UIDataFormat::WriteList(*read), text);
  // A changed value is written as changed.
  label->data = "230v";
  (*list->data)[0] = "230v";
  // Both values were changed, so no trace of the us variant may be left: a stored text written
  // back for either would still contain 120v.
  const std::string changed = UIDataFormat::WriteList(*read);
  EXPECT_EQ(changed.find("120v"), std::string::npos);
  EXPECT_NE(changed.find("\"data\":\"230v\""), std::string::npos);
}

TEST_F(UIDataFormatTest, AnswerKeyReadsDataOrAnswersWithoutTouchingTheTexts) {
  // The word answers occurs in an id and in an answer as well as being a member name, so replacing
  // it blindly in the text would damage the values.
  const std::vector<AnswerKey> answers{{"q-answers", "answers here"}, {"q2", "2"}};
  const std::string text = UIDataFormat::WriteAnswerKey(answers);
  EXPECT_EQ(text,
            R"({"Data":[{"id":"q-answers","answer":"answers here"},{"id":"q2","answer":"2"}]})");
  EXPECT_EQ(UIDataFormat::ReadAnswerKey(text), answers);
  EXPECT_EQ(
      UIDataFormat::ReadAnswerKey(
          R"({"answers":[{"id":"q-answers","answer":"answers here"},{"id":"q2","answer":"2"}]})"),
      answers);
  EXPECT_FALSE(UIDataFormat::ReadAnswerKey(R"({"other":[]})"));
  EXPECT_FALSE(UIDataFormat::ReadAnswerKey("{"));
  EXPECT_FALSE(UIDataFormat::ReadAnswerKey(R"({"Data":[{"id":1}]})"));
}

TEST_F(UIDataFormatTest, AdminListsRoundTripAndRefuseOtherKinds) {
  ActionObjectAdminData valve("valve-1");
  // The constructor has to supply the list already, as this line goes straight through the
  // pointer.
  valve.expectedStateNames->push_back("open");
  const std::vector<ActionObjectAdminData> actions{valve, ActionObjectAdminData("switch")};
  const std::string actionText = UIDataFormat::WriteActionObjectAdminData(actions);
  EXPECT_EQ(actionText.rfind("[{\"$type\":\"" + Tagged("UIRootLoader+ActionObjectAdminData") +
                                 "\",\"actionID\":\"valve-1\",\"expectedStateNames\":[\"open\"]}",
                             0),
            0u);
  EXPECT_EQ(UIDataFormat::ReadActionObjectAdminData(actionText), actions);

  // The second text is JSON itself, so its quotes must be escaped on writing and restored on
  // reading.
  const std::vector<InspectionTargetAdminData> targets{{"panel", "{\"a\":1}"}};
  const std::string targetText = UIDataFormat::WriteInspectionTargetAdminData(targets);
  EXPECT_EQ(UIDataFormat::ReadInspectionTargetAdminData(targetText), targets);
  // A list of the other kind, or not a list, is refused.
  EXPECT_FALSE(UIDataFormat::ReadInspectionTargetAdminData(actionText));
  EXPECT_FALSE(UIDataFormat::ReadActionObjectAdminData("{}"));
  EXPECT_FALSE(UIDataFormat::ReadActionObjectAdminData(R"([{"actionID":5}])"));
}

}  // namespace
}  // namespace Quorvanta::Tests
