#include "resource_ui/views/ResourceWindowView.h"

#include <algorithm>

#include "core/AdminController.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceWindowView) {
  engine::RegisterClass<ResourceWindowView>("Quorvanta.UI.ResourceUI.ResourceWindowView",
                                            kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

engine::CanvasGroup* FaderOn(engine::Transform* node) {
  if (node == nullptr) return nullptr;
  auto* group = node->sceneObject()->GetComponent<engine::CanvasGroup>();
  return group ? group : node->sceneObject()->AddComponent<engine::CanvasGroup>();
}

// Polls the draw queue once a frame while records of the window wait in it.
engine::Routine CoverWhileDrawing(engine::Ref<ResourceWindowView> window) {
  while (window) {
    UIRootLoader* loader = UIRootLoader::Instance();
    const int32_t count = loader && window->data ? loader->ChildrenDrawingCount(window->data) : 0;
    window->childrenDrawingTotal = std::max(window->childrenDrawingTotal, count);
    engine::CanvasGroup* screen = window->loadingScreen.get();
    if (count <= 0 || screen == nullptr) {
      if (screen != nullptr) {
        screen->alpha(0.0f);
        screen->interactable(false);
        screen->blocksRaycasts(false);
      }
      window->childrenDrawingTotal = -1;
      co_return;
    }
    screen->alpha(1.0f);
    screen->interactable(true);
    screen->blocksRaycasts(true);
    screen->transform()->SetAsLastSibling();
    if (engine::Image* progress = window->loadingScreenProgress.get()) {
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
    const auto children = record->children();
    if (std::all_of(children.begin(), children.end(),
                    [](const auto& child) { return child && child->isDrawn(); })) {
      window->SetActiveChildrenDirtyRecursively();
      co_return;
    }
    co_await engine::Wait::NextFrame();
  }
}

bool AdminEditMode() {
  AdminController* admin = AdminController::Instance();
  return admin != nullptr && admin->adminEditMode();
}
}  // namespace

void ResourceWindowView::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<RectTransform*>(root.transform())->sizeDelta({400, 300});
    CreateImage(root.transform(), "Background");
    engine::SceneObject* header = CreateUIObject("Header", root.transform());
    CreateText(header->transform(), "Icon", "");
    CreateText(header->transform(), "Text", "");
    CreateButton(header->transform(), "Close", "X");
    engine::SceneObject* footer = CreateUIObject("Footer", root.transform());
    for (const char* count : {"Correct", "Incorrect", "Unanswered"})
      CreateText(CreateUIObject(count, footer->transform())->transform(), "Text", "0");
    CreateScrollView(root.transform(), "ScrollView");
    engine::SceneObject* loading = CreateUIObject("LoadingScreen", root.transform());
    loading->AddComponent<engine::CanvasGroup>();
    CreateImage(loading->transform(), "Progress")->type = engine::Image::Type::Filled;
  });
}

ResourceWindowData* ResourceWindowView::windowData() const {
  return dynamic_cast<ResourceWindowData*>(data.get());
}

void ResourceWindowView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  Show(canvasGroup(), false);
  const engine::SceneObject& root = *sceneObject();
  title = Part<engine::Text>(root, "Header/Text");
  icon = Part<engine::Text>(root, "Header/Icon");
  closeButton = Part<engine::Button>(root, "Header/Close");
  footerCanvasGroup = FaderOn(root.transform()->Find("Footer"));
  if (auto* scroll = Part<engine::ScrollRect>(root, "ScrollView"))
    contentParent = scroll->content();
  loadingScreen = Part<engine::CanvasGroup>(root, "LoadingScreen");
  loadingScreenProgress = Part<engine::Image>(root, "LoadingScreen/Progress");
  Show(loadingScreen.get(), false);
  ShowAssessmentFooter(false);
  // Without a bar button above it the close button closes the window itself.
  if (closeButton) {
    engine::Ref<ResourceWindowView> self(this);
    closeButton->onClick.AddListener(this, [self] {
      if (self) self->ToggleWindow(false);
    });
  }
  SetLabel();
  if (WindowManager* windows = WindowManager::Instance()) windows->RegisterWindow(this);
}

