/*
 * Lists the question inputs among the root loader's scene records, one JSON object for each, with
 * its current answer beside the correct one.
 */
#include "app/InputsReport.h"

#include <memory>

#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/InputElementData.h"

namespace Quorvanta::App::InputsReport {

nlohmann::json Gather() {
  using namespace UI::ResourceUI;
  nlohmann::json inputs = nlohmann::json::array();
  UIRootLoader* loader = UIRootLoader::Instance();
  // No loader gives an empty array, not null, so a caller can loop over the result either way.
  if (loader == nullptr) return inputs;
  for (const auto& record : loader->sceneData) {
    auto input = std::dynamic_pointer_cast<InputElementData>(record);
    if (!input) continue;
    const auto& attempt = input->GetCurrentAnswerAttempt();
    // Null stands for an answer without a status, as distinct from a wrong one.
    nlohmann::json status = nullptr;
    if (attempt.answerStatus) status = *attempt.answerStatus ? "right" : "wrong";
    // Plain nlohmann::json sorts its keys by name, so the written object starts with "answer", not
    // "id".
    inputs.push_back({{"id", input->id},
                      {"kind", UIDataFormat::KindName(*input)},
                      {"label", input->label()},
                      {"answer_id", input->currentAnswerId()},
                      {"answer", attempt.answer},
                      {"status", status},
                      {"submitted", attempt.submitted},
                      {"key", input->correctAnswer()}});
  }
  return inputs;
}

}  // namespace Quorvanta::App::InputsReport
