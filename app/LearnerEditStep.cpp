// {"edit": "<element label>", "kind": "<record kind>" (optional)}: in admin edit mode,
// presses the edit handle of the drawn view with that label (and record kind), as an
// author's pointer would; the handle opens the view's edit menu in its list, which the
// following "answer" steps pick from. The result names the menu's entries after its header.
// {"drag_handle": "<element label>", "kind": ..., "onto": "<sibling label>"}: drags that
// element's edit handle over a sibling (a view of the same parent record) and lets go, as an
// author's pointer would; the element moves to the sibling's place. The result is the labels
// of the parent's children in their new order.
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
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "guides/procedure/GuideCardElementData.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::App {

namespace {

using LearnerUi::Checked;
using UI::ResourceUI::EditorWindowElementDropdown;
using UI::ResourceUI::UIView;

// The step's record kind, or empty for any.
std::string KindOf(const LearnerSteps::Json& step) {
  const auto kind = step.find("kind");
  return kind != step.end() && kind->is_string() ? kind->get<std::string>() : std::string();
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

// The labels of the record's children, in order.
std::string ChildOrder(const UI::ResourceUI::UIData& parent) {
  std::string order;
  for (const auto& child : parent.children()) {
    if (child) order += (order.empty() ? "" : " | ") + child->label();
  }
  return "order: " + order;
}

// Where the pointer is over a view: its centre (screen-space canvases: world units are
// pixels).
engine::Vector2 PointerOver(const UIView& view) {
  const engine::Vector3 at = view.transform()->position();
  return engine::Vector2(at.x, at.y);
}

LearnerOutcome DragHandle(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                          LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no element"};
  const auto onto = step.find("onto");
  if (onto == step.end() || !onto->is_string()) return {false, "the step names no \"onto\""};
  const std::string label = argument.get<std::string>();
  const std::string kind = KindOf(step);
  EditorWindowElementDropdown* found =
      LearnerUi::WaitFor(context, [&label, &kind] { return Handle(label, kind); });
  if (found == nullptr) return {false, "no edit handle for this element (is edit mode on?)"};
  const engine::Ref<EditorWindowElementDropdown> handle(found);
  const engine::Ref<UIView> dragged = handle->resourceElement;
  if (!dragged || !dragged->data || !dragged->data->parent())
    return {false, "the element has no parent to reorder in"};
  const auto parent = dragged->data->parent();
  // The sibling to drop on: a drawn view of the same parent record with that label.
  UIView* target =
      ViewNamed(onto->get<std::string>(), std::string(), [&dragged, &parent](UIView* each) {
        return each != dragged.get() && each->data->parent() == parent;
      });
  if (target == nullptr) return {false, "no sibling with the \"onto\" label"};
  const engine::Ref<UIView> over(target);

  engine::PointerEventData pointer;
  pointer.position = PointerOver(*dragged);
  engine::ExecuteEvents::Execute(handle->sceneObject(), pointer,
                                 engine::ExecuteEvents::beginDragHandler);
  context.Frames(1);
  // The pointer moves over the sibling and enters it, then lets go there.
  constexpr int kMoveFrames = 5;
  const engine::Vector2 from = pointer.position;
  for (int frame = 1; frame <= kMoveFrames && handle && over; ++frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(kMoveFrames);
    pointer.position = from + (PointerOver(*over) - from) * t;
    engine::ExecuteEvents::Execute(handle->sceneObject(), pointer,
                                   engine::ExecuteEvents::dragHandler);
    context.Frames(1);
  }
  if (over) {
    engine::ExecuteEvents::Execute(over->sceneObject(), pointer,
                                   engine::ExecuteEvents::pointerEnterHandler);
  }
  context.Frames(1);
  if (handle) {
    engine::ExecuteEvents::Execute(handle->sceneObject(), pointer,
                                   engine::ExecuteEvents::endDragHandler);
  }
  // The carried picture fades out.
  context.Seconds(0.5);
  return Checked(step, ChildOrder(*parent));
}

const LearnerSteps::Registrar edit("edit", {false, &Edit, {}});
const LearnerSteps::Registrar dragHandle("drag_handle", {false, &DragHandle, {}});
const LearnerSteps::Registrar record("record", {false, &Record, {}});

}  // namespace

}  // namespace Quorvanta::App
