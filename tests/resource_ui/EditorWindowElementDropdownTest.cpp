// The edit handle's option list and the reorder of siblings by drag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/DraggingWindowElement.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::DraggingWindowElement;
using UI::ResourceUI::EditorWindowElementDropdown;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIDataCopier;
using UI::ResourceUI::UIDataPtr;
using UI::ResourceUI::UIDataRoot;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;
using UI::ResourceUI::UIViewEditOptions;

// A view kind that adds its own option.
class AddingView : public UIView {};

// Records and views are built in two steps: Add stores a record in the loader, then ViewOf draws a
// view and ties the two together. Tests that need a special template or a known rectangle do the
// second step by hand.
class EditorWindowElementDropdownTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Fades are stepped on a virtual clock, so the frame counts in the tests below don't depend on
    // how fast the machine runs.
    engine::Time::UseVirtualClock(0.05);
    loader = engine::SceneObject::Create("Canvas")->AddComponent<UIRootLoader>();
    // The clipboard is static and would outlive a test. A record left on it could add a "Paste"
    // row to the next test's list, and a left-over primary id could satisfy the check after
    // "Copy".
    UIDataCopier::copied().clear();
    UIDataCopier::primaryId().clear();
  }
  UIDataPtr Add(const std::string& id, const UIDataPtr& parent = nullptr) {
    auto record = std::make_shared<UIData>(id);
    // The id is set to the given text so that childrenIDs can be compared with short literals such
    // as "a" and "b".
    record->id = id;
    loader->sceneData.push_back(record);
    // Children are linked in the order of the Add calls: adding "a", "b" and "c" gives the parent
    // childrenIDs {"a", "b", "c"}, the starting point of the reorder tests.
    if (parent) parent->AddChild(*record);
    return record;
  }
  // Makes a node named after the record, under the given parent or at the top when there is none.
  // V lets a test draw a view kind of its own, whose type then decides which options and title it
  // gets.
  template <class V = UIView>
  V* ViewOf(const UIDataPtr& record, engine::Transform* under = nullptr) {
    auto* view = engine::SceneObject::Create(record->id, under)->AddComponent<V>();
    view->Draw(record);
    // The view is made here and not through the record's own Draw, so the helper sets the link
    // from record to view itself.
    record->resourceElement = view;
    return view;
  }
  // Collects the texts of a fresh option list. The handle is a local object that belongs to no
  // scene node, so this also works outside edit mode, and every call rebuilds the list from the
  // clipboard as it stands then.
  static std::vector<std::string> Texts(UIView& view) {
    EditorWindowElementDropdown handle;
    handle.Initialize(&view);
    handle.Show();
    std::vector<std::string> texts;
    for (const auto& option : handle.options.options)
      texts.push_back(option->text);
    // The title depends on the record's label and the view's kind, so it is replaced by a fixed
    // word to keep the lists comparable. The list must hold at least that row.
    texts[0] = "title";
    return texts;
  }
  UIRootLoader* loader = nullptr;
};

// One view is asked for its list under three clipboard states: empty, a record of another kind,
// and a record of its own kind. The last of them alone adds the row.
TEST_F(EditorWindowElementDropdownTest, TheListHasPasteOnlyForAClipboardRecordOfExactlyItsKind) {
  auto record = Add("r");
  UIView* view = ViewOf(record);
  const std::vector<std::string> withoutPaste = {
      "title", "Edit Label", "Show Element ID", "Hide Element", "Remove All Overrides",
      "Cut",   "Copy",       "Duplicate",       "Delete"};
  EXPECT_EQ(Texts(*view), withoutPaste) << "empty clipboard";
  auto root = std::make_shared<UIDataRoot>();
  // A UIDataRoot can be stored beside plain records, yet being storable as one is not enough for
  // pasting: the kinds have to match.
  loader->sceneData.push_back(root);
  UIDataCopier::CopyToClipboard(root);
  EXPECT_EQ(Texts(*view), withoutPaste) << "another kind on the clipboard";
  UIDataCopier::CopyToClipboard(record);
  auto withPaste = withoutPaste;
  // Index 7 follows from the title at 0, three options up to "Hide Element" at 3, "Remove All
  // Overrides" at 4, "Cut" at 5 and "Copy" at 6, so "Paste" stands right before "Duplicate".
  withPaste.insert(withPaste.begin() + 7, "Paste");
  EXPECT_EQ(Texts(*view), withPaste);
}

