// Notification windows: the list, their height, the hide delay, reuse by action object,
// world space in VR, and the reset when a scenario is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "navigation/TeleportScale.h"
#include "platform/AdminController.h"
#include "platform/ResourceData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/ActionObjectPropertyData.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/LabelElementData.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "resource_ui/notifications/ResourceUINotificationsController.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ActionObjectPropertyData;
using UI::ResourceUI::ResourceNotificationWindowData;
using UI::ResourceUI::ResourceNotificationWindowView;
using UI::ResourceUI::ResourceUINotificationsController;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;

// A content element of a fixed minimum height.
class Element : public UIData {
 public:
  explicit Element(float height) : height_(height) {}
  using UIData::Draw;
  // Puts a bare view under the content parent and keeps it in resourceElement, where a test can
  // set its height afterwards. The view receives a shared pointer to this record, so the element
  // must be owned by a shared_ptr; otherwise lock() gives null.
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Element", contentParent.get());
    auto* view = object->AddComponent<UIView>();
    resourceElement = view;
    view->Draw(weak_from_this().lock());
  }
  float height_;
};

// A view of fixed height: the element sets it in its vertical input step.
class ElementView : public UIView {};

// Sets up a canvas with a root loader and the notifications controller, under a clock that moves
// only when frames are run. Tests show notifications by action object id or by record, run the
// seconds that a fade or delay takes, and then read the view, the list's canvas group and the
// controller's records. The controller's list has its own alpha, separate from that of each
// window.
class ResourceNotificationWindowViewTest : public engine::testing::EngineTest {
 protected:
  // Frames of a quarter second: the 60 s delay passes in 240 frames.
  static constexpr double kFrame = 0.25;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(kFrame);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    controller = ResourceUINotificationsController::Instance();
    engine::Player::Run(1);
  }
  void TearDown() override {
    // Some tests end with edit mode or VR still on. Both settings are held outside the fixture, so
    // they are put back before the next test starts.
    AdminController::Instance()->adminEditMode(false);
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  // The choice writes its own text to picked when it is run, or does nothing if picked is null.
  // Only the pointer is captured, so the vector must outlive the option.
  static std::shared_ptr<UI::OptionData> Option(const std::string& text,
                                                std::vector<std::string>* picked = nullptr) {
    return std::make_shared<UI::OptionData>(text, nullptr, engine::Delegate<>([picked, text] {
                                              if (picked) picked->push_back(text);
                                            }));
  }
  static UI::OptionDataList Options(std::vector<std::shared_ptr<UI::OptionData>> options) {
    UI::OptionDataList list;
    list.options = std::move(options);
    return list;
  }
  // Gives one entry for each button, in button order. A missing button or label becomes "?", so
  // the comparison fails with a readable list instead of reading through null.
  static std::vector<std::string> Texts(const ResourceNotificationWindowView& view) {
    std::vector<std::string> texts;
    for (const auto& button : view.buttons) {
      engine::Transform* label = button ? button->transform()->Find("Text") : nullptr;
      texts.push_back(label ? label->sceneObject()->GetComponent<engine::Text>()->text() : "?");
    }
    return texts;
  }
  // Shows "Choice 1" to "Choice n" for the id and returns the view of the last record in the
  // controller's list. That is the view of this id only if the id is new or its record is already
  // the last one, because a reused record keeps its place.
  ResourceNotificationWindowView* ShowFor(const std::string& id, int optionCount) {
    std::vector<std::shared_ptr<UI::OptionData>> options;
    for (int i = 0; i < optionCount; ++i)
      options.push_back(Option("Choice " + std::to_string(i + 1)));
    const auto list = Options(options);
    controller->ShowResourceUINotification(id, &list);
    return controller->notifications.back()->notificationView();
  }
  static float ListAlpha(const ResourceUINotificationsController& c) {
    return c.canvasGroup->alpha();
  }
  static void RunSeconds(double seconds) {
    // Dividing by the quarter-second frame gives four frames a second, so 59 s is 236 frames. A
    // part of a frame is cut off.
    engine::Player::Run(static_cast<int32_t>(seconds / kFrame));
  }

  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  ResourceUINotificationsController* controller = nullptr;
};

