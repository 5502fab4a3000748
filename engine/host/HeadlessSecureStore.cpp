/*
 * Secrets sit in an in-memory map, and each Get, Set and Delete logs its key first, so misses and
 * refusals are recorded too. A secret's bytes are overwritten before its string is replaced,
 * erased or destroyed.
 */
#include "engine/host/HeadlessSecureStore.h"

#include <openssl/crypto.h>

namespace engine {

HeadlessSecureStore::~HeadlessSecureStore() {
  for (auto& [key, secret] : secrets_)
    Wipe(secret);
}

void HeadlessSecureStore::Wipe(std::string& secret) {
  // A plain memset could be optimized away here. It must precede clear(), which sets the size to
  // 0.
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

std::optional<std::string> HeadlessSecureStore::Get(std::string_view key) {
  calls_.push_back({Operation::Get, std::string(key)});
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return std::nullopt;
  return it->second;
}

bool HeadlessSecureStore::Set(std::string_view key, std::string_view secret) {
  calls_.push_back({Operation::Set, std::string(key)});
  // A refusal leaves any secret already kept under the key unchanged.
  if (!available_) return false;
  auto it = secrets_.find(key);
  if (it != secrets_.end()) {
    Wipe(it->second);
    it->second.assign(secret);
  } else {
    secrets_.emplace(std::string(key), std::string(secret));
  }
  return true;
}

void HeadlessSecureStore::Delete(std::string_view key) {
  calls_.push_back({Operation::Delete, std::string(key)});
  auto it = secrets_.find(key);
  if (it == secrets_.end()) return;
  Wipe(it->second);
  secrets_.erase(it);
}

}  // namespace engine