// A view's handle in edit mode takes the pointer's events as the event system sends them:
// a click opens its dropdown with the view's options; while a drag carries the element the
// handle is hidden, and it shows again when the drag ends.
TEST_F(EditorWindowElementDropdownTest, TheHandleTakesClicksAndDragsFromTheEventSystem) {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  // Edit mode goes on before the view is drawn, so the handle is already active when the events
  // are sent to it.
  AdminController::Instance()->SetAdminMode(true);
  UIView* view = ViewOf(Add("r"), canvas->transform());
  EditorWindowElementDropdown* handle = view->editorDropdown.get();
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(handle->sceneObject()->activeInHierarchy());
  ASSERT_NE(handle->dropdown.get(), nullptr) << "the handle carries its dropdown";
  engine::PointerEventData press;
  engine::ExecuteEvents::Execute(handle->sceneObject(), press,
                                 engine::ExecuteEvents::pointerClickHandler);
  ASSERT_FALSE(handle->options.options.empty());
  // Index 1 is the first real option, because row 0 holds the title.
  EXPECT_EQ(handle->options.options[1]->text, "Edit Label");
  EXPECT_TRUE(handle->dropdown->isExpanded());
  // The first row is the title: small, grey and taking no clicks.
  ASSERT_FALSE(handle->dropdown->m_ListItems.empty());
  const UI::DropdownListItem& title = handle->dropdown->m_ListItems.front();
  ASSERT_NE(title.m_Text.get(), nullptr);
  EXPECT_FLOAT_EQ(title.m_Text->fontSize(), 15.0f);
  for (const auto* control :
       title.m_RectTransform->sceneObject()->GetComponents<engine::Selectable>())
    EXPECT_FALSE(control->enabled());
  const UI::DropdownListItem& second = handle->dropdown->m_ListItems[1];
  // Without this contrast the test would also pass if the title's look were put on every row.
  EXPECT_NE(second.m_Text->fontSize(), 15.0f) << "the other rows keep their look";

  engine::ExecuteEvents::Execute(handle->sceneObject(), press,
                                 engine::ExecuteEvents::beginDragHandler);
  // The handle is hidden by its alpha. Its object has to go on receiving events, since the end of
  // the drag is sent to the same object below.
  EXPECT_FLOAT_EQ(handle->canvasGroup->alpha(), 0.0f);
  ASSERT_NE(DraggingWindowElement::Instance(), nullptr);
  engine::ExecuteEvents::Execute(handle->sceneObject(), press,
                                 engine::ExecuteEvents::endDragHandler);
  EXPECT_FLOAT_EQ(handle->canvasGroup->alpha(), 1.0f);
  // The controller is a singleton and this fixture's SetUp doesn't touch its mode, so each test
  // that switches edit mode on also switches it off again.
  AdminController::Instance()->SetAdminMode(false);
}

TEST_F(EditorWindowElementDropdownTest, AKindsOwnOptionsStandAfterShowElementID) {
  // The registration is keyed by type and is not undone. AddingView is local to these tests, so
  // the lists of plain UIViews keep their usual rows.
  UIViewEditOptions::RegisterKindOptions(typeid(AddingView), [](UIView&, UI::OptionDataList& list) {
    // The argument stays empty because the option is compared by its text and never selected.
    list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData({}));
  });
  UIView* view = ViewOf<AddingView>(Add("w"));
  EXPECT_EQ(Texts(*view),
            (std::vector<std::string>{"title", "Edit Label", "Show Element ID", "Add Child Element",
                                      "Hide Element", "Remove All Overrides", "Cut", "Copy",
                                      "Duplicate", "Delete"}));
}

