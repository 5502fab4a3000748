// {"guide_tree": "show"}: the result counts the cards the open guide window draws as the
// author's tree (admin edit mode); with "card", it lists that card's drawn children.
// {"guide_tree": "add_child", "card": "<card label>"}: clicks the "+" below that card, which
// adds it a child card. {"guide_tree": "add_parent", "card": label}: clicks the "+" above
// that card, which puts a new card between it and its parent. {"guide_tree":
// "insert_level", "card": label}: clicks the "+" below that card's first child line, which
// inserts a new card holding all its children. {"guide_tree": "edit", "card": "<card
// label>"}: clicks the card's edit handle; "answer" steps pick from its menu.
// {"guide_tree": "zoom", "value": v}: presses the zoom slider where it shows v.
// {"guide_tree": "scroll", "by": [x, y]}: drags the tree's viewport by that many pixels.
// {"guide_tree": "window_menu"}: clicks the guide window's edit handle at the viewport's top
// left; "answer" steps pick from its menu.
// With "expect", the step fails when its result differs.
#include <cstdio>
#include <string>
#include <utility>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/procedure/ProcedureGuideTreeCanvas.h"
#include "guides/procedure/ProcedureGuideWindowView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ProcedureGuideTreeCanvas;

// Frames in which the window lays the grown tree out again (its delay is 0.2 s).
constexpr int kLayoutFrames = 30;

std::string Count(const ProcedureGuideTreeCanvas& canvas) {
  return std::to_string(canvas.cards().size()) + " cards drawn";
}

std::string Children(const ProcedureGuideTreeCanvas& canvas, const std::string& label) {
  std::string text = label + ":";
  const char* gap = " ";
  for (const std::string& child : canvas.ChildLabels(label)) {
    text += gap + child;
    gap = ", ";
  }
  return text;
}

// The zoom and where the tree's content stands in its viewport.
std::string Frame(const ProcedureGuideTreeCanvas& canvas) {
  const auto& window = UI::ResourceUI::ProcedureGuideWindowView::Get();
  engine::ScrollRect* scroll = canvas.frame().scrollRect();
  engine::RectTransform* content = scroll ? scroll->content() : nullptr;
  const engine::Vector2 at = content ? content->anchoredPosition() : engine::Vector2();
  char text[96];
  std::snprintf(text, sizeof text, "zoom %.2f (least %.2f), content at (%.0f, %.0f)", window.zoom,
                window.zoomMinimum, at.x, at.y);
  return text;
}

// The screen point of a part, `t` of the way up from its lower edge, at its middle.
engine::Vector2 PointOn(const engine::RectTransform& rect, float t) {
  const auto corners = rect.GetWorldCorners();
  return {(corners[0].x + corners[2].x) / 2.0f, corners[0].y + (corners[2].y - corners[0].y) * t};
}

LearnerOutcome Zoom(const ProcedureGuideTreeCanvas& canvas, const LearnerSteps::Json& value) {
  engine::Slider* slider = canvas.frame().zoomSlider();
  if (slider == nullptr || !slider->sceneObject()->activeInHierarchy())
    return {false, "no zoom slider shown"};
  if (!value.is_number()) return {false, "\"value\" must be a number"};
  engine::RectTransform* handle = slider->handleRect();
  auto* area = handle ? dynamic_cast<engine::RectTransform*>(handle->parent()) : nullptr;
  if (area == nullptr) return {false, "the slider has no handle area"};
  const float range = slider->maxValue() - slider->minValue();
  const float t = range > 0 ? (value.get<float>() - slider->minValue()) / range : 1.0f;
  engine::PointerEventData press;
  press.position = PointOn(*area, t);
  press.pressPosition = press.position;
  engine::ExecuteEvents::Execute(slider->sceneObject(), press,
                                 engine::ExecuteEvents::pointerDownHandler);
  engine::ExecuteEvents::Execute(slider->sceneObject(), press,
                                 engine::ExecuteEvents::pointerUpHandler);
  return {true, Frame(canvas)};
}

