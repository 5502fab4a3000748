#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// The handle of an object held by no scene that counts as loaded: templates live there,
// never active, never found by searches.
inline constexpr int32_t kTemplateSceneHandle = -1;

// A handle to a scene of the world. An invalid handle (or one whose scene was unloaded)
// reads as an unloaded scene with an empty name.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int32_t handle) : handle_(handle) {}

  int32_t handle() const { return handle_; }
  bool IsValid() const;
  const std::string& name() const;
  bool isLoaded() const;
  // The registration index of the scene's builder, -1 for scenes made otherwise.
  int32_t buildIndex() const;
  int32_t rootCount() const;
  // The root objects in order.
  std::vector<SceneObject*> GetRootObjects() const;

  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  int32_t handle_ = 0;
};

}  // namespace engine
