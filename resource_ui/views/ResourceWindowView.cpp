/*
 * Builds the window template in code, binds an instance to its record and then runs it: opening
 * and closing, the loading cover, the answer footer, VR locking and the stacking of child views.
 * Draw has to come first, since it finds the parts by the paths the template gave them and leaves
 * the window closed. ToggleWindow then draws the child records into the scroll content and starts
 * routines on the loader that poll once a frame until the drawing is done. SetLayoutVertical
 * places children by the minimum heights that CalculateLayoutInputVertical stores, so measuring
 * has to precede it.
 */
#include "resource_ui/views/ResourceWindowView.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/VRLockButton.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/WindowBlocker.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceWindowView) {
  engine::RegisterClass<ResourceWindowView>("Quorvanta.UI.ResourceUI.ResourceWindowView",
                                            kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// Null when either the node or the component is missing, which is why the code using the parts
// found in Draw tests them first.
template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

// Reuses a group already on the node, else adds one. The template gives the footer none, so the
// first Draw creates it here.
engine::CanvasGroup* FaderOn(engine::Transform* node) {
  if (node == nullptr) return nullptr;
  auto* group = node->sceneObject()->GetComponent<engine::CanvasGroup>();
  return group ? group : node->sceneObject()->AddComponent<engine::CanvasGroup>();
}

// Polls the draw queue once a frame while records of the window wait in it.
engine::Routine CoverWhileDrawing(engine::Ref<ResourceWindowView> window) {
  // Tested again after each wait, so the routine ends once the reference no longer holds a window.
  while (window) {
    UIRootLoader* loader = UIRootLoader::Instance();
    const int32_t count = loader && window->data ? loader->ChildrenDrawingCount(window->data) : 0;
    // A running maximum, because records may join the queue while others are being drawn. With 4
    // seen first and 10 later the total becomes 10, and with 4 left the bar stands at (10 - 4) /
    // 10 = 0.6.
    window->childrenDrawingTotal = std::max(window->childrenDrawingTotal, count);
    engine::CanvasGroup* screen = window->loadingScreen.get();
    if (count <= 0 || screen == nullptr) {
      if (screen != nullptr) {
        screen->alpha(0.0f);
        screen->interactable(false);
        screen->blocksRaycasts(false);
      }
      // Back to the starting value, so that the next loading screen finds its own maximum instead
      // of measuring against this one.
      window->childrenDrawingTotal = -1;
      co_return;
    }
    screen->alpha(1.0f);
    screen->interactable(true);
    screen->blocksRaycasts(true);
    // Repeated each frame to keep the cover last among its siblings; the template itself adds the
    // blocker after it.
    screen->transform()->SetAsLastSibling();
    if (engine::Image* progress = window->loadingScreenProgress.get()) {
      // The count is at least 1 here and the total is never below it, so the division cannot be by
      // zero.
      const float total = static_cast<float>(window->childrenDrawingTotal);
      progress->fillAmount((total - static_cast<float>(count)) / total);
    }
    co_await engine::Wait::NextFrame();
  }
}

// Runs `done` once every child record of the window is drawn.
engine::Routine WhenChildrenDrawn(std::shared_ptr<UIData> record,
                                  engine::Ref<ResourceWindowView> window) {
  while (window) {
    // The list is fetched anew each frame, so children added while waiting are waited for as well.
    // An empty list passes the test at once.
    const auto children = record->children();
    if (std::all_of(children.begin(), children.end(),
                    [](const auto& child) { return child && child->isDrawn(); })) {
      // Views that came into being after ToggleWindow marked the children are reached only by this
      // second marking.
      window->SetActiveChildrenDirtyRecursively();
      co_return;
    }
    co_await engine::Wait::NextFrame();
  }
}
}  // namespace

