// {"edit": "<element label>", "kind": "<record kind>" (optional)}: in admin edit mode,
// presses the edit handle of the drawn view with that label (and record kind), as an
// author's pointer would; the handle opens the view's edit menu in its list, which the
// following "answer" steps pick from. The result names the menu's entries after its header.
// {"record": "<element label>", "kind": ...}: the result is that record as it would be
// saved now, so a file can check what its edits stored; a guide card, which has no element
// view, is found among the loaded records by its label.
// With "expect" on either step, the step fails when its result differs from that text; with
// "contains", when the result does not contain it (a record's new id differs run to run).
#include <string>
#include <utility>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "guides/procedure/GuideCardElementData.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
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

// The drawn view with that label and kind that passes `keep`.
template <class Keep>
UIView* ViewNamed(const std::string& label, const std::string& kind, Keep keep) {
  return LearnerUi::LabelledView<UIView>(label, [&kind, &keep](UIView* each) {
    return (kind.empty() || UI::ResourceUI::UIDataFormat::KindName(*each->data) == kind) &&
           keep(each);
  });
}

// The edit handle of the view with that label while it can be pressed.
EditorWindowElementDropdown* Handle(const std::string& label, const std::string& kind) {
  UIView* view = ViewNamed(label, kind, [](UIView* each) {
    return each->editorDropdown && each->editorDropdown->sceneObject()->activeInHierarchy();
  });
  return view != nullptr ? view->editorDropdown.get() : nullptr;
}

LearnerOutcome Edit(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no element"};
  const std::string label = argument.get<std::string>();
  const std::string kind = KindOf(step);
  EditorWindowElementDropdown* handle =
      LearnerUi::WaitFor(context, [&label, &kind] { return Handle(label, kind); });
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
  const std::string label = argument.get<std::string>();
  const std::string kind = KindOf(step);
  UIView* view = ViewNamed(label, kind, [](UIView*) { return true; });
  if (view != nullptr && view->data)
    return Checked(step, UI::ResourceUI::UIDataFormat::WriteRecord(*view->data));
  // Guide cards are drawn by views of their own, not element views: the record itself.
  if (UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance()) {
    for (const auto& record : loader->sceneData) {
      if (record && record->label() == label &&
          (kind.empty() || UI::ResourceUI::UIDataFormat::KindName(*record) == kind) &&
          dynamic_cast<UI::ResourceUI::GuideCardElementData*>(record.get()) != nullptr)
        return Checked(step, UI::ResourceUI::UIDataFormat::WriteRecord(*record));
    }
  }
  return {false, "no drawn element with this label"};
}

const LearnerSteps::Registrar edit("edit", {false, &Edit, {}});
const LearnerSteps::Registrar record("record", {false, &Record, {}});

}  // namespace

}  // namespace Quorvanta::App
