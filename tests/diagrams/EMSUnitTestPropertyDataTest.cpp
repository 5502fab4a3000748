/*
 * Checks how a test entry travels between a card's JSON and its typed fields. Card wraps a string
 * of members into a one-card document, and ReadTest or ReadList turns that into records. The cases
 * then write the entry back, edit it, feed it malformed members, or convert it to a runnable test.
 * The central rule is that an unedited entry is written back as it was read, while an edited one
 * is rebuilt from its fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diagrams/authoring/EMSUnitTestPropertyData.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

using Electrical::EMSAssertionType;
using Electrical::ThresholdCondition;

// A card holding a test in the author's own spelling: whole numbers, an unknown member.
std::string Card(const std::string& members) {
  // The result is a list with one card holding one property, which is why the cases index with [0]
  // at both levels.
  return R"([{"$type":")" + UIDataFormat::Tag("UIData") +
         R"(","id":"card","childrenIDs":[],"propertyData":[{"$type":")" +
         UIDataFormat::Tag("EMSUnitTestPropertyData") + R"(","key":"EMSUnitTest",)" + members +
         "}]}]";
}

constexpr const char* kMembers =
    R"("actions":[{"locale":[3],"type":0,"property":0,"state":1,"value":0,"timeout":0}],)"
    R"("assertions":[{"type":2,"locale1":[5,0],"locale2":[5,1],"property":0,)"
    R"("targetState":0,"propertyCondition":0,"propertyValue":24}],"note":"kept")";

// EXPECT stands here because ASSERT needs a function returning void; the null return tells the
// caller to stop.
std::shared_ptr<EMSUnitTestPropertyData> ReadTest(const std::string& text) {
  std::string error;
  auto records = UIDataFormat::ReadList(text, &error);
  EXPECT_TRUE(records) << error;
  if (!records) return nullptr;
  return (*records)[0]->GetPropertyData<EMSUnitTestPropertyData>(EMSUnitTestPropertyData::kKey);
}

TEST(EMSUnitTestPropertyDataTest, ReadsTheFieldsAndWritesAnUneditedEntryBackUnchanged) {
  const std::string text = Card(kMembers);
  auto records = UIDataFormat::ReadList(text);
  ASSERT_TRUE(records);
  auto test = (*records)[0]->GetPropertyData<EMSUnitTestPropertyData>("EMSUnitTest");
  ASSERT_TRUE(test);
  ASSERT_EQ(test->actions.size(), 1u);
  EXPECT_EQ(test->actions[0].locale, std::vector<int32_t>{3});
  EXPECT_EQ(test->actions[0].state, Electrical::StateName(1));
  ASSERT_EQ(test->assertions.size(), 1u);
  EXPECT_EQ(test->assertions[0].locale2, (std::vector<int32_t>{5, 1}));
  EXPECT_FLOAT_EQ(test->assertions[0].propertyValue, 24.0f);
  // The expected value is the parsed input itself, so the unknown note member has to come back as
  // well.
  const engine::Json stored = engine::Json::parse(text)[0]["propertyData"][0];
  EXPECT_EQ(engine::DumpJson(UIDataFormat::WriteProperty(*test)), engine::DumpJson(stored));
  // A pasted copy is still the unedited entry.
  auto copy = std::static_pointer_cast<EMSUnitTestPropertyData>(test->Clone());
  EXPECT_EQ(UIDataFormat::WriteProperty(*copy), UIDataFormat::WriteProperty(*test));
}

TEST(EMSUnitTestPropertyDataTest, AnEditedEntryIsWrittenFromItsFields) {
  auto test = ReadTest(Card(kMembers));
  ASSERT_TRUE(test);
  // 12.5 is exact in binary, so it survives the step from float to double that is compared below.
  test->assertions[0].propertyValue = 12.5f;
  test->actions.clear();
  const engine::Json written = UIDataFormat::WriteProperty(*test);
  EXPECT_EQ(written["key"], "EMSUnitTest");
  EXPECT_TRUE(written["actions"].empty());
  EXPECT_DOUBLE_EQ(written["assertions"][0]["propertyValue"].get<double>(), 12.5);
  // The class has no field for note, so it is lost once the entry is rebuilt from its fields.
  EXPECT_FALSE(written.contains("note"));
  // What was written reads back to the same fields.
  std::string error;
  auto again = std::dynamic_pointer_cast<EMSUnitTestPropertyData>(
      UIDataFormat::ReadProperty(written, &error));
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(again->actions.empty());
  EXPECT_FLOAT_EQ(again->assertions[0].propertyValue, 12.5f);
}

TEST(EMSUnitTestPropertyDataTest, EntriesThatDoNotReadRefuseTheDocument) {
  // A number in place of a list, a string in place of an index list, and a string in place of a
  // numeric type.
  for (const char* members : {R"("actions":5)", R"("assertions":[{"locale1":"5"}])",
                              R"("actions":[{"type":"setState"}])"}) {
    std::string error;
    EXPECT_FALSE(UIDataFormat::ReadList(Card(members), &error)) << members;
    EXPECT_FALSE(error.empty()) << members;
  }
  // Absent lists are empty lists.
  auto empty = ReadTest(Card(R"("actions":null)"));
  // The text covers both forms at once: actions is null and assertions is left out.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->actions.empty());
  EXPECT_TRUE(empty->assertions.empty());
}

TEST(EMSUnitTestPropertyDataTest, TheInverseTestTurnsEveryCondition) {
  auto test = ReadTest(Card(kMembers));
  ASSERT_TRUE(test);
  const Electrical::EMSUnitTest plain = test->ToTest();
  const Electrical::EMSUnitTest inverse = test->ToInverseTest();
  ASSERT_EQ(plain.assertions.size(), 1u);
  ASSERT_EQ(inverse.assertions.size(), 1u);
  EXPECT_EQ(plain.assertions[0].type, EMSAssertionType::pd);
  EXPECT_EQ(inverse.assertions[0].propertyCondition,
            Electrical::InvertCondition(plain.assertions[0].propertyCondition));
  // Without this check, an InvertCondition that returned its argument would pass the comparison
  // above.
  EXPECT_NE(inverse.assertions[0].propertyCondition, plain.assertions[0].propertyCondition);
  EXPECT_EQ(plain.actions.size(), 1u);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
