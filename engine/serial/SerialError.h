#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class TypeInfo;

// One error met while reading or writing a document, as the error handler sees it.
struct SerialError {
  std::string message;
  // Where it happened: "components.$values[3].gameObject" ("" for the root).
  std::string path;
  // The member being read or written when the error arose (empty for list elements).
  std::string member;
  // The type of the object whose member failed, when known.
  const TypeInfo* objectType = nullptr;
  // Set once the handler has marked the error handled (the member or element skipped).
  bool handled = false;
};

// Raised inside the codecs (and by converters) for an error at the current place; the
// codec catches it at the nearest member or element, asks the error handler, and skips
// that member or element, or gives up. It never leaves the codecs' public functions.
class SerialException : public std::runtime_error {
 public:
  explicit SerialException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
