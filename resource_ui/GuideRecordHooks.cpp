/*
 * Recognises guide records by their kind name and holds one program-wide, replaceable callback for
 * each hook.
 */
#include "resource_ui/GuideRecordHooks.h"

#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

bool GuideRecordHooks::IsGuideWindow(const UIDataPtr& record) {
  return record != nullptr && UIDataFormat::KindName(*record) == kWindowKind;
}

GuideRecordHooks::Start& GuideRecordHooks::start() {
  // Empty until assigned; calling an empty std::function throws.
  static Start hook;
  return hook;
}

GuideRecordHooks::Answers& GuideRecordHooks::answers() {
  static Answers hook;
  return hook;
}

}  // namespace Quorvanta::UI::ResourceUI
