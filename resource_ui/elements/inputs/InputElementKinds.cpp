// The stored record kinds of the question inputs.
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"
#include "resource_ui/elements/inputs/InputElementDropdownData.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementToggleData.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

// The initialiser calls the lambda once during static initialisation, so the kinds are registered
// without an explicit call; the bool merely gives it something to initialise. Each string
// identifies a kind in stored data, so renaming one would leave records stored under the old name
// unmatched.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<InputElementCalculatorData>("InputElementCalculatorData");
  UIDataFormat::RegisterRecordKind<InputElementDropdownData>("InputElementDropdownData");
  UIDataFormat::RegisterRecordKind<InputElementFieldData>("InputElementFieldData");
  UIDataFormat::RegisterRecordKind<InputElementToggleData>("InputElementToggleData");
  UIDataFormat::RegisterRecordKind<InputElementToggleGroupData>("InputElementToggleGroupData");
  return true;
}();

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
