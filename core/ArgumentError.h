#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Quorvanta {

// An argument error of the shared extensions: the message and, where one is named, the
// argument it is about.
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const std::string& message, std::string paramName = {})
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& paramName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace Quorvanta
