// {"guide_tree": "show"}: the result counts the cards the open guide window draws as the
// author's tree (admin edit mode). {"guide_tree": "add_child", "card": "<card label>"}:
// clicks the "+" below that card, which adds it a child card. {"guide_tree": "edit", "card":
// "<card label>"}: clicks the card's edit handle; "answer" steps pick from its menu.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/ui/controls/Button.h"
#include "guides/procedure/ProcedureGuideTreeCanvas.h"

namespace Quorvanta::App {

namespace {

using UI::ResourceUI::ProcedureGuideTreeCanvas;

// Frames in which the window lays the grown tree out again (its delay is 0.2 s).
constexpr int kLayoutFrames = 30;

std::string Count(const ProcedureGuideTreeCanvas& canvas) {
  return std::to_string(canvas.cards().size()) + " cards drawn";
}

LearnerOutcome GuideTree(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                         LearnerContext& context) {
  const std::string action = argument.is_string() ? argument.get<std::string>() : "";
  ProcedureGuideTreeCanvas* canvas =
      LearnerUi::WaitFor(context, [] { return ProcedureGuideTreeCanvas::Shown(); });
  if (canvas == nullptr) return {false, "no tree drawn (open the guide window in edit mode)"};
  if (action == "show") return {true, Count(*canvas)};
  if (action != "add_child" && action != "edit")
    return {false, "\"show\", \"add_child\" or \"edit\" expected"};
  const std::string label = step.value("card", std::string());
  if (action == "edit") {
    engine::Button* handle = canvas->EditButton(label);
    if (handle == nullptr) return {false, "no drawn card labelled " + label};
    LearnerUi::Press(handle->sceneObject());
    context.Frames(LearnerUi::kSettleFrames);
    return {true, "menu opened"};
  }
  engine::Button* plus = canvas->AddChildButton(label);
  if (plus == nullptr) return {false, "no \"+\" below a card labelled " + label};
  LearnerUi::Press(plus->sceneObject());
  context.Frames(kLayoutFrames);
  canvas = ProcedureGuideTreeCanvas::Shown();
  return canvas ? LearnerOutcome{true, Count(*canvas)} : LearnerOutcome{false, "the tree went"};
}

const LearnerSteps::Registrar guideTree("guide_tree", {false, &GuideTree, {}});

}  // namespace

}  // namespace Quorvanta::App
