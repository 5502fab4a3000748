#pragma once

#include <cstddef>
#include <memory>

namespace Quorvanta {
class SystemDefinition;
}

namespace Quorvanta::Electrical {

class Locale;
class LocaleDatum;
class SystemController;
struct PropertyConnection;

// Turns a definition into the controller's model: the nodes, their properties, states
// and transitions, the wires and state couplings, the property links, the first
// numbering and solve, and the source traces. The controller's BuildSystem clears the old
// model and calls MakeSystem; everything here runs on the main thread.
class ModelBuilder {
 public:
  // About the memory a built model takes per definition node and per wire (measured on
  // resistor models, their terminals, properties and states included, with some margin).
  static constexpr size_t kBytesPerNode = 16 * 1024;
  static constexpr size_t kBytesPerWire = 512;

  // Builds every node of `definition` into `controller` (see docs/electrical-model.md,
  // "Building the model"). Returns true when the authoring ground resolution added ground
  // wires and the build must start again from scratch.
  static bool MakeSystem(SystemController& controller, SystemDefinition& definition);

  // Applies one record to a node just made for it (name, GUIDs, properties, states,
  // transitions) and places the node in the controller's top-level list: a parametric
  // node at the end, any other node before the first parametric one.
  static void AddNewLocale(SystemController& controller, const std::shared_ptr<Locale>& node,
                           const LocaleDatum& record);

  // Wires two terminals together; other pairs are ignored. On a ready model a network
  // rebuild is requested.
  static void ConnectLocales(const std::shared_ptr<Locale>& a, const std::shared_ptr<Locale>& b);
  // Whenever the master enters a state the slave also has, the slave is sent there
  // (unless it is in it already). One way only.
  static void EntangleLocaleStates(const std::shared_ptr<Locale>& master,
                                   const std::shared_ptr<Locale>& slave);
  // Makes the sink's dependent property depend on the source's property and hands it the
  // connection's constants. False when a node or property is missing, the sink property
  // is not a dependent one, the link would close a cycle, or the constants are refused.
  static bool MakePropertyConnection(SystemController& controller, PropertyConnection& connection);
  // Initialises the appliance control board (made when the scene has none) with the
  // definition's board states; nothing without a board or without states.
  static void BuildApplianceController(SystemDefinition& definition);
};

}  // namespace Quorvanta::Electrical
