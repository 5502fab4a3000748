/*
 * Drives text prompts and multi-field prompts through DialogManager::ShowPrompt and checks what
 * the user's answers turn into. A prompt owns a list of fields. Text typed into a field is
 * validated at once, and the result decides whether the affirmative button can be used. Pressing
 * that button hands the field values to the callbacks in field order and hides the prompt, while
 * cancelling or clicking the background delivers no value. The tests reach the fields through
 * prompt->fields and need a Frame() before they read any layout size.
 */
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogManager;
using UI::DialogPrompt;
using UI::DialogPromptCheckboxField;
using UI::DialogPromptTextField;

class DialogPromptTest : public DialogFixture {};

TEST_F(DialogPromptTest, TheButtonWaitsForOneCharacterAndDeletingItShowsTheMessage) {
  std::vector<std::string> names;
  DialogPrompt* prompt = DialogManager::ShowPrompt(
      "Card name", [&](std::string text) { names.push_back(text); }, "Create", "New Card", nullptr,
      {}, "Cancel");
  ASSERT_NE(prompt, nullptr);
  // The single-string overload builds one text field and puts it at index 0. The static_cast is
  // unchecked, so a change to the kind or order of fields has to be matched here.
  auto* field = static_cast<DialogPromptTextField*>(prompt->fields[0].get());
  EXPECT_FALSE(prompt->affirmativeEnabled());
  EXPECT_FALSE(prompt->affirmativeButton->GetComponent<engine::Button>()->interactable());
  // Calling the handler directly bypasses the disabled engine button, so this shows that the
  // prompt itself also refuses to answer while a field is invalid.
  prompt->AffirmativeButtonClicked();
  EXPECT_TRUE(prompt->isShown()) << "no answers with an invalid field";

  field->inputField->text("a");
  EXPECT_TRUE(prompt->affirmativeEnabled());
  EXPECT_FALSE(!field->validationMessage().empty());
  field->inputField->text("");
  EXPECT_FALSE(prompt->affirmativeEnabled());
  EXPECT_EQ(field->validationMessage(), "Can't be empty");

  field->inputField->text("Breaker");
  prompt->AffirmativeButtonClicked();
  // Exactly one entry is expected: the refused press above must not have pushed an empty name, and
  // the earlier "a" was never confirmed.
  EXPECT_EQ(names, std::vector<std::string>{"Breaker"});
  EXPECT_FALSE(prompt->isShown());
}

TEST_F(DialogPromptTest, TheMessageLineAddsItsHeightToTheField) {
  DialogPrompt* prompt = DialogManager::ShowPrompt("Name", {}, "OK", "T", nullptr, {}, "");
  auto* field = static_cast<DialogPromptTextField*>(prompt->fields[0].get());
  Frame();
  // Empty, the box is 13 high beside a 19.2 label; the 12-point message adds 14.4 + 2.
  EXPECT_FLOAT_EQ(field->minHeight(), 19.2f + 14.4f + 2.0f);
  // The content adds 5 above and 5 below the field, so with the message showing it is 35.6 + 10 =
  // 45.6 high.
  EXPECT_FLOAT_EQ(prompt->contentHeight, 5.0f + field->minHeight() + 5.0f);
  // With a character the box is min(16.8 + 13, 30) and the message goes.
  field->inputField->text("x");
  // Sizes change in the per-frame layout, not in the text setter, so the new heights can be read
  // only after another frame.
  Frame();
  // The box now decides the height: 16.8 + 13 = 29.8 stays just under the cap of 30 and is taller
  // than the 19.2 label.
  EXPECT_FLOAT_EQ(field->minHeight(), 29.8f);
  EXPECT_FLOAT_EQ(prompt->contentHeight, 5.0f + 29.8f + 5.0f) << "laid out again on the change";
}

TEST_F(DialogPromptTest, ATextFieldAndACheckboxAnswerInFieldOrder) {
  std::vector<std::string> order;
  DialogPrompt::Fields fields{
      std::make_shared<DialogPromptTextField>(
          "Label", [&](std::string) { order.push_back("text"); }, "Panel A"),
      nullptr,  // skipped
      std::make_shared<DialogPromptCheckboxField>(
          "Locked", [&](bool) { order.push_back("checkbox"); }, true)};
  DialogPrompt::Answers answers;
  DialogPrompt* prompt = DialogManager::ShowPrompt(
      fields, [&](DialogPrompt::Answers a) { answers = a; }, "Save", "Edit", nullptr, {}, "");
  // Three entries go in and two come out. The null one is dropped before the answers are numbered,
  // so the checkbox answers at index 1, not 2.
  ASSERT_EQ(prompt->fields.size(), 2u);
  prompt->AffirmativeButtonClicked();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(std::get<std::string>(answers[0]), "Panel A");
  // std::get throws if the variant holds another type, so these two lines check the answer's type
  // as well as its value.
  EXPECT_EQ(std::get<bool>(answers[1]), true);
  EXPECT_EQ(order, (std::vector<std::string>{"text", "checkbox"}));
}

TEST_F(DialogPromptTest, TheFirstTextFieldHasTheFocusOnceShown) {
  DialogPrompt::Fields fields{std::make_shared<DialogPromptCheckboxField>("Flag"),
                              std::make_shared<DialogPromptTextField>("First"),
                              std::make_shared<DialogPromptTextField>("Second")};
  DialogPrompt* prompt = DialogManager::ShowPrompt(fields, "OK", "", nullptr, {}, "");
  // Index 1, because the checkbox at 0 takes no keyboard focus and the prompt has to look past it
  // for the first text field.
  auto* first = static_cast<DialogPromptTextField*>(prompt->fields[1].get());
  EXPECT_EQ(UI::KeyboardFocus::holder(), first->inputField->sceneObject());
  first->inputField->OnDeselect();
  EXPECT_EQ(UI::KeyboardFocus::holder(), nullptr);
}

TEST_F(DialogPromptTest, AFieldWithoutValidatorNeverDisablesTheButton) {
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
      "Optional", engine::Delegate<std::string>(), "", nullptr)};
  DialogPrompt* prompt = DialogManager::ShowPrompt(fields, "OK", "", nullptr, {}, "");
  auto* field = static_cast<DialogPromptTextField*>(prompt->fields[0].get());
  // Starting empty, filling and emptying again covers both directions of change. With a null
  // validator, the emptied field must not bring back the "Can't be empty" state.
  for (const char* text : {"", "x", ""}) {
    field->inputField->text(text);
    EXPECT_TRUE(prompt->affirmativeEnabled());
    EXPECT_FALSE(!field->validationMessage().empty());
  }
}

TEST_F(DialogPromptTest, ClosingOtherwiseDeliversNothing) {
  bool answered = false;
  bool dismissed = false;
  DialogPrompt* prompt = DialogManager::ShowPrompt(
      "Name", [&](std::string) { answered = true; }, "x", "OK", "T", nullptr,
      [&] { dismissed = true; }, "Cancel");
  prompt->DismissiveButtonClicked();
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(answered);
  DialogPrompt* other = DialogManager::ShowPrompt(
      "Name", [&](std::string) { answered = true; }, "x", "OK", "T", nullptr, {}, "");
  // This prompt was shown without a dismiss callback or a dismissive button, so the background
  // click is the way to close it here, and it must cope with the empty delegate.
  other->OnBackgroundClick();
  EXPECT_FALSE(other->isShown());
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace Quorvanta::Tests
