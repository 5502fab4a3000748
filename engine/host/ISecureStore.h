#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A store for secrets (remembered passwords, tokens) kept by the host's keychain.
// Implementations never write a secret in the clear and never log one.
class ISecureStore {
 public:
  virtual ~ISecureStore() = default;

  // Whether secrets survive the process.
  virtual bool isPersistent() const = 0;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  // False when the secret could not be kept; the caller then simply does not remember it.
  virtual bool Set(std::string_view key, std::string_view secret) = 0;
  virtual void Delete(std::string_view key) = 0;
};

}  // namespace engine
