#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayPictures.h"

namespace Quorvanta::App {

// "quorvanta play": plays a sample scenario end to end on this machine. It serves a copy
// of the sample store on loopback, logs in, launches the chosen learning resource with a
// launch-details record, shows the load on the terminal and prints what was loaded.
class PlayCommand {
 public:
  explicit PlayCommand(CLI::App& app);
  bool selected() const;
  int Run();

  // The learning resource of the store for `scene` in `levelMode`; none when there is
  // none (the reason in `error`).
  static std::optional<std::string> FindLearningResource(const std::filesystem::path& store,
                                                         const std::string& scene,
                                                         const std::string& levelMode,
                                                         std::string& error);

 private:
  int Play();

  CLI::App* command_ = nullptr;
  std::string store_ = "scenarios/store";
  std::string scenario_ = "scene-1";
  std::string levelMode_ = "training";
  std::string learningResource_;
  std::string launch_ = "scenarios/default/launch.json";
  std::string login_ = "scenarios/default/login.json";
  std::string report_ = "text";
  // A learner file, "none", or empty for the sample scene's default learner.
  std::string learner_;
  std::string pointer_ = "touch";
  int frames_ = 200000;
  bool vr_ = false;
  bool inPlace_ = false;
  bool qa_ = false;
  bool admin_ = false;
  bool save_ = false;
  PlayPictures pictures_;
  std::string language_, region_, measurementSystem_;
  std::vector<std::string> answers_;
  std::string goto_;
  std::string open_;
  std::string tool_;
  bool unitTests_ = false;
  std::string launcher_ = "web";
  // The screenshots mode of the bot: one picture per inspection target, then the end.
  bool botScreenshots_ = false;
  bool botPlay_ = false;
  // The regression recorder after the load: "record" or "playback"; empty for none.
  std::string regression_;
  int regressionEndStep_ = 0;
};

}  // namespace Quorvanta::App
