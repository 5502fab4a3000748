#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/SystemCalculator.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/model/PhysicalProperty.h"
#include "tests/electrical/ElectricalTest.h"

namespace Quorvanta::Electrical::testing {

// A definition text put together node by node and wire by wire.
struct Definition {
  std::vector<std::string> nodes;
  std::vector<std::string> wires;
  // Further top-level keys, written as they are (for example "groundTerminal":[0,1]).
  std::string extra;

  Definition& Node(const std::string& type, const std::string& name, const std::string& more = {}) {
    nodes.push_back("{\"type\":\"" + type + "\",\"name\":\"" + name + "\"" +
                    (more.empty() ? "" : "," + more) + "}");
    return *this;
  }
  Definition& Source(const std::string& name, float volts) {
    return Node("Source", name, Property("pd", volts));
  }
  Definition& Resistor(const std::string& name, float ohms) {
    return Node("ElectricalComponent", name, Property("resistance", ohms));
  }
  Definition& Wire(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                   const std::string& more = {}) {
    wires.push_back("{\"start\":" + Path(a) + ",\"finish\":" + Path(b) +
                    (more.empty() ? "" : "," + more) + "}");
    return *this;
  }
  std::string Json() const {
    return "{\"locales\":[" + Join(nodes) + "],\"localeConnections\":[" + Join(wires) + "]" +
           (extra.empty() ? "" : "," + extra) + "}";
  }

  static std::string Property(const std::string& name, float value, int32_t type = 0) {
    return "\"propertyValues\":[{\"name\":\"" + name + "\",\"value\":" + std::to_string(value) +
           ",\"type\":" + std::to_string(type) + "}]";
  }
  static std::string Path(const std::vector<int32_t>& path) {
    std::string text = "[";
    for (size_t i = 0; i < path.size(); ++i)
      text += (i ? "," : "") + std::to_string(path[i]);
    return text + "]";
  }
  static std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
      text += (i ? "," : "") + parts[i];
    return text;
  }
};

// Reads a definition text into `controller` and builds its model; a text that does not read
// fails the test with the reader's error.
inline void BuildFromDefinition(SystemController* controller, const std::string& json) {
  std::string error;
  controller->systemDefinition = DefinitionFormat::ReadSystemDefinition(json, &error);
  ASSERT_NE(controller->systemDefinition, nullptr) << error;
  controller->BuildSystem();
}

// A model built from a definition text, with short ways to reach its nodes and readings.
class CircuitTest : public ElectricalTest {
 protected:
  void Build(const std::string& json) { BuildFromDefinition(controller, json); }
  void Build(const Definition& definition) { Build(definition.Json()); }

  std::shared_ptr<Locale> At(const std::vector<int32_t>& path) {
    return controller->GetLocale(path);
  }
  template <class T>
  std::shared_ptr<T> As(const std::vector<int32_t>& path) {
    return std::dynamic_pointer_cast<T>(At(path));
  }
  std::shared_ptr<Terminal> Term(int32_t top, int32_t terminal) {
    return As<Terminal>({top, terminal});
  }
  // The solved potential at terminal `terminal` of top-level node `top`.
  float V(int32_t top, int32_t terminal) {
    return SystemCalculator::GetPotentialAtTerminal(Term(top, terminal).get());
  }
  float Value(const std::vector<int32_t>& path, Measurable kind) {
    const std::shared_ptr<Locale> node = At(path);
    const std::shared_ptr<PhysicalProperty> property = node ? node->GetProperty(kind) : nullptr;
    return property ? property->GetValue() : -1.0f;
  }
};

}  // namespace Quorvanta::Electrical::testing
