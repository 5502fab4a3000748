/*
 * Carries clipboard actions from a drawn view to its record and brings the result back on screen.
 * The clipboard itself belongs to UIDataCopier, so copy, cut and duplicate all replace the same
 * shared content. Overwriting swaps the target's property list, while pasting as new creates
 * records under the target and may draw the top one.
 */
#include "resource_ui/UIViewCopier.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

// Clones are gathered in a separate list first, so the source stays intact during the loop even
// when it is this view's own record. Null entries are dropped, and the two records share no
// property objects afterwards.
void UIView::PasteTo(const UIData& record) {
  if (!data) return;
  PropertyBag clones;
  clones.reserve(record.propertyData.size());
  for (const auto& property : record.propertyData)
    if (property) clones.push_back(property->Clone());
  data->propertyData = std::move(clones);
  SetLabel();
  SetHidden();
}

void UIViewCopier::CopyToClipboard(UIView* view) {
  if (view != nullptr && view->data) UIDataCopier::CopyToClipboard(view->data);
}

void UIViewCopier::PasteOverwrite(UIView* view) {
  UIDataPtr primary = UIDataCopier::primaryCopied();
  if (view == nullptr || !view->data || !primary) {
    engine::Log::Warning("Paste refused: no clipboard record or no drawn target");
    return;
  }
  view->PasteTo(*primary);
}

UIDataPtr UIViewCopier::PasteAsNew(UIView* targetView, engine::Transform* contentNode,
                                   bool includeChildren) {
  if (targetView == nullptr || !targetView->data) {
    engine::Log::Warning("Paste refused: no drawn target view");
    return nullptr;
  }
  std::vector<UIDataPtr> created;
  UIDataPtr top = UIDataCopier::PasteAsNew(targetView->data, includeChildren, &created);
  if (!top) return nullptr;
  if (contentNode != nullptr) top->Draw(contentNode, false);
  // With children included, more than the top record may be new, so the document is set on each
  // created record.
  for (const auto& record : created)
    record->parentResourceData = targetView->data->parentResourceData;
  return top;
}

UIDataPtr UIViewCopier::Duplicate(UIView* view, bool includeChildren) {
  if (view == nullptr || !view->data) return nullptr;
  UIDataPtr parent = view->data->parent();
  if (!parent) {
    engine::Log::Warning("Duplicate refused: \"" + view->data->id + "\" has no parent record");
    return nullptr;
  }
  UIView* parentView = parent->resourceElement.get();
  if (parentView == nullptr) {
    engine::Log::Warning("Duplicate refused: the parent of \"" + view->data->id +
                         "\" is not drawn");
    return nullptr;
  }
  // PasteAsNew reads its source from the clipboard, so the copy has to precede it.
  UIDataCopier::CopyToClipboard(view->data);
  return PasteAsNew(parentView, parentView->contentParent.get(), includeChildren);
}

void UIViewCopier::Cut(UIView* view) {
  if (view == nullptr || !view->data) return;
  // Copied while the view still holds its record, before Delete.
  UIDataCopier::CopyToClipboard(view->data);
  view->Delete();
}

}  // namespace Quorvanta::UI::ResourceUI
