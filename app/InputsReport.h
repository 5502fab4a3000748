#pragma once

#include <nlohmann/json.hpp>

namespace Quorvanta::App::InputsReport {

// The question inputs of the scene's UI records, in record order: id, kind, label, answer
// id, the current answer, its status ("right", "wrong", or null) and whether it is
// submitted.
nlohmann::json Gather();

}  // namespace Quorvanta::App::InputsReport
