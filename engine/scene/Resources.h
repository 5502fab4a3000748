#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Object templates by resource path, and the shipped resource files.
class Resources {
 public:
  // Fills a template's root (created by Resources, named after the last path part);
  // children are made with SceneObject::Create(name, parent).
  using TemplateBuilder = std::function<void(SceneObject& root)>;

  // Registers (or replaces) the builder of a template path ("Dialogs/Dialog"). Survives
  // Engine::Reset.
  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  static void UnregisterTemplate(std::string_view path);
  static bool HasTemplate(std::string_view path);
  // The template of a path, built on first use and kept outside every scene (never
  // active; Instantiate makes live copies). Null, with the reason in `error` and the
  // log, when no builder is registered for the path.
  static SceneObject* LoadTemplate(std::string_view path, std::string* error = nullptr);

  // A shipped file by resource path, without extension ("TabletAppDetails" finds
  // "TabletAppDetails.json") or with it. Paths stay inside the resource folder: an
  // absolute path or a ".." part is refused.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     std::string* error = nullptr);
  // As Locate, without logging: for a caller that has a fallback when the file is missing.
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::string* why = nullptr);
  static std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr);
  // The names (without extension) of the text files (".json", ".txt") directly in a
  // resource folder, sorted; empty when the folder is missing or outside the resources.
  static std::vector<std::string> ListTexts(std::string_view folder);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                       std::string* error = nullptr);

  // The resource folder: the repository's resources/ by default.
  static std::filesystem::path root();
  static void root(std::filesystem::path folder);
};

}  // namespace engine
