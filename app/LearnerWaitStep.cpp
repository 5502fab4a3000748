// {"wait": seconds}: lets the play run for that long on the engine's clock.
#include <cmath>

#include "app/LearnerSteps.h"
#include "engine/math/NumberFormat.h"

namespace Quorvanta::App {

namespace {

// Longest wait a step may ask for, in seconds.
constexpr double kLongestWait = 600.0;

LearnerOutcome Wait(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                    LearnerContext& context) {
  if (!argument.is_number()) return {false, "the wait is not a number of seconds"};
  const double seconds = argument.get<double>();
  if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kLongestWait)
    return {false, "the wait must be between 0 and 600 seconds"};
  context.Seconds(seconds);
  return {true, "waited " + engine::NumberFormat::General(seconds) + " s"};
}

LearnerSteps::Json NoTarget(const LearnerSteps::Json&) {
  return nullptr;
}

const LearnerSteps::Registrar registered("wait", {false, &Wait, &NoTarget});

}  // namespace

}  // namespace Quorvanta::App
