/*
 * Keeps an on/off switch for each logging key, together with the list of keys, separately for each
 * world. CheckEnabled and GetKeyFromStr fill an empty table before they go on, and AllKeys does so
 * when its list is empty. The setters work on the table as it stands.
 */
#include "core/DBugController.h"

#include <stdexcept>
#include <string>

#include "engine/reflect/TypeName.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

namespace {
struct SwitchState {
  DBugController::Settings settings;
  std::vector<Keys> allKeys;
};
engine::PerWorld<SwitchState> state;
}  // namespace

DBugController::Settings& DBugController::KeySettings() {
  return state->settings;
}

void DBugController::Fill() {
  SwitchState& s = state.Get();
  s.allKeys.clear();
  for (int32_t i = 0; i < kKeyCount; ++i)
    s.allKeys.push_back(static_cast<Keys>(i));
  // Refilling starts from a new table, so AllKeys called after a lone SetKey turns that key off
  // again.
  s.settings = Settings();
  for (Keys key : s.allKeys)
    s.settings.emplace(key, false);
}

const std::vector<Keys>& DBugController::AllKeys() {
  if (state->allKeys.empty()) Fill();
  return state->allKeys;
}

void DBugController::SetKey(Keys key, bool enabled) {
  state->settings.insert_or_assign(key, enabled);
}

void DBugController::ToggleKey(Keys key) {
  auto found = state->settings.find(key);
  // Nothing is filled here, so on an empty table every key throws.
  if (found == state->settings.end()) {
    throw std::out_of_range("The given key '" + std::string(KeyName(key)) +
                            "' was not present in the dictionary.");
  }
  // In tsl::ordered_map `second` is read-only through an iterator; value() gives write access.
  found.value() = !found->second;
}

bool DBugController::CheckEnabled(Keys key) {
  if (state->settings.empty()) Fill();
  auto found = state->settings.find(key);
  return found != state->settings.end() && found->second;
}

Keys DBugController::GetKeyFromStr(std::string_view text) {
  if (state->settings.empty()) Fill();
  if (text.empty()) return Keys::None;
  for (int32_t i = 0; i < kKeyCount; ++i) {
    const auto key = static_cast<Keys>(i);
    if (engine::EqualsIgnoreCase(KeyName(key), text)) return key;
  }
  return Keys::Other;
}

void DBugController::SetAllKeys(bool enabled) {
  for (auto it = state->settings.begin(); it != state->settings.end(); ++it)
    it.value() = enabled;
}

}  // namespace Quorvanta
