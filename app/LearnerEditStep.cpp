// {"edit": "<element label>", "kind": "<record kind>" (optional)}: in admin edit mode,
// presses the edit handle of the drawn view with that label (and record kind), as an
// author's pointer would (an overlay is pressed first: that selects it and shows its
// handle); the handle opens the view's edit menu in its list, which the following "answer"
// steps pick from. The result names the menu's entries after its header.
// {"record": "<element label>", "kind": ...}: the result is that record as it would be
// saved now, so a file can check what its edits stored. With "last": true either step
// takes the last such element (one just added) instead of the first.
// With "expect" on either step, the step fails when its result differs from that text; with
// "contains", when the result does not contain it (a record's new id differs run to run).
#include <string>
#include <utility>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/OverlayElementView.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::EditorWindowElementDropdown;
using UI::ResourceUI::UIView;

// The step's record kind, or empty for any.
std::string KindOf(const LearnerSteps::Json& step) {
  const auto kind = step.find("kind");
  return kind != step.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

// The outcome, failed when the step's "expect" differs from the result or its "contains"
// is not part of it.
LearnerOutcome Checked(const LearnerSteps::Json& step, std::string result) {
  const auto expect = step.find("expect");
  if (expect != step.end() && expect->is_string() && expect->get<std::string>() != result)
    return {false, result + " (expected " + expect->get<std::string>() + ")"};
  const auto part = step.find("contains");
  if (part != step.end() && part->is_string() &&
      result.find(part->get<std::string>()) == std::string::npos)
    return {false, result + " (expected it to contain " + part->get<std::string>() + ")"};
  return {true, std::move(result)};
}

// Which drawn view a step names: its label, its record kind (empty for any) and, with
// "last": true, the last such view (a new element) instead of the first.
struct Named {
  std::string label;
  std::string kind;
  bool last = false;
};

Named NamedBy(const LearnerSteps::Json& argument, const LearnerSteps::Json& step) {
  const auto last = step.find("last");
  return {argument.get<std::string>(), KindOf(step),
          last != step.end() && last->is_boolean() && last->get<bool>()};
}

// The drawn view the step names that passes `keep`.
template <class Keep>
UIView* ViewNamed(const Named& named, Keep keep) {
  const auto fits = [&named, &keep](UIView* each) {
    return (named.kind.empty() ||
            UI::ResourceUI::UIDataFormat::KindName(*each->data) == named.kind) &&
           keep(each);
  };
  if (!named.last) return LearnerUi::LabelledView<UIView>(named.label, fits);
  UIView* found = nullptr;
  if (UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance()) {
    for (UIView* view : loader->GetResourceElementsOfType<UIView>())
      if (view->data && view->data->label() == named.label && fits(view)) found = view;
  }
  return found;
}

// The edit handle of the named view while it can be pressed.
EditorWindowElementDropdown* Handle(const Named& named) {
  UIView* view = ViewNamed(named, [](UIView* each) {
    return each->editorDropdown && each->editorDropdown->sceneObject()->activeInHierarchy();
  });
  return view != nullptr ? view->editorDropdown.get() : nullptr;
}

// An overlay shows its edit handle only while it is selected: the pointer presses the
// overlay first, as an author does.
void SelectOverlay(const Named& named, LearnerContext& context) {
  if (Handle(named) != nullptr) return;
  UIView* view = ViewNamed(named, [](UIView* each) {
    return dynamic_cast<UI::ResourceUI::OverlayElementView*>(each) != nullptr &&
           each->editorDropdown && each->sceneObject()->activeInHierarchy();
  });
  auto* rect = view ? dynamic_cast<engine::RectTransform*>(view->transform()) : nullptr;
  if (rect != nullptr) LearnerScreen::PressAt(LearnerScreen::Middle(*rect), context);
}

LearnerOutcome Edit(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no element"};
  const Named named = NamedBy(argument, step);
  SelectOverlay(named, context);
  EditorWindowElementDropdown* handle =
      LearnerUi::WaitFor(context, [&named] { return Handle(named); });
  if (handle == nullptr) return {false, "no edit handle for this element (is edit mode on?)"};
  const engine::Ref<EditorWindowElementDropdown> held(handle);
  LearnerUi::Press(handle->sceneObject());
  context.Frames(LearnerUi::kSettleFrames);
  if (!held || held->options.options.empty()) return {false, "the edit menu did not open"};
  std::string entries;
  const auto& options = held->options.options;
  for (size_t i = 1; i < options.size(); ++i) {
    if (!options[i]) continue;
    entries += (entries.empty() ? "" : " | ") + options[i]->text;
  }
  return Checked(step, "menu: " + entries);
}

LearnerOutcome Record(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the step names no element"};
  UIView* view = ViewNamed(NamedBy(argument, step), [](UIView*) { return true; });
  if (view == nullptr || !view->data) return {false, "no drawn element with this label"};
  return Checked(step, UI::ResourceUI::UIDataFormat::WriteRecord(*view->data));
}

const LearnerSteps::Registrar edit("edit", {false, &Edit, {}});
const LearnerSteps::Registrar record("record", {false, &Record, {}});

}  // namespace

}  // namespace Quorvanta::App
