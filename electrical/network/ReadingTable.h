#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvanta::Electrical {

class Current;
class Pd;
class PhysicalProperty;

// The pd and current readings of the model's components, refreshed from each solve in one
// pass over flat tables. A reading registers once when made; the tables (the circuit node
// of each terminal, the pd and resistance each current divides) are compiled from the
// registrations when the model, a registration or the node numbering changed, so a
// refresh reads the solved potentials by index and allocates nothing.
//
// A refresh first stores every new value and then announces the ones that moved (as
// PhysicalProperty::SetValue would), so a listener sees every reading of the solve. A
// refresh started by a listener (a solve run at once outside play) announces the rest of
// the outer refresh's changes too, each once.
class ReadingTable {
 public:
  void Add(const std::shared_ptr<Pd>& pd);
  void Add(const std::shared_ptr<Current>& current);
  // Drops every registration (the model went).
  void Clear();
  // Refreshes every reading from `potentials` (null: none solved, every pd reads 0).
  void Refresh(const std::vector<float>* potentials);
  size_t size() const { return registered_.size(); }

 private:
  struct PdEntry {
    std::weak_ptr<PhysicalProperty> life;
    PhysicalProperty* property;
    // The circuit nodes of the owner's first two terminals (-1: fewer than two terminals
    // or no owner: reads 0).
    int32_t a;
    int32_t b;
    // A source's pd reads its own property (slow path).
    bool source;
    // The property is a plain Pd (a kind of its own takes its value through SetValue).
    bool plain;
  };
  struct CurrentEntry {
    std::weak_ptr<PhysicalProperty> life;
    PhysicalProperty* property;
    // The owner's pd and resistance (null: none); kept alive by `keep_`.
    PhysicalProperty* pd;
    PhysicalProperty* resistance;
    bool source;
    bool plain;
    // The resistance reads its stored value (no kind of its own).
    bool storedResistance;
    // The entry of the owner's pd in pds_ when that is a plain Pd whose refreshed value
    // is its reading (-1: read the pd itself).
    int32_t pdEntry;
  };
  struct Registration {
    std::weak_ptr<PhysicalProperty> property;
    bool current;
  };

  void Compile();
  // Stores `value`; queues an announcement when it moved as SetValue counts a move. A
  // property of a kind of its own takes it through its SetValue (announced at once).
  void Store(PhysicalProperty& property, float value, uint32_t index, bool plain);
  void Announce();

  std::vector<Registration> registered_;
  std::vector<PdEntry> pds_;
  std::vector<CurrentEntry> currents_;
  std::vector<std::shared_ptr<PhysicalProperty>> keep_;
  // By pd entry: the value the present refresh gave it.
  std::vector<float> pdValues_;
  // By entry (pds first, then currents): queued for announcement.
  std::vector<char> queued_;
  std::vector<uint32_t> pending_;
  size_t announced_ = 0;
  int depth_ = 0;
  uint64_t refreshes_ = 0;
  bool dirty_ = true;
  uint64_t numbering_ = UINT64_MAX;
};

}  // namespace Quorvanta::Electrical
