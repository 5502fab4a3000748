#pragma once

#include <cstdint>

namespace Quorvanta::Automation {

// The step number of the running guide's current card: how many cards have been made
// current so far (0 without a guide).
int32_t CurrentGuideStepNumber();

}  // namespace Quorvanta::Automation
