#pragma once

#include <string>
#include <utility>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Time.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"

namespace engine {
class InputField;
}

namespace Quorvanta::App::LearnerUi {

// The longest a step waits for its control, in seconds of the engine's clock.
inline constexpr double kLongestWait = 10.0;
// Frames after a press in which the UI may draw and lay out what it opened.
inline constexpr int kSettleFrames = 2;

// Runs frames until `find` gives a control, at most kLongestWait seconds.
template <class Find>
auto WaitFor(LearnerContext& context, Find find) -> decltype(find()) {
  const double end = engine::Time::timeAsDouble() + kLongestWait;
  for (int frame = 0; !context.stopped(); ++frame) {
    if (auto found = find()) return found;
    if (engine::Time::timeAsDouble() >= end || frame > 100000) break;
    context.Frames(1);
  }
  return nullptr;
}

// True when the record shows that label, or was authored with it: a learner file written
// against the authored texts still finds its controls when the play runs in another language.
bool CarriesLabel(const UI::ResourceUI::UIData& data, const std::string& label);

// The first view of that kind, in the loader's order, whose record carries the label and
// that passes `keep`; null without a loader.
template <class View, class Keep>
View* LabelledView(const std::string& label, Keep keep) {
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  for (View* view : loader->GetResourceElementsOfType<View>()) {
    if (view->data && CarriesLabel(*view->data, label) && keep(view)) return view;
  }
  return nullptr;
}

template <class View>
View* LabelledView(const std::string& label) {
  return LabelledView<View>(label, [](View*) { return true; });
}

// In VR the bar is on the wrist display, which takes input only while it is looked at (or
// locked). The learner faces it squarely: the eyes move in front of its face and look at
// its middle, and stay there so the window opened on it can be read. False without a
// display or eyes.
bool LookAtWristDisplay();

// The outcome of a step with its result, failed when the step's "expect" differs from the
// result or its "contains" is not part of it.
inline LearnerOutcome Checked(const LearnerSteps::Json& step, std::string result) {
  const auto expect = step.find("expect");
  if (expect != step.end() && expect->is_string() && expect->get<std::string>() != result)
    return {false, result + " (expected " + expect->get<std::string>() + ")"};
  const auto part = step.find("contains");
  if (part != step.end() && part->is_string() &&
      result.find(part->get<std::string>()) == std::string::npos)
    return {false, result + " (expected it to contain " + part->get<std::string>() + ")"};
  return {true, std::move(result)};
}

// A step's outcome checked as above; a failed one is passed on as it is.
inline LearnerOutcome Checked(const LearnerSteps::Json& step, LearnerOutcome outcome) {
  return outcome.ok ? Checked(step, std::move(outcome.result)) : outcome;
}

// A step kind whose result "expect" and "contains" check: register
// `&CheckedStep<&Handler>` in place of `&Handler`.
template <LearnerOutcome (*Handler)(const LearnerSteps::Json&, const LearnerSteps::Json&,
                                    LearnerContext&)>
LearnerOutcome CheckedStep(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                           LearnerContext& context) {
  return Checked(step, Handler(argument, step, context));
}

// Types the text into the field as a person types: focus (which selects its whole text), the
// characters, then Return, which ends the edit. With `clear` the field is emptied first.
void TypeAndReturn(engine::InputField& field, const std::string& text, bool clear);

// A pointer click on the object, as the event system would send it.
inline void Press(engine::SceneObject* object) {
  engine::PointerEventData click;
  engine::ExecuteEvents::Execute(object, click, engine::ExecuteEvents::pointerClickHandler);
}

}  // namespace Quorvanta::App::LearnerUi
