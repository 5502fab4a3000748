/*
 * Checks the dialogs that an interaction opens and what follows from answering them, along with
 * the material change behind mesh transparency. Option dialogs go through UIRootLoader, which
 * holds the popup shown last: Shown reads its button labels and Pick clicks one of them, so a
 * dialog must be displayed before either is of use. Alerts are found under the fixture's
 * DialogManager, and toasts in a static list. The learning resource and the VR flag decide whether
 * teleporting is offered; both are global, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionObject.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "tests/interaction/InteractionTestSupport.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogSimpleList.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class InteractionDialogTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    manager = engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    UI::DialogManager::RegisterDefaultTemplates();
  }
  void TearDown() override {
    // The accessor returns a reference to the shared pointer, so the assignment clears the
    // resource itself. A mode left here would change the options offered in the next test.
    ActivityController::currentLearningResource() = nullptr;
    engine::Application::isVR(false);
    InteractionTest::TearDown();
  }
  // Installs a fresh resource each time, so nothing but the given mode carries over between cases.
  static void Mode(const char* levelMode) {
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = levelMode;
    ActivityController::currentLearningResource() = resource;
  }
  // Gives an empty list when there is no popup or notification. A missing button or label becomes
  // an empty string instead of being skipped, so positions in the list match the indexes Pick
  // takes.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    const auto& popup = UI::ResourceUI::UIRootLoader::shownActionObjectPopup();
    if (!popup || !popup->notification) return texts;
    for (const auto& button : popup->notification->buttons) {
      engine::Transform* label = button ? button->transform()->Find("Text") : nullptr;
      texts.push_back(label ? label->sceneObject()->GetComponent<engine::Text>()->text() : "");
    }
    return texts;
  }
  // Clicks a button of the notification shown last; false when there is none open.
  static bool Pick(int32_t index) {
    const auto& popup = UI::ResourceUI::UIRootLoader::shownActionObjectPopup();
    // The popup can still be there after it has been answered, so its visibility decides whether a
    // click is possible.
    if (!popup || !popup->notification || !popup->notification->isVisible) return false;
    const auto& buttons = popup->notification->buttons;
    // A negative index is ruled out before the cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) return false;
    buttons[static_cast<size_t>(index)]->onClick.Invoke();
    return true;
  }
  UI::DialogManager* manager = nullptr;
};

using UI::ResourceUI::UIRootLoader;

TEST_F(InteractionDialogTest, TeleportIsOfferedOnlyInAnAssessmentOutsideVrWithATarget) {
  struct Case {
    const char* mode;
    bool vr;
    bool target;
    std::vector<std::string> options;
  };
  // The first case meets all three conditions, and each of the others breaks exactly one: the
  // mode, VR or the target.
  const std::vector<Case> cases = {
      {"assessment", false, true, {"Open", "Closed", "Teleport"}},
      {"training", false, true, {"Open", "Closed"}},
      {"assessment", true, true, {"Open", "Closed"}},
      {"assessment", false, false, {"Open", "Closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.mode << (c.vr ? " vr" : "") << (c.target ? "" : " no target"));
    Mode(c.mode);
    engine::Application::isVR(c.vr);
    Interaction* valve = Make("Valve");
    valve->id = "valve";
    // The two positions differ in every coordinate, so the popup's x tells which one was used: 1
    // is the object's place and 4 the triggered one.
    valve->transform()->position(engine::Vector3(1, 2, 3));
    valve->_triggeredTransitionPosition = engine::Vector3(4, 5, 6);
    if (c.target)
      valve->inspectionTarget =
          engine::SceneObject::Create("Valve view")->AddComponent<ViewHandling::InspectionTarget>();
    // The text is split at the comma into one option each. Teleport, when offered, comes after
    // them.
    valve->DisplayTransitionDialogue("Open,Closed");
    EXPECT_EQ(Shown(), c.options);
    const auto& popup = UIRootLoader::shownActionObjectPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->actionObjectId, "valve");
    EXPECT_EQ(popup->position->x, c.vr ? 4.0f : 1.0f) << "in VR where the controller let go";
  }
}

TEST_F(InteractionDialogTest, PickingAnOptionForcesItsStateOrTeleports) {
  Mode("assessment");
  auto* camera =
      engine::SceneObject::Create("Inspector")->AddComponent<ViewHandling::InspectionController>();
  auto* view =
      engine::SceneObject::Create("Valve view")->AddComponent<ViewHandling::InspectionTarget>();
  camera->RegisterTarget(view);
  auto* menu = engine::SceneObject::Create("Menu")->AddComponent<ViewHandling::TeleporterMenu>();
  Interaction* valve = Make("Valve");
  valve->inspectionTarget = view;
  // The states are added in the opposite order to the dialog's options, so picking index 0 reaches
  // "Open" only if the option's name is what counts.
  AddState(valve, "Closed");
  AddState(valve, "Open");
  valve->changeState("Closed");
  valve->DisplayTransitionDialogue("Open,Closed");
  // No transition leads from Closed to Open: the pick forces it.
  ASSERT_TRUE(Pick(0));
  EXPECT_EQ(valve->CurrentStateName, "Open");
  // The first pick closed the notification, so there is nothing left to click.
  EXPECT_FALSE(Pick(0));
  valve->DisplayTransitionDialogue("Open,Closed");
  // "Open" and "Closed" take indexes 0 and 1, which puts Teleport at 2. It is on offer because the
  // mode is assessment, VR is off and the valve has a target.
  ASSERT_TRUE(Pick(2));
  EXPECT_EQ(camera->InspectorObject(), view);
  EXPECT_EQ(menu->locationText, view->LocationName);
  // Teleporting moves the view and leaves the valve's state as it was.
  EXPECT_EQ(valve->CurrentStateName, "Open");
}

TEST_F(InteractionDialogTest, AStateDialogOffersTheCurrentStatesOptions) {
  Interaction* breaker = Make("Breaker");
  auto off = AddState(breaker, "Off");
  AddState(breaker, "On");
  AddState(breaker, "Tripped");
  for (const char* name : {"On", "Tripped"}) {
    InteractionStateTypeList::InteractionStateType type;
    // The options belong to the "Off" state, not to the breaker, so they are offered only while
    // that state is current.
    type.name = name;
    off->DialogOptions.push_back(type);
  }
  breaker->changeState("Off");
  breaker->DisplayStateTransitionDialog();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"On", "Tripped"}));
  // Index 1 is the second option, "Tripped". No transition was set up from "Off" to it, so the
  // pick itself brings the change about.
  ASSERT_TRUE(Pick(1));
  EXPECT_EQ(breaker->CurrentStateName, "Tripped");
}

TEST_F(InteractionDialogTest, AnAlertTextIsATitleAndABodyOrABodyAlone) {
  struct Case {
    const char* text;
    const char* title;
    const char* body;
  };
  Interaction* panel = Make("Panel");
  // The part before the first comma is the title and the next part the body. Without a comma the
  // whole text is the body under the title "Warning", and in "Careful,Check,Again" the third part
  // is dropped.
  for (const Case c : {Case{"Careful,Check the wires", "Careful", "Check the wires"},
                       Case{"Check the wires", "Warning", "Check the wires"},
                       Case{"", "Warning", ""}, Case{"Careful,Check,Again", "Careful", "Check"}}) {
    SCOPED_TRACE(c.text);
    panel->DisplayAlert(c.text);
    const auto alerts = manager->GetComponentsInChildren<UI::DialogAlert>(true);
    ASSERT_FALSE(alerts.empty());
    // Alerts from earlier cases may still be under the manager, so the newest, at the back, is the
    // one to check.
    const UI::DialogAlert* alert = alerts.back();
    EXPECT_EQ(alert->titleText, c.title);
    EXPECT_EQ(alert->bodyText, c.body);
    EXPECT_EQ(alert->affirmativeButtonText, "OK");
    EXPECT_TRUE(alert->isShown());
  }
}

TEST_F(InteractionDialogTest, AStepShowsInformationAndToasts) {
  auto* step = Make<ActionObject>("Gauge");
  step->ShowInfo("Pressure is normal");
  const auto alerts = manager->GetComponentsInChildren<UI::DialogAlert>(true);
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back()->titleText, "Information");
  EXPECT_EQ(alerts.back()->bodyText, "Pressure is normal");
  EXPECT_TRUE(alerts.back()->isShown());
  step->ShowToast("Saved");
  // Stops the test on an empty list, since calling back on an empty container is undefined.
  ASSERT_FALSE(UI::DialogManager::toasts().empty());
  EXPECT_EQ(UI::DialogManager::toasts().back(), "Saved");
}

TEST_F(InteractionDialogTest, TransparencyBlendsTheMaterialAndKeepsItsColour) {
  Interaction* cover = Make("Cover");
  auto* renderer = cover->sceneObject()->AddComponent<engine::MeshRenderer>();
  engine::Material* shared = engine::Material::Create("Standard");
  shared->color({0.2f, 0.4f, 0.6f, 1.0f});
  // Switched on beforehand so that the exact keyword list below also shows that the old blend
  // keyword is removed, not just the new one added.
  shared->EnableKeyword("_ALPHABLEND_ON");
  renderer->sharedMaterial(shared);
  cover->SetMeshTransparency(0.3f);
  // This is the renderer's own material, separate from the shared one, so other objects that use
  // the shared material keep their look.
  engine::Material* material = renderer->material();
  // Red, green and blue stay as they were; only alpha goes from 1 to 0.3.
  EXPECT_EQ(material->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.3f}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Metallic"), 0.3f);
  EXPECT_EQ(material->GetInt("_SrcBlend"), 1);
  EXPECT_EQ(material->GetInt("_DstBlend"), 10);
  EXPECT_EQ(material->GetInt("_ZWrite"), 0);
  EXPECT_EQ(material->shaderKeywords(), std::vector<std::string>{"_ALPHAPREMULTIPLY_ON"});
  EXPECT_EQ(material->renderQueue(), 3000);
  EXPECT_EQ(shared->color().a, 1.0f) << "the renderer's own copy changes";
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
