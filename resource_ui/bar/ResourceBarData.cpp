#include "resource_ui/bar/ResourceBarData.h"

#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ResourceBarData>("ResourceBarData");
  UIDataFormat::RegisterRecordKind<ResourceBarButtonData>("ResourceBarButtonData");
  return true;
}();
}  // namespace

}  // namespace Quorvanta::UI::ResourceUI
