/*
 * Builds the viewport around the tree's content and keeps it in step with the guide window. Ensure
 * creates the widgets once and moves the content under the new viewport; the other methods do
 * nothing until then. A slider move goes through OnZoom to the window, which limits the value, and
 * Follow then writes the accepted zoom back to the content's scale and the slider. Follow also
 * hands the viewport's size to the window, whose next zoom or layout pass needs it.
 */
#include "guides/procedure/ProcedureGuideTreeFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using engine::RectTransform;
using engine::Vector2;

RectTransform* RectOf(engine::SceneObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

void Place(RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  if (rect == nullptr) return;
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->pivot(pivot);
}

// The author's tree takes the middle of the screen, as the window does in edit mode.
constexpr Vector2 kViewportMin{0.15f, 0.22f};
constexpr Vector2 kViewportMax{0.85f, 0.95f};

}  // namespace

void ProcedureGuideTreeFrame::Ensure(RectTransform* content, const engine::Object* owner) {
  // The viewport reference doubles as the mark that the frame is made. Null content leaves it
  // unset, so a later call can still build the frame.
  if (viewport_ || content == nullptr) return;
  content_ = content;
  engine::SceneObject* port = engine::UIFactory::CreateUIObject(
      "Procedure Guide Tree View", content->parent() ? content->parent() : nullptr);
  RectTransform* rect = RectOf(port);
  Place(rect, kViewportMin, kViewportMax, {0.5f, 0.5f});
  // With zero offsets the viewport fills its anchors exactly: 15% to 85% of the parent's width and
  // 22% to 95% of its height.
  rect->offsetMin({0.0f, 0.0f});
  rect->offsetMax({0.0f, 0.0f});
  viewport_ = rect;
  auto* background = port->AddComponent<engine::Image>();
  background->color(engine::Color(1.0f, 1.0f, 1.0f, 0.85f));
  // Clips the tree to the viewport; without it, cards scrolled out would be drawn over the rest of
  // the screen.
  port->AddComponent<engine::RectMask2D>();
  group_ = port->AddComponent<engine::CanvasGroup>();
  scroll_ = port->AddComponent<engine::ScrollRect>();
  scroll_->viewport(rect);
  scroll_->movementType = engine::ScrollRect::MovementType::Clamped;
  scroller_ = port->AddComponent<ScrollRectToTarget>();
  scroller_->scrollRect = scroll_;

  // The tree hangs from the viewport's top centre.
  content->SetParent(rect, false);
  // Anchors and pivot share one point, so sizeDelta is the content's real size, and the content
  // grows downwards and evenly to both sides.
  Place(content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f});
  content->anchoredPosition({0.0f, 0.0f});
  scroll_->content(content);

  // The zoom: a narrow vertical strip at the lower right, over the tree.
  engine::Slider* slider = engine::UIFactory::CreateSlider(rect, "Zoom");
  RectTransform* strip = RectOf(slider->sceneObject());
  Place(strip, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f});
  strip->sizeDelta({kSliderWidth, kSliderHeight});
  // Anchor and pivot are the lower right corner, so the negative x moves the strip inwards: its
  // right edge ends 25 units from the viewport's right side and its bottom 20 units up.
  strip->anchoredPosition({-kSliderRight, kSliderBottom});
  if (engine::Transform* bar = strip->Find("Background")) {
    if (auto* back = RectOf(bar->sceneObject())) {
      Place(back, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
      back->offsetMin({0.0f, 0.0f});
      back->offsetMax({0.0f, 0.0f});
    }
    if (auto* image = bar->sceneObject()->GetComponent<engine::Image>())
      image->color(engine::Color(0.55f, 0.55f, 0.55f, 1.0f));
  }
  slider->direction(engine::Slider::Direction::BottomToTop);
  slider->minValue(kLeastZoom);
  slider->maxValue(1.0f);
  // The range comes before the value, which would otherwise be limited by the old range. The
  // listener is added afterwards, so none of this setup counts as a zoom.
  slider->SetValueWithoutNotify(1.0f);
  // The delegate holds this frame's address, so the frame must not move or go away while the
  // listener is registered.
  slider->onValueChanged.AddListener(
      owner, engine::Delegate<float>([this](float value) { OnZoom(value); }));
  slider_ = slider;

  // The window's edit handle, at the top left over the tree.
  engine::Button* menu = engine::UIFactory::CreateButton(rect, "Window Menu", "...");
  RectTransform* corner = menu->rectTransform();
  Place(corner, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f});
  corner->sizeDelta({kMenuWidth, kMenuHeight});
  corner->anchoredPosition({0.0f, 0.0f});
  menu->onClick.AddListener(owner, engine::Delegate<>([] { ShowWindowMenu(); }));
  menu_ = menu;
}

void ProcedureGuideTreeFrame::ShowWindowMenu() {
  ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  const std::vector<GuideEditorEntry> entries = window.EditorOptions();
  ShowGuideEditorList(entries, "Procedure Guide");
}

void ProcedureGuideTreeFrame::Show(bool shown) {
  if (!group_) return;
  group_->alpha(shown ? 1.0f : 0.0f);
  group_->interactable(shown);
  group_->blocksRaycasts(shown);
}

// The window may limit the value, so Follow has to run afterwards to put the slider on the zoom
// really taken.
void ProcedureGuideTreeFrame::OnZoom(float value) {
  if (syncing_) return;
  ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  window.Zoom(value);
  Follow(window);
}

void ProcedureGuideTreeFrame::Follow(ProcedureGuideWindowView& window) {
  if (!viewport_ || !content_) return;
  window.viewportWidth = viewport_->rect().width;
  window.viewportHeight = viewport_->rect().height;
  if (scroll_) {
    scroll_->horizontal = window.horizontalScroll;
    scroll_->vertical = true;
  }
  const auto& box = window.formatter().content();
  // A stretched box carries a width of 0, so the viewport's width is used in its place.
  const float width = box.stretch ? window.viewportWidth : box.width;
  content_->sizeDelta({width, box.height});
  content_->localScale({window.zoom, window.zoom, 1.0f});
  if (slider_) {
    // Raising the lower end above the slider's value can make the slider correct itself and report
    // a change. The flag stops OnZoom from taking that as the user's zoom and calling Follow
    // again.
    syncing_ = true;
    slider_->minValue(window.zoomMinimum);
    slider_->SetValueWithoutNotify(window.zoom);
    syncing_ = false;
  }
}

void ProcedureGuideTreeFrame::ScrollTo(RectTransform* box) {
  if (scroller_ && box) scroller_->ScrollTo(box, 0.0f);
}

}  // namespace Quorvanta::UI::ResourceUI
