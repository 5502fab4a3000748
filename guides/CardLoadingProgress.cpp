/*
 * Builds a progress dialog and turns a loaded count into its bar fraction, body text and a
 * finished flag.
 */
#include "guides/CardLoadingProgress.h"

#include <string>

#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::UI::ResourceUI::CardLoadingProgress {

namespace {

constexpr const char* kLoadingBody = "This may take a while ... please be patient!\n";

}  // namespace

DialogProgress* Create() {
  DialogProgress* progress = DialogManager::CreateProgressLinear();
  if (progress)
    progress->Initialize(kLoadingBody, "Loading Procedure Guide...", nullptr, true, false, 0.5f);
  return progress;
}

bool Show(DialogProgress& dialog, int loaded, int total) {
  // A total of zero or less shows a full bar instead of dividing by zero; 3 of 12 gives 0.25.
  dialog.SetProgress(total > 0 ? static_cast<float>(loaded) / static_cast<float>(total) : 1.0f);
  dialog.SetBodyText("Loaded " + std::to_string(loaded) + " out of " + std::to_string(total) +
                     " cards ...\n" + kLoadingBody);
  return loaded >= total;
}

}  // namespace Quorvanta::UI::ResourceUI::CardLoadingProgress
