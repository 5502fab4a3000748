#include "guides/tours/InteractionHelperSlideDrawing.h"

#include <memory>
#include <string>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperStep.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

QV_REGISTER_TYPES(InteractionHelperSlideDrawing) {
  engine::RegisterClass<InteractionHelperSlideDrawing>(
      "Quorvanta.UI.ResourceUI.InteractionHelper.InteractionHelperSlideDrawing", kSystemModule,
      registry);
}

namespace {

using engine::Vector2;
using engine::Vector3;

engine::RectTransform* Part(const char* name, engine::Transform* parent) {
  return static_cast<engine::RectTransform*>(
      engine::UIFactory::CreateUIObject(name, parent)->transform());
}

// Stretched across the parent's top: `top` below its top edge, `height` high.
void TopStrip(engine::RectTransform* rect, float top, float height) {
  rect->anchorMin(Vector2(0.0f, 1.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 1.0f));
  rect->offsetMin(Vector2(0.0f, -top - height));
  rect->offsetMax(Vector2(0.0f, -top));
}

// Over the whole parent, with its top `top` and its left `left` in.
void Fill(engine::RectTransform* rect, float left, float top) {
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->pivot(Vector2(0.5f, 0.5f));
  rect->offsetMin(Vector2(left, 0.0f));
  rect->offsetMax(Vector2(0.0f, -top));
}

engine::Button* MakeButton(const char* name, engine::Transform* parent) {
  engine::RectTransform* rect = Part(name, parent);
  rect->sizeDelta(Vector2(90.0f, 30.0f));
  engine::UIFactory::CreateText(rect, "Text", name);
  return rect->sceneObject()->AddComponent<engine::Button>();
}

void Show(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->sceneObject()->SetActive(on);
}

// An editor menu as a list of its options, built when it opens.
void OpenMenu(const EditorOptionList& options) {
  auto list = std::make_shared<OptionDataList>();
  for (const auto& option : options)
    list->options.push_back(
        std::make_shared<OptionData>(option.label, nullptr, [action = option.action] {
          if (action) action();
        }));
  DialogManager::ShowSimpleList(list, {});
}

}  // namespace

void InteractionHelperSlideDrawing::Build(engine::Transform* parent) {
  if (panel) return;
  panel = Part("InteractionHelperSlideshowView", parent);
  panel->sizeDelta(Vector2(kWidth, 100.0f));
  auto* canvas = panel->sceneObject()->AddComponent<engine::Canvas>();
  canvas->overrideSorting(true);
  canvas->sortingOrder(kSortingOrder);
  canvasGroup = panel->sceneObject()->AddComponent<engine::CanvasGroup>();
  engine::UIFactory::CreateImage(panel.get(), "Background");

  engine::RectTransform* header = Part("Header", panel.get());
  TopStrip(header, 0.0f, 40.0f);
  title = engine::UIFactory::CreateText(header, "Title", "");
  closeButton = MakeButton("Close", header);
  headerEditorDropdown = MakeButton("EditorWindowElementDropdown", header);
  content = Part("Content", panel.get());
  imageContainer = Part("Image Container", content.get());
  image = engine::UIFactory::CreateImage(imageContainer.get(), "Image");
  errorOverlay = Part("Error Overlay", imageContainer.get());
  textContainer = Part("Text Area", content.get());
  text = engine::UIFactory::CreateText(textContainer.get(), "Text", "");
  previousStepButton = MakeButton("Previous Step", textContainer.get());
  nextStepButton = MakeButton("Next Step", textContainer.get());
  finalStepButton = MakeButton("Final Step", textContainer.get());
  addStepButton = MakeButton("Add Step", textContainer.get());
  stepEditorDropdown = MakeButton("EditorWindowElementDropdown", panel.get());
  progressBarContainer = Part("Progress", panel.get());
  TopStrip(progressBarContainer.get(), 38.0f, 2.0f);
  progressBar = engine::UIFactory::CreateImage(progressBarContainer.get(), "Bar");
  progressBar->transform()->localScale(Vector3(0.0f, 1.0f, 1.0f));
  image->color(engine::Color(1, 1, 1, 0));

  using Controller = InteractionHelperController;
  closeButton->onClick.AddListener(this, [] { Controller::CompleteHelperProcedure(); });
  finalStepButton->onClick.AddListener(this, [] { Controller::CompleteHelperProcedure(); });
  previousStepButton->onClick.AddListener(this, [] { Controller::PreviousStep(); });
  nextStepButton->onClick.AddListener(this, [] { Controller::NextStep(); });
  addStepButton->onClick.AddListener(this, [] {
    if (Controller::currentProcedure() && Controller::scene().prompt)
      Controller::scene().prompt("Add Step");
  });
  headerEditorDropdown->onClick.AddListener(this, [] {
    if (auto tour = Controller::currentProcedure()) OpenMenu(tour->EditorOptions());
  });
  stepEditorDropdown->onClick.AddListener(this, [] {
    auto tour = Controller::currentProcedure();
    if (auto step = tour ? tour->currentStep() : nullptr) OpenMenu(step->EditorOptions());
  });
  canvasGroup->alpha(0.0f);
  canvasGroup->interactable(false);
  canvasGroup->blocksRaycasts(false);
}

