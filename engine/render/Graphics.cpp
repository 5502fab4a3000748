#include "engine/render/Graphics.h"

#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"

namespace engine {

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