namespace {
constexpr float kHeaderHeight = 40.0f;
constexpr float kFooterHeight = 40.0f;

// Anchors the part between `min` and `max` of its parent with these offsets.
void Span(engine::Transform* part, Vector2 min, Vector2 max, Vector2 offsetMin, Vector2 offsetMax) {
  // Offsets are measured from the anchors, so a negative offsetMax pulls the part inwards from the
  // right or top. The header has both vertical anchors at 1 and offsets -40 and 0, which makes a
  // strip 40 high along the top. The pivot is set before the offsets because position and size are
  // derived from both together.
  auto* rect = static_cast<RectTransform*>(part);
  rect->anchorMin(min);
  rect->anchorMax(max);
  rect->pivot(Vector2(0.5f, 0.5f));
  rect->offsetMin(offsetMin);
  rect->offsetMax(offsetMax);
}
}  // namespace

void ResourceWindowView::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({400, 300});
    // Header along the top, the scrolling content below it, the footer along the bottom;
    // every part is anchored to the window, so it follows the size the docking gives it.
    // A light face that keeps the room from showing through the window's text.
    engine::Image* background = CreateImage(root.transform(), "Background");
    Span(background->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    background->color(engine::Color(0.96f, 0.97f, 0.98f, 0.97f));
    engine::SceneObject* header = CreateUIObject("Header", root.transform());
    Span(header->transform(), {0, 1}, {1, 1}, {0, -kHeaderHeight}, {0, 0});
    engine::SceneObject* headerIcon = CreateUIObject("Icon", header->transform());
    Span(headerIcon->transform(), {0, 0}, {0, 1}, {5, 5}, {35, -5});
    headerIcon->AddComponent<UI::FontIcon>();
    engine::Text* titleText = CreateText(header->transform(), "Text", "");
    // The title fills what the other parts leave: the icon ends at 35 from the left and the title
    // starts at 40. On the right the title stops 80 short of the edge, where the lock takes 75 to
    // 45 and the close button 40 to 5.
    Span(titleText->transform(), {0, 0}, {1, 1}, {40, 0}, {-80, 0});
    titleText->alignment = engine::TextAnchor::MiddleLeft;
    titleText->fontSize(18.0f);
    engine::SceneObject* lock = CreateUIObject("VRLock", header->transform());
    Span(lock->transform(), {1, 0}, {1, 1}, {-75, 5}, {-45, -5});
    CreateUIObject(VRLockButton::kIconPath, lock->transform())->AddComponent<UI::FontIcon>();
    lock->AddComponent<engine::Toggle>();
    lock->AddComponent<VRLockButton>();
    Span(CreateButton(header->transform(), "Close", "X")->transform(), {1, 0}, {1, 1}, {-40, 5},
         {-5, -5});
    engine::SceneObject* footer = CreateUIObject("Footer", root.transform());
    Span(footer->transform(), {0, 0}, {1, 0}, {0, 0}, {0, kFooterHeight});
    float column = 0.0f;
    // The names serve as path segments too: Draw looks for "Footer/Correct/Text" and its like, so
    // renaming a cell here means changing the path there. The cells start at 0, 1/3 and 2/3 of the
    // width.
    for (const char* count : {"Correct", "Incorrect", "Unanswered"}) {
      engine::SceneObject* cell = CreateUIObject(count, footer->transform());
      Span(cell->transform(), {column, 0}, {column + 1.0f / 3.0f, 1}, {5, 0}, {-5, 0});
      Span(CreateText(cell->transform(), "Text", "0")->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
      column += 1.0f / 3.0f;
    }
    engine::ScrollRect* scroll = CreateScrollView(root.transform(), "ScrollView");
    Span(scroll->transform(), {0, 0}, {1, 1}, {5, 0}, {-5, -kHeaderHeight});
    // The content ends where the vertical scroll bar begins: the add-on buttons at the
    // right edge of an element lay under the bar before.
    if (engine::Transform* bar = scroll->transform()->Find("Scrollbar Vertical")) {
      const float barWidth = static_cast<RectTransform*>(bar)->sizeDelta().x;
      if (RectTransform* viewport = scroll->viewport())
        viewport->offsetMax({-barWidth, viewport->offsetMax().y});
    }
    engine::SceneObject* loading = CreateUIObject("LoadingScreen", root.transform());
    loading->AddComponent<engine::CanvasGroup>();
    CreateImage(loading->transform(), "Progress")->type = engine::Image::Type::Filled;
    // The veil an open dropdown lays over the window: a click on it closes the list.
    engine::Image* veil = CreateImage(root.transform(), "Blocker");
    veil->color(engine::Color(0.0f, 0.0f, 0.0f, 0.2f));
    auto* veilRect = static_cast<RectTransform*>(veil->transform());
    // Full-range anchors with a zero size delta stretch the veil over the whole window. It
    // therefore has to start transparent and without raycasts, or it would take the clicks meant
    // for the parts below.
    veilRect->anchorMin({0, 0});
    veilRect->anchorMax({1, 1});
    veilRect->sizeDelta({0, 0});
    auto* veilGroup = veil->sceneObject()->AddComponent<engine::CanvasGroup>();
    veilGroup->alpha(0.0f);
    veilGroup->blocksRaycasts(false);
    veilGroup->interactable(false);
    veil->sceneObject()->AddComponent<WindowBlocker>();
  });
}

