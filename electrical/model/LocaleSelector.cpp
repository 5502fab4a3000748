/*
 * Resolves a stored node reference afresh on each call, converting the GUID text and asking the
 * current controller, with no result cached here.
 */
#include "electrical/model/LocaleSelector.h"

#include "electrical/SystemController.h"
#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid LocaleSelector::guid() const {
  return GuidFromText(_guid);
}

void LocaleSelector::guid(const engine::Guid& value) {
  _guid = GuidToText(value);
}

std::shared_ptr<Locale> LocaleSelector::locale() const {
  const SystemController* controller = SystemController::Instance();
  // Without a controller the reference resolves to null.
  if (controller == nullptr) return nullptr;
  return controller->GetLocale(&indices, guid());
}

}  // namespace Quorvanta::Electrical
