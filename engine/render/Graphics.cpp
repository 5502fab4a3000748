#include "engine/render/Graphics.h"

#include <utility>

#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"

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
  for (const RenderStep& step : buffer.steps())
    into.AddRecorded(step);
}

Graphics::RecordingScope::RecordingScope(CommandBuffer& buffer) : previous_(state.Get().current) {
  state.Get().current = &buffer;
}

Graphics::RecordingScope::~RecordingScope() {
  state.Get().current = previous_;
}

namespace {
struct FrameList {
  int32_t frame = -1;
  std::vector<MeshDraw> draws;
};
PerWorld<FrameList> frameList;

FrameList& Current() {
  FrameList& list = frameList.Get();
  if (list.frame != Time::frameCount()) {
    list.draws.clear();
    list.frame = Time::frameCount();
  }
  return list;
}
}  // namespace

void Graphics::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int layer,
                        Camera* camera, int submesh) {
  if (mesh == nullptr || submesh < 0 || submesh >= mesh->subMeshCount()) return;
  MeshDraw draw;
  draw.mesh = mesh;
  draw.submesh = submesh;
  draw.matrix = matrix;
  draw.material = material;
  draw.layer = layer;
  draw.camera = camera;
  Current().draws.push_back(std::move(draw));
}

const std::vector<MeshDraw>& Graphics::FrameDraws() {
  return Current().draws;
}

}  // namespace engine