TEST_F(ResourceNotificationWindowViewTest, TheHeightCountsTheButtonsAndTheContent) {
  struct Case {
    const char* name;
    int options;
    std::vector<float> elements;
    bool editMode;
    float height;
  };
  // The bare window is 90 high and each option adds 45. Each element adds its height plus 2, and
  // content adds 5 once: 135 + 22 + 32 + 5 = 194. In edit mode the add-element button counts as 40
  // with the same 5, so 225 becomes 270.
  const std::vector<Case> cases = {
      {"three options and cancel", 3, {}, false, 50 + 3 * 45 + 40},
      {"cancel alone", 0, {}, false, 90},
      {"one option and two elements", 1, {20, 30}, false, 50 + 45 + 40 + (22 + 32) + 5},
      {"edit mode adds the add-element button", 3, {}, true, 225 + 40 + 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdminController::Instance()->adminEditMode(c.editMode);
    auto record = std::make_shared<ResourceNotificationWindowData>("Note");
    loader->sceneData.push_back(record);
    std::vector<std::shared_ptr<Element>> elements;
    for (float height : c.elements) {
      auto element = std::make_shared<Element>(height);
      loader->sceneData.push_back(element);
      // The record knows its children only by id, so each element is also put into the loader's
      // scene data, where that id can be found.
      record->childrenIDs.push_back(element->id);
      elements.push_back(element);
    }
    std::vector<std::shared_ptr<UI::OptionData>> options;
    for (int i = 0; i < c.options; ++i)
      options.push_back(Option("Choice"));
    const auto list = Options(options);
    // Each case has an id of its own, height-0 to height-3, so no case shares an action object
    // with an earlier one.
    record->actionObjectID("height-" + std::to_string(n++));
    controller->ShowResourceUINotification(record, &list);
    ResourceNotificationWindowView* view = record->notificationView();
    ASSERT_NE(view, nullptr);
    // The view is told of the mode directly, so its add-element button matches the case before the
    // height is calculated.
    view->OnAdminEditMode(c.editMode);
    engine::Player::Run(3);  // the queued elements draw
    // The heights can be set only now: resourceElement is filled in by Draw, which runs during the
    // frames above.
    for (size_t i = 0; i < elements.size(); ++i)
      elements[i]->resourceElement->minHeight(c.elements[i]);
    // The two layout steps are called by hand and in this order. The first works out the minimum
    // height and the second writes it into the rectangle.
    view->CalculateLayoutInputVertical();
    EXPECT_FLOAT_EQ(view->minHeight(), c.height);
    view->SetLayoutVertical();
    EXPECT_FLOAT_EQ(view->rectTransform()->sizeDelta().y, c.height);
    view->Hide();
  }
}

TEST_F(ResourceNotificationWindowViewTest, TwoShownStackInFirstShownOrderAndTheListFollowsThem) {
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 0.0f) << "an empty list is hidden";
  ResourceNotificationWindowView* first = ShowFor("valve", 2);
  ResourceNotificationWindowView* second = ShowFor("breaker", 1);
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 1.0f);
  EXPECT_TRUE(controller->canvasGroup->blocksRaycasts());
  // Eight frames let the fade and the movement come to rest before positions are compared.
  RunSeconds(2);
  // 50 + 90 + 40 = 180, so the second window starts at -185. The content is 180 + 5 + 135 + 5 =
  // 325 high, because the gap of 5 also follows the last window.
  const float firstHeight = 50 + 2 * 45 + 40;
  EXPECT_FLOAT_EQ(first->minHeight(), firstHeight);
  EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(second->rectTransform()->anchoredPosition().y, -(firstHeight + 5.0f));
  EXPECT_FLOAT_EQ(controller->contentParent()->sizeDelta().y,
                  firstHeight + 5.0f + (50 + 45 + 40) + 5.0f);
  EXPECT_FLOAT_EQ(first->canvasGroup()->alpha(), 1.0f);

  // Shown again, the first keeps its place in the list and gets the new choices.
  const auto again = Options({Option("Open"), Option("Closed"), Option("Teleport")});
  controller->ShowResourceUINotification("valve", &again);
  EXPECT_EQ(controller->notifications.size(), 2u);
  // The old choices are replaced, not added to: two buttons become three.
  EXPECT_EQ(Texts(*first), (std::vector<std::string>{"Open", "Closed", "Teleport"}));
  RunSeconds(2);
  // With three choices the first window is 50 + 135 + 40 = 225 high, which pushes the second from
  // -185 down to -230.
  EXPECT_FLOAT_EQ(second->rectTransform()->anchoredPosition().y, -(225.0f + 5.0f));

  first->cancelButton->onClick.Invoke();
  // Visibility ends with the click itself, before any frame. The buttons stay until the fade is
  // over, which is why they are checked only after the run below.
  EXPECT_FALSE(first->isVisible);
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 1.0f) << "the other one still shows";
  RunSeconds(1);
  EXPECT_FLOAT_EQ(second->rectTransform()->anchoredPosition().y, 0.0f) << "moves up";
  EXPECT_TRUE(first->buttons.empty()) << "its buttons go once it has faded";
  EXPECT_TRUE(first->sceneObject()->activeSelf()) << "stays active at alpha 0";
  second->Hide();
  RunSeconds(1);
  // Once the last window is hidden the list fades out too and no longer takes input.
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 0.0f);
  EXPECT_FALSE(controller->canvasGroup->interactable());
}

