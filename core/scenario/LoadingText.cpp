/*
 * Steps through a fixed list of captions and keeps the translated one in a string held per world.
 */
#include "core/scenario/LoadingText.h"

#include "engine/runtime/PerWorld.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta {

namespace {
engine::PerWorld<std::string> shownText;
}

std::string& LoadingText::text() {
  return shownText.Get();
}

void LoadingText::GetNextText() {
  ++current;
  const auto last = static_cast<int32_t>(textArray.size()) - 1;
  // An eleventh call brings current to 10, so index 9 is used.
  const char* caption = textArray[static_cast<size_t>(current <= last ? current : last)];
  text() = Globalization::GlobalizationController::Instance()->GetTranslation(caption);
}

void LoadingText::Finish() {
  text().clear();
}

}  // namespace Quorvanta
