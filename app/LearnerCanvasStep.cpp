// {"canvas": "<object path>", "do": "press"}: works a control drawn on a screen canvas
// through the event system, at the middle of its rectangle: "press" (the default) presses
// and releases the primary button there (or "by": [dx, dy] pixels off it), "hover" rests the
// pointer there for "seconds" (1 when not given), "leave" brings the pointer there and moves it off
// to the screen's lower left, "drag" presses there and drags by "by": [dx, dy] pixels, and "read"
// only reads. The step then waits "settle" seconds (0.6 when not given; animations run 0.3 to 0.5
// s). The result describes the object: its switch ("on", "off"), its width when it is a width
// toggle or a scroll bar, its fader's alpha, "hidden" when it is not shown, and for a nested list
// the shown rows ("*" marks a row that is on), for a turning marker its z turn in whole degrees
// (0..359). Not ok when no object is at the path or it has no rectangle, and when an "expect" or
// "contains" text differs.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/NestedListElement.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/ToggleTransitions.h"
#include "ui/controls/ToggleWidth.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/MainUIScene.h"

namespace Quorvanta::App {

namespace {

// One decimal place.
std::string Tenths(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

std::string Rows(const UI::NestedListElement& list) {
  std::string text = "rows";
  const char* separator = " ";
  for (const auto& row : list.items) {
    const UI::NestedListItemView* view = row.get();
    if (view == nullptr || !view->sceneObject()->activeInHierarchy()) continue;
    text += separator + view->sceneObject()->name();
    if (view->toggle && view->toggle->isOn()) text += "*";
    separator = ", ";
  }
  return text;
}

std::string Describe(const engine::SceneObject& object) {
  std::string text = object.name() + ":";
  const char* separator = " ";
  const auto add = [&](const std::string& part) {
    text += separator + part;
    separator = ", ";
  };
  if (const auto* toggle = object.GetComponent<engine::Toggle>())
    add(toggle->isOn() ? "on" : "off");
  if (object.GetComponent<UI::ToggleWidth>() != nullptr ||
      object.GetComponent<UI::MaterialScrollBar>() != nullptr) {
    const auto* rect = static_cast<const engine::RectTransform*>(object.transform());
    add("width " + std::to_string(static_cast<int>(std::lround(rect->rect().width))));
  }
  if (const auto* group = object.GetComponent<engine::CanvasGroup>())
    add("alpha " + Tenths(group->alpha()));
  if (const auto* list = object.GetComponent<UI::NestedListElement>()) add(Rows(*list));
  if (const auto* turn = object.GetComponent<UI::ToggleRotation>()) {
    if (const engine::Transform* image = turn->toggleImage.get()) {
      long degrees = std::lround(image->localEulerAngles().z) % 360;
      if (degrees < 0) degrees += 360;
      add("turned " + std::to_string(degrees));
    }
  }
  if (!object.activeInHierarchy()) add("hidden");
  return text;
}

// A scene object by its path, or one on the main canvas, which is kept outside the loaded
// scenes: "/Main UI/...".
engine::SceneObject* Find(const std::string& path) {
  if (engine::SceneObject* found = LearnerPointer::FindObject(path)) return found;
  const std::string prefix = std::string("/") + UI::MainUIScene::kCanvasName;
  MainUIManager* main = MainUIManager::Instance();
  if (main == nullptr || path.rfind(prefix, 0) != 0) return nullptr;
  if (path.size() == prefix.size()) return main->sceneObject();
  if (path[prefix.size()] != '/') return nullptr;
  engine::Transform* found = main->transform()->Find(path.substr(prefix.size() + 1));
  return found != nullptr ? found->sceneObject() : nullptr;
}

double Number(const LearnerSteps::Json& step, const char* name, double fallback) {
  const auto found = step.find(name);
  return found != step.end() && found->is_number() ? found->get<double>() : fallback;
}

LearnerOutcome Canvas(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext& context) {
  if (!argument.is_string()) return {false, "the canvas step names no object path"};
  engine::SceneObject* object = Find(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const auto* rect = dynamic_cast<const engine::RectTransform*>(object->transform());
  if (rect == nullptr) return {false, object->name() + " is not on a canvas"};
  const std::string action = step.value("do", std::string("press"));
  const double seconds = Number(step, "seconds", 1.0);
  const double settle = Number(step, "settle", 0.6);
  if (seconds < 0.0 || seconds > 600.0 || settle < 0.0 || settle > 600.0)
    return {false, "the seconds lie outside 0 to 600"};
  const engine::Vector3 middle = LearnerScreen::Middle(*rect);
  std::string described;
  if (action == "press") {
    // "by": [dx, dy] presses that many pixels off the middle, for a veil whose middle lies
    // under what it veils.
    engine::Vector3 at = middle;
    if (const auto by = step.find("by"); by != step.end()) {
      if (!by->is_array() || by->size() != 2 || !(*by)[0].is_number() || !(*by)[1].is_number())
        return {false, "the press takes \"by\": [dx, dy]"};
      at += engine::Vector3((*by)[0].get<float>(), (*by)[1].get<float>(), 0.0f);
    }
    LearnerScreen::PressAt(at, context);
  } else if (action == "hover") {
    // Read while the pointer rests: the hover ends with the rest.
    LearnerScreen::RestAt(middle, seconds, context, [&] {
      context.Seconds(settle);
      described = Describe(*object);
    });
    return {true, described};
  } else if (action == "leave") {
    LearnerScreen::LeaveFrom(middle, engine::Vector3(1.0f, 1.0f, 0.0f), context);
  } else if (action == "drag") {
    const auto by = step.find("by");
    if (by == step.end() || !by->is_array() || by->size() != 2 || !(*by)[0].is_number() ||
        !(*by)[1].is_number())
      return {false, "the drag takes \"by\": [dx, dy]"};
    const engine::Vector3 to =
        middle + engine::Vector3((*by)[0].get<float>(), (*by)[1].get<float>(), 0.0f);
    LearnerScreen::DragAt(middle, to, context);
  } else if (action != "read") {
    return {false, "unknown canvas action " + action};
  }
  if (action != "read") context.Seconds(settle);
  return {true, Describe(*object)};
}

const LearnerSteps::Registrar registered("canvas", {true, &LearnerUi::CheckedStep<&Canvas>, {}});

}  // namespace

}  // namespace Quorvanta::App
