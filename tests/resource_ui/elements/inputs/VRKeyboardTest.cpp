#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/inputs/IVRKeyboardField.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "resource_ui/elements/inputs/VRKeyboard.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

// A field view stand-in: a text control and the answers it was given.
class FakeField : public engine::Behaviour, public IVRKeyboardField {
 public:
  QV_CLONEABLE(FakeField)
  engine::InputField* keyboardInputField() const override { return control.get(); }
  int32_t keyboardContentType() const override { return contentType; }
  void Answer(const std::string& answer) override { answers.push_back(answer); }

  // Held through a Ref and owned by the scene object, not by this class, so the control can
  // outlive the field.
  engine::Ref<TextInputFieldVR> control;
  int32_t contentType = 0;
  std::vector<std::string> answers;
};

class VRKeyboardTest : public engine::testing::EngineTest {
 protected:
  // The order counts: VR goes on before the keyboard exists, and the template is registered before
  // it is loaded. The single run at the end lets the new keyboard start up before a test uses it.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::isVR(true);
    VRKeyboard::clickSoundUrl() = "file:///nonexistent/click.wav";
    canvas = engine::UIFactory::CreateCanvas();
    VRKeyboard::RegisterTemplate();
    engine::SceneObject* made = engine::Instantiate(
        engine::Resources::LoadTemplate(VRKeyboard::kTemplate), canvas->transform());
    keyboard = made->GetComponent<VRKeyboard>();
    engine::Player::Run(1);
  }
  // VR mode and the sound address are static, so they are reset here or they would carry over into
  // later tests.
  void TearDown() override {
    engine::Application::isVR(false);
    VRKeyboard::clickSoundUrl().clear();
    EngineTest::TearDown();
  }
  // Field and text control sit on the same scene object as separate components, so a test can
  // destroy one and keep the other.
  FakeField* MakeField(int32_t contentType) {
    engine::SceneObject* object = engine::UIFactory::CreateUIObject("Field", canvas->transform());
    auto* field = object->AddComponent<FakeField>();
    field->control = object->AddComponent<TextInputFieldVR>();
    field->contentType = contentType;
    return field;
  }
  float width() const { return keyboard->rectTransform()->rect().width; }

  engine::Canvas* canvas = nullptr;
  VRKeyboard* keyboard = nullptr;
};

TEST_F(VRKeyboardTest, NumericFieldsGetTheNarrowKeyboardWithoutLetters) {
  struct Case {
    int32_t contentType;
    float width;
    bool letters;
  };
  const std::vector<Case> cases = {{2, 275.0f, false},
                                   {3, 275.0f, false},
                                   {0, 740.0f, true},
                                   {4, 740.0f, true},
                                   {7, 740.0f, true}};
  for (const Case& c : cases) {
    FakeField* field = MakeField(c.contentType);
    // One keyboard serves all cases in turn, so each Show has to undo the one before: after the
    // 275 wide numeric layout, the fourth case must get 740 and its letters back. It must also
    // move over to the new field's control.
    keyboard->Show(field);
    EXPECT_FLOAT_EQ(width(), c.width) << c.contentType;
    EXPECT_EQ(keyboard->qwerty->sceneObject()->activeSelf(), c.letters) << c.contentType;
    // It hangs just below the field's text control.
    EXPECT_EQ(keyboard->transform()->parent(), field->control->transform());
    EXPECT_EQ(keyboard->rectTransform()->anchoredPosition(), engine::Vector2(0.0f, -5.0f));
  }
}

TEST_F(VRKeyboardTest, KeysTypeIntoTheFieldShiftMakesUpperCase) {
  FakeField* field = MakeField(0);
  keyboard->Show(field);
  field->control->ActivateInputField();
  // Shift alone decides the case, not the character passed in: 'b' with shift on types "B", and
  // 'C' with shift off types "c".
  keyboard->PressKey(U'a');
  keyboard->ShiftToggle(true);
  keyboard->PressKey(U'b');
  keyboard->ShiftToggle(false);
  keyboard->PressKey(U'C');
  EXPECT_EQ(field->control->text(), "aBc");
  keyboard->PressKey(engine::KeyCode::Backspace);
  EXPECT_EQ(field->control->text(), "aB");
  // The key buttons type too, and their labels follow shift.
  engine::Transform* key = keyboard->transform()->Find("QWERTY/Key q");
  ASSERT_NE(key, nullptr);
  keyboard->ShiftToggle(true);
  // The labels are read only after the player has run once with shift on.
  engine::Player::Run(1);
  auto* button = key->sceneObject()->GetComponent<VRKeyboardButton>();
  EXPECT_EQ(button->text->text(), "Q");
  // Goes through the button's click handler instead of PressKey, and shift still applies: "aB"
  // becomes "aBQ".
  key->sceneObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(field->control->text(), "aBQ");
}

