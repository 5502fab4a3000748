#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// The record clipboard of the authored UI: copies of one record subtree kept apart from the
// scene's records, pasted back as new records under a chosen record. Process-wide, so it
// survives scenario changes. Main thread only.
class UIDataCopier {
 public:
  // Id of the copied record, the top of the copied subtree.
  static std::string& primaryId();
  // Copies of the subtree, each after all of its descendants, the top last.
  static std::vector<UIDataPtr>& copied();
  // The first clipboard record with the primary id, or null.
  static UIDataPtr primaryCopied();
  static void primaryCopied(const UIDataPtr& record);

  // A new record of exactly the source's kind with the source's id and clones of its base
  // properties; no children, overrides, owner or view. Null for a kind not registered.
  static UIDataPtr Copy(const UIData& source);
  // Replaces the clipboard with copies of the record's subtree.
  static void CopyToClipboard(const UIDataPtr& record);
  // Copies the source's children that are in the scene under `copy`, depth first; a child
  // met twice (a loop of records) is left out.
  static void CopyChildrenToClipboard(const UIDataPtr& source, const UIDataPtr& copy);
  static bool CanPaste();
  // The primary clipboard record is exactly of that kind (a derived kind does not match).
  static bool CanPaste(std::type_index kind);
  // New records from the clipboard under `target`, appended to the scene's list; ids that
  // are taken get fresh ones. Returns the new top record, or null when refused (no
  // clipboard, no target in the scene). `created` receives every new record.
  static UIDataPtr PasteAsNew(const UIDataPtr& target, bool includeChildren,
                              std::vector<UIDataPtr>* created = nullptr);
  // Pastes the clipboard children of `clipboardRecord` under `pasted`.
  static void PasteAsNewIncludeChildren(const UIDataPtr& clipboardRecord, const UIDataPtr& pasted,
                                        std::vector<UIDataPtr>* created = nullptr);
  // A record of the scene's list has the id.
  static bool IDExists(const std::string& id);
};

}  // namespace Quorvanta::UI::ResourceUI
