#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/CommandLine.h"
#include "engine/host/IClipboard.h"
#include "engine/host/ISecureStore.h"
#include "engine/host/IXrRuntime.h"
#include "engine/host/Preferences.h"

namespace engine {

// Services of the host the program runs on. Everything here is a setting or a
// replaceable implementation, so tests run on temporary folders and recording stand-ins.
// (The platform kind is Application::platform.)
class Host {
 public:
  Host() = delete;

  // The application's data folder (the HTTP cache lives below it) and the folder for
  // data kept across runs (preferences). Both default to
  // $XDG_DATA_HOME/quorvanta (~/.local/share/quorvanta).
  static const std::filesystem::path& dataPath();
  static void dataPath(std::filesystem::path value);
  static const std::filesystem::path& persistentDataPath();
  static void persistentDataPath(std::filesystem::path value);

  static CommandLine& commandLine();
  // The preferences file "<persistentDataPath>/preferences.json", opened on first use
  // and again after the folder changes.
  static Preferences& preferences();

  // Opens a URL in the system browser. The default opener only records the URL.
  static void OpenUrl(const std::string& url);
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  static const std::vector<std::string>& openedUrls();

  // The credential store; the headless one (memory only) unless replaced.
  static ISecureStore& secureStore();
  static void SetSecureStore(std::unique_ptr<ISecureStore> store);
  // The text clipboard of copy and paste; one kept in the process unless replaced (a
  // window puts in the desktop's).
  static IClipboard& clipboard();
  static void SetClipboard(std::unique_ptr<IClipboard> clipboard);
  // The XR runtime; the headless one unless replaced.
  static IXrRuntime& xrRuntime();
  static void SetXrRuntime(std::unique_ptr<IXrRuntime> runtime);

  // Back to the defaults: paths, arguments, opener, stores.
  static void Reset();
};

}  // namespace engine
