/*
 * Builds render steps and appends them to one list in call order, drawing nothing itself. Each
 * recording method fills the fields its kind uses and passes the step to Add, which snapshots the
 * material before storing it. Changing a material's texture slots or "_Color" afterwards therefore
 * leaves the steps already in the list as they were.
 */
#include "engine/render/CommandBuffer.h"

namespace engine {

Texture* RenderStep::RecordedTexture(const std::string& name) const {
  // Null means either that the name was not recorded or that the material held no texture under
  // it.
  for (const auto& [key, texture] : textures)
    if (key == name) return texture.get();
  return nullptr;
}

void CommandBuffer::Snapshot(RenderStep& step) {
  // Cleared first, so a step passed through here twice holds no stale or duplicate names. Without
  // a material the list stays empty and materialColor is left untouched.
  step.textures.clear();
  Material* material = step.material.get();
  if (!material) return;
  for (const std::string& name : material->GetTexturePropertyNames())
    step.textures.emplace_back(name, material->GetTexture(name));
  step.materialColor = material->GetColor("_Color");
}

void CommandBuffer::SetRenderTarget(RenderTexture* target) {
  RenderStep step;
  step.kind = RenderStep::Kind::SetRenderTarget;
  step.target = target;
  Add(std::move(step));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor,
                                      const Color& backgroundColor) {
  RenderStep step;
  step.kind = RenderStep::Kind::ClearRenderTarget;
  step.clearDepth = clearDepth;
  step.clearColor = clearColor;
  step.color = backgroundColor;
  Add(std::move(step));
}

void CommandBuffer::DrawRenderer(Renderer* renderer, Material* material, int submeshIndex,
                                 int shaderPass) {
  RenderStep step;
  step.kind = RenderStep::Kind::DrawRenderer;
  step.renderer = renderer;
  step.material = material;
  step.submesh = submeshIndex;
  step.pass = shaderPass;
  Add(std::move(step));
}

void CommandBuffer::Blit(RenderTexture* source, RenderTexture* destination, Material* material,
                         int pass) {
  RenderStep step;
  step.kind = RenderStep::Kind::Blit;
  step.source = source;
  step.target = destination;
  step.material = material;
  step.pass = pass;
  Add(std::move(step));
}

void CommandBuffer::Add(RenderStep step) {
  Snapshot(step);
  steps_.push_back(std::move(step));
}

}  // namespace engine
