/*
 * Holds the process's host settings and services in one static state, built on first use, which
 * the Host functions read and change. Getters hand out references into that state, so replacing a
 * service or calling Reset ends the life of what earlier references named. Preferences are tied to
 * the persistent folder and are opened lazily from whatever path is set at the time of the call.
 */
#include "engine/host/Host.h"

#include <cstdlib>

#include "engine/host/HeadlessSecureStore.h"
#include "engine/host/HeadlessXrRuntime.h"
#include "engine/host/InProcessClipboard.h"

namespace engine {

namespace {

std::filesystem::path DefaultDataFolder() {
  // A variable set to an empty string counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "quorvanta";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "quorvanta";
  }
  return std::filesystem::temp_directory_path() / "quorvanta";
}

struct HostState {
  std::filesystem::path dataPath = DefaultDataFolder();
  std::filesystem::path persistentPath = DefaultDataFolder();
  CommandLine commandLine;
  std::unique_ptr<Preferences> preferences;
  std::function<void(const std::string&)> opener;
  std::vector<std::string> opened;
  std::unique_ptr<ISecureStore> secureStore = std::make_unique<HeadlessSecureStore>();
  std::unique_ptr<IXrRuntime> xr = std::make_unique<HeadlessXrRuntime>();
  std::unique_ptr<IClipboard> clipboard = std::make_unique<InProcessClipboard>();
};

HostState& State() {
  static HostState state;
  return state;
}

}  // namespace

const std::filesystem::path& Host::dataPath() {
  return State().dataPath;
}
void Host::dataPath(std::filesystem::path value) {
  State().dataPath = std::move(value);
}

const std::filesystem::path& Host::persistentDataPath() {
  return State().persistentPath;
}
void Host::persistentDataPath(std::filesystem::path value) {
  State().persistentPath = std::move(value);
}

CommandLine& Host::commandLine() {
  return State().commandLine;
}

Preferences& Host::preferences() {
  auto& s = State();
  const auto file = s.persistentPath / "preferences.json";
  // The path is compared here, not in the setter, so a folder change takes effect at the next
  // call. That call destroys the old object, so callers should not keep the reference across a
  // path change.
  if (!s.preferences || s.preferences->file() != file) {
    s.preferences = std::make_unique<Preferences>(file);
  }
  return *s.preferences;
}

void Host::OpenUrl(const std::string& url) {
  auto& s = State();
  // Recorded before the opener runs, so the list grows whether or not an opener is set.
  s.opened.push_back(url);
  if (s.opener) s.opener(url);
}

void Host::SetUrlOpener(std::function<void(const std::string&)> opener) {
  State().opener = std::move(opener);
}

const std::vector<std::string>& Host::openedUrls() {
  return State().opened;
}

ISecureStore& Host::secureStore() {
  return *State().secureStore;
}
void Host::SetSecureStore(std::unique_ptr<ISecureStore> store) {
  // Null brings back the default store, so secureStore() has an object to dereference.
  State().secureStore = store ? std::move(store) : std::make_unique<HeadlessSecureStore>();
}

IClipboard& Host::clipboard() {
  return *State().clipboard;
}
void Host::SetClipboard(std::unique_ptr<IClipboard> clipboard) {
  State().clipboard = clipboard ? std::move(clipboard) : std::make_unique<InProcessClipboard>();
}

IXrRuntime& Host::xrRuntime() {
  return *State().xr;
}
void Host::SetXrRuntime(std::unique_ptr<IXrRuntime> runtime) {
  State().xr = runtime ? std::move(runtime) : std::make_unique<HeadlessXrRuntime>();
}

void Host::Reset() {
  // Building a new HostState reads the environment variables again and leaves preferences unopened
  // until they are next asked for.
  State() = HostState();
}

}  // namespace engine
