/*
 * Drives an input field through its setters, layout calls and input events, then reads the child
 * objects it updates: counter, validation line, label, box and underline. The fixture puts a new
 * field labelled "Name" on its own canvas for every test. Counter, validation and layout results
 * are read straight after the call that causes them. Only the focus test runs frames, because the
 * underline fades over time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/EmptyTextValidator.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/KeyboardFocus.h"

namespace Quorvanta::Tests {
namespace {

using namespace UI;

class MaterialInputFieldTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = engine::UIFactory::CreateCanvas();
    field = MaterialInputField::Create(canvas->transform());
    field->label("Name");
  }
  engine::Canvas* canvas = nullptr;
  MaterialInputField* field = nullptr;
};

TEST_F(MaterialInputFieldTest, CounterShowsCharactersLeftOnlyWithALimit) {
  struct Case {
    int32_t limit;
    std::string text;
    bool shown;
    std::string counter;
  };
  // A limit of 0 means no limit, so the counter is hidden and its text is not compared. With a
  // limit of 20, "abc" leaves 20 - 3 = 17. The last text is five bytes but three code points, so 5
  // - 3 = 2 remain, where a byte count would give 0.
  const std::vector<Case> cases = {{0, "abc", false, ""},
                                   {20, "abc", true, "17"},
                                   {5, "\xC3\xA9t\xC3\xA9", true, "2"}};  // counted in code points
  for (const Case& c : cases) {
    field->inputField->characterLimit(c.limit);
    field->text(c.text);
    // Called directly so that the check does not depend on whether the setters above refresh the
    // counter.
    field->UpdateCounter();
    EXPECT_EQ(field->counterText->sceneObject()->activeSelf(), c.shown) << c.limit;
    if (c.shown) {
      EXPECT_EQ(field->counterText->text(), c.counter) << c.limit;
    }
  }
}

TEST_F(MaterialInputFieldTest, EmptyTextValidatorShowsItsMessageBelowTheBox) {
  // Taken before the validator is set, as the baseline for the height with the message.
  const float heightEmpty = field->minHeight();  // no validator: the line stays hidden
  field->customTextValidator(std::make_shared<EmptyTextValidator>("Can't be empty"));

  field->ClearText();
  ASSERT_TRUE(field->validationText->sceneObject()->activeSelf());
  EXPECT_EQ(field->validationText->text(), "Can't be empty");
  // The visible message adds its own preferred height and a gap of 2 to the field.
  EXPECT_FLOAT_EQ(field->minHeight(), heightEmpty + field->validationText->preferredHeight() + 2);

  field->text("a");  // typing raises the input's change event
  // Valid text hides the line at once, and the minimum height falls back to the taller of label
  // and box, with neither message nor gap left in it.
  EXPECT_FALSE(field->validationText->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(field->minHeight(),
                  std::max(field->labelText->preferredHeight(), field->inputFieldHeight()));
}

TEST_F(MaterialInputFieldTest, FieldWithoutValidatorLeavesTheValidationLineAlone) {
  // Switched on by hand so that a ClearText which touched the line without a validator would show
  // up as a hidden line.
  field->validationText->sceneObject()->SetActive(true);
  field->ClearText();
  EXPECT_TRUE(field->validationText->sceneObject()->activeSelf());
}

TEST_F(MaterialInputFieldTest, BoxCentresAgainstATallLabelAndHangsFromAShortOne) {
  auto* rect = field->rectTransform();
  rect->sizeDelta({600, 60});
  field->text("Ada");  // one line of input text: a box 29.8 high
  struct Case {
    std::string label;
    bool taller;
  };
  for (const Case& c : {Case{"Name", false}, Case{"First line<br>second line", true}}) {
    field->label(c.label);
    // Both layout passes are run by hand, width before height, so the corners below are current
    // without a frame.
    field->SetLayoutHorizontal();
    field->SetLayoutVertical();
    // Corner 0 is bottom left, 1 top left and 2 top right, so 2 minus 0 in x is the width and 1
    // minus 0 in y the height.
    const auto box = field->contentParent->GetWorldCorners();
    const auto label =
        dynamic_cast<engine::RectTransform*>(field->labelText->transform())->GetWorldCorners();
    EXPECT_NEAR(box[2].x - box[0].x, 340.0f, 1e-3);
    EXPECT_NEAR(box[1].y - box[0].y, field->inputFieldHeight(), 1e-3);
    EXPECT_NEAR(label[2].x - label[0].x, 600.0f - 350.0f, 1e-3) << "label leaves 350 on the right";
    if (c.taller) {
      EXPECT_GT(field->labelText->preferredHeight(), field->inputFieldHeight());
      EXPECT_NEAR((box[0].y + box[1].y) / 2, (label[0].y + label[1].y) / 2, 1e-3) << c.label;
    } else {
      EXPECT_NEAR(box[1].y, label[1].y, 1e-3) << "box top on the label's top";
    }
  }
  // The two-line label from the last case is still set here, so its preferred width is the one
  // that counts.
  EXPECT_FLOAT_EQ(field->minWidth(), field->labelText->preferredWidth() + 350.0f);
}

TEST_F(MaterialInputFieldTest, FocusRaisesNamedEventUnderInstanceIdAndLightsUnderline) {
  std::vector<std::string> heard;
  // The event name is the object's instance id as text, which keeps this listener to this one
  // field.
  EventManager::Instance()->StartListening(
      std::to_string(field->sceneObject()->GetInstanceID()),
      engine::Delegate<std::string>([&heard](std::string what) { heard.push_back(what); }));

  field->inputField->onSelect.Invoke("");
  // 70 frames are a little over a second, long enough for the fade to reach its end value.
  engine::Player::Run(70);
  EXPECT_FLOAT_EQ(field->activeLine->alpha(), 1.0f);
  EXPECT_EQ(KeyboardFocus::holder(), field->sceneObject());
  field->inputField->onDeselect.Invoke("");
  engine::Player::Run(70);
  EXPECT_FLOAT_EQ(field->activeLine->alpha(), 0.0f);
  EXPECT_EQ(KeyboardFocus::holder(), nullptr);
  // Compares the whole list, so a repeated or swapped event fails as well as a lost one.
  EXPECT_EQ(heard, (std::vector<std::string>{"focusGained", "focusLost"}));
}

}  // namespace
}  // namespace Quorvanta::Tests