TEST_F(ResourceNotificationWindowViewTest, APickRunsItsChoiceAndClosesTheNotification) {
  std::vector<std::string> picked;
  auto list = Options({Option("Open", &picked), nullptr, Option("Closed", &picked)});
  controller->ShowResourceUINotification("valve", &list);
  ResourceNotificationWindowView* view = controller->notifications.back()->notificationView();
  ASSERT_EQ(Texts(*view), (std::vector<std::string>{"Open", "Closed"})) << "null entries skipped";
  // Button numbers do not count the null entry: "Closed" is at index 2 in the options but at index
  // 1 among the buttons.
  view->buttons[1]->onClick.Invoke();
  EXPECT_EQ(picked, std::vector<std::string>{"Closed"});
  // No frame has run since the click. The window stops taking input at once, so a second pick
  // cannot land while it fades.
  EXPECT_FALSE(view->isVisible);
  EXPECT_FALSE(view->canvasGroup()->interactable());
}

TEST_F(ResourceNotificationWindowViewTest,
       AShownNotificationHidesAfterSixtySecondsOutsideEditMode) {
  ResourceNotificationWindowView* view = ShowFor("valve", 1);
  // The two runs check both sides of the limit: still up at 59 s, gone at 61 s.
  RunSeconds(59);
  EXPECT_TRUE(view->isVisible);
  RunSeconds(2);
  EXPECT_FALSE(view->isVisible);

  // Showing it again restarts the delay: a second Show at 30 s keeps it up until 90 s.
  ShowFor("valve", 1);
  RunSeconds(30);
  ShowFor("valve", 1);
  RunSeconds(45);
  EXPECT_TRUE(view->isVisible) << "75 s after the first Show, 45 s after the second";
  // 45 + 16 = 61 s after the second Show, just past the restarted delay.
  RunSeconds(16);
  EXPECT_FALSE(view->isVisible);

  // Edit mode keeps it up; leaving edit mode starts a new 60 s.
  ShowFor("valve", 1);
  AdminController::Instance()->SetAdminMode(true);
  // Twice the delay passes, so the hide that was scheduled by the Show before edit mode must come
  // to nothing.
  RunSeconds(120);
  EXPECT_TRUE(view->isVisible);
  AdminController::Instance()->SetAdminMode(false);
  RunSeconds(59);
  EXPECT_TRUE(view->isVisible);
  RunSeconds(2);
  EXPECT_FALSE(view->isVisible);

  // Shown while in edit mode, it is not scheduled at all.
  AdminController::Instance()->SetAdminMode(true);
  ShowFor("valve", 1);
  // Longer than the delay, so a hide scheduled by this Show would have been seen.
  RunSeconds(70);
  EXPECT_TRUE(view->isVisible);
}

