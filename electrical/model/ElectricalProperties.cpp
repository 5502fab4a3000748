/*
 * Ties measured and set values to the circuit solve. Pd and Current enrol with the controller when
 * created and later pull their results from the calculator, Potential computes on read, and a
 * write to Resistance asks for a new solve.
 */
#include "electrical/model/ElectricalProperties.h"

#include <algorithm>
#include <memory>

#include "electrical/SystemCalculator.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

// --- Pd

void Pd::Created() {
  if (SystemController* controller = SystemController::Instance()) {
    controller->readings().Add(std::static_pointer_cast<Pd>(shared_from_this()));
  }
}

void Pd::Refresh() {
  // The temporary from lock() lives to the end of the statement, keeping the node alive during the
  // calculation.
  SetValue(SystemCalculator::GetPdForComponent(locale.lock().get()));
}

// --- Current

void Current::Created() {
  if (SystemController* controller = SystemController::Instance()) {
    controller->readings().Add(std::static_pointer_cast<Current>(shared_from_this()));
  }
}

void Current::Refresh() {
  SetValue(SystemCalculator::GetCurrentThroughComponent(locale.lock().get()));
}

// --- Potential

float Potential::GetValue() const {
  const std::shared_ptr<Locale> owner = locale.lock();
  // The cast gives null when the owner is gone or is not a Terminal.
  return SystemCalculator::GetPotentialAtTerminal(dynamic_cast<const Terminal*>(owner.get()));
}

// --- Resistance

void Resistance::SetValue(float val) {
  // Stored first, so the solve requested below reads the new value.
  PhysicalProperty::SetValue(val);
  SystemController* controller = SystemController::Instance();
  if (controller == nullptr) return;
  if (engine::Application::isPlaying()) {
    controller->UpdateElectricalProperties();
    return;
  }
  // Authoring outside play: only a property of the model's own top-level nodes re-solves.
  const std::shared_ptr<Locale> owner = locale.lock();
  const auto& top = controller->locales;
  if (owner && std::find(top.begin(), top.end(), owner) != top.end()) {
    controller->UpdateElectricalProperties();
  }
}

}  // namespace Quorvanta::Electrical
