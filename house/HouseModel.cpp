/*
 * Holds the records of one house, loads them from JSON, answers lookups on them and builds the
 * mesh that shows them. In play, Start queues OnJsonLoaded, which replaces the records through
 * ReviveFromJson and then calls RedrawMesh. Redrawing links the records to the model, prepares the
 * materials, gathers vertices and triangles, and swaps the new mesh in for the old. Records added
 * here take their ids from one shared counter, which must stay at or above every id in use.
 * Lookups by place ask the spatial index first and scan the full list when it gives no answer, so
 * the index has to be told when corners, segments or surfaces change.
 */
#include "house/HouseModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/ScenarioStages.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Application.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseJsonReader.h"
#include "house/HouseUtility.h"
#include "house/Railing.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/WallItem.h"
#include "house/builder/EditorHouseController.h"
#include "house/builder/EditorHouseView.h"
#include "house/builder/ModHsEditProxy.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House {

namespace {

// A mesh of 65535 vertices uses indices 0 to 65534, which fit in 16 bits; one with 65536 or more
// is switched to 32-bit indices.
constexpr int32_t kMaxShortIndexVertices = 65535;

// Returns the component the object already has and adds one only when it is missing, so repeated
// redraws do not pile up components.
template <class T>
T* GetAdd(engine::SceneObject& object) {
  if (T* found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

}  // namespace

// The caches make records hold one another by shared pointer. A ring of such pointers would keep
// its records alive after the lists are gone, so the links are cut first.
HouseModel::~HouseModel() {
  releaseCaches();
}

// Outside play nothing is queued here. In play the house is not read at once: the callback is
// registered with the loader's House bucket, and the reading happens when that is run.
void HouseModel::Start() {
  if (!engine::Application::isPlaying()) return;
  ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::House,
                                   engine::Bind(this, &HouseModel::OnJsonLoaded), {}, 1.0f);
}

void HouseModel::OnJsonLoaded() {
  std::string error;
  // An empty houseJson counts as success, so the house is still drawn from the records it already
  // has. After a failure those records are unchanged and the redraw is skipped.
  if (!ReviveFromJson(houseJson, &error)) {
    engine::Log::Error("House \"" + name() + "\": its house JSON was not read (" + error +
                           "); the house is not drawn",
                       this);
    return;
  }
  engine::SceneObject* object = sceneObject();
  if (object == nullptr) return;
  if (!engine::Application::isPlaying()) {
    // Open for editing: the builder's frame joins the house.
    auto* proxy = GetAdd<ModHsEditProxy>(*object);
    // The proxy is fetched or added before the controller, which is handed a pointer to it.
    GetAdd<EditorHouseView>(*object);
    GetAdd<EditorHouseController>(*object)->setEditorProxy(proxy);
  }
  RedrawMesh();
}

bool HouseModel::ReviveFromJson(std::string_view text, std::string* error) {
  if (text.empty()) return true;
  // The document is read in full before anything in the model is touched, which is what leaves the
  // house as it was when reading fails.
  std::shared_ptr<serializationHolder> holder = HouseJsonReader::Read(text, error);
  if (!holder) return false;
  // This must come before the lists are replaced, because it reaches the old records through those
  // lists.
  releaseCaches();
  // The index describes the old lists and would otherwise answer lookups with records that are no
  // longer in the house.
  index_.clear();
  cornerList = std::move(holder->cornerList);
  floorList = std::move(holder->floorList);
  propertyList = std::move(holder->propertyList);
  segmentList = std::move(holder->segmentList);
  surfaceList = std::move(holder->surfaceList);
  LevelList = std::move(holder->LevelList);
  StairCases = std::move(holder->stairs);
  CustomCutouts = std::move(holder->customCuouts);
  roofList = std::move(holder->roofs);
  // Ids handed out later must not meet ids already stored.
  UID = std::max(holder->UID, largestId());
  return true;
}

// Takes both the dictionary key and the record's own UID into account, since the two are stored
// separately and may differ. With a stored counter of 40 and a wall keyed 57, ReviveFromJson sets
// the counter to 57 and the next id is 58. Levels are keyed by name and take no part.
int32_t HouseModel::largestId() const {
  int32_t largest = 0;
  const auto note = [&largest](int32_t id) { largest = std::max(largest, id); };
  for (const auto& [id, r] : cornerList)
    note(std::max(id, r->UID));
  for (const auto& [id, r] : segmentList)
    note(std::max(id, r->UID));
  for (const auto& [id, r] : surfaceList)
    note(std::max(id, r->UID));
  for (const auto& [id, r] : propertyList)
    note(std::max(id, r->UID));
  for (const auto& [id, r] : floorList)
    note(std::max(id, r->UID));
  for (const auto& r : StairCases)
    if (r) note(r->UID);
  for (const auto& r : roofList)
    if (r) note(r->UID);
  for (const auto& r : CustomCutouts)
    if (r) note(r->UID);
  for (const auto& r : myWallItems)
    if (r) note(r->UID);
  for (const auto& r : railings)
    if (r) note(r->UID);
  return largest;
}

// Dictionary records are linked without a null test, while entries of the plain lists are tested,
// so an empty record must not be put into a dictionary.
void HouseModel::initializeRefs() {
  engine::Ref<IModHouseModel> self(this);
  for (const auto& [id, corner] : cornerList)
    corner->myModel = self;
  for (const auto& [id, segment] : segmentList)
    segment->myModel = self;
  for (const auto& [id, surface] : surfaceList) {
    surface->myModel = self;
    for (const auto& item : surface->getCutOuts())
      item->myModel = self;
  }
  for (const auto& item : myWallItems)
    if (item) item->myModel = self;
  for (const auto& stair : StairCases)
    if (stair) stair->myModel = self;
  for (const auto& cutout : CustomCutouts)
    if (cutout) cutout->myModel = self;
  for (const auto& roof : roofList)
    if (roof) roof->myModel = self;
  for (const auto& [id, property] : propertyList)
    property->myModel = self;
  for (const auto& [id, floor] : floorList)
    floor->myModel = self;
  toAdd.Initialize();
  toAdd.BuildMaterials();
  // Gives a house without textures one base entry, so that reloadTextures has something to build
  // and apply at slot 0.
  if (textureList.empty()) {
    WebPlatform::S3Texture base;
    base.serializedMaterial.name = "BaseMaterial";
    textureList.push_back(base);
  }
}

void HouseModel::reloadTextures() {
  // The renderer must already exist on the object; RedrawMesh adds it before calling this.
  auto* renderer = sceneObject()->GetComponent<engine::MeshRenderer>();
  for (size_t i = 0; i < textureList.size(); ++i) {
    textureList[i].Initialize();
    textureList[i].BuildMaterials();
    // The slot is the texture's place in the list. RedrawMesh later replaces the renderer's
    // materials with one for each submesh.
    textureList[i].ApplyToRenderer(renderer, static_cast<int32_t>(i));
  }
}

void HouseModel::RedrawMesh() {
  engine::SceneObject* object = sceneObject();
  if (object == nullptr) return;
  // Both components are made sure of before the try block: reloadTextures looks the renderer up
  // again, and the failure path needs the filter.
  auto* filter = GetAdd<engine::MeshFilter>(*object);
  auto* renderer = GetAdd<engine::MeshRenderer>(*object);
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uvs;
  TriangleDict triangles;
  try {
    // Linking comes first because it also supplies the base texture that reloadTextures then
    // builds.
    initializeRefs();
    reloadTextures();
    // Stops early with a clear reason; getPropertyByID has no property to fall back on when the
    // list is empty.
    if (surfaceList.Count() > 0 && propertyList.Count() == 0)
      throw std::runtime_error("it has walls but no surface property");
    // The three generators are given the same triangle, vertex and texture coordinate containers,
    // so walls, floors, stairs and roofs end up in one mesh.
    HouseMeshMaker::generateFaces(triangles, vertices, surfaceList, floorList, uvs);
    HouseMeshMaker::GenerateStairMesh(StairCases, triangles, vertices, uvs);
    HouseMeshMaker::GenerateRoof(roofList, triangles, vertices, uvs);
    // A mesh needs one texture coordinate for each vertex, so a mismatch is treated as a failure
    // of the whole house.
    if (uvs.size() != vertices.size())
      throw std::logic_error("its texture coordinates are out of step with its vertices");
  } catch (const std::exception& e) {
    // On failure the old mesh is taken off the filter and the collider, so that an outdated house
    // is neither shown nor collided with. drawn_ still refers to it, and the next successful
    // redraw destroys it.
    filter->sharedMesh(nullptr);
    if (auto* collider = object->GetComponent<engine::MeshCollider>())
      collider->sharedMesh(nullptr);
    engine::Log::Error("House \"" + name() + "\" was not drawn: " + e.what(), this);
    return;
  }

  engine::Mesh* mesh = engine::Mesh::Create("Modular House");
  // The size is read here because the vertices are moved into the mesh a few lines further on.
  if (vertices.size() > static_cast<size_t>(kMaxShortIndexVertices))
    mesh->indexFormat(engine::IndexFormat::UInt32);
  // There is one submesh for each material key, and the count is set before the triangles are
  // assigned to submeshes by number.
  mesh->subMeshCount(static_cast<int>(triangles.size()));
  mesh->vertices(std::move(vertices));
  // Mirrors the texture horizontally: a coordinate of (0.25, 0.5) becomes (-0.25, 0.5).
  for (engine::Vector2& uv : uvs)
    uv.x = -uv.x;
  std::vector<engine::Material*> materials;
  materials.reserve(triangles.size());
  int submesh = 0;
  // Indices and materials are taken in the same pass, so the material at position i belongs to
  // submesh i. Filling them in separate orders would paint faces with the wrong material.
  for (const auto& [material, indices] : triangles) {
    mesh->SetTriangles(indices, submesh++, false);
    materials.push_back(material);
  }
  renderer->sharedMaterials(materials);
  mesh->uv(std::move(uvs));
  // Normals and bounds are derived from the geometry, so they are computed once the vertices and
  // triangles are in place.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  filter->sharedMesh(mesh);
  GetAdd<engine::MeshCollider>(*object)->sharedMesh(mesh);
  // The old mesh is destroyed last, when the filter and the collider have already moved to the new
  // one. On the first draw there is no previous mesh.
  if (engine::Mesh* previous = drawn_.get(); previous != nullptr && previous != mesh)
    engine::Object::Destroy(previous);
  drawn_ = mesh;
}

// drawn_ keeps its reference to the mesh, so a later RedrawMesh still destroys it.
void HouseModel::deleteMesh() {
  engine::SceneObject* object = sceneObject();
  if (object == nullptr) return;
  auto* collider = object->GetComponent<engine::MeshCollider>();
  if (collider == nullptr) return;
  if (auto* filter = object->GetComponent<engine::MeshFilter>()) filter->sharedMesh(nullptr);
  collider->sharedMesh(nullptr);
}

// Empties the links between records but leaves the records in their lists. It works on the current
// lists, so it has to run before they are replaced or destroyed.
void HouseModel::releaseCaches() {
  for (const auto& [id, corner] : cornerList)
    corner->tempSegConnectors.clear();
  for (const auto& [id, segment] : segmentList) {
    segment->tempStart.reset();
    segment->tempEnd.reset();
    segment->tempSurfConnectors.clear();
  }
  for (const auto& [id, surface] : surfaceList) {
    surface->tempEdges.clear();
    surface->tempCorners.clear();
    surface->myCutouts.clear();
    surface->tempProperty.reset();
  }
  for (const auto& [id, floor] : floorList) {
    floor->tempProperty.reset();
    floor->tempCorners.clear();
    floor->tempCutouts.clear();
  }
  for (const auto& cutout : CustomCutouts) {
    if (cutout) cutout->tempCorners.clear();
  }
  for (const auto& item : myWallItems)
    if (item) item->mySurface.reset();
}

std::shared_ptr<Corner> HouseModel::AddCorner(const engine::Vector3& position,
                                              const std::string& levelName, bool snap) {
  // With snapping, a corner already within 0.01 of the position is returned instead of a new one.
  // The position alone decides this, and the corner found keeps its own level name.
  if (snap) {
    if (std::shared_ptr<Corner> existing = getCornerByPosition(position)) return existing;
  }
  auto corner = std::make_shared<Corner>(position);
  corner->LevelName = levelName;
  // The id is drawn before the corner is added because it is also the dictionary key.
  corner->UID = getNextID();
  corner->myModel = engine::Ref<IModHouseModel>(this);
  cornerList.Add(corner->UID, corner);
  return corner;
}

void HouseModel::AddCustomCutout(const std::shared_ptr<CustomCutout>& cutout) {
  // The record gets a fresh id here, replacing whatever UID it carried before.
  cutout->UID = getNextID();
  cutout->myModel = engine::Ref<IModHouseModel>(this);
  CustomCutouts.push_back(cutout);
}

void HouseModel::AddStairCase(const std::shared_ptr<StairCase>& stair) {
  stair->UID = getNextID();
  stair->myModel = engine::Ref<IModHouseModel>(this);
  StairCases.push_back(stair);
}

void HouseModel::AddRoof(const std::shared_ptr<Roof>& roof) {
  roof->UID = getNextID();
  roof->myModel = engine::Ref<IModHouseModel>(this);
  roofList.push_back(roof);
}

std::shared_ptr<Corner> HouseModel::getCornerByID(int32_t id) {
  return cornerList.at(id);
}
std::shared_ptr<Segment> HouseModel::getSegmentByID(int32_t id) {
  return segmentList.at(id);
}
std::shared_ptr<Surface> HouseModel::getSurfaceByID(int32_t id) {
  return surfaceList.at(id);
}
std::shared_ptr<Floor> HouseModel::getFloorByID(int32_t id) {
  return floorList.at(id);
}

// Wall items are kept in a plain list without keys, so the lookup walks it and returns null for an
// unknown id.
std::shared_ptr<WallItem> HouseModel::getWallItemByID(int32_t id) {
  for (const auto& item : myWallItems) {
    if (item && item->UID == id) return item;
  }
  return nullptr;
}

// An unknown id falls back to the first property in the list, so a wall whose property is gone can
// still be drawn. With no properties at all there is nothing to return and it throws.
std::shared_ptr<SurfaceProperty> HouseModel::getPropertyByID(int32_t id) {
  const auto& entries = propertyList.entries();
  if (auto found = entries.find(id); found != entries.end()) return found->second;
  if (entries.empty()) throw std::out_of_range("the house has no surface property");
  return entries.begin()->second;
}

namespace {

// An empty level name matches segments of every level.
bool OnLevel(const Segment& segment, const std::string& levelName) {
  return levelName.empty() || segment.LevelName == levelName;
}

// This overload and the next let nearestOnLevel walk either the id dictionary, whose entries are
// pairs, or the plain vector filled by the index.
const std::shared_ptr<Segment>& Record(const std::pair<int32_t, std::shared_ptr<Segment>>& e) {
  return e.second;
}
const std::shared_ptr<Segment>& Record(const std::shared_ptr<Segment>& segment) {
  return segment;
}

struct NearestPoint {
  std::shared_ptr<Segment> segment;
  engine::Vector3 point;
};

// The first segment on the level whose closest point to `position` is strictly nearer
// than `maxDistance`, with that point; no segment when none is.
template <class Segments>
NearestPoint nearestOnLevel(const Segments& segments, const engine::Vector3& position,
                            const std::string& levelName, float maxDistance) {
  NearestPoint best;
  // Starts at the limit and shrinks with each better find, which makes the box test below reject
  // more segments as the search goes on.
  float bestDistance = maxDistance;
  for (const auto& entry : segments) {
    const std::shared_ptr<Segment>& segment = Record(entry);
    if (!OnLevel(*segment, levelName)) continue;
    const engine::Vector3& a = segment->getStartCorner()->position;
    const engine::Vector3& b = segment->getEndCorner()->position;
    // A cheap test that spares the closest-point calculation for segments that cannot beat the
    // best distance so far.
    if (HouseUtility::OutsideBox(a, b, position, bestDistance)) continue;
    const engine::Vector3 point = HouseUtility::ClosestPointOnSegement(a, b, position);
    const float distance = engine::Vector3::Distance(point, position);
    // The comparison is strict, so on a tie the earlier segment stays. With a limit of 0.5 and
    // distances of 0.4, 0.3 and 0.3, the second segment is returned.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = {segment, point};
    }
  }
  return best;
}

// How far from a point a record can lie and still not be skipped by OutsideBox at
// `distance`.
float BoxReach(float distance) {
  // Widens the distance slightly so that rounding cannot make the index leave out a record the
  // exact test would accept: 0.5 becomes about 0.500501.
  return distance * 1.001f + 1e-6f;
}

}  // namespace

