/*
 * Checks how a wire record is read from JSON, written back, cloned and resolved to model nodes.
 * Read passes a text through the general property reader, and the tests splice good, missing or
 * bad members after a shared type tag. The legacy colour tests go one step further and build a
 * wire, because that step may rewrite the record's colour list. The last test stores records in a
 * property bag, where the key decides which one stays.
 */
#include <gtest/gtest.h>

#include "resource_ui/UIDataFormat.h"
#include "tests/diagrams/DiagramFixture.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using engine::Json;

// Gives null both when the reader refuses the object and when it yields another kind of property,
// so a test that expects a record asserts on it before use.
std::shared_ptr<WirePropertyData> Read(const std::string& text, std::string* error = nullptr) {
  const Json object = Json::parse(text);
  return std::dynamic_pointer_cast<WirePropertyData>(UIDataFormat::ReadProperty(object, error));
}

// The type member without its braces, so that each test can add further members after a comma.
const std::string kTag = "\"$type\":\"Quorvanta.UI.ResourceUI.WirePropertyData, Assembly-CSharp\"";

class DiagramWireRecordTest : public DiagramTest {};

TEST_F(DiagramWireRecordTest, ARecordRoundTripsThroughItsJson) {
  WirePropertyData record;
  record.key = "3f2c1a9e-0b7d-4e61-9a53-2d8c7b6e5f41";
  record.wireType = Instruments::WireType::Neutral;
  record.name = "Lamp->T0 to Heater->T1";
  record.startTermInd = 0;
  record.endTermInd = 1;
  record.startLocInd = std::vector<int32_t>{0};
  record._endLocGuid = "00000000-0000-0000-0000-000000000001";
  record.endLocInd = std::vector<int32_t>{1};
  *record.corners = {{4, 5}, {4, 9}};
  *record.colors = {engine::Color(1, 0, 0, 1), engine::Color(1, 1, 1, 1)};
  record.stripeLength = 2;
  record.overlap = true;

  const Json written = UIDataFormat::WriteProperty(record);
  // Members that were left unset are written as null.
  EXPECT_TRUE(written["_startLocGuid"].is_null());
  EXPECT_TRUE(written["col"].is_null());
  EXPECT_EQ(written["colors"][0], Json::parse(R"({"a":1.0,"r":1.0,"g":0.0,"b":0.0})"));

  auto back = std::dynamic_pointer_cast<WirePropertyData>(UIDataFormat::ReadProperty(written));
  ASSERT_NE(back, nullptr);
  // Comparing the two written forms covers what the writer emits, but a member it left out would
  // go unnoticed, so some are also checked on the record itself.
  EXPECT_EQ(UIDataFormat::WriteProperty(*back), written);
  EXPECT_EQ(back->wireType, Instruments::WireType::Neutral);
  EXPECT_EQ(back->corners->size(), 2u);
  EXPECT_EQ(back->endLocInd, (std::vector<int32_t>{1}));
  EXPECT_TRUE(back->overlap);
}

TEST_F(DiagramWireRecordTest, MissingMembersKeepTheDefaults) {
  auto record = Read("{" + kTag + ",\"key\":\"k\",\"startLocInd\":[2]}");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->stripeLength, 3);
  EXPECT_EQ(record->wireType, Instruments::WireType::User_Set);
  EXPECT_TRUE(record->colors->empty());
  // An absent path leaves the optional unset, which differs from a path that is present but empty.
  EXPECT_FALSE(record->endLocInd.has_value());
}

TEST_F(DiagramWireRecordTest, ALegacyColourReplacesTheColoursOnceBuiltAndIsSavedAsAList) {
  auto record =
      Read("{" + kTag +
           ",\"key\":\"k\",\"col\":[1,0,0,1],\"colors\":[{\"a\":1,\"r\":0,\"g\":0,\"b\":1}]}");
  ASSERT_NE(record, nullptr);
  // The wire is built from this same record, so the change shows here: the list held blue, and the
  // legacy [1,0,0,1] replaces it with red.
  view->MakeNewWire(record);
  ASSERT_EQ(record->colors->size(), 1u);
  EXPECT_EQ((*record->colors)[0], engine::Color(1, 0, 0, 1));
  const Json saved = UIDataFormat::WriteProperty(*record);
  EXPECT_TRUE(saved["col"].is_null());
  EXPECT_EQ(saved["colors"].size(), 1u);
}

