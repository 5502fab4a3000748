/*
 * Copies text values along with the form a document stores them in, and turns them into display or
 * narration text through GlobalizationController. The current value stays in `data`, while
 * `stored` travels beside it for the benefit of later saves.
 */
#include "resource_ui/PropertyDataKinds.h"

#include "core/ActivityContext.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

PropertyDataPtr StringPropertyData::Clone() const {
  auto copy = std::make_shared<StringPropertyData>(key, data);
  // The constructor sets only key and data; without this line a save of the copy would lose the
  // variants of other regions.
  copy->stored = stored;
  return copy;
}

std::string StringPropertyData::GetTranslation(const std::string& id) const {
  using Globalization::GlobalizationController;
  // A translation may hold region sections as the stored text does (which the reader
  // resolved already); they resolve the same way.
  return GlobalizationController::GetRegionText(
      GlobalizationController::Instance()->GetTranslation(id, key, data.value_or("")));
}

StringPropertyData::TTSRequest StringPropertyData::InitializeTTS(const std::string& id) const {
  std::string text;
  if (Globalization::GlobalizationController::Instance()->TryGetTranslation(id, key, text, "")) {
    return {id, ActivityContext::language_str(), text};
  }
  return {id, Globalization::GlobalizationController::lang_us, data.value_or("")};
}

PropertyDataPtr StringListPropertyData::Clone() const {
  // A null list stays null; otherwise the elements are copied, so an Add on the copy leaves the
  // original unchanged.
  auto copy =
      std::make_shared<StringListPropertyData>(key, data ? std::make_shared<List>(*data) : nullptr);
  copy->stored = stored;
  return copy;
}

StringListPropertyData& StringListPropertyData::Add(std::string newString) {
  // `stored` does not grow here, so it can be shorter than `data`.
  if (!data) data = std::make_shared<List>();
  data->push_back(std::move(newString));
  return *this;
}

}  // namespace Quorvanta::UI::ResourceUI