TEST_F(ResourceNotificationWindowViewTest, TheSameActionObjectReusesItsRecordTitledWithTheObject) {
  auto* steps = engine::SceneObject::Create("Steps")
                    ->AddComponent<InteractionSystem::ActionObjectController>();
  ASSERT_NE(steps, nullptr);
  auto* valve =
      engine::SceneObject::Create("Gas valve")->AddComponent<InteractionSystem::ActionObject>();
  // The id differs from the object's name on purpose: the lookup goes by "gas-valve", while the
  // title shows the name "Gas valve".
  valve->id = "gas-valve";
  ResourceNotificationWindowView* first = ShowFor("gas-valve", 2);
  EXPECT_EQ(first->title->text(), "Gas valve");
  ResourceNotificationWindowView* again = ShowFor("gas-valve", 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(controller->notifications.size(), 1u);
  // One choice is left of two, so the second call replaced the buttons on the same view.
  EXPECT_EQ(Texts(*first).size(), 1u);
  // Made on the fly, it is not part of the scene's UI.
  EXPECT_EQ(loader->GetSceneData(controller->notifications.front()->id), nullptr);

  // An id without an action object still shows a window, with the default label.
  ResourceNotificationWindowView* unknown = ShowFor("no-such-step", 1);
  EXPECT_TRUE(unknown->isVisible);
  EXPECT_EQ(unknown->title->text(), "Label");
}

TEST_F(ResourceNotificationWindowViewTest, TheLoaderPrefersTheAuthoredNotificationOfTheObject) {
  auto authored = std::make_shared<ResourceNotificationWindowData>("Replace the igniter?");
  authored->actionObjectID("igniter");
  // A record of another kind comes first, so the search has to pass over it to reach the authored
  // notification.
  loader->sceneData.push_back(std::make_shared<UIData>());
  loader->sceneData.push_back(authored);
  UIRootLoader::ShowActionObjectDialogPopup("igniter", Options({Option("Replace")}));
  const auto& popup = UIRootLoader::shownActionObjectPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->notification.get(), authored->notificationView());
  EXPECT_EQ(popup->notification->title->text(), "Replace the igniter?");

  // No authored record belongs to "door", so the controller makes one, and it becomes the last in
  // its list.
  UIRootLoader::ShowActionObjectDialogPopup("door", Options({Option("Open")}),
                                            engine::Vector3(1, 2, 3));
  ASSERT_TRUE(popup->notification);
  EXPECT_NE(popup->notification.get(), authored->notificationView()) << "falls back by id";
  EXPECT_EQ(controller->notifications.back()->actionObjectID(), "door");
  EXPECT_FALSE(popup->notification->isWorldSpace) << "a position counts only in VR";
}

