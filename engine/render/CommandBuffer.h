#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

// One recorded render step. Which fields matter depends on the kind. A step that uses
// a material keeps, besides the material, the textures and "_Color" it held when the
// step was recorded, because effects change them between steps of one frame.
struct RenderStep {
  enum class Kind {
    CameraImage,        // the camera's picture is written into `target`
    SetRenderTarget,    // later draws go into `target` (null: the screen)
    ClearRenderTarget,  // clears the current target to `color` (and depth)
    DrawRenderer,       // draws `renderer`'s submesh with `material`, shader pass `pass`
    Blit,               // draws `source` into `target` through `material` (none: a copy)
    Blur,               // blurs `source` into `target` with the shader `shaderName`
  };

  Kind kind = Kind::Blit;
  Ref<RenderTexture> source;
  Ref<RenderTexture> target;
  Ref<Renderer> renderer;
  Ref<Material> material;
  int submesh = 0;
  int pass = -1;  // -1: every pass
  Color color;
  bool clearDepth = false;
  bool clearColor = true;
  // Blur settings.
  std::string shaderName;
  int iterations = 0;
  int downsample = 0;
  float spread = 0.0f;
  // The material's textures and "_Color" at recording time.
  std::vector<std::pair<std::string, Ref<Texture>>> textures;
  Color materialColor;

  // The material's texture of that name as recorded, or null.
  Texture* RecordedTexture(const std::string& name) const;
};

// A list of render steps recorded now and drawn later by the renderer (or executed into
// another list by Graphics::ExecuteCommandBuffer).
class CommandBuffer {
 public:
  std::string name;

  void SetRenderTarget(RenderTexture* target);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor);
  void DrawRenderer(Renderer* renderer, Material* material, int submeshIndex = 0,
                    int shaderPass = -1);
  void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr,
            int pass = -1);
  // Appends a step, taking the material's textures and colour as they are now.
  void Add(RenderStep step);
  // Appends a step recorded elsewhere, keeping its own snapshot.
  void AddRecorded(RenderStep step) { steps_.push_back(std::move(step)); }
  void Clear() { steps_.clear(); }

  const std::vector<RenderStep>& steps() const { return steps_; }
  size_t sizeInSteps() const { return steps_.size(); }

  // Records the material's current textures and "_Color" into the step.
  static void Snapshot(RenderStep& step);

 private:
  std::vector<RenderStep> steps_;
};

}  // namespace engine
