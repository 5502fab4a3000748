/*
 * Derives one value from several sources in three ways. The weighted sum and the phase difference
 * are worked out afresh at each GetValue, while the equilibrated kind returns a stored value that
 * Tick moves once Created has added it to the controller's tickables. Coefficients match sources
 * by index, and a source without one gets a default.
 */
#include "electrical/model/CompoundProperties.h"

#include <cmath>

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::Electrical {

namespace {

bool IsFaulted(const std::shared_ptr<Locale>& node) {
  return node && node->currentState == StateName::faulted;
}

// An index outside the list, negative ones included, appends at the end and not at that position:
// with 2 entries, index 5 fills slot 2.
template <class T>
void SetOrAppend(std::vector<T>& list, int32_t index, T value) {
  if (index >= 0 && static_cast<size_t>(index) < list.size()) {
    list[static_cast<size_t>(index)] = value;
  } else {
    list.push_back(value);
  }
}

}  // namespace

// --- CumulativeDependentPhysicalProperty

float CumulativeDependentPhysicalProperty::GetValue() const {
  const std::shared_ptr<Locale> node = locale.lock();
  const bool faulted = IsFaulted(node) || (node && IsFaulted(node->parent.lock()));
  // The minimum keeps an empty source list at zero terms. With factors 1 and 2 on sources 3 and 4
  // the sum is 11, or 3 when faulted.
  const size_t terms = faulted ? std::min<size_t>(1, dependentOn.size()) : dependentOn.size();
  float sum = 0.0f;
  for (size_t i = 0; i < terms; ++i) {
    if (!dependentOn[i]) continue;
    const float factor = i < scaleFactors.size() ? scaleFactors[i] : 1.0f;
    sum += factor * dependentOn[i]->GetValue();
  }
  return sum;
}

bool CumulativeDependentPhysicalProperty::SetConstants(const std::vector<float>& values) {
  if (!CheckConstants(values, "cumulative")) return false;
  scaleFactors.insert(scaleFactors.end(), values.begin(), values.end());
  return true;
}

void CumulativeDependentPhysicalProperty::SetConstants(float value, int32_t index) {
  SetOrAppend(scaleFactors, index, value);
}

bool CumulativeDependentPhysicalProperty::AddDependency(
    const std::shared_ptr<PhysicalProperty>& source) {
  if (!DependentPhysicalProperty::AddDependency(source)) return false;
  // Added only once the base has accepted the source, so a refused one leaves no stray factor
  // behind.
  scaleFactors.push_back(1.0f);
  return true;
}

// The argument is one source's value alone, so it is ignored and the whole sum is read again.
void CumulativeDependentPhysicalProperty::OnValueChange(float) {
  OnValueChanged.Raise(GetValue());
}

// --- EquilibratedDependentPhysicalProperty

void EquilibratedDependentPhysicalProperty::Created() {
  DependentPhysicalProperty::Created();
  if (SystemController* controller = SystemController::Instance()) {
    // shared_from_this needs an owning shared_ptr, so this cannot move into a constructor.
    auto self = std::static_pointer_cast<EquilibratedDependentPhysicalProperty>(shared_from_this());
    controller->AddTickable(self);
  }
}

float EquilibratedDependentPhysicalProperty::GetValue() const {
  return value;
}

bool EquilibratedDependentPhysicalProperty::SetConstants(const std::vector<float>& values) {
  if (!CheckConstants(values, "equilibrated")) return false;
  scaleFactors.push_back(values[0]);
  ratesOfChange.push_back(values.size() >= 2 ? values[1] : kDefaultRate);
  return true;
}

bool EquilibratedDependentPhysicalProperty::SetConstants(const std::vector<float>& values,
                                                         int32_t index) {
  if (!CheckConstants(values, "equilibrated")) return false;
  SetOrAppend(scaleFactors, index, values[0]);
  SetOrAppend(ratesOfChange, index, values.size() >= 2 ? values[1] : kDefaultRate);
  return true;
}

// Replaces the base handler, which would raise the scaled source value at once; listeners hear
// from Tick instead.
void EquilibratedDependentPhysicalProperty::OnValueChange(float) {}

void EquilibratedDependentPhysicalProperty::Tick() {
  if (dependentOn.empty()) return;
  const float old = value;
  const float step = engine::Time::fixedDeltaTime();
  // The value carries over from one source to the next within a step, so their order matters. At a
  // step of 0.02 and a rate of 0.1, each source moves it by at most 0.002.
  for (size_t i = 0; i < dependentOn.size(); ++i) {
    if (!dependentOn[i]) continue;
    const float scale = i < scaleFactors.size() ? scaleFactors[i] : kDefaultScale;
    const float rate = i < ratesOfChange.size() ? ratesOfChange[i] : kDefaultRate;
    value = engine::Mathf::MoveTowards(value, dependentOn[i]->GetValue() * scale, step * rate);
  }
  // Raised once after all sources have pulled, and not at all when the step ends where it began.
  if (value != old) OnValueChanged.Raise(value);
}

// --- PhaseDifference

float PhaseDifference::GetValue() const {
  const size_t n = dependentOn.size();
  if (n < 2) return 0.0f;
  std::vector<float> v(n, 0.0f);
  // A source that is none counts as 0 and still takes part in the pairs.
  for (size_t i = 0; i < n; ++i)
    v[i] = dependentOn[i] ? dependentOn[i]->GetValue() : 0.0f;
  float result = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const float d = v[i] - v[j];
      if (d == 0.0f || std::isnan(d)) {
        result = 0.0f;
      } else {
        result = std::max(result, std::fabs(d));
      }
    }
  }
  return result;
}

}  // namespace Quorvanta::Electrical