TEST_F(ResourceNotificationWindowViewTest, InVrANotificationStandsInTheWorldFacingTheCamera) {
  engine::Application::isVR(true);
  auto* main = canvas->sceneObject()->AddComponent<MainUIManager>();
  auto* camera = engine::SceneObject::Create("UI camera")->AddComponent<engine::Camera>();
  // The camera stands at the height of the notification, so the line between them is level and the
  // facing has no vertical part to allow for.
  camera->transform()->position(engine::Vector3(0, 1.7f, 0));
  main->uiCamera(camera);
  // Set before the notification is shown, to check that it starts with the current scale. Its own
  // scale is a thousandth of this: 2 gives 0.002, and the later 0.5 gives 0.0005 without showing
  // it again.
  VR::TeleportScale::SetScale(2.0f);
  const auto list = Options({Option("Open")});
  controller->ShowResourceUINotification("valve", &list, engine::Vector3(0, 1.7f, 2));
  ResourceNotificationWindowView* view = controller->notifications.back()->notificationView();
  ASSERT_TRUE(view->isWorldSpace);
  EXPECT_TRUE(view->isVisible);
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 0.0f) << "the list holds no world-space notification";
  EXPECT_EQ(view->transform()->parent(), nullptr);
  EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.002f);
  EXPECT_EQ(view->GetComponent<engine::Canvas>()->sortingOrder(), 100);
  VR::TeleportScale::SetScale(0.5f);
  EXPECT_FLOAT_EQ(view->transform()->localScale().x, 0.0005f);
  engine::Player::Run(1);
  const engine::Vector3 facing = view->transform()->forward();
  EXPECT_NEAR(facing.z, 1.0f, 1e-4f) << "looks along the line from the camera through it";
  // From (2, 1.7, 2) to the window at (0, 1.7, 2) the direction is (-2, 0, 0), or -1 along x once
  // normalised.
  camera->transform()->position(engine::Vector3(2, 1.7f, 2));
  engine::Player::Run(1);
  EXPECT_NEAR(view->transform()->forward().x, -1.0f, 1e-4f) << "keeps facing the camera";

  // A destroyed view leaves the scale callbacks: a later change reaches nothing.
  EXPECT_EQ(VR::TeleportScale::onZoomChangedCallback().count(), 1u);
  // Destroyed on the spot, so the callback count can be read without running a frame.
  engine::Object::DestroyImmediate(view->sceneObject());
  EXPECT_EQ(VR::TeleportScale::onZoomChangedCallback().count(), 0u);
  // The scale is static and would otherwise carry over into later tests.
  VR::TeleportScale::SetScale(1.0f);
}

TEST_F(ResourceNotificationWindowViewTest, LeavingTheScenarioForgetsItsNotifications) {
  ResourceNotificationWindowView* view = ShowFor("valve", 2);
  // This reference turns false when the view is destroyed, which the plain pointer above cannot
  // show.
  engine::Ref<ResourceNotificationWindowView> kept(view);
  engine::SceneObject::Create("SceneLoader")->AddComponent<Json::JsonLoaderObject>();
  Json::JsonLoaderObject::UnloadSim();
  // Unloading takes a number of frames, so the test runs until it reports its end before it looks
  // at the controller.
  engine::Player::RunUntil([] { return !Json::JsonLoaderObject::unloading(); }, 200);
  engine::Player::Run(1);
  EXPECT_TRUE(controller->notifications.empty());
  EXPECT_FALSE(kept) << "its view is gone";
  EXPECT_FLOAT_EQ(ListAlpha(*controller), 0.0f);
  // The next scenario's first notification is a fresh one.
  ResourceNotificationWindowView* fresh = ShowFor("valve", 1);
  ASSERT_NE(fresh, nullptr);
  // The id is the one used before the unload, so a count of one shows that the old record did not
  // come back.
  EXPECT_EQ(controller->notifications.size(), 1u);
  EXPECT_TRUE(fresh->isVisible);
}

