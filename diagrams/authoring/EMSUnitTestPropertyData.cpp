/*
 * Connects the unit-test entry to the record format and turns its stored lists into runnable
 * tests. Reading keeps the source object and a second copy of the parsed lists; writing compares
 * the live lists with that copy to decide whether the source members can be written back
 * unchanged.
 */
#include "diagrams/authoring/EMSUnitTestPropertyData.h"

#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const bool registered = [] {
  UIDataFormat::RegisterPropertyKind<EMSUnitTestPropertyData>(
      "EMSUnitTestPropertyData",
      [](PropertyData& entry, const engine::Json& object, std::string& error) {
        return static_cast<EMSUnitTestPropertyData&>(entry).ReadMembers(object, error);
      },
      [](const PropertyData& entry, engine::Json& object) {
        static_cast<const EMSUnitTestPropertyData&>(entry).WriteMembers(object);
      });
  return true;
}();
}  // namespace

Electrical::EMSUnitTest EMSUnitTestPropertyData::ToTest() const {
  Electrical::EMSUnitTestDatum datum;
  datum.actions = actions;
  datum.assertions = assertions;
  return datum.ToTest();
}

Electrical::EMSUnitTest EMSUnitTestPropertyData::ToInverseTest() const {
  Electrical::EMSUnitTest test = ToTest();
  // Inverts a freshly built test, so the entry's own assertions keep their conditions.
  test.Invert();
  return test;
}

void EMSUnitTestPropertyData::WriteMembers(engine::Json& object) const {
  // Members other than the two lists survive only while neither list has changed.
  if (stored && actions == readActions && assertions == readAssertions) {
    for (auto it = stored->begin(); it != stored->end(); ++it) {
      if (it.key() == "$type" || it.key() == "key") continue;
      object[it.key()] = it.value();
    }
    return;
  }
  Electrical::EMSUnitTestDatum datum;
  datum.actions = actions;
  datum.assertions = assertions;
  datum.WriteLists(object);
}

bool EMSUnitTestPropertyData::ReadMembers(const engine::Json& object, std::string& error) {
  Electrical::EMSUnitTestDatum datum;
  if (!Electrical::EMSUnitTestDatum::ReadLists(object, datum, error)) return false;
  // Reached only when both lists have read, so a failed read leaves the entry as it was.
  actions = readActions = std::move(datum.actions);
  assertions = readAssertions = std::move(datum.assertions);
  stored = object;
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
