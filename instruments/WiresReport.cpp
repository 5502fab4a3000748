/*
 * Collects one JSON record per WireMesh and prints such records as indented text; WriteText looks
 * up the keys Gather writes, so a key renamed in one must be renamed in the other.
 */
#include "instruments/WiresReport.h"

#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Find.h"
#include "instruments/GlobalWireUtility.h"
#include "instruments/WireMesh.h"

namespace Quorvanta::Instruments {
namespace {

// Walks from the object up to the root, putting each name in front, so an object Wire under Panel
// gives "/Panel/Wire"; null gives an empty path.
std::string PathOf(const engine::Transform* transform) {
  std::string path;
  for (; transform != nullptr; transform = transform->parent())
    path = "/" + transform->sceneObject()->name() + path;
  return path;
}

std::string Hex(const engine::Color& colour) {
  const engine::Color32 c = colour;
  // Room for "#rrggbb", seven characters, and the terminating zero; alpha is not printed.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace

WiresReport::Json WiresReport::Gather() {
  Json list = Json::array();
  for (const WireMesh* wire : engine::FindObjectsOfType<WireMesh>(true)) {
    const engine::Mesh* mesh = wire->wireMesh.get();
    const bool typed = wire->wireType != WireType::User_Set;
    // A missing or unreadable mesh counts as zero vertices and triangles. The triangle list holds
    // three indices per triangle, so 36 entries count as 12.
    list.push_back(
        {{"path", PathOf(wire->transform())},
         {"type", GlobalWireUtility::TypeName(wire->wireType)},
         {"region", GlobalWireUtility::RegionKey(wire->overrideRegion)},
         {"controlPoints", wire->controlPoints.size()},
         {"vertices", mesh != nullptr && mesh->isReadable ? mesh->vertexCount() : 0},
         {"triangles", mesh != nullptr && mesh->isReadable ? mesh->triangles().size() / 3 : 0},
         {"colour",
          typed ? GlobalWireUtility::GetWireProfile(wire->wireType, wire->overrideRegion).color
                : Hex(wire->color)}});
  }
  return list;
}

void WiresReport::WriteText(const Json& wires, std::ostream& out) {
  if (wires.empty()) return;
  out << "Wires:\n";
  for (const Json& wire : wires) {
    out << "  " << wire.value("path", "") << " " << wire.value("type", "") << " ("
        << wire.value("region", "") << ") " << wire.value("colour", "") << ", "
        << wire.value("controlPoints", 0) << " points, " << wire.value("vertices", 0)
        << " vertices, " << wire.value("triangles", 0) << " triangles\n";
  }
}

}  // namespace Quorvanta::Instruments
