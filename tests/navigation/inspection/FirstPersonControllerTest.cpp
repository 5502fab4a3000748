#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "navigation/inspection/FirstPersonController.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::SceneObject;

class FirstPersonControllerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    walker = SceneObject::Create("Inspector")->AddComponent<FirstPersonController>();
  }
  FirstPersonController* walker = nullptr;
};

TEST_F(FirstPersonControllerTest, FocusIsLostByItsHolderOrByNoneAndAHiddenHolderNoLongerBlocks) {
  SceneObject* field = SceneObject::Create("Field");
  SceneObject* other = SceneObject::Create("Other");
  walker->setKeyBoardFocus(field);
  EXPECT_TRUE(walker->keyboardFocusBlocks());

  walker->loseKeyboardFocus(other);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), field);
  field->SetActive(false);
  EXPECT_FALSE(walker->keyboardFocusBlocks());
  field->SetActive(true);
  walker->loseKeyboardFocus(field);
  EXPECT_EQ(walker->hasKeyboardFocus.get(), nullptr);

  walker->setKeyBoardFocus(other);
  walker->loseKeyboardFocus(nullptr);
  EXPECT_FALSE(walker->keyboardFocusBlocks());
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
