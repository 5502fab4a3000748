// The electrical benchmark links the electrical floor and the floors below it only (a
// fraction of the program to build). The few members that upper floors define are given
// empty bodies here; the benchmark reaches none of them in a way that matters (the graph
// editor is never open, no learning resource is launched).
#include "electrical/SystemController.h"
#include "platform/LearningResource.h"

namespace Quorvanta::Electrical {
void SystemController::OnDestroy() {}
void SystemController::RedrawEditor() {}
}  // namespace Quorvanta::Electrical

namespace Quorvanta::WebPlatform {
void LearningResource::Launch(UI::DialogLoading*) {}
}  // namespace Quorvanta::WebPlatform
