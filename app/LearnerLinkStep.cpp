// {"link": "<element label>", "id": "<link id>"}: in admin edit mode, rests the pointer on
// the link of that id in the element's rich-text label (its summary lines: "Link-L" for the
// label, "Link-Q" for a card's question, the add-on lines) and clicks it, as an author
// does; the link's editor opens for "answer" steps. A card's label is found by the card's
// label. The result is the link's text; with "expect", the step fails when it differs.
#include <algorithm>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Find.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::Label;

// Frames the step waits for the label to be drawn with its links.
constexpr int kWaitFrames = 120;

struct Found {
  Label* label = nullptr;
  engine::TextLinkInfo link;
};

// The shown label of the element with that label that holds a link of that id.
Found FindLink(const std::string& element, const std::string& id) {
  for (Label* each : engine::FindObjectsOfType<Label>()) {
    if (each == nullptr || each->label() == nullptr || !each->sceneObject()->activeInHierarchy())
      continue;
    const engine::TextInfo info = each->label()->textInfo();
    auto* view = each->GetComponentInParent<UI::ResourceUI::UIView>();
    bool mine = view != nullptr && view->data != nullptr && view->data->label() == element;
    // A card's label (a conversation card in the chat) names its card in its "Link-L" link.
    for (const engine::TextLinkInfo& link : info.linkInfo)
      mine = mine || (link.linkId == "Link-L" && link.linkText == element);
    if (!mine) continue;
    for (const engine::TextLinkInfo& link : info.linkInfo) {
      if (link.linkId == id) return {each, link};
    }
  }
  return {};
}

LearnerOutcome Link(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the step names no element"};
  const std::string element = argument.get<std::string>();
  const std::string id = step.value("id", std::string());
  Found found;
  for (int frame = 0; frame < kWaitFrames && !context.stopped(); ++frame) {
    if ((found = FindLink(element, id)).label != nullptr) break;
    context.Frames(1);
  }
  if (found.label == nullptr) return {false, "no shown label of this element has link " + id};
  const engine::Text* text = found.label->label();
  const engine::TextInfo info = text->textInfo();
  const auto& characters = info.characterInfo;
  // The link's first visible character, at the link's own place in the laid-out text.
  const engine::TextCharacterInfo* firstChar = nullptr;
  const auto from = static_cast<size_t>(std::max(0, found.link.linkTextfirstCharacterIndex));
  const size_t to = from + static_cast<size_t>(std::max(0, found.link.linkTextLength));
  for (size_t at = from; at < to && at < characters.size() && firstChar == nullptr; ++at) {
    if (characters[at].isVisible) firstChar = &characters[at];
  }
  if (firstChar == nullptr) return {false, "the link is not shown (cut off by its label's box)"};
  const engine::TextCharacterInfo& first = *firstChar;
  const engine::Vector3 local((first.bottomLeft.x + first.topRight.x) / 2.0f,
                              (first.bottomLeft.y + first.topRight.y) / 2.0f, 0.0f);
  const engine::Vector3 world = text->transform()->TransformPoint(local);
  engine::PointerEventData pointer;
  pointer.position = engine::Vector2(world.x, world.y);
  pointer.pressPosition = pointer.position;
  const engine::Ref<Label> held(found.label);
  engine::ExecuteEvents::Execute(found.label->sceneObject(), pointer,
                                 engine::ExecuteEvents::pointerEnterHandler);
  context.Frames(1);
  if (!held) return {false, "the label went away"};
  engine::ExecuteEvents::Execute(held->sceneObject(), pointer,
                                 engine::ExecuteEvents::pointerClickHandler);
  if (held) {
    engine::ExecuteEvents::Execute(held->sceneObject(), pointer,
                                   engine::ExecuteEvents::pointerExitHandler);
  }
  context.Frames(LearnerUi::kSettleFrames);
  return LearnerUi::Checked(step, found.link.linkText);
}

const LearnerSteps::Registrar link("link", {false, &Link, {}});

}  // namespace

}  // namespace Quorvanta::App
