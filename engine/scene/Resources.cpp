/*
 * Serves object templates built on demand by registered functions, and files read from a resource
 * folder. A template request tries the current world's cache first; otherwise it runs the builder
 * with new roots redirected to the template store and caches the result. A file request goes from
 * LoadBytes through LoadText and Locate to Find, which checks the path and picks the file. The
 * builders and the folder are shared by the whole process, while built templates belong to one
 * SceneState.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneState.h"

#ifndef QV_RESOURCES_DIR
// Used when the build defines no folder. It is relative, so it resolves against the working
// directory.
#define QV_RESOURCES_DIR "resources"
#endif

namespace engine {

namespace {

struct Registry {
  std::vector<std::pair<std::string, Resources::TemplateBuilder>> builders;
  std::filesystem::path root = QV_RESOURCES_DIR;
};

// Created on first use and not deleted, so code running during static construction or destruction
// still finds a live registry.
Registry& R() {
  static auto* registry = new Registry();
  return *registry;
}

// The result points into the vector, so registering or unregistering a template can leave it
// dangling.
const Resources::TemplateBuilder* FindBuilder(std::string_view path) {
  for (const auto& [p, b] : R().builders) {
    if (p == path) return &b;
  }
  return nullptr;
}

// The log call comes first because the text is moved from right after it.
bool Fail(std::string text, std::string* error) {
  Log::Error(text);
  if (error) *error = std::move(text);
  return false;
}

// "Dialogs/Dialog" gives "Dialog", and a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Replacing a builder leaves the template cache alone: a template already built by the old one is
// returned for as long as it lives.
void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
  for (auto& [p, b] : R().builders) {
    if (p == path) {
      b = std::move(builder);
      return;
    }
  }
  R().builders.emplace_back(std::move(path), std::move(builder));
}

void Resources::UnregisterTemplate(std::string_view path) {
  std::erase_if(R().builders, [&](const auto& e) { return e.first == path; });
}

bool Resources::HasTemplate(std::string_view path) {
  return FindBuilder(path) != nullptr;
}

SceneObject* Resources::LoadTemplate(std::string_view path, std::string* error) {
  SceneState& scenes = SceneState::Current();
  auto cached = scenes.templateCache.find(std::string(path));
  if (cached != scenes.templateCache.end()) {
    if (SceneObject* t = cached->second.get()) return t;
    scenes.templateCache.erase(cached);  // destroyed: build again
  }
  const TemplateBuilder* found = FindBuilder(path);
  if (!found) {
    Fail("Template '" + std::string(path) + "' not found: no template is registered for it", error);
    return nullptr;
  }
  const TemplateBuilder builder = *found;  // a builder may register templates
  // Saved rather than reset to 0, because a template may be loaded while a scene or another
  // template is being built, and the outer build must get its own target back.
  const int32_t previousOverride = scenes.creationOverride;
  scenes.creationOverride = kTemplateSceneHandle;
  SceneObject* root = SceneObject::Create(LastPart(path));
  if (builder) Lifecycle::Safely(root, [&] { builder(*root); });
  scenes.creationOverride = previousOverride;
  if (!root->alive()) {
    Fail("Template '" + std::string(path) + "' was destroyed by its builder", error);
    return nullptr;
  }
  // Looked up by key again, since the builder may have loaded other templates and changed the map.
  scenes.templateCache[std::string(path)] = Ref<SceneObject>(root);
  return root;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path, std::string* why) {
  namespace fs = std::filesystem;
  auto refuse = [why](std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  const fs::path relative(path);
  // On Windows "C:file" has a root name without being absolute, and joining it to the folder could
  // discard the folder, so both are tested.
  if (path.empty() || relative.is_absolute() || relative.has_root_name())
    return refuse("Resource path '" + std::string(path) + "' is not a relative path");
  // Compared part by part: "a..b" passes, while "a/../b" is refused although it would resolve
  // inside the folder.
  for (const auto& part : relative) {
    if (part == "..")
      return refuse("Resource path '" + std::string(path) + "' leaves the resource folder");
  }
  const fs::path base = root();
  const fs::path exact = base / relative;
  std::error_code ec;
  // The exact name wins over a stem match. The error_code overload turns a failing query into
  // false instead of an exception.
  if (fs::is_regular_file(exact, ec)) return exact;
  // Without extension: the first file of that stem in the folder, by name.
  const fs::path folder = exact.parent_path();
  const std::string stem = exact.filename().string();
  std::vector<fs::path> candidates;
  // A missing folder sets `ec` and ends the loop at once, which leads to the "not found" answer
  // below.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().stem() == stem) candidates.push_back(it->path());
  }
  if (candidates.empty()) return refuse("Resource '" + std::string(path) + "' not found");
  // Directory order is unspecified, so sorting keeps the choice stable: "Menu" with both
  // "Menu.json" and "Menu.txt" present gives "Menu.json".
  std::sort(candidates.begin(), candidates.end());
  return candidates.front();
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path, std::string* error) {
  std::string why;
  auto found = Find(path, &why);
  if (!found) Fail(std::move(why), error);
  return found;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) {
  auto file = Locate(path, error);
  if (!file) return std::nullopt;
  // Binary mode keeps line endings and other bytes unchanged, which LoadBytes relies on.
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Fail("Resource '" + std::string(path) + "' cannot be read", error);
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bad paths give an empty list without logging. Unlike in Find, an empty path is accepted and
// lists the resource folder itself. "a.json" and "a.txt" side by side yield "a" twice.
std::vector<std::string> Resources::ListTexts(std::string_view folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const fs::path relative(folder);
  if (relative.is_absolute() || relative.has_root_name()) return names;
  for (const auto& part : relative) {
    if (part == "..") return names;
  }
  std::error_code ec;
  for (fs::directory_iterator it(root() / relative, ec), end; !ec && it != end; it.increment(ec)) {
    const auto extension = it->path().extension();
    if (it->is_regular_file(ec) && (extension == ".json" || extension == ".txt"))
      names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path,
                                                         std::string* error) {
  auto text = LoadText(path, error);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

std::filesystem::path Resources::root() {
  return R().root;
}

// Takes effect from the next lookup, since each one reads the folder afresh.
void Resources::root(std::filesystem::path folder) {
  R().root = std::move(folder);
}

}  // namespace engine