LearnerOutcome Scroll(const ProcedureGuideTreeCanvas& canvas, const LearnerSteps::Json& by) {
  if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number())
    return {false, "\"by\" must be [x, y]"};
  engine::ScrollRect* scroll = canvas.frame().scrollRect();
  engine::RectTransform* port = canvas.frame().viewport();
  if (scroll == nullptr || port == nullptr) return {false, "no tree viewport"};
  engine::PointerEventData drag;
  drag.position = PointOn(*port, 0.5f);
  drag.pressPosition = drag.position;
  engine::ExecuteEvents::Execute(scroll->sceneObject(), drag,
                                 engine::ExecuteEvents::beginDragHandler);
  drag.position = drag.position + engine::Vector2(by[0].get<float>(), by[1].get<float>());
  engine::ExecuteEvents::Execute(scroll->sceneObject(), drag, engine::ExecuteEvents::dragHandler);
  engine::ExecuteEvents::Execute(scroll->sceneObject(), drag,
                                 engine::ExecuteEvents::endDragHandler);
  return {true, Frame(canvas)};
}

LearnerOutcome Act(const std::string& action, const LearnerSteps::Json& step,
                   LearnerContext& context) {
  ProcedureGuideTreeCanvas* canvas =
      LearnerUi::WaitFor(context, [] { return ProcedureGuideTreeCanvas::Shown(); });
  if (canvas == nullptr) return {false, "no tree drawn (open the guide window in edit mode)"};
  const std::string label = step.value("card", std::string());
  if (action == "show") return {true, label.empty() ? Count(*canvas) : Children(*canvas, label)};
  if (action == "zoom") {
    LearnerOutcome outcome = Zoom(*canvas, step.value("value", LearnerSteps::Json()));
    context.Frames(LearnerUi::kSettleFrames);
    return outcome.ok ? LearnerOutcome{true, Frame(*canvas)} : outcome;
  }
  if (action == "scroll") {
    LearnerOutcome outcome = Scroll(*canvas, step.value("by", LearnerSteps::Json()));
    context.Frames(LearnerUi::kSettleFrames);
    return outcome.ok ? LearnerOutcome{true, Frame(*canvas)} : outcome;
  }
  if (action == "window_menu") {
    engine::Button* menu = canvas->frame().windowMenuButton();
    if (menu == nullptr || !menu->sceneObject()->activeInHierarchy())
      return {false, "no window menu handle drawn"};
    LearnerUi::Press(menu->sceneObject());
    context.Frames(LearnerUi::kSettleFrames);
    return {true, "menu opened"};
  }
  if (action == "edit") {
    engine::Button* handle = canvas->EditButton(label);
    if (handle == nullptr) return {false, "no drawn card labelled " + label};
    LearnerUi::Press(handle->sceneObject());
    context.Frames(LearnerUi::kSettleFrames);
    return {true, "menu opened"};
  }
  engine::Button* plus = nullptr;
  if (action == "add_child") {
    plus = canvas->AddChildButton(label);
  } else if (action == "add_parent") {
    plus = canvas->AddParentButton(label);
  } else if (action == "insert_level") {
    plus = canvas->InsertLevelButton(label);
  } else {
    return {false,
            "\"show\", \"add_child\", \"add_parent\", \"insert_level\", \"edit\", "
            "\"window_menu\", \"zoom\" or \"scroll\" expected"};
  }
  if (plus == nullptr) return {false, "no such \"+\" at a card labelled " + label};
  LearnerUi::Press(plus->sceneObject());
  context.Frames(kLayoutFrames);
  canvas = ProcedureGuideTreeCanvas::Shown();
  return canvas ? LearnerOutcome{true, Count(*canvas)} : LearnerOutcome{false, "the tree went"};
}

LearnerOutcome GuideTree(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                         LearnerContext& context) {
  LearnerOutcome outcome =
      Act(argument.is_string() ? argument.get<std::string>() : "", step, context);
  return LearnerUi::Checked(step, std::move(outcome));
}

const LearnerSteps::Registrar guideTree("guide_tree", {false, &GuideTree, {}});

}  // namespace

}  // namespace Quorvanta::App
