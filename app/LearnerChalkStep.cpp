// {"chalk": "<tool name>", "expect": "2 points, 35 cm, error 1.00"}: reads the chalk line's
// last stroke: how many points it has, how far its ends lie apart and its error against the
// target plane (0 on the plane, 1 at the edge of the tolerance band), as its colour shows it. Not
// ok when no chalk tool has that name, and when an "expect" text differs from the result.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "instruments/ChalkTool.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Chalk(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                     LearnerContext&) {
  if (!argument.is_string()) return {false, "the chalk step names no tool"};
  const auto* chalk = dynamic_cast<const Instruments::ChalkTool*>(
      Instruments::ToolManager::GetToolByName(argument.get<std::string>()));
  if (chalk == nullptr) return {false, "no chalk tool of this name"};
  char error[32];
  std::snprintf(error, sizeof error, "%.2f", static_cast<double>(chalk->GetError()));
  const auto& points = chalk->points();
  const float span = points.empty() ? 0.0f : (points.back() - points.front()).magnitude();
  return LearnerUi::Checked(step, std::to_string(points.size()) + " points, " +
                                      std::to_string(std::lround(span * 100.0f)) + " cm, error " +
                                      error);
}

const LearnerSteps::Registrar registered("chalk", {false, &Chalk, {}});

}  // namespace

}  // namespace Quorvanta::App