void ResourceWindowView::SetLabel() {
  UIView::SetLabel();
  if (title && data) title->text(data->label());
}

void ResourceWindowView::SetUpEditorDropdown() {
  UIView::SetUpEditorDropdown();
  auto* rect = editorDropdown ? dynamic_cast<RectTransform*>(editorDropdown->transform()) : nullptr;
  if (rect == nullptr) return;
  rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5.0f, 35.0f);
  rect->offsetMin(engine::Vector2(rect->offsetMin().x, 0.0f));
  rect->offsetMax(engine::Vector2(rect->offsetMax().x, 0.0f));
}

void ResourceWindowView::ToggleWindow(bool isOn) {
  WindowTransition(isOn, false);
  if (isOn && data) {
    for (const auto& child : data->children()) {
      if (child) child->Draw(contentParent.get(), false);
    }
    if (UIRootLoader* loader = UIRootLoader::Instance())
      loader->StartRoutine(WhenChildrenDrawn(data, engine::Ref<ResourceWindowView>(this)));
    if (ResourceWindowData* record = windowData()) record->UpdateAttempt();
    SetActiveChildrenDirtyRecursively();
    LoadingScreen();
  }
  if (visibility_) visibility_(isOn);
}

void ResourceWindowView::WindowTransition(bool visible, bool snap) {
  isVisible_ = visible;
  if (WindowManager* windows = WindowManager::Instance()) {
    windows->WindowTransition(this, snap);
  } else {
    Show(canvasGroup(), visible);
  }
}

void ResourceWindowView::LoadingScreen() {
  if (!loadingScreen || !loadingScreenProgress || loadingScreen->alpha() >= 1.0f) return;
  if (UIRootLoader* loader = UIRootLoader::Instance())
    loader->StartRoutine(CoverWhileDrawing(engine::Ref<ResourceWindowView>(this)));
}

void ResourceWindowView::ShowAssessmentFooter(bool show) {
  Show(footerCanvasGroup.get(), show);
}

void ResourceWindowView::SetLayoutHorizontal() {
  for (UIView* child : activeChildren()) {
    RectTransform* rect = child->rectTransform();
    if (rect == nullptr) continue;
    rect->anchorMin(Vector2(0.0f, 1.0f));
    rect->anchorMax(Vector2(1.0f, 1.0f));
    rect->pivot(Vector2(0.5f, 1.0f));
    rect->offsetMin(Vector2(0.0f, rect->offsetMin().y));
    rect->offsetMax(Vector2(0.0f, rect->offsetMax().y));
  }
}

void ResourceWindowView::CalculateLayoutInputVertical() {
  float height = 60.0f;
  for (UIView* child : activeChildren()) {
    child->CalculateLayoutInputVertical();
    height += child->minHeight() + verticalSpacing;
  }
  if (AdminEditMode()) height += 32.0f;
  if (footerCanvasGroup && footerCanvasGroup->alpha() > 0.0f) height += 40.0f;
  minHeight(height);
}

void ResourceWindowView::SetLayoutVertical() {
  float y = 0.0f;
  for (UIView* child : activeChildren()) {
    if (RectTransform* rect = child->rectTransform())
      rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, child->minHeight());
    y += child->minHeight() + verticalSpacing;
  }
}

RectTransform* ResourceWindowView::rectTransform() const {
  return UIBehaviour::rectTransform();
}

void ResourceWindowView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(title);
  remap(icon);
  remap(closeButton);
  remap(footerCanvasGroup);
  remap(loadingScreen);
  remap(loadingScreenProgress);
}

void ResourceWindowView::OnDestroy() {
  UIView::OnDestroy();
  if (WindowManager* windows = WindowManager::Instance()) windows->DeregsiterWindow(this);
}

void ResourceWindowView::Show(engine::CanvasGroup* group, bool shown) {
  if (group == nullptr) return;
  group->alpha(shown ? 1.0f : 0.0f);
  group->interactable(shown);
  group->blocksRaycasts(shown);
}

}  // namespace Quorvanta::UI::ResourceUI