std::shared_ptr<Corner> HouseModel::getClosestCorner(const engine::Vector3& position,
                                                     float threshold, const std::string&) {
  std::vector<std::shared_ptr<Corner>> near;
  // A false result means the index did not answer, and the whole corner list is searched instead.
  // The wider reach only gathers candidates; the threshold itself is applied afterwards. The level
  // name plays no part.
  if (index_.cornersNear(cornerList, position, BoxReach(threshold), near))
    return HouseUtility::getClosestCorner(near, threshold, position);
  return HouseUtility::getClosestCorner(cornerList, threshold, position);
}

std::shared_ptr<Segment> HouseModel::getClosestSegment(const engine::Vector3& position,
                                                       float threshold,
                                                       const std::string& levelName) {
  std::vector<std::shared_ptr<Segment>> near;
  // The index narrows the candidates by place alone, so nearestOnLevel still applies the level and
  // the exact threshold.
  if (index_.segmentsNear(segmentList, cornerList, position, BoxReach(threshold), near))
    return nearestOnLevel(near, position, levelName, threshold).segment;
  return nearestOnLevel(segmentList, position, levelName, threshold).segment;
}

engine::Vector3 HouseModel::getClosestSnapPoint(const engine::Vector3& position,
                                                const std::string& levelName) {
  // Scans the whole list without the index, since the limit is so wide that hardly anything would
  // be ruled out. When no segment qualifies, the position comes back unchanged.
  const NearestPoint nearest = nearestOnLevel(segmentList, position, levelName, 100000.0f);
  return nearest.segment ? nearest.point : position;
}

