/*
 * Accepts an input when a refused read gives a reason, or when reading, writing and reading again
 * leads to the same written text.
 */
#include "tests/diagrams/UnitTestsFuzzDriver.h"

#include <memory>
#include <string>

#include "diagrams/authoring/EMSUnitTest.h"

namespace Quorvanta::Tests {

bool FuzzUnitTests(const uint8_t* data, size_t size) {
  using Electrical::EMSUnitTestCollection;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::shared_ptr<EMSUnitTestCollection> read = EMSUnitTestCollection::Read(text, &error);
  if (!read) return !error.empty();
  // The converted tests are dropped; the conversion only has to get through every record that was
  // read.
  for (const auto& test : read->tests)
    test.ToTest();
  const std::string written = read->Write();
  const std::shared_ptr<EMSUnitTestCollection> again = EMSUnitTestCollection::Read(written);
  return again && again->Write() == written;
}

}  // namespace Quorvanta::Tests