// Null without a record as well as for a record of another kind, so callers test the result.
ResourceWindowData* ResourceWindowView::windowData() const {
  return dynamic_cast<ResourceWindowData*>(data.get());
}

void ResourceWindowView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  // The base Draw creates the canvas group, so hiding the window can only follow it.
  Show(canvasGroup(), false);
  const engine::SceneObject& root = *sceneObject();
  title = Part<engine::Text>(root, "Header/Text");
  icon = Part<FontIcon>(root, "Header/Icon");
  closeButton = Part<engine::Button>(root, "Header/Close");
  vrLockButton = Part<VRLockButton>(root, "Header/VRLock");
  if (vrLockButton) {
    // The listeners capture a reference and test it when called, rather than relying on the view
    // still being there.
    engine::Ref<ResourceWindowView> self(this);
    vrLockButton->onToggleEvent.AddListener(this, [self](bool locked) {
      if (self) self->VRWindowLock(locked);
    });
  }
  footerCanvasGroup = FaderOn(root.transform()->Find("Footer"));
  correctCount = Part<engine::Text>(root, "Footer/Correct/Text");
  incorrectCount = Part<engine::Text>(root, "Footer/Incorrect/Text");
  unansweredCount = Part<engine::Text>(root, "Footer/Unanswered/Text");
  if (auto* scroll = Part<engine::ScrollRect>(root, "ScrollView"))
    contentParent = scroll->content();
  loadingScreen = Part<engine::CanvasGroup>(root, "LoadingScreen");
  loadingScreenProgress = Part<engine::Image>(root, "LoadingScreen/Progress");
  Show(loadingScreen.get(), false);
  ShowAssessmentFooter(false);
  // The record's parent decides whether there is a bar button: no parent, an undrawn parent or a
  // parent with another kind of view all leave the reference null, and the close button then works
  // on the window directly.
  if (UIDataPtr parent = data ? data->parent() : nullptr)
    resourceBarButtonView = dynamic_cast<ResourceBarButtonView*>(parent->resourceElement.get());
  // The close button switches the bar button off, which closes the window; without a bar
  // button above it the close button closes the window itself.
  if (closeButton) {
    engine::Ref<ResourceWindowView> self(this);
    closeButton->onClick.AddListener(this, [self] {
      if (!self) return;
      if (self->resourceBarButtonView) {
        self->resourceBarButtonView->Toggle(false);
      } else {
        self->ToggleWindow(false);
      }
    });
  }
  // The bar button shows the window's icon.
  if (resourceBarButtonView && data) {
    engine::Ref<ResourceBarButtonView> button = resourceBarButtonView;
    data->GetIconImageData([button](std::shared_ptr<ImageData> image) {
      // A missing image leaves the button's present icon in place, whereas the header hides its
      // icon in that case.
      if (button && image) button->SetIcon(std::move(image));
    });
  }
  // Both calls need the parts found above: with a null title or icon they would leave the header
  // untouched.
  SetLabel();
  SetIcon();
  if (WindowManager* windows = WindowManager::Instance()) windows->RegisterWindow(this);
}

void ResourceWindowView::SetLabel() {
  UIView::SetLabel();
  if (title && data) title->text(data->label());
}

void ResourceWindowView::SetIcon() {
  if (!data) {
    SetIcon(nullptr);
    return;
  }
  engine::Ref<ResourceWindowView> self(this);
  data->GetIconImageData([self](std::shared_ptr<ImageData> image) {
    if (self) self->SetIcon(std::move(image));
  });
}

