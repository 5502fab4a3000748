#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSUnitTest.h"
#include "engine/serial/Json.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// An electrical unit test kept on a procedure-guide or conversation card under the key
// "EMSUnitTest" and edited by authors as JSON. An entry read from a document and left as
// it was is written back with its stored members untouched.
class EMSUnitTestPropertyData : public PropertyData {
 public:
  using EMSActionDatum = Electrical::EMSUnitTestDatum::EMSActionDatum;
  using EMSAssertionDatum = Electrical::EMSUnitTestDatum::EMSAssertionDatum;

  static constexpr const char* kKey = "EMSUnitTest";

  EMSUnitTestPropertyData() : PropertyData(kKey) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<EMSUnitTestPropertyData>(*this);
  }

  // The runnable test, and its opposite for a "No" card.
  Electrical::EMSUnitTest ToTest() const;
  Electrical::EMSUnitTest ToInverseTest() const;

  // The members as stored: the entry's own members when it was read and has not changed
  // since, else "actions" and "assertions" from the fields.
  void WriteMembers(engine::Json& object) const;
  // Reads "actions" and "assertions"; false with the reason when one does not read.
  bool ReadMembers(const engine::Json& object, std::string& error);

  std::vector<EMSActionDatum> actions;
  std::vector<EMSAssertionDatum> assertions;

 private:
  // The object read and the lists it gave, to tell an unedited entry.
  std::optional<engine::Json> stored;
  std::vector<EMSActionDatum> readActions;
  std::vector<EMSAssertionDatum> readAssertions;
};

}  // namespace Quorvanta::UI::ResourceUI
