#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "house/HouseDictionaries.h"
#include "house/HouseSpatialIndex.h"
#include "house/IModHouseModel.h"
#include "platform/assets/S3Texture.h"

namespace engine {
class Mesh;
}

namespace Quorvanta::House {

class Railing;

// The scene component that holds one building of the house builder as records keyed by
// integer ids, revives them from `houseJson` in the loader's House stage and draws them
// as one mesh with one submesh per material and a mesh collider.
class HouseModel : public IModHouseModel {
 public:
  // The root record of the house JSON.
  class serializationHolder {
   public:
    int32_t UID = 0;
    CornerSerDict cornerList;
    SegmentSerDict segmentList;
    SurfaceSerDict surfaceList;
    SurPropSerDictionary propertyList;
    LevelSerDict LevelList;
    FloorSerDict floorList;
    std::vector<std::shared_ptr<StairCase>> stairs;
    std::vector<std::shared_ptr<Roof>> roofs;
    std::vector<std::shared_ptr<CustomCutout>> customCuouts;
  };

  QV_CLONEABLE(HouseModel)
  HouseModel() = default;
  HouseModel(const HouseModel& other) = default;
  ~HouseModel() override;

  // The last id handed out.
  int32_t UID = 0;
  CornerSerDict cornerList;
  SegmentSerDict segmentList;
  SurfaceSerDict surfaceList;
  SurPropSerDictionary propertyList;
  FloorSerDict floorList;
  // The house's object takes part in mesh merging (mesh-baking group 99, combinable).
  bool includeInMerging = false;
  LevelSerDict LevelList;
  std::vector<WebPlatform::S3Texture> textureList;
  std::vector<std::shared_ptr<WallItem>> myWallItems;
  std::vector<std::shared_ptr<StairCase>> StairCases;
  std::vector<std::shared_ptr<Roof>> roofList;
  std::vector<std::shared_ptr<Railing>> railings;
  std::vector<std::shared_ptr<CustomCutout>> CustomCutouts;
  std::string houseJson;
  // The default material record; never stored.
  WebPlatform::S3Texture toAdd;

  void Start() override;
  // Revives the records from `houseJson` and draws them; a failure is logged once with
  // the house's name, and the load goes on.
  void OnJsonLoaded();
  // Replaces the records by those of a house JSON document. An empty text changes
  // nothing; a document that cannot be read changes nothing and returns false with the
  // reason in `error`.
  bool ReviveFromJson(std::string_view text, std::string* error = nullptr);
  // Links every record to this model and prepares the default materials.
  void initializeRefs();
  // Rebuilds the house mesh. A record that cannot be drawn is skipped with a log line;
  // a failure of the whole house throws, leaving the mesh holder and collider empty.
  void RedrawMesh() override;
  // Clears the mesh holder's and the collider's mesh when there is a collider.
  void deleteMesh();
  // The largest id any record of the model holds (0 when none).
  int32_t largestId() const;

