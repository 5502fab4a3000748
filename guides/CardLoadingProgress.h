#pragma once

#include "ui/dialogs/DialogProgress.h"

namespace Quorvanta::UI::ResourceUI {

// The progress dialog of "View All Cards", shared by the guide window and the conversation
// editor: it shows the share of the cards loaded so far.
namespace CardLoadingProgress {

// A new linear progress dialog, not shown yet; null when no dialog host is there.
DialogProgress* Create();
// Shows `loaded` of `total` cards on `dialog`; true once every card is loaded.
bool Show(DialogProgress& dialog, int loaded, int total);

}  // namespace CardLoadingProgress

}  // namespace Quorvanta::UI::ResourceUI
