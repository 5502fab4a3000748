#include "house/HouseReport.h"

#include "engine/core/SceneObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Find.h"
#include "house/Arch.h"
#include "house/HouseModel.h"
#include "house/Surface.h"
#include "house/WallItem.h"

namespace Quorvanta::House {

namespace {

using Json = HouseReport::Json;

Json Vector(const engine::Vector3& v) {
  return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// The openings cut through walls: wall items that cut and arches.
int32_t Openings(HouseModel& house) {
  int32_t count = 0;
  for (const auto& item : house.myWallItems) {
    if (item && item->isCutout && item->cutoutCollider() != nullptr) ++count;
  }
  for (const auto& [id, wall] : house.surfaceList) {
    for (const auto& arch : wall->myArches) {
      if (arch && arch->SegmentCount >= 1) ++count;
    }
  }
  return count;
}

std::string Number(const Json& value) {
  return value.is_number_float() ? engine::NumberFormat::General(value.get<float>()) : value.dump();
}

std::string Point(const Json& v) {
  return "(" + Number(v["x"]) + ", " + Number(v["y"]) + ", " + Number(v["z"]) + ")";
}

}  // namespace

Json HouseReport::Gather() {
  Json houses = Json::array();
  for (HouseModel* house : engine::FindObjectsOfType<HouseModel>(true)) {
    engine::SceneObject* object = house->sceneObject();
    const auto* filter = object->GetComponent<engine::MeshFilter>();
    const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
    const auto* renderer = object->GetComponent<engine::MeshRenderer>();
    const auto* collider = object->GetComponent<engine::MeshCollider>();
    Json entry = {{"object", object->name()}};
    entry["mesh"] = mesh != nullptr ? Json(mesh->name()) : Json(nullptr);
    Json submeshes = Json::array();
    int64_t triangles = 0;
    if (mesh != nullptr) {
      for (int i = 0; i < mesh->subMeshCount(); ++i) {
        const auto count = static_cast<int64_t>(mesh->GetTriangles(i).size() / 3);
        triangles += count;
        const engine::Material* material =
            renderer != nullptr && i < static_cast<int>(renderer->sharedMaterials().size())
                ? renderer->sharedMaterials()[static_cast<size_t>(i)].get()
                : nullptr;
        submeshes.push_back(
            {{"material", material != nullptr ? Json(material->name()) : Json(nullptr)},
             {"triangles", count}});
      }
    }
    entry["vertices"] = mesh != nullptr ? mesh->vertexCount() : 0;
    entry["triangles"] = triangles;
    entry["submeshes"] = submeshes;
    entry["collider"] = collider != nullptr && mesh != nullptr && collider->sharedMesh() == mesh;
    entry["walls"] = house->surfaceList.Count();
    entry["openings"] = Openings(*house);
    if (mesh != nullptr) {
      entry["bounds"] = {{"min", Vector(mesh->bounds().min())},
                         {"max", Vector(mesh->bounds().max())}};
    } else {
      entry["bounds"] = nullptr;
    }
    houses.push_back(std::move(entry));
  }
  return houses;
}

void HouseReport::WriteText(const Json& houses, std::ostream& out) {
  if (houses.empty()) return;
  out << "Houses:\n";
  for (const Json& house : houses) {
    out << "  " << house.value("object", "") << ": ";
    if (house["mesh"].is_null()) {
      out << "not drawn\n";
      continue;
    }
    out << "mesh \"" << house["mesh"].get<std::string>() << "\", " << house.value("vertices", 0)
        << " vertices, " << house.value("triangles", 0) << " triangles in "
        << house["submeshes"].size() << " submeshes, " << house.value("walls", 0) << " walls, "
        << house.value("openings", 0) << " openings, "
        << (house.value("collider", false) ? "with" : "without") << " collider";
    if (house["bounds"].is_object()) {
      out << ", bounds " << Point(house["bounds"]["min"]) << " to "
          << Point(house["bounds"]["max"]);
    }
    out << "\n";
  }
}

}  // namespace Quorvanta::House