TEST_F(EditorWindowElementDropdownTest, EditAudioURLStartsFromTheStoredURLAndStoresTheNewOne) {
  using UI::ResourceUI::AudioPropertyData;
  auto record = Add("card");
  UIView* view = ViewOf(record);
  // The option is made once and selected twice. The prompt's default text must therefore be read
  // at the moment of selection: a URL captured here would still be empty at the second edit.
  auto option = UIViewEditOptions::AudioURLEditorOptionData(*view);
  EXPECT_EQ(option->text, "Edit Audio URL");
  // Finds the newest prompt by taking the largest instance id, because the prompt of the first
  // edit may still exist when the second one opens. The result is null when there is no prompt,
  // which the first use asserts against.
  auto prompt = [] {
    UI::DialogPrompt* last = nullptr;
    for (UI::DialogPrompt* p : engine::FindObjectsOfType<UI::DialogPrompt>(true))
      if (!last || p->GetInstanceID() > last->GetInstanceID()) last = p;
    return last;
  };
  option->onOptionSelected();
  ASSERT_NE(prompt(), nullptr);
  // The cast is unchecked and relies on the prompt's first field being a text field.
  auto* field = static_cast<UI::DialogPromptTextField*>(prompt()->fields[0].get());
  EXPECT_EQ(field->defaultText, "") << "no audio entry yet";
  // Typing and confirming are done by direct calls, so no pointer or keyboard events are involved.
  field->inputField->text("https://cdn.example/a.mp3");
  prompt()->AffirmativeButtonClicked();
  auto audio = record->GetPropertyData<AudioPropertyData>("");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->url, "https://cdn.example/a.mp3");

  // A second edit starts from the stored url and replaces the entry.
  option->onOptionSelected();
  // The field is fetched again because the second selection opens a prompt with fields of its own;
  // the old pointer belongs to the first one.
  field = static_cast<UI::DialogPromptTextField*>(prompt()->fields[0].get());
  EXPECT_EQ(field->defaultText, "https://cdn.example/a.mp3");
  field->inputField->text("https://cdn.example/b.mp3");
  prompt()->AffirmativeButtonClicked();
  EXPECT_EQ(record->GetPropertyData<AudioPropertyData>("")->url, "https://cdn.example/b.mp3");
  // The lookup above returns a single entry, so it can't tell whether an older one is still in the
  // bag. Counting the audio entries shows that the second edit replaced the first and left no
  // duplicate.
  size_t audioEntries = 0;
  for (const auto& entry : record->propertyData)
    audioEntries += std::dynamic_pointer_cast<AudioPropertyData>(entry) ? 1 : 0;
  EXPECT_EQ(audioEntries, 1u);
}

TEST_F(EditorWindowElementDropdownTest, TheTitleCutsLongLabelsAndNamesTheViewKind) {
  // The limit is 33 characters. A label of 33 stays whole, while one of 34 becomes its first 30
  // characters plus three dots, which is 33 again, so a cut title is no longer than the longest
  // uncut one.
  const std::string exact(33, 'a');
  const std::string over(34, 'b');
  EXPECT_EQ(UIViewEditOptions::HeaderLabel(exact), exact);
  EXPECT_EQ(UIViewEditOptions::HeaderLabel(over), std::string(30, 'b') + "...");
  // The words come from the class name: "View" is dropped and a space goes before each further
  // capital. The last case shows that a leading "View" is dropped as well as a trailing one,
  // leaving "Resource".
  struct Case {
    const char* className;
    const char* words;
  } cases[] = {{"ResourceWindowView", "Resource Window"},
               {"ResourceBarButtonView", "Resource Bar Button"},
               {"ViewResourceView", "Resource"}};
  for (const auto& c : cases)
    EXPECT_EQ(UIViewEditOptions::KindWords(c.className), c.words) << c.className;
  auto record = Add("button");
  record->label("Tools");
  auto* button = ViewOf<UI::ResourceUI::ResourceBarButtonView>(record);
  // The title has two lines, the record's label and below it the words of the view's kind in a
  // smaller size.
  EXPECT_EQ(UIViewEditOptions::EditorDropdownHeaderOptionData(*button)->text,
            "Tools\n<size=11>Resource Bar Button</size>");
}