void ResourceWindowView::SetIcon(std::shared_ptr<ImageData> image) {
  if (!icon) return;
  // A null image takes the same path as an image of another kind: the icon object is switched off
  // and its last glyph is kept.
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData;
  if (glyph) icon->SetIcon(image->fontIconImageData);
  icon->sceneObject()->SetActive(glyph);
}

void ResourceWindowView::SetUpEditorDropdown() {
  // The base call creates the handle and gives it a strip 20 wide at the left edge. The window
  // then moves it to an inset of 5 with a width of 35, and the zeroed vertical offsets keep it at
  // full height between its anchors.
  UIView::SetUpEditorDropdown();
  auto* rect = editorDropdown ? dynamic_cast<RectTransform*>(editorDropdown->transform()) : nullptr;
  if (rect == nullptr) return;
  rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5.0f, 35.0f);
  rect->offsetMin(engine::Vector2(rect->offsetMin().x, 0.0f));
  rect->offsetMax(engine::Vector2(rect->offsetMax().x, 0.0f));
}

// Showing the window comes first and the visibility callback last, so a listener finds isVisible()
// already changed and, on opening, the children already asked to draw. Closing skips the drawing
// part and leaves the child views in place.
void ResourceWindowView::ToggleWindow(bool isOn) {
  WindowTransition(isOn, false);
  if (isOn && data) {
    for (const auto& child : data->children()) {
      if (child) child->Draw(contentParent.get(), false);
    }
    if (UIRootLoader* loader = UIRootLoader::Instance())
      loader->StartRoutine(WhenChildrenDrawn(data, engine::Ref<ResourceWindowView>(this)));
    if (ResourceWindowData* record = windowData()) record->UpdateAttempt();
    // Marks the children that have views by now; WhenChildrenDrawn repeats this once the rest have
    // theirs.
    SetActiveChildrenDirtyRecursively();
    // Has to follow the Draw calls above: the covering routine ends as soon as it counts no queued
    // records, so started earlier it could finish before there was anything to cover.
    LoadingScreen();
  }
  if (visibility_) visibility_(isOn);
}

void ResourceWindowView::WindowTransition(bool visible, bool snap) {
  // The manager is given the window but not the direction, so the new state must be stored before
  // the call.
  isVisible_ = visible;
  if (engine::Application::isVR() && vrLockButton) vrLockButton->Toggle(false);
  if (WindowManager* windows = WindowManager::Instance()) {
    windows->WindowTransition(this, snap);
  } else {
    Show(canvasGroup(), visible);
  }
}

void ResourceWindowView::VRWindowLock(bool locked) {
  if (!engine::Application::isVR()) return;
  // Stored before the manager is called, since isVRLocked() is how the window reports its state
  // through IWindow.
  isVRLocked_ = locked;
  WindowManager* windows = WindowManager::Instance();
  if (windows) windows->UpdateWindowPosition(this);
  MainUIManager* mainUI = MainUIManager::Instance();
  if (locked) {
    // Made at the first lock and kept for later ones. A canvas or raycaster already on the object
    // is reused rather than added twice.
    if (!canvas) {
      canvas = GetComponent<engine::Canvas>();
      if (!canvas) canvas = sceneObject()->AddComponent<engine::Canvas>();
      if (!GetComponent<engine::GraphicRaycaster>())
        sceneObject()->AddComponent<engine::GraphicRaycaster>();
    }
    if (mainUI && mainUI->canvas) {
      canvas->renderMode(engine::RenderMode::WorldSpace);
      canvas->worldCamera(mainUI->canvas->worldCamera());
      // One below the main canvas: if that sorts at 10, the window sorts at 9 and stays behind it.
      canvas->sortingOrder(mainUI->canvas->sortingOrder() - 1);
    }
    // Out of the docking area: the window stays where it is while the UI moves on.
    if (mainUI) transform()->SetParent(mainUI->transform()->parent(), true);
  } else {
    // Takes back the turning that LateUpdate applied while the window was locked, and any local
    // scale that came from changing parents with the world placement kept.
    transform()->localRotation(engine::Quaternion::identity);
    transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }
  // Only an enabled canvas is switched off and on, so a disabled one stays disabled.
  if (canvas && canvas->enabled()) {
    canvas->enabled(false);
    canvas->enabled(true);
  }
  // Runs after the parent, rotation and scale have changed, so the layout works from the new
  // state.
  if (windows) windows->SetLayout(false);
}

