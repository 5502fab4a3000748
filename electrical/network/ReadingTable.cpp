#include "electrical/network/ReadingTable.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "electrical/SystemCalculator.h"
#include "electrical/model/ElectricalProperties.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"

namespace Quorvanta::Electrical {

namespace {

// Asks for a property's cache lines: its shared count (just before it, made by
// make_shared) and its value.
void Prefetch(const PhysicalProperty* property) {
  if (property == nullptr) return;
  __builtin_prefetch(reinterpret_cast<const char*>(property) - 16);
  __builtin_prefetch(&property->value, 1);
}

}  // namespace

void ReadingTable::Add(const std::shared_ptr<Pd>& pd) {
  registered_.push_back({pd, false});
  dirty_ = true;
}

void ReadingTable::Add(const std::shared_ptr<Current>& current) {
  registered_.push_back({current, true});
  dirty_ = true;
}

void ReadingTable::Clear() {
  registered_.clear();
  registered_.shrink_to_fit();
  pds_.clear();
  currents_.clear();
  keep_.clear();
  queued_.clear();
  pending_.clear();
  announced_ = 0;
  dirty_ = true;
}

void ReadingTable::Compile() {
  // Changes of an outer refresh not announced yet are carried over to the new tables.
  std::unordered_set<const PhysicalProperty*> carried;
  for (size_t k = announced_; k < pending_.size(); ++k) {
    const uint32_t i = pending_[k];
    if (queued_[i] == 0) continue;
    carried.insert(i < pds_.size() ? pds_[i].property : currents_[i - pds_.size()].property);
  }
  std::erase_if(registered_, [](const Registration& r) { return r.property.expired(); });
  pds_.clear();
  currents_.clear();
  keep_.clear();
  numbering_ = Terminal::numberingChanges();
  for (const Registration& r : registered_) {
    if (r.current) continue;
    const std::shared_ptr<PhysicalProperty> property = r.property.lock();
    const std::shared_ptr<Locale> owner = property->locale.lock();
    PdEntry entry{property,
                  property.get(),
                  -1,
                  -1,
                  owner && owner->isSource(),
                  typeid(*property) == typeid(Pd)};
    if (auto* withTerminals = dynamic_cast<ITerminals*>(owner.get())) {
      const std::vector<std::shared_ptr<Terminal>> terminals = withTerminals->allTerminals();
      if (terminals.size() >= 2) {
        entry.a = terminals[0] ? terminals[0]->node : INT32_MIN;
        entry.b = terminals[1] ? terminals[1]->node : INT32_MIN;
      }
    }
    pds_.push_back(std::move(entry));
  }
  // A current divides its owner's pd: when that is a plain Pd of the table, the value
  // the refresh just gave it is read from the table instead of from the property.
  std::vector<std::pair<const PhysicalProperty*, int32_t>> pdEntryOf;
  pdEntryOf.reserve(pds_.size());
  for (size_t i = 0; i < pds_.size(); ++i) {
    if (pds_[i].plain) pdEntryOf.emplace_back(pds_[i].property, static_cast<int32_t>(i));
  }
  std::sort(pdEntryOf.begin(), pdEntryOf.end());
  for (const Registration& r : registered_) {
    if (!r.current) continue;
    const std::shared_ptr<PhysicalProperty> property = r.property.lock();
    const std::shared_ptr<Locale> owner = property->locale.lock();
    CurrentEntry entry{property,
                       property.get(),
                       nullptr,
                       nullptr,
                       !owner || owner->isSource(),
                       typeid(*property) == typeid(Current),
                       false,
                       -1};
    if (owner) {
      for (const Measurable kind : {Measurable::pd, Measurable::resistance}) {
        std::shared_ptr<PhysicalProperty> read = owner->GetProperty(kind);
        (kind == Measurable::pd ? entry.pd : entry.resistance) = read.get();
        if (read) keep_.push_back(std::move(read));
      }
    }
    if (const PhysicalProperty* r = entry.resistance) {
      entry.storedResistance =
          typeid(*r) == typeid(Resistance) || typeid(*r) == typeid(PhysicalProperty);
    }
    const auto it = std::lower_bound(pdEntryOf.begin(), pdEntryOf.end(),
                                     std::pair<const PhysicalProperty*, int32_t>{entry.pd, -1});
    if (entry.pd != nullptr && it != pdEntryOf.end() && it->first == entry.pd)
      entry.pdEntry = it->second;
    currents_.push_back(std::move(entry));
  }
  pdValues_.assign(pds_.size(), 0.0f);
  const size_t count = pds_.size() + currents_.size();
  queued_.assign(count, 0);
  pending_.clear();
  pending_.reserve(count);
  announced_ = 0;
  for (size_t i = 0; i < count && !carried.empty(); ++i) {
    const PhysicalProperty* p =
        i < pds_.size() ? pds_[i].property : currents_[i - pds_.size()].property;
    if (carried.count(p) == 0) continue;
    queued_[i] = 1;
    pending_.push_back(static_cast<uint32_t>(i));
  }
  dirty_ = false;
}

void ReadingTable::Store(PhysicalProperty& property, float value, uint32_t index, bool plain) {
  if (!plain) {
    property.SetValue(value);
    return;
  }
  const float old = property.value;
  property.value = value;
  // The move SetValue announces: more than the threshold, or into or out of NaN.
  if (!(std::fabs(value - old) > PhysicalProperty::kChangeThreshold) &&
      std::isnan(value) == std::isnan(old))
    return;
  if (queued_[index] != 0) return;
  queued_[index] = 1;
  pending_.push_back(index);
}

void ReadingTable::Refresh(const std::vector<float>* potentials) {
  if (dirty_ || numbering_ != Terminal::numberingChanges()) Compile();
  // A reading of a kind of its own announces inside the loops; its listener may solve
  // again, and that refresh stores everything anew: this one then only announces.
  const uint64_t refresh = ++refreshes_;
  const float* v = potentials != nullptr ? potentials->data() : nullptr;
  const auto count = static_cast<int32_t>(v != nullptr ? potentials->size() : 0);
  const auto at = [v, count](int32_t node) { return node >= 0 && node < count ? v[node] : 0.0f; };
  // The properties lie apart on the heap: each loop asks for the ones a few entries
  // ahead so that their loads overlap.
  constexpr size_t kAhead = 8;
  const size_t pds = pds_.size();
  for (size_t i = 0; i < pds && refresh == refreshes_; ++i) {
    if (i + kAhead < pds) Prefetch(pds_[i + kAhead].property);
    const PdEntry& e = pds_[i];
    if (e.life.expired()) continue;
    float value = 0.0f;
    if (e.source) {
      value = SystemCalculator::GetPdForComponent(e.property->locale.lock().get());
    } else if (e.a != -1) {
      value = std::fabs(at(e.a) - at(e.b));
    }
    pdValues_[i] = value;
    Store(*e.property, value, static_cast<uint32_t>(i), e.plain);
  }
  const size_t currents = currents_.size();
  for (size_t i = 0; i < currents && refresh == refreshes_; ++i) {
    if (i + kAhead < currents) {
      Prefetch(currents_[i + kAhead].property);
      Prefetch(currents_[i + kAhead].resistance);
    }
    const CurrentEntry& e = currents_[i];
    if (e.life.expired()) continue;
    float value = 0.0f;
    if (e.source) {
      value = SystemCalculator::GetCurrentThroughComponent(e.property->locale.lock().get());
    } else {
      float pd = 0.0f;
      if (e.pdEntry >= 0) {
        pd = pdValues_[static_cast<size_t>(e.pdEntry)];
      } else if (e.pd != nullptr) {
        pd = e.pd->GetValue();
      }
      float r = 0.0f;
      if (e.resistance != nullptr)
        r = e.storedResistance ? e.resistance->value : e.resistance->GetValue();
      value = pd / std::max(r, SystemCalculator::kMinimumResistance);
    }
    Store(*e.property, value, static_cast<uint32_t>(pds + i), e.plain);
  }
  Announce();
}

void ReadingTable::Announce() {
  // Listeners may start another refresh (which announces what is left of this one) or
  // drop the model (Clear empties the list): the loop reads the list afresh each time.
  ++depth_;
  while (announced_ < pending_.size()) {
    const uint32_t i = pending_[announced_++];
    if (queued_[i] == 0) continue;
    queued_[i] = 0;
    const bool pd = i < pds_.size();
    const std::weak_ptr<PhysicalProperty>& life =
        pd ? pds_[i].life : currents_[i - pds_.size()].life;
    const std::shared_ptr<PhysicalProperty> property = life.lock();
    if (property) property->InvokeOnValueChanged(property->value);
  }
  if (--depth_ == 0) {
    pending_.clear();
    announced_ = 0;
  }
}

}  // namespace Quorvanta::Electrical
