// {"edit": "<element label>", "kind": "<record kind>" (optional)}: in admin edit mode,
// presses the edit handle of the drawn view with that label (and record kind), as an
// author's pointer would (an overlay is pressed first: that selects it and shows its
// handle); the handle opens the view's edit menu in its list, which the following "answer"
// steps pick from. The result names the menu's entries after its header.
// {"drag_handle": "<element label>", "kind": ..., "onto": "<sibling label>"}: drags that
// element's edit handle over a sibling (a view of the same parent record) and lets go, as an
// author's pointer would; the element moves to the sibling's place. The result is the labels
// of the parent's children in their new order.
// {"record": "<element label>", "kind": ...}: the result is that record as it would be
// saved now, so a file can check what its edits stored; a guide card, which has no element
// view, is found among the loaded records by its label. With "last": true "edit" and
// "record" take the last such element (one just added) instead of the first.
// With "expect" on either step, the step fails when its result differs from that text; with
// "contains", when the result does not contain it (a record's new id differs run to run).
#include <string>
#include <utility>

#include "app/LearnerScreenPress.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/procedure/GuideCardElementData.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/image/OverlayElementView.h"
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
      if (view->data && LearnerUi::CarriesLabel(*view->data, named.label) && fits(view))
        found = view;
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
  const Named named = NamedBy(argument, step);
  const std::string& label = named.label;
  const std::string& kind = named.kind;
  UIView* view = ViewNamed(named, [](UIView*) { return true; });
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
  const Named named = NamedBy(argument, step);
  EditorWindowElementDropdown* found =
      LearnerUi::WaitFor(context, [&named] { return Handle(named); });
  if (found == nullptr) return {false, "no edit handle for this element (is edit mode on?)"};
  const engine::Ref<EditorWindowElementDropdown> handle(found);
  const engine::Ref<UIView> dragged = handle->resourceElement;
  if (!dragged || !dragged->data || !dragged->data->parent())
    return {false, "the element has no parent to reorder in"};
  const auto parent = dragged->data->parent();
  // The sibling to drop on: a drawn view of the same parent record with that label.
  UIView* target =
      ViewNamed(Named{onto->get<std::string>(), std::string()}, [&dragged, &parent](UIView* each) {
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
