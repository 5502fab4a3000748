/*
 * Sums up the houses found in the scenes as JSON and turns that JSON into text. `Gather` reads the
 * live objects, with small helpers that count openings and holes and probe the floor below the
 * camera. `WriteText` works from the JSON alone, so the key names are the contract between the two
 * and must change together. A null "mesh" marks a house without a drawn mesh, and its text line
 * stops there.
 */
#include "house/HouseReport.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Ray.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Find.h"
#include "house/Arch.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseModel.h"
#include "house/Surface.h"
#include "house/WallItem.h"
#include "navigation/InspectionController.h"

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
    // An item counts when it is marked as a cutout and also has a collider to cut with; the mark
    // alone is not enough.
    if (item && item->isCutout && item->cutoutCollider() != nullptr) ++count;
  }
  for (const auto& [id, wall] : house.surfaceList) {
    for (const auto& arch : wall->myArches) {
      // An arch with a `SegmentCount` of 0 adds no opening.
      if (arch && arch->SegmentCount >= 1) ++count;
    }
  }
  return count;
}

// The holes the floors are cut with: their cutouts that exist.
int32_t Holes(HouseModel& house) {
  int32_t count = 0;
  for (const auto& [id, floor] : house.floorList) {
    if (!floor) continue;
    // A floor whose cutouts throw adds nothing and the count goes on: floors giving 2, an
    // exception and 1 make 3.
    try {
      count += static_cast<int32_t>(floor->getCutouts().size());
    } catch (const std::exception&) {
    }
  }
  return count;
}

// Where a ray cast straight down from the inspection camera first meets the house's
// collider: the height of that point, or null.
Json FloorUnderCamera(const engine::MeshCollider* collider) {
  if (collider == nullptr || collider->sharedMesh() == nullptr) return nullptr;
  const auto* inspector = engine::FindObjectOfType<ViewHandling::InspectionController>();
  if (inspector == nullptr) return nullptr;
  const engine::Transform* eye = inspector->transform();
  // The child named "Camera" gives the eye point; without one the ray starts at the controller's
  // own position.
  if (engine::Transform* camera = eye->Find("Camera")) eye = camera;
  const engine::Ray down(eye->position(), engine::Vector3(0, -1, 0));
  engine::RaycastHit hit;
  // The ray is tested against this one collider, so other objects in between do not stop it.
  // Nothing hit within 1000 units gives null.
  if (!collider->Raycast(down, hit, 1000.0f)) return nullptr;
  return hit.point.y;
}

std::string Number(const Json& value) {
  return value.is_number_float() ? engine::NumberFormat::General(value.get<float>()) : value.dump();
}

// `v` must have all three keys, as `Vector` writes them: `[]` on a const Json does not add a
// missing one.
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
    // `Json` is an ordered type, so the keys come out in the order they are set here.
    Json entry = {{"object", object->name()}};
    entry["mesh"] = mesh != nullptr ? Json(mesh->name()) : Json(nullptr);
    Json submeshes = Json::array();
    int64_t triangles = 0;
    if (mesh != nullptr) {
      for (int i = 0; i < mesh->subMeshCount(); ++i) {
        // Three indices make a triangle: a submesh with 36 indices counts as 12.
        const auto count = static_cast<int64_t>(mesh->GetTriangles(i).size() / 3);
        triangles += count;
        // Materials are matched to submeshes by position. With three submeshes and two materials,
        // the third reports null, as do all of them when there is no renderer.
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
    // True when the collider uses the very mesh that is drawn; a collider with a different mesh
    // gives false.
    entry["collider"] = collider != nullptr && mesh != nullptr && collider->sharedMesh() == mesh;
    entry["walls"] = house->surfaceList.Count();
    entry["openings"] = Openings(*house);
    entry["floors"] = house->floorList.Count();
    entry["holes"] = Holes(*house);
    entry["roofs"] = house->roofList.size();
    entry["stairs"] = house->StairCases.size();
    // Works from the collider's own mesh, so a height can appear even where "collider" is false.
    entry["floor_under_camera"] = FloorUnderCamera(collider);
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
  // With no houses not even the heading is written.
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
        << house.value("openings", 0) << " openings, " << house.value("floors", 0)
        << " floors with " << house.value("holes", 0) << " holes, " << house.value("roofs", 0)
        << " roofs, " << house.value("stairs", 0) << " staircases, "
        << (house.value("collider", false) ? "with" : "without") << " collider";
    // "bounds", like "mesh" and "submeshes", is read with `[]` and has to be present; the counts
    // fall back to 0 when absent.
    if (house["bounds"].is_object()) {
      out << ", bounds " << Point(house["bounds"]["min"]) << " to "
          << Point(house["bounds"]["max"]);
    }
    // This key may be missing as well as null; both leave the phrase out.
    if (house.contains("floor_under_camera") && !house["floor_under_camera"].is_null())
      out << ", floor under the camera at " << Number(house["floor_under_camera"]);
    out << "\n";
  }
}

}  // namespace Quorvanta::House
