#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/host/ISecureStore.h"

namespace engine {

// The secure store where the host has no keychain: secrets live in memory for the
// process only and are wiped when removed; nothing reaches the disk. It records which
// operations were asked, by key (never the secret), and a driver can make it refuse
// to keep secrets, as a host without any secure storage would.
class HeadlessSecureStore final : public ISecureStore {
 public:
  enum class Operation { Get, Set, Delete };
  struct Call {
    Operation operation;
    std::string key;
    bool operator==(const Call&) const = default;
  };

  ~HeadlessSecureStore() override;

  bool isPersistent() const override { return false; }
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view secret) override;
  void Delete(std::string_view key) override;

  // Driver: whether Set keeps secrets (true by default).
  void SetAvailable(bool available) { available_ = available; }
  const std::vector<Call>& calls() const { return calls_; }
  std::size_t size() const { return secrets_.size(); }

 private:
  void Wipe(std::string& secret);

  std::map<std::string, std::string, std::less<>> secrets_;
  std::vector<Call> calls_;
  bool available_ = true;
};

}  // namespace engine
