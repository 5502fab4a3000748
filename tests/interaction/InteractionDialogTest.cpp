#include <gtest/gtest.h>

#include <string>

#include "tests/interaction/InteractionTestSupport.h"
#include "ui/DialogManager.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class InteractionDialogTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    manager = engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    UI::DialogManager::RegisterDefaultTemplates();
  }
  UI::DialogManager* manager = nullptr;
};

TEST_F(InteractionDialogTest, AnAlertTextIsATitleAndABodyOrABodyAlone) {
  struct Case {
    const char* text;
    const char* title;
    const char* body;
  };
  Interaction* panel = Make("Panel");
  for (const Case c : {Case{"Careful,Check the wires", "Careful", "Check the wires"},
                       Case{"Check the wires", "Warning", "Check the wires"},
                       Case{"", "Warning", ""}, Case{"Careful,Check,Again", "Careful", "Check"}}) {
    SCOPED_TRACE(c.text);
    panel->DisplayAlert(c.text);
    const auto alerts = manager->GetComponentsInChildren<UI::DialogAlert>(true);
    ASSERT_FALSE(alerts.empty());
    const UI::DialogAlert* alert = alerts.back();
    EXPECT_EQ(alert->titleText, c.title);
    EXPECT_EQ(alert->bodyText, c.body);
    EXPECT_EQ(alert->affirmativeButtonText, "OK");
    EXPECT_TRUE(alert->isShown());
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