// The handle and the pointer-enter function are called directly here, which covers the reorder
// rule without edit mode or the event system. The test after this one sends the same drag as
// events.
TEST_F(EditorWindowElementDropdownTest, ADragOverASiblingReordersTheParentsChildIds) {
  auto parent = Add("parent");
  auto other = Add("other");
  UIView* parentView = ViewOf(parent);
  ViewOf(other);
  std::vector<UIView*> views;
  for (const char* id : {"a", "b", "c"})
    views.push_back(ViewOf(Add(id, parent), parentView->transform()));
  // This view belongs to a record under a different parent, so entering it during the drag must
  // leave both the order and the drag as they are.
  UIView* stranger = ViewOf(Add("x", other));

  auto* handle = views[2]->sceneObject()->AddComponent<EditorWindowElementDropdown>();
  handle->Initialize(views[2]);
  handle->OnBeginDrag();
  UIViewEditOptions::OnPointerEnter(*stranger);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"}))
      << "an element of another parent is no target";
  // Entering a sibling moves the dragged view to that sibling's place. "c" is taken out of {a, b,
  // c} and put at index 0, where "a" stood, giving {c, a, b}.
  UIViewEditOptions::OnPointerEnter(*views[0]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"c", "a", "b"}));
  // The parent's own edit handle shares the transform, so only the views' order counts.
  EXPECT_LT(views[2]->transform()->GetSiblingIndex(), views[0]->transform()->GetSiblingIndex());
  // The target's index counts before the dragged id is taken out. In {c, a, b} "b" stands at 2;
  // without "c" the list is {a, b}, and inserting at 2 gives {a, b, c}. An index taken after the
  // removal would give {a, c, b}.
  UIViewEditOptions::OnPointerEnter(*views[1]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"}));
  handle->OnEndDrag();
  // Once the drag has ended, entering "a" must not move "c" to the front as it did above.
  UIViewEditOptions::OnPointerEnter(*views[0]);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"a", "b", "c"})) << "the drag is over";
}

// The reorder driven by the pointer's events: a drag begun on the last view's handle and
// the pointer entering the first view moves it first.
TEST_F(EditorWindowElementDropdownTest, PointerEventsDragAViewOverASibling) {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
  AdminController::Instance()->SetAdminMode(true);
  auto parent = Add("p");
  UIView* parentView = ViewOf(parent, canvas->transform());
  std::vector<UIView*> views;
  for (const char* id : {"a", "b", "c"})
    views.push_back(ViewOf(Add(id, parent), parentView->transform()));
  // This is the handle the view got when it was drawn, not one added by the test, and it is active
  // because edit mode was switched on beforehand.
  EditorWindowElementDropdown* handle = views[2]->editorDropdown.get();
  ASSERT_NE(handle, nullptr);
  engine::PointerEventData pointer;
  engine::ExecuteEvents::Execute(handle->sceneObject(), pointer,
                                 engine::ExecuteEvents::beginDragHandler);
  // The enter event goes to the sibling's view, while the drag events go to the handle of the
  // dragged view.
  engine::ExecuteEvents::Execute(views[0]->sceneObject(), pointer,
                                 engine::ExecuteEvents::pointerEnterHandler);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"c", "a", "b"}));
  engine::ExecuteEvents::Execute(handle->sceneObject(), pointer,
                                 engine::ExecuteEvents::endDragHandler);
  // With the drag still running, this would move "c" from 0 to the place of "b" at 2 and give {a,
  // b, c}. The unchanged order proves that the end event was taken.
  engine::ExecuteEvents::Execute(views[1]->sceneObject(), pointer,
                                 engine::ExecuteEvents::pointerEnterHandler);
  EXPECT_EQ(parent->childrenIDs, (std::vector<std::string>{"c", "a", "b"})) << "the drag is over";
  AdminController::Instance()->SetAdminMode(false);
}

TEST_F(EditorWindowElementDropdownTest, AHiddenElementIsBackAtHalfAlphaOnceThePictureHasReturned) {
  auto record = Add("r");
  record->hidden(true);
  UIView* view = ViewOf(record);
  AdminController::Instance()->SetAdminMode(true);
  // In edit mode a hidden element is shown at half alpha instead of vanishing, so that it can
  // still be edited. That is the value the drag has to restore.
  view->SetHidden();
  ASSERT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.5f);
  auto* handle = view->sceneObject()->AddComponent<EditorWindowElementDropdown>();
  handle->Initialize(view);
  handle->OnBeginDrag();
  // No frame runs between the start and the end of the drag, so the full alpha checked next is set
  // by these calls and not reached by a fade.
  handle->OnEndDrag();
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 1.0f);
  // Half alpha comes back when the drag picture has finished its way home, which these frames give
  // it time for.
  for (int i = 0; i < 6; ++i)
    engine::Player::Frame();
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.5f);
  AdminController::Instance()->SetAdminMode(false);
}

