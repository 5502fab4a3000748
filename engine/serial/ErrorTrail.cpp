/*
 * Turns the current place in a document into text and records each error with it, after asking the
 * settings' handler for a verdict.
 */
#include "engine/serial/ErrorTrail.h"

#include "engine/serial/SerializerSettings.h"

namespace engine {

std::string DocumentPath::Text() const {
  std::string text;
  for (const Segment& s : segments_) {
    // Indices attach without a dot: "items", 2, "name" gives "items[2].name".
    if (s.index >= 0) {
      text += "[" + std::to_string(s.index) + "]";
    } else {
      if (!text.empty()) text += '.';
      text += s.key;
    }
  }
  return text;
}

bool ErrorTrail::Report(const SerializerSettings& settings, const std::string& message,
                        const TypeInfo* objectType, std::string_view member) {
  SerialError error;
  error.message = message;
  error.path = path.Text();
  error.member = std::string(member);
  error.objectType = objectType;
  bool handled = true;
  if (settings.errorHandler) {
    try {
      handled = settings.errorHandler(error);
    } catch (...) {
      // The handler's exception ends here, so the error is still recorded below.
      handled = false;
    }
  }
  error.handled = handled;
  errors_.push_back(std::move(error));
  return handled;
}

// Rethrowing is how the stored exception's type is recovered; `failure` must not be null.
std::string ErrorTrail::MessageOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace engine