TEST_F(ResourceNotificationWindowViewTest, AuthorsAddNotificationsAndBindThemToActionObjects) {
  engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
  UI::DialogManager::RegisterDefaultTemplates();
  auto root = std::make_shared<UI::ResourceUI::UIDataRoot>();
  // The root has its own resource data, so the new record can be checked for sharing that same
  // object.
  root->parentResourceData = std::make_shared<WebPlatform::ResourceData>("UIData", "[]");
  loader->sceneData.push_back(root);
  auto option = ResourceNotificationWindowView::AddAsChildElementOption();
  EXPECT_EQ(option->text, "Add New Notification Window");
  // Selecting the option creates the record and shows it at once, with no action object and no
  // choices.
  option->onOptionSelected();
  ASSERT_EQ(controller->notifications.size(), 1u);
  const auto record = controller->notifications.front();
  EXPECT_EQ(loader->GetSceneData(record->id), record) << "part of the scene's UI";
  EXPECT_EQ(root->childrenIDs, std::vector<std::string>{record->id});
  EXPECT_EQ(record->parentResourceData, root->parentResourceData) << "saved with the root";
  ResourceNotificationWindowView* view = record->notificationView();
  EXPECT_TRUE(view->isVisible);
  EXPECT_TRUE(view->buttons.empty());

  // A notification made on the fly joins the scene's UI once content is added to it.
  ResourceNotificationWindowView* onTheFly = ShowFor("door", 1);
  auto fly = controller->notifications.back();
  EXPECT_EQ(loader->GetSceneData(fly->id), nullptr);
  auto label = std::make_shared<UIData>("Note");
  loader->sceneData.push_back(label);
  // Adding the child is what registers the record: the lookup gives null before this call and the
  // record after it, now placed under the root. The label is already in the scene data, since
  // children are linked by id.
  fly->AddChild(*label);
  EXPECT_EQ(loader->GetSceneData(fly->id), fly);
  EXPECT_EQ(fly->parent(), root);
  EXPECT_EQ(fly->childrenIDs, std::vector<std::string>{label->id});
  ASSERT_NE(onTheFly, nullptr);

  // "Set Action Object": the typed id, which may not be empty.
  const auto shownPrompt = [] {
    // Prompts closed earlier may still exist, so only one that is shown counts. The result is null
    // when none is.
    UI::DialogPrompt* shown = nullptr;
    for (UI::DialogPrompt* prompt : engine::FindObjectsOfType<UI::DialogPrompt>())
      if (prompt->isShown()) shown = prompt;
    return shown;
  };
  view->SetActionObject();
  UI::DialogPrompt* prompt = shownPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->titleText, "Set Action Object");
  EXPECT_EQ(prompt->dismissiveButtonText, "Remove Action Object");
  EXPECT_EQ(prompt->neutralButtonText, "Pick From Existing");
  auto* field = dynamic_cast<UI::DialogPromptTextField*>(prompt->fields.front().get());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->label, "Action ID");
  field->inputField->text("");
  EXPECT_FALSE(prompt->affirmativeEnabled());
  field->inputField->text("gas-valve");
  prompt->AffirmativeButtonClicked();
  EXPECT_EQ(record->actionObjectID(), "gas-valve");

  // "Remove Action Object" takes the record's action-object goals away.
  record->propertyData.push_back(std::make_shared<ActionObjectPropertyData>("gas-valve", "Open"));
  view->SetActionObject();
  prompt = shownPrompt();
  ASSERT_NE(prompt, nullptr);
  // The dismissive button carries the "Remove Action Object" action here, so it changes the record
  // and is not a plain cancel.
  prompt->DismissiveButtonClicked();
  EXPECT_EQ(record->GetPropertyData<ActionObjectPropertyData>(), nullptr);

  // "Pick From Existing" lists the scene's action objects and "None".
  engine::SceneObject::Create("Steps")->AddComponent<InteractionSystem::ActionObjectController>();
  engine::SceneObject::Create("Igniter")->AddComponent<InteractionSystem::ActionObject>()->id =
      "igniter";
  view->SetActionObject();
  prompt = shownPrompt();
  ASSERT_NE(prompt, nullptr);
  prompt->NeutralButtonClicked();
  UI::DialogSimpleList* list = nullptr;
  for (UI::DialogSimpleList* shown : engine::FindObjectsOfType<UI::DialogSimpleList>())
    if (shown->isShown()) list = shown;
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (const auto& row : list->optionDataList->options)
    rows.push_back(row->text);
  // The rows show the ids of the action objects, not their names: "igniter", although the scene
  // object is called "Igniter". "None" comes after them.
  EXPECT_EQ(rows, (std::vector<std::string>{"igniter", "None"}));
  // Row 0 is "igniter", which takes the place of the "gas-valve" typed earlier.
  list->OnItemClick(0);
  EXPECT_EQ(record->actionObjectID(), "igniter");
}

