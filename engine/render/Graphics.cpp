/*
 * Routes immediate render calls into whichever command buffer is current in this world. A
 * RecordingScope redirects them to its buffer, and outside any scope they land in the world's own
 * list. Nothing is drawn here.
 */
#include "engine/render/Graphics.h"

#include <utility>

#include "engine/runtime/PerWorld.h"

namespace engine {

namespace {

struct State {
  CommandBuffer world;
  CommandBuffer* current = nullptr;
};

PerWorld<State> state;

}  // namespace

CommandBuffer& Graphics::recording() {
  State& s = state.Get();
  return s.current ? *s.current : s.world;
}

void Graphics::Record(RenderStep step) {
  recording().Add(std::move(step));
}

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, Material* material,
                    int pass) {
  recording().Blit(source, destination, material, pass);
}

void Graphics::DrawRenderer(Renderer* renderer, Material* material, int submeshIndex,
                            int shaderPass) {
  recording().DrawRenderer(renderer, material, submeshIndex, shaderPass);
}

void Graphics::SetRenderTarget(RenderTexture* target) {
  recording().SetRenderTarget(target);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  CommandBuffer& into = recording();
  // Steps go in through AddRecorded, not Add: a new snapshot would replace the material state
  // saved when the buffer was filled.
  for (const RenderStep& step : buffer.steps())
    into.AddRecorded(step);
}

// Only a pointer to the buffer is kept, so it must outlive the scope. Nested scopes must end in
// reverse order, as each restores the one it found.
Graphics::RecordingScope::RecordingScope(CommandBuffer& buffer) : previous_(state.Get().current) {
  state.Get().current = &buffer;
}

Graphics::RecordingScope::~RecordingScope() {
  state.Get().current = previous_;
}

}  // namespace engine