TEST_F(EditorWindowElementDropdownTest, TheDragPictureIsReadFromTheScreenFadedInAndClearedAfter) {
  auto record = Add("r");
  // The object is built by hand because the picture's size and place are derived from the
  // element's rectangle, which ViewOf doesn't set.
  auto* object = engine::UIFactory::CreateUIObject("r");
  auto* rect = static_cast<engine::RectTransform*>(object->transform());
  rect->sizeDelta(engine::Vector2(220.0f, 40.0f));
  rect->position(engine::Vector3(400.0f, 300.0f, 0.0f));
  auto* view = object->AddComponent<UIView>();
  view->Draw(record);
  record->resourceElement = view;
  auto* handle = object->AddComponent<EditorWindowElementDropdown>();
  handle->Initialize(view);
  handle->OnBeginDrag();
  DraggingWindowElement* drag = DraggingWindowElement::Instance();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->canvas->sortingOrder(), 300) << "above the whole UI";
  ASSERT_TRUE(drag->background);
  EXPECT_EQ(drag->background->sprite(), nullptr) << "taken at the end of the frame";
  // The picture is read from the screen, so there is no sprite until a frame has been completed.
  engine::Player::Frame();
  ASSERT_NE(drag->background->sprite(), nullptr);
  // The width is 220 - 20 = 200, the 20 being as wide as the handle's strip on the left edge; the
  // height stays 40.
  EXPECT_EQ(drag->background->sprite()->texture()->width(), 200) << "20 narrower than the element";
  EXPECT_EQ(drag->background->sprite()->texture()->height(), 40);
  // Both fades run in the same frames: the picture comes in while the element goes out.
  for (int i = 0; i < 8; ++i)
    engine::Player::Frame();
  EXPECT_FLOAT_EQ(drag->pictureAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(view->canvasGroup()->alpha(), 0.0f) << "the element fades out meanwhile";

  handle->OnDrag(engine::Vector2(600.0f, 500.0f));
  // The picture keeps 10 to the left of the pointer, 600 - 10 = 590, and at the pointer's height.
  EXPECT_EQ(drag->picturePosition(), engine::Vector2(590.0f, 500.0f));
  handle->OnEndDrag();
  for (int i = 0; i < 5; ++i)
    engine::Player::Frame();
  // The way home ends at x = 400 - 220 / 2 = 290 and y = 300 - 10 = 290, whatever the last pointer
  // position was.
  EXPECT_EQ(drag->picturePosition(), engine::Vector2(290.0f, 290.0f)) << "back by the element";
  EXPECT_NE(drag->background->sprite(), nullptr) << "still fading";
  // The picture is back in place before it has faded. The sprite has to stay until the alpha
  // reaches 0, and is released after that.
  for (int i = 0; i < 6; ++i)
    engine::Player::Frame();
  EXPECT_FLOAT_EQ(drag->pictureAlpha(), 0.0f);
  EXPECT_EQ(drag->background->sprite(), nullptr) << "cleared once faded";
}

