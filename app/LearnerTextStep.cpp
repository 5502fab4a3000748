// {"text": "<object path>", "expect": "..."}: reads the world-space label on the object, or
// the first one below it (a dimension line's label), as the learner sees it; without one, the
// UI text on the object or below it. Not ok when no object is at the path or it carries no
// label, and when an "expect" or "contains" text differs.
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Text(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                    LearnerContext& context) {
  if (!argument.is_string()) return {false, "the text step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  // A label set in this frame shows from the next one.
  context.Frames(1);
  if (const auto* label = object->GetComponentInChildren<WorldSpaceText>(true)) {
    // The text drawn, translated and with its region and measurement variants resolved; the
    // authored text while nothing is drawn yet.
    const engine::Text* drawn = label->textComp.get();
    return LearnerUi::Checked(step, drawn != nullptr ? drawn->text() : label->text);
  }
  const auto* text = object->GetComponentInChildren<engine::Text>(true);
  if (text == nullptr) return {false, "no label on the object"};
  return LearnerUi::Checked(step, text->text());
}

const LearnerSteps::Registrar registered("text", {false, &Text, {}});

}  // namespace

}  // namespace Quorvanta::App