void ResourceWindowView::OnRectTransformDimensionsChange() {
  UIView::OnRectTransformDimensionsChange();
  RectTransform* rect = rectTransform();
  if (!engine::Application::isVR() || rect == nullptr) return;
  if (!boxCollider) {
    boxCollider = GetComponent<engine::BoxCollider>();
    if (!boxCollider) boxCollider = sceneObject()->AddComponent<engine::BoxCollider>();
  }
  const float width = rect->rect().width;
  const float height = rect->rect().height;
  boxCollider->size = engine::Vector3(width, height, 1.0f);
  // The box is centred sideways but rises from the window's origin: at 400 by 300 the centre is
  // (0, 150, 0), which covers 200 to each side and 0 to 300 upwards.
  boxCollider->center = engine::Vector3(0.0f, height / 2.0f, 0.0f);
}

void ResourceWindowView::LateUpdate() {
  UIView::LateUpdate();
  if (!engine::Application::isVR()) return;
  if (boxCollider) boxCollider->enabled(isVRLocked_);
  if (!isVRLocked_) return;
  MainUIManager* mainUI = MainUIManager::Instance();
  engine::Camera* camera = mainUI ? mainUI->uiCamera() : nullptr;
  if (camera == nullptr) return;
  // Points from the camera to the window, so the window's forward axis ends up facing away from
  // the viewer. A zero vector has no direction to look along, hence the test below it.
  const engine::Vector3 away = transform()->position() - camera->transform()->position();
  if (away.sqrMagnitude() <= 0.0f) return;
  // Turns by a share of the remaining angle each frame, which eases the motion: at 0.02 s per
  // frame the share is 3 * 0.02 = 6 percent.
  transform()->rotation(engine::Quaternion::Slerp(transform()->rotation(),
                                                  engine::Quaternion::LookRotation(away),
                                                  3.0f * engine::Time::deltaTime()));
}

void ResourceWindowView::LoadingScreen() {
  // Full alpha means that a covering routine is already at work, and a second one would share its
  // total and reset it.
  if (!loadingScreen || !loadingScreenProgress || loadingScreen->alpha() >= 1.0f) return;
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->StartRoutine(CoverWhileDrawing(engine::Ref<ResourceWindowView>(this)));
}

void ResourceWindowView::ShowAssessmentFooter(bool show) {
  Show(footerCanvasGroup.get(), show);
}

void ResourceWindowView::UpdateAssessmentFooter(
    const std::vector<InteractionSystem::AnswerAttempt>* attempts) {
  if (attempts == nullptr || attempts->empty() || ActivityContext::isAssessmentMode()) {
    ShowAssessmentFooter(false);
    return;
  }
  ShowAssessmentFooter(true);
  int correct = 0;
  int incorrect = 0;
  int unanswered = 0;
  for (const auto& attempt : *attempts) {
    // An attempt that has a status but is not submitted enters no count, so the three numbers may
    // add up to less than the attempts. One submitted right, one submitted wrong, one right but
    // unsubmitted and one without a status show 1, 1 and 1 for four attempts.
    if (!attempt.answerStatus.has_value()) {
      ++unanswered;
    } else if (attempt.submitted) {
      ++(*attempt.answerStatus ? correct : incorrect);
    }
  }
  if (correctCount) correctCount->text(std::to_string(correct));
  if (incorrectCount) incorrectCount->text(std::to_string(incorrect));
  if (unansweredCount) unansweredCount->text(std::to_string(unanswered));
}