TEST_F(EditorWindowElementDropdownTest, EveryDrawnViewHasItsHandleOnTheLeftEdgeExactlyInEditMode) {
  auto hidden = Add("hidden");
  hidden->hidden(true);
  // One template already carries its handle object; the other gets one made.
  auto* templated = engine::SceneObject::Create("templated");
  // The node is named by the route under which a view looks for its handle, and it must exist
  // before Draw, which would otherwise make a new one.
  auto* slot = engine::SceneObject::Create(UIView::editorDropdownRoute, templated->transform());
  slot->AddComponent<engine::RectTransform>();
  auto* templateHandle = slot->AddComponent<EditorWindowElementDropdown>();
  auto* fromTemplate = templated->AddComponent<UIView>();
  fromTemplate->Draw(Add("templated"));
  // The three views cover a handle made by Draw, a hidden record, and a handle taken from the
  // template. The hidden one must stay at index 1, which the last check uses.
  UIView* views[] = {ViewOf(Add("plain")), ViewOf(hidden), fromTemplate};
  EXPECT_EQ(fromTemplate->editorDropdown.get(), templateHandle);
  EXPECT_EQ(fromTemplate->transform()->childCount(), 1) << "the template's handle is taken";
  for (UIView* view : views) {
    SCOPED_TRACE(view->data->id);
    EditorWindowElementDropdown* handle = view->editorDropdown.get();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->resourceElement.get(), view);
    EXPECT_EQ(handle->transform()->parent(), view->transform());
    auto* rect = dynamic_cast<engine::RectTransform*>(handle->transform());
    ASSERT_NE(rect, nullptr);
    // Both anchors have x = 0 while y runs from 0 to 1, so the strip is as tall as the view. The
    // offsets 0 and 20 make it 20 wide, whatever the view's width.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(rect->offsetMin().x, 0.0f);
    EXPECT_FLOAT_EQ(rect->offsetMax().x, 20.0f);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->offsetMax().y, 0.0f);
    EXPECT_FALSE(handle->sceneObject()->activeSelf()) << "no handle outside edit mode";
  }
  AdminController::Instance()->SetAdminMode(true);
  // Being active in the hierarchy needs active parents too, so this also shows that the hidden
  // record's view itself comes back in edit mode.
  for (UIView* view : views)
    EXPECT_TRUE(view->editorDropdown->sceneObject()->activeInHierarchy()) << view->data->id;
  // A view drawn while edit mode is on shows its handle at once.
  EXPECT_TRUE(ViewOf(Add("late"))->editorDropdown->sceneObject()->activeSelf());
  AdminController::Instance()->SetAdminMode(false);
  for (UIView* view : views)
    EXPECT_FALSE(view->editorDropdown->sceneObject()->activeSelf()) << view->data->id;
  EXPECT_FALSE(views[1]->sceneObject()->activeSelf()) << "the hidden record's view hides again";
}

TEST_F(EditorWindowElementDropdownTest, TheAddChildButtonGoesLastUnderItsParentAndShowsInEditMode) {
  auto record = Add("group");
  UIView* view = ViewOf(record);
  auto* content = engine::SceneObject::Create("Content", view->transform());
  view->contentParent = content->transform();
  // One child is already there at index 0, so the button's index 1 means last.
  engine::SceneObject::Create("child", content->transform());
  int clicks = 0;
  view->SetUpAddChildElementButton([&clicks] { ++clicks; }, "Add Element");
  UI::QuorvantaButton* button = view->addChildElementButton.get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transform()->parent(), content->transform()) << "the content parent first";
  EXPECT_EQ(button->transform()->GetSiblingIndex(), 1);
  ASSERT_TRUE(button->text);
  EXPECT_EQ(button->text->text(), "Add Element");
  EXPECT_FALSE(button->sceneObject()->activeSelf()) << "hidden outside edit mode";
  // The click is invoked directly, so it reaches the callback although the button is inactive at
  // this point.
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  AdminController::Instance()->SetAdminMode(true);
  EXPECT_TRUE(button->sceneObject()->activeSelf());
  AdminController::Instance()->SetAdminMode(false);
  EXPECT_FALSE(button->sceneObject()->activeSelf());

  // Without a content parent the button goes on the view's own node.
  UIView* plain = ViewOf(Add("plain"));
  plain->SetUpAddChildElementButton({}, "Add");
  ASSERT_TRUE(plain->addChildElementButton);
  EXPECT_EQ(plain->addChildElementButton->transform()->parent(), plain->transform());
}

TEST_F(EditorWindowElementDropdownTest, OptionsActOnTheRecord) {
  auto record = Add("r");
  // One override is put in place so that removing them all has a visible effect.
  record->overridePropertyData = {std::make_shared<UI::ResourceUI::PropertyData>("o")};
  UIView* view = ViewOf(record);
  UI::OptionDataList list;
  UIViewEditOptions::EditorOptions(*view, list);
  // Runs the option with that text. A text that isn't in the list runs nothing, and the
  // expectation after the call then fails.
  const auto run = [&list](const std::string& text) {
    for (const auto& option : list.options)
      if (option->text == text) option->onOptionSelected();
  };
  run("Hide Element");
  EXPECT_TRUE(record->hidden());
  // The list was built once, so the same option is selected again: it flips the flag from its
  // present value and doesn't just set it.
  run("Hide Element");
  EXPECT_FALSE(record->hidden());
  run("Remove All Overrides");
  EXPECT_TRUE(record->overridePropertyData.empty());
  run("Copy");
  EXPECT_EQ(UIDataCopier::primaryId(), "r");
}

}  // namespace
}  // namespace Quorvanta::Tests