TEST_F(DiagramWireRecordTest, AShortLegacyColourIsIgnoredAndTheColoursStay) {
  // Two numbers instead of four do not make the reader refuse the record; it leaves the legacy
  // colour unset, and the blue list survives building the wire.
  auto record = Read(
      "{" + kTag + ",\"key\":\"k\",\"col\":[1,0],\"colors\":[{\"a\":1,\"r\":0,\"g\":0,\"b\":1}]}");
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->col.has_value());
  view->MakeNewWire(record);
  ASSERT_EQ(record->colors->size(), 1u);
  EXPECT_EQ((*record->colors)[0], engine::Color(0, 0, 1, 1));
}

TEST_F(DiagramWireRecordTest, BadMembersRefuseTheRecord) {
  // Each entry breaks one member in its own way: text for a number, text for a coordinate, a
  // fraction for an index, a number for a flag and an object for a list. One bad member is enough
  // to refuse the whole record.
  for (const char* members : {"\"stripeLength\":\"three\"", "\"corners\":[{\"x\":\"a\"}]",
                              "\"startLocInd\":[1.5]", "\"overlap\":1", "\"colors\":{}"}) {
    SCOPED_TRACE(members);
    std::string error;
    EXPECT_EQ(Read("{" + kTag + ",\"key\":\"k\"," + members + "}", &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(DiagramWireRecordTest, AnUnknownWireTypeDrawsInItsOwnColours) {
  auto record = Read("{" + kTag + ",\"key\":\"k\",\"wireType\":12}");
  ASSERT_NE(record, nullptr);
  // The reader accepts 12 as it stands; the fallback to User_Set is made when the drawn type is
  // asked for.
  EXPECT_EQ(record->drawnType(), Instruments::WireType::User_Set);
  record->wireType = Instruments::WireType::Ground_Bare;
  EXPECT_EQ(record->drawnType(), Instruments::WireType::Ground_Bare);
}

TEST_F(DiagramWireRecordTest, CloningATypedWireGivesAUserSetCopyWithTheSameColours) {
  auto record = Record({0}, 0, {1}, 1);
  record->wireType = Instruments::WireType::Neutral;
  record->stripeLength = 5;
  record->overlap = true;
  *record->colors = {engine::Color(1, 1, 1, 1)};
  auto copy = std::dynamic_pointer_cast<WirePropertyData>(record->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->key, record->key);
  EXPECT_EQ(copy->wireType, Instruments::WireType::User_Set);
  EXPECT_EQ(copy->stripeLength, 3);
  EXPECT_FALSE(copy->overlap);
  EXPECT_EQ(*copy->colors, *record->colors);
  // This compares the pointers, the line above the contents: the copy has equal colours in a list
  // of its own, so changing one leaves the other alone.
  EXPECT_NE(copy->colors, record->colors);
  EXPECT_EQ(copy->endLocInd, (std::vector<int32_t>{1}));
}

TEST_F(DiagramWireRecordTest, TheGuidIsTriedFirstThenThePath) {
  auto record = Record({0}, 0, {1}, 0);
  EXPECT_EQ(record->startLoc(), At({0}));
  record->_startLocGuid = "0f0f0f0f-0000-0000-0000-000000000000";  // names no node
  EXPECT_EQ(record->startLoc(), At({0}));
  record->_startLocGuid = "";
  EXPECT_EQ(record->startLoc(), At({0}));
  At({1})->guid = engine::Guid::Parse("0a0b0c0d-0000-0000-0000-000000000001").value();
  // The path still names node 0 while the guid now names node 1, so the result shows which of the
  // two is tried first.
  record->_startLocGuid = At({1})->guid.ToString();
  EXPECT_EQ(record->startLoc(), At({1}));
  EXPECT_EQ(record->endTerm(), Term(1, 0));
}

TEST_F(DiagramWireRecordTest, StoringASecondRecordWithTheSameKeyReplacesTheFirst) {
  PropertyBag bag;
  // Both records get the key "wire-0-0", since Record builds it from the terminal indices and
  // ignores the nodes.
  auto first = Record({0}, 0, {1}, 0);
  auto second = Record({1}, 0, {0}, 0);
  PropertyDataExtensions::SetPropertyData(bag, first);
  PropertyDataExtensions::SetPropertyData(bag, second);
  ASSERT_EQ(bag.size(), 1u);
  EXPECT_EQ(bag[0], second);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