std::shared_ptr<Corner> HouseModel::getCornerByPosition(const engine::Vector3& position) {
  // Farther on one axis than the distance taken, whatever the rounding of the distance.
  constexpr float kReach = 0.0101f;
  // A difference on one axis can never exceed the full distance, so a corner 0.02 away along x is
  // dropped without computing it. Differences of 0.008 on two axes pass this first test, but their
  // distance of about 0.0113 fails the second.
  const auto at = [&position](const Corner& corner) {
    const engine::Vector3 d = corner.position - position;
    if (std::fabs(d.x) > kReach || std::fabs(d.y) > kReach || std::fabs(d.z) > kReach) return false;
    return engine::Vector3::Distance(corner.position, position) < 0.01f;
  };
  std::vector<std::shared_ptr<Corner>> near;
  // Once the index has answered, its result is final: when no candidate fits, the full list is not
  // searched again.
  if (index_.cornersNear(cornerList, position, kReach, near)) {
    for (const auto& corner : near) {
      if (at(*corner)) return corner;
    }
    return nullptr;
  }
  for (const auto& [id, corner] : cornerList) {
    if (at(*corner)) return corner;
  }
  return nullptr;
}

// The segment list is passed along with the corners because a segment takes its place from the
// positions of its two end corners.
void HouseModel::cornerMoved(const Corner& corner) {
  index_.cornerMoved(cornerList, segmentList, corner);
}

void HouseModel::segmentChanged(const Segment& segment) {
  index_.segmentChanged(segmentList, cornerList, segment);
}

void HouseModel::surfaceChanged(const Surface& surface) {
  index_.surfaceChanged(surfaceList, surface);
}

bool HouseModel::cornersInLine(const engine::Vector3& point, float reach,
                               std::vector<std::shared_ptr<Corner>>& out) {
  // Passes on the index's own answer without scanning the list on false, so the caller has to
  // handle that case.
  return index_.cornersInLine(cornerList, point, reach, out);
}

}  // namespace Quorvanta::House