TEST_F(ResourceNotificationWindowViewTest, OpeningANotificationRecordByIdShowsItWithoutChoices) {
  auto first = std::make_shared<ResourceNotificationWindowData>("Safety first");
  auto twin = std::make_shared<ResourceNotificationWindowData>("Same id");
  // Both records now have one id, so the order in the scene data decides which of them opens.
  twin->id = first->id;
  loader->sceneData.push_back(first);
  loader->sceneData.push_back(twin);
  loader->ToggleResourceButtonByID(first->id);
  ASSERT_NE(first->notificationView(), nullptr) << "the first record with the id";
  EXPECT_TRUE(first->notificationView()->isVisible);
  EXPECT_TRUE(first->notificationView()->buttons.empty());
  EXPECT_EQ(twin->notificationView(), nullptr);
  loader->ToggleResourceButtonByID("no-such-record");
  // An unknown id adds nothing: the only notification is still the one opened above.
  EXPECT_EQ(controller->notifications.size(), 1u);
}

// In edit mode the notification's add-element button opens its own "Add Child Element"
// list: a label in the normal format, a separator, an image and a note.
TEST_F(ResourceNotificationWindowViewTest, TheAddElementButtonOffersShortContentAndAddsIt) {
  AdminController::Instance()->adminEditMode(true);
  auto record = std::make_shared<ResourceNotificationWindowData>("Note");
  loader->sceneData.push_back(record);
  record->actionObjectID("add-label");
  // A null option list is accepted and means that there are no choices.
  controller->ShowResourceUINotification(record, nullptr);
  ResourceNotificationWindowView* view = record->notificationView();
  ASSERT_NE(view, nullptr);
  view->OnAdminEditMode(true);
  engine::Transform* found = view->contentParent->Find("AddChildElement");
  ASSERT_NE(found, nullptr);
  engine::PointerEventData click;
  // The click goes through the event handlers, as a pointer's would, so the button's own wiring is
  // tested along with the list it opens.
  engine::ExecuteEvents::Execute(found->sceneObject(), click,
                                 engine::ExecuteEvents::pointerClickHandler);
  UI::DialogSimpleList* list = nullptr;
  for (UI::DialogSimpleList* each : engine::FindObjectsOfType<UI::DialogSimpleList>(true))
    if (!list || each->GetInstanceID() > list->GetInstanceID()) list = each;
  ASSERT_NE(list, nullptr) << "the button opens the list";
  std::vector<std::string> rows;
  // An empty row slot becomes an empty string, which keeps the positions comparable with the
  // expected rows.
  for (const auto& row : list->options)
    rows.push_back(row ? row->text() : std::string());
  EXPECT_EQ(rows, (std::vector<std::string>{"Label Element", "Separator", "Image Element",
                                            "Note Element"}));
  // Row 0 is "Label Element". The child is expected straight away, without running a frame.
  list->OnItemClick(0);
  const auto children = record->children();
  ASSERT_EQ(children.size(), 1u);
  // The cast gives null for any other kind of element, so the assertion below also checks the type
  // of the child.
  auto label = std::dynamic_pointer_cast<UI::ResourceUI::LabelElementData>(children.front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->format(), UI::ResourceUI::Label::Format::normal);
}

}  // namespace
}  // namespace Quorvanta::Tests