TEST_F(VRKeyboardTest, ShowFadesInAndSubmitAnswersAndFadesOut) {
  FakeField* field = MakeField(2);
  keyboard->Show(field);
  // Input is open as soon as Show returns, while the fade-in still needs the player to run.
  EXPECT_TRUE(keyboard->canvasGroup->interactable());
  EXPECT_TRUE(keyboard->canvasGroup->blocksRaycasts());
  engine::Player::Run(60);
  EXPECT_NEAR(keyboard->canvasGroup->alpha(), 1.0f, 0.001f);
  EXPECT_TRUE(keyboard->m_AllVRKeyboardButtons.front()->button->interactable());
  field->control->ActivateInputField();
  keyboard->PressKey(U'2');
  keyboard->PressKey(U'4');
  // Submit passes on the control's whole text, so two key presses give one answer, "24". The field
  // is let go and the buttons are locked right away; only the fade-out takes time.
  keyboard->Submit();
  EXPECT_EQ(field->answers, std::vector<std::string>{"24"});
  EXPECT_EQ(keyboard->inputElement(), nullptr);
  EXPECT_FALSE(keyboard->canvasGroup->interactable());
  EXPECT_FALSE(keyboard->m_AllVRKeyboardButtons.front()->button->interactable());
  engine::Player::Run(60);
  EXPECT_NEAR(keyboard->canvasGroup->alpha(), 0.0f, 0.001f);
  // Typing with no field does nothing.
  keyboard->PressKey(U'5');
  EXPECT_EQ(field->control->text(), "24");
}

TEST_F(VRKeyboardTest, TheTypedFieldKeepsItsSelectionInVrOnly) {
  FakeField* typed = MakeField(0);
  FakeField* other = MakeField(0);
  keyboard->Show(typed);
  engine::BaseEventData event;
  // Both fields are activated and deselected in the same way, so the only difference is that the
  // keyboard is attached to the first.
  for (FakeField* field : {typed, other}) {
    field->control->ActivateInputField();
    field->control->OnDeselect(event);
  }
  EXPECT_TRUE(typed->control->isFocused());
  EXPECT_FALSE(other->control->isFocused());
  // The keyboard still holds the field, so this shows that the exception depends on VR mode as
  // well.
  engine::Application::isVR(false);
  typed->control->OnDeselect(event);
  EXPECT_FALSE(typed->control->isFocused());
}

TEST_F(VRKeyboardTest, AFieldThatIsGoneClosesTheKeyboard) {
  FakeField* field = MakeField(0);
  keyboard->Show(field);
  // Taken before the destruction, because `field` must not be read afterwards. Only the FakeField
  // component is destroyed; the control on the same object lives on.
  engine::Ref<TextInputFieldVR> control = field->control;
  engine::Object::DestroyImmediate(field);
  EXPECT_EQ(keyboard->inputElement(), nullptr);
  control->ActivateInputField();
  // The control is alive and active, yet the key must not reach it, because the keyboard types
  // only through a field that still exists.
  keyboard->PressKey(U'a');
  EXPECT_EQ(control->text(), "");
  keyboard->Show(nullptr);
  EXPECT_FALSE(keyboard->canvasGroup->interactable());
}

TEST_F(VRKeyboardTest, OutsideVrTheKeyboardRemovesItself) {
  engine::Application::isVR(false);
  engine::SceneObject* made = engine::Instantiate(
      engine::Resources::LoadTemplate(VRKeyboard::kTemplate), canvas->transform());
  // A raw pointer would dangle once the object is gone. The Ref turns false instead, which is what
  // the last check reads.
  engine::Ref<engine::SceneObject> second(made);
  // The fixture's keyboard was made in VR and is removed here by hand, so only the second one is
  // left to react. `keyboard` must not be used after this line.
  engine::Object::DestroyImmediate(keyboard->sceneObject());
  engine::Player::Run(2);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