void ResourceWindowView::SetLayoutHorizontal() {
  // Each child spans the width, hung from the top edge. The values are worked out as the
  // rectangle's single setters would, one after another, and written once.
  for (UIView* child : activeChildren()) {
    RectTransform* rect = child->rectTransform();
    if (rect == nullptr) continue;
    RectTransform::Placement p = rect->placement();
    p.anchorMin = Vector2(0.0f, 1.0f);
    p.anchorMax = Vector2(1.0f, 1.0f);
    p.pivot = Vector2(0.5f, 1.0f);
    // `low` and `high` are the offsets of the lower left and upper right corners from the anchors;
    // the two steps bring their x to 0. From x position 10 and width delta 100, low.x is -40,
    // which gives width 60 and position 30; high.x is then 60, which gives 0 and 0, the exact
    // width of the parent. The shifts have no y part, so vertical position and height stay as they
    // were.
    const Vector2 low = p.anchoredPosition - Vector2::Scale(p.sizeDelta, p.pivot);
    const Vector2 lowShift = Vector2(0.0f, low.y) - low;
    p.sizeDelta -= lowShift;
    p.anchoredPosition += Vector2::Scale(lowShift, Vector2::one - p.pivot);
    const Vector2 high = p.anchoredPosition + Vector2::Scale(p.sizeDelta, Vector2::one - p.pivot);
    const Vector2 highShift = Vector2(0.0f, high.y) - high;
    p.sizeDelta += highShift;
    p.anchoredPosition += Vector2::Scale(highShift, p.pivot);
    rect->placement(p);
  }
}

void ResourceWindowView::CalculateLayoutInputVertical() {
  // A window met again inside its own measure (records edited into a loop) keeps the
  // height it has instead of measuring itself without end.
  static thread_local std::unordered_set<const ResourceWindowView*> measuring;
  if (!measuring.insert(this).second) return;
  // The destructor takes the entry out on every way out, exceptions included; an entry left behind
  // would keep the window from being measured again on this thread.
  struct Done {
    const ResourceWindowView* view;
    ~Done() { measuring.erase(view); }
  } done{this};
  float height = 60.0f;
  for (UIView* child : activeChildren()) {
    // The child is measured before its minimum height is read, so nested groups are settled from
    // the inside out. Children of 30 and 50 with a spacing of 2 give 60 + 32 + 52 = 144, or 176 in
    // edit mode.
    child->CalculateLayoutInputVertical();
    height += child->minHeight() + verticalSpacing;
  }
  if (AdminEditMode()) height += 32.0f;
  if (footerCanvasGroup && footerCanvasGroup->alpha() > 0.0f) height += 40.0f;
  minHeight(height);
}

void ResourceWindowView::SetLayoutVertical() {
  // The running distance from the top edge: children of 30 and 50 with a spacing of 2 are placed
  // at 0 and 32.
  float y = 0.0f;
  for (UIView* child : activeChildren()) {
    if (RectTransform* rect = child->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, child->minHeight());
    y += child->minHeight() + verticalSpacing;
  }
  // In VR no docking region sizes the window: it takes its own height.
  if (engine::Application::isVR()) {
    if (RectTransform* rect = rectTransform())
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, minHeight());
  }
}

RectTransform* ResourceWindowView::rectTransform() const {
  // The qualified name matters: an unqualified call would call this override again without end.
  return UIBehaviour::rectTransform();
}

// The base handles its own references, and this list covers each Ref member the window declares. A
// member added to the class needs a line here too.
void ResourceWindowView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(title);
  remap(icon);
  remap(closeButton);
  remap(vrLockButton);
  remap(canvas);
  remap(boxCollider);
  remap(footerCanvasGroup);
  remap(correctCount);
  remap(incorrectCount);
  remap(unansweredCount);
  remap(resourceBarButtonView);
  remap(loadingScreen);
  remap(loadingScreenProgress);
}

void ResourceWindowView::OnDestroy() {
  UIView::OnDestroy();
  // Counterpart of the registration at the end of Draw. The manager may already be gone, hence the
  // test.
  if (WindowManager* windows = WindowManager::Instance()) windows->DeregsiterWindow(this);
}

void ResourceWindowView::Show(engine::CanvasGroup* group, bool shown) {
  if (group == nullptr) return;
  // Alpha alone would leave an invisible group that still takes clicks, so the three settings
  // change together.
  group->alpha(shown ? 1.0f : 0.0f);
  group->interactable(shown);
  group->blocksRaycasts(shown);
}

}  // namespace Quorvanta::UI::ResourceUI
