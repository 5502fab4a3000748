#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class DependentPhysicalProperty;

// The node at which wires meet: a component owns its terminals as children, and wires are
// connections between terminals. A terminal remembers its circuit node; connecting and
// disconnecting a ready model merges and splits circuit nodes directly. Faulted or
// isolated, it drops its wires to other devices and gets them back when it leaves.
class Terminal : public Locale, public ITerminals {
 public:
  Terminal() = default;

  // The connections as they were when the terminal last dropped its wires (none before).
  std::optional<std::vector<std::weak_ptr<Locale>>> cachedConnections;
  // The circuit node (0 is ground).
  int32_t node = 0;
  // Counts changes of any terminal's circuit node, so that tables of node numbers know
  // when to look again.
  static uint64_t numberingChanges() { return numberingChanges_; }

  // A terminal connects only to other terminals and to its own parent.
  void ConnectTo(const std::shared_ptr<Locale>& connection) override;
  void Disconnect(const std::shared_ptr<Locale>& connection) override;
  // Remembers the connections, then cuts those to other top-level devices.
  void DisconnectAll();
  // Reconnects every remembered connection (the memory stays).
  void ReconnectAll();
  // Takes `phase` (its parent's phase when null) as the phase, unless it already has one,
  // and passes it on to connected terminals (not into another source) and components.
  void PropagatePhase(const std::shared_ptr<Locale>& source,
                      const std::shared_ptr<PhysicalProperty>& phase) override;
  // Appends this terminal and every terminal reachable over terminal links, each once.
  void FindConnectedTerminals(std::vector<std::shared_ptr<Terminal>>& found,
                              const std::shared_ptr<Terminal>& origin,
                              const std::shared_ptr<Terminal>& root);
  std::vector<std::shared_ptr<Terminal>> FindConnectedTerminals();

  std::vector<std::shared_ptr<Terminal>> allTerminals() override;
  std::vector<std::array<float, 2>> terminalPos() override;
  // Tells the parent component (when it has terminals) that this terminal lies on
  // `nodeIndex`, then takes the number.
  void TerminalHasNode(const std::shared_ptr<Terminal>& terminal, int32_t nodeIndex) override;

  void SetUpDiagramIcons() override;
  void SetUpDiagramColors() override;

  std::shared_ptr<DependentPhysicalProperty> phaseProperty() const;
  std::shared_ptr<DependentPhysicalProperty> currentProperty() const;

 protected:
  // The potential, phase and current, and the states faulted and isolated.
  void Setup() override;
  // Faulted or isolated: drops the wires; normal: the current follows the component's.
  void OwnStateEntered(StateName stateName) override;
  // Leaving faulted or isolated: takes the wires back.
  void OwnStateExited(StateName stateName) override;

 private:
  std::shared_ptr<Terminal> self();

  static inline uint64_t numberingChanges_ = 0;
};

}  // namespace Quorvanta::Electrical