void InteractionHelperSlideDrawing::LateUpdate() {
  Sync();
}

void InteractionHelperSlideDrawing::Tween(float from, float to, float seconds,
                                          std::function<void(float)> apply, int32_t& id) {
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(id);
  engine::TweenSpec<float> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = seconds;
  spec.ease = engine::Ease::OutQuint;
  spec.onUpdate = std::move(apply);
  spec.owner = this;
  id = tweens.Start(spec);
}

void InteractionHelperSlideDrawing::Sync() {
  if (!panel || model == nullptr) return;
  InteractionHelperSlideView& m = *model;
  m.SetLayout();
  canvasGroup->alpha(m.shown ? 1.0f : 0.0f);
  canvasGroup->interactable(m.interactable);
  canvasGroup->blocksRaycasts(m.interactable);
  if (!m.shown) return;
  if (title) title->text(m.title);
  if (text) text->text(m.text);
  Show(previousStepButton, m.previousStepButton);
  Show(nextStepButton, m.nextStepButton);
  Show(finalStepButton, m.finalStepButton);
  Show(addStepButton, m.addStepButton);
  if (errorOverlay) errorOverlay->sceneObject()->SetActive(m.errorOverlay);
  Show(headerEditorDropdown, m.editorMenusShown);
  Show(stepEditorDropdown, m.editorMenusShown);
  if (m.progress != shownProgress_) {
    engine::Ref<engine::Image> bar = progressBar;
    Tween(
        shownProgress_, m.progress, kProgressSeconds,
        [bar](float v) {
          if (bar) bar->transform()->localScale(Vector3(v, 1.0f, 1.0f));
        },
        progressTween_);
    shownProgress_ = m.progress;
  }
  // The picture fades in once it has arrived, and out for a step without one.
  engine::Sprite* picture = m.stepHasImage && sprite ? sprite(m.imageUrl) : nullptr;
  const bool showPicture = picture != nullptr;
  if (showPicture && image->sprite() != picture) image->sprite(picture);
  if (showPicture != pictureShown_) {
    pictureShown_ = showPicture;
    engine::Ref<engine::Image> shownImage = image;
    Tween(
        imageAlpha_, showPicture ? 1.0f : 0.0f, kImageFadeSeconds,
        [this, shownImage](float a) {
          imageAlpha_ = a;
          if (shownImage) shownImage->color(engine::Color(1, 1, 1, a));
        },
        imageTween_);
  }
  // Placement from the model's layout.
  panel->anchorMin(m.anchor);
  panel->anchorMax(m.anchor);
  panel->pivot(m.anchor);
  panel->anchoredPosition(m.anchoredPosition);
  panel->sizeDelta(Vector2(kWidth, m.height));
  Fill(content.get(), m.contentLeft, 40.0f);
  TopStrip(imageContainer.get(), 0.0f, m.imageHeight);
  Fill(textContainer.get(), 0.0f, m.imageHeight);
}

void InteractionHelperSlideDrawing::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(panel);
  remap(canvasGroup);
  remap(title);
  remap(closeButton);
  remap(content);
  remap(imageContainer);
  remap(image);
  remap(errorOverlay);
  remap(textContainer);
  remap(text);
  remap(previousStepButton);
  remap(nextStepButton);
  remap(finalStepButton);
  remap(addStepButton);
  remap(headerEditorDropdown);
  remap(stepEditorDropdown);
  remap(progressBarContainer);
  remap(progressBar);
}

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