  // A new id from the counter.
  int32_t getNextID() override { return ++UID; }
  std::shared_ptr<Corner> AddCorner(const engine::Vector3& position, const std::string& levelName,
                                    bool snap) override;
  bool AddFloor(const std::shared_ptr<Floor>& floor) override;
  bool SetCornerPosition(int32_t id, const engine::Vector3& position) override;
  bool addLevel(const std::shared_ptr<Level>& level) override;
  void AddCutout(const std::shared_ptr<WallItem>& item) override;
  std::shared_ptr<Segment> AddSegment(Corner& start, Corner& end,
                                      const std::string& levelName) override;
  bool AddSurface(const std::shared_ptr<Surface>& surface) override;
  bool AddSurfaceProperty(const std::shared_ptr<SurfaceProperty>& property) override;
  void AddNewMaterial(const WebPlatform::S3Texture& material) override;
  void DeleteFloor(const std::shared_ptr<Floor>& floor) override;
  void DeleteSurface(const std::shared_ptr<Surface>& surface) override;
  void DeleteWallCutout(const std::shared_ptr<WallItem>& item) override;
  void DeleteRoof(const std::shared_ptr<Roof>& roof) override;
  void DeleteStair(const std::shared_ptr<StairCase>& stair) override;
  void DeleteCutout(const std::shared_ptr<CustomCutout>& cutout) override;
  std::shared_ptr<Segment> SplitSurface(Segment& segment, const engine::Vector3& position) override;
  void clearEverything() override;
  void cornerMoved(const Corner& corner) override;
  void segmentChanged(const Segment& segment) override;
  void surfaceChanged(const Surface& surface) override;
  bool cornersInLine(const engine::Vector3& point, float reach,
                     std::vector<std::shared_ptr<Corner>>& out) override;
  // Joins two wall edges into A at `mergePoint` (0 at A, 1 at B), with the stacks above
  // and below them.
  void MergeSegments(const std::shared_ptr<Segment>& a, const std::shared_ptr<Segment>& b,
                     float mergePoint);
  void recurseMerge(const std::shared_ptr<Segment>& a, const std::shared_ptr<Segment>& b,
                    float mergePoint, bool upward);
  // Gives every wall on the segment a segment of its own again.
  void UnmergeSegment(const std::shared_ptr<Segment>& segment);
  void RecurseUnMergeSurfaces(std::shared_ptr<Segment> segment, std::shared_ptr<Segment> added,
                              std::shared_ptr<Surface> surface, bool upward);
  void removeAllUnused();
  void AddCustomCutout(const std::shared_ptr<CustomCutout>& cutout) override;
  void AddStairCase(const std::shared_ptr<StairCase>& stair) override;
  void AddRoof(const std::shared_ptr<Roof>& roof) override;

  std::shared_ptr<Corner> getCornerByID(int32_t id) override;
  std::shared_ptr<Segment> getSegmentByID(int32_t id) override;
  std::shared_ptr<Surface> getSurfaceByID(int32_t id) override;
  std::shared_ptr<Floor> getFloorByID(int32_t id) override;
  std::shared_ptr<WallItem> getWallItemByID(int32_t id) override;
  std::vector<std::shared_ptr<StairCase>>& getStairList() override { return StairCases; }
  std::vector<std::shared_ptr<Roof>>& getRoofList() override { return roofList; }
  std::vector<std::shared_ptr<Railing>>& getRailings() override { return railings; }
  std::shared_ptr<Corner> getClosestCorner(const engine::Vector3& position, float threshold,
                                           const std::string& levelName) override;
  std::shared_ptr<Segment> getClosestSegment(const engine::Vector3& position, float threshold,
                                             const std::string& levelName) override;
  engine::Vector3 getClosestSnapPoint(const engine::Vector3& position,
                                      const std::string& levelName) override;
  std::shared_ptr<SurfaceProperty> getPropertyByID(int32_t id) override;
  std::shared_ptr<Corner> getCornerByPosition(const engine::Vector3& position) override;
  std::vector<std::shared_ptr<CustomCutout>>& getCutouts() override { return CustomCutouts; }
  CornerSerDict& getCornerList() override { return cornerList; }
  SegmentSerDict& getSegmentList() override { return segmentList; }
  SurfaceSerDict& getSurfaceList() override { return surfaceList; }
  FloorSerDict& getFloorList() override { return floorList; }
  // Adds a "BaseMaterial" property first when there is none.
  SurPropSerDictionary& getPropertyList() override;
  LevelSerDict& getLevelList() override { return LevelList; }
  std::vector<WebPlatform::S3Texture>& getMaterialList() override { return textureList; }
  WebPlatform::S3Texture& getDefaultMaterial() override { return toAdd; }

  // The host's own serializer hooks; nothing to do.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {}

 private:
  void reloadTextures();
  // Empties every record's caches, which hold the records by shared pointer.
  void releaseCaches();

  engine::Ref<engine::Mesh> drawn_;
  // The builder's lookups by place; follows the lists (see HouseSpatialIndex).
  HouseSpatialIndex index_;
};

}  // namespace Quorvanta::House
