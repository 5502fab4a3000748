/*
 * Exercises the prompt through which a card's test entry is edited as JSON text. Save drives the
 * prompt the way a user would: open it on the card, fill its first field, confirm. The checks then
 * read the result back from the card through CardTest and TestJson. GoogleTest builds a new
 * fixture for each case, so each starts with a card that has no entry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diagrams/authoring/EMSUnitTestEditor.h"
#include "diagrams/authoring/EMSUnitTestPropertyData.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::UI::ResourceUI::testing {
namespace {

constexpr const char* kTest =
    R"({"key":"EMSUnitTest","actions":[{"locale":[3],"type":0,"property":0,"state":1,"value":0,"timeout":0}],)"
    R"("assertions":[{"type":2,"locale1":[5,0],"locale2":[5,1],"property":0,"targetState":0,)"
    R"("propertyCondition":0,"propertyValue":24}]})";

class EMSUnitTestEditorTest : public Tests::DialogFixture {
 protected:
  // Opens the card's prompt, types `text` and saves.
  void Save(const std::string& text) {
    // A failed ASSERT returns from Save alone; the calling test goes on with its next line.
    UI::DialogPrompt* prompt = EMSUnitTestEditor::Open(card);
    ASSERT_NE(prompt, nullptr);
    // The cast is unchecked, so the prompt's first field has to be the text field.
    auto* field = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
    field->inputField->text(text);
    prompt->AffirmativeButtonClicked();
  }
  std::shared_ptr<UIData> card = std::make_shared<UIData>();
};

TEST_F(EMSUnitTestEditorTest, ThePromptShowsTheEntryAndSavingStoresItUnderItsKey) {
  EXPECT_EQ(EMSUnitTestEditor::TestJson(*card), "null");
  const auto option = EMSUnitTestEditor::OptionFor(card);
  EXPECT_EQ(option->text, "Set EMS Unit Test");
  UI::DialogPrompt* prompt = EMSUnitTestEditor::Open(card);
  ASSERT_NE(prompt, nullptr);
  auto* field = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
  EXPECT_EQ(field->label, "EMS Unit Test Json");
  EXPECT_EQ(field->inputField->text(), "null");
  // Save opens a prompt of its own, so the one opened above is never confirmed.
  Save(kTest);
  const auto stored = EMSUnitTestEditor::CardTest(*card);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->key, "EMSUnitTest");
  ASSERT_EQ(stored->actions.size(), 1u);
  ASSERT_EQ(stored->assertions.size(), 1u);
  EXPECT_FLOAT_EQ(stored->assertions[0].propertyValue, 24.0f);
  // The prefilled text carries no type names and reads back as the same entry.
  const std::string shown = EMSUnitTestEditor::TestJson(*card);
  EXPECT_EQ(shown.find("$type"), std::string::npos);
  const auto again = EMSUnitTestEditor::ReadTestJson(shown);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->assertions, stored->assertions);
}

TEST_F(EMSUnitTestEditorTest, TextThatIsNoEntryLeavesThePreviousOneInPlace) {
  Save(kTest);
  const auto before = EMSUnitTestEditor::CardTest(*card);
  ASSERT_NE(before, nullptr);
  // Well-formed JSON with a valid type name of another kind, so a refusal must come from the type
  // and not from the syntax.
  const std::string foreign =
      R"({"$type":")" + UIDataFormat::Tag("StringPropertyData") + R"(","key":"x","value":"y"})";
  for (const std::string text : {"null", "{", "[1,2]", R"({"actions":"many"})", foreign.c_str()}) {
    Save(text);
    // This compares pointers: the very same object must stay on the card, not merely an equal one.
    EXPECT_EQ(EMSUnitTestEditor::CardTest(*card), before) << text;
  }
  // The record format's own type name is accepted.
  const std::string typed = R"({"actions":[],"$type":")" +
                            UIDataFormat::Tag("EMSUnitTestPropertyData") + R"(","assertions":[]})";
  Save(typed);
  const auto after = EMSUnitTestEditor::CardTest(*card);
  ASSERT_NE(after, nullptr);
  // A different pointer shows that the accepted text replaced the entry instead of changing the
  // old object.
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->actions.empty());
}

TEST_F(EMSUnitTestEditorTest, AnotherKindUnderTheKeyIsNoTest) {
  // The key matches but the type does not, so a lookup by key alone would wrongly find a test
  // here.
  card->SetPropertyData(std::make_shared<StringPropertyData>("EMSUnitTest", "text"));
  EXPECT_EQ(EMSUnitTestEditor::CardTest(*card), nullptr);
  EXPECT_EQ(EMSUnitTestEditor::TestJson(*card), "null");
  Save(kTest);
  EXPECT_NE(EMSUnitTestEditor::CardTest(*card), nullptr) << "the entry with the key is replaced";
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI::testing
