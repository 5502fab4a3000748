#pragma once

#include <memory>

#include "resource_ui/UIData.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class UIView;

// The view-level front of the record clipboard: pastes are drawn and saved with the
// resource document of the record they go under.
class UIViewCopier {
 public:
  static void CopyToClipboard(UIView* view);
  // Overwrites the view's record with the primary clipboard record's base properties.
  static void PasteOverwrite(UIView* view);
  // Pastes under the view's record, draws the new top record under `contentNode` (nothing
  // drawn without one) and gives every new record the target record's document. Refused
  // (null, logged) without a drawn target view or a clipboard.
  static UIDataPtr PasteAsNew(UIView* targetView, engine::Transform* contentNode,
                              bool includeChildren);
  // Copies the view's record and pastes it as the last child of its parent record. Refused
  // (null, logged, clipboard kept) when the record has no parent record or the parent has
  // no drawn view.
  static UIDataPtr Duplicate(UIView* view, bool includeChildren);
  // Copies the record to the clipboard, then deletes it with its subtree.
  static void Cut(UIView* view);
};

}  // namespace Quorvanta::UI::ResourceUI
