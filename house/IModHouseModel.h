#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "house/HouseDictionaries.h"

namespace Quorvanta::WebPlatform {
class S3Texture;
}

namespace Quorvanta::House {

class Railing;

// What the records and the builder use of a house model: look-ups by id, the record
// collections, the spatial queries and the redraw.
class IModHouseModel : public engine::Behaviour {
 public:
  // Look-ups by id; an id the model does not hold throws std::out_of_range.
  virtual std::shared_ptr<Corner> getCornerByID(int32_t id) = 0;
  virtual std::shared_ptr<Segment> getSegmentByID(int32_t id) = 0;
  virtual std::shared_ptr<Surface> getSurfaceByID(int32_t id) = 0;
  virtual std::shared_ptr<Floor> getFloorByID(int32_t id) = 0;
  // The first wall item with the id, or null.
  virtual std::shared_ptr<WallItem> getWallItemByID(int32_t id) = 0;
  virtual void RedrawMesh() = 0;
  // A new id from the model's one counter.
  virtual int32_t getNextID() = 0;
  // With `snap`, an existing corner within 0.01 of the position; else a new corner.
  virtual std::shared_ptr<Corner> AddCorner(const engine::Vector3& position,
                                            const std::string& levelName, bool snap) = 0;
  // The editing operations. Those that store a record answer false, with a log line, when
  // its id or name is already taken; the model keeps what it holds.
  virtual bool SetCornerPosition(int32_t id, const engine::Vector3& position) = 0;
  virtual bool addLevel(const std::shared_ptr<Level>& level) = 0;
  virtual void AddCutout(const std::shared_ptr<WallItem>& item) = 0;
  // The segment from `start` to `end`, made when there is none that way round.
  virtual std::shared_ptr<Segment> AddSegment(Corner& start, Corner& end,
                                              const std::string& levelName) = 0;
  virtual bool AddSurface(const std::shared_ptr<Surface>& surface) = 0;
  virtual bool AddSurfaceProperty(const std::shared_ptr<SurfaceProperty>& property) = 0;
  virtual void AddNewMaterial(const WebPlatform::S3Texture& material) = 0;
  virtual void DeleteFloor(const std::shared_ptr<Floor>& floor) = 0;
  virtual void DeleteSurface(const std::shared_ptr<Surface>& surface) = 0;
  virtual void DeleteWallCutout(const std::shared_ptr<WallItem>& item) = 0;
  virtual void DeleteRoof(const std::shared_ptr<Roof>& roof) = 0;
  virtual void DeleteStair(const std::shared_ptr<StairCase>& stair) = 0;
  virtual void DeleteCutout(const std::shared_ptr<CustomCutout>& cutout) = 0;
  // Splits the stack of walls on `segment` at `position`; the new vertical segment on the
  // segment's level, or null.
  virtual std::shared_ptr<Segment> SplitSurface(Segment& segment,
                                                const engine::Vector3& position) = 0;
  virtual void clearEverything() = 0;
  // Told when a record changes where it lies or what it joins, so that lookups by place
  // find it there; a model without such lookups ignores them.
  virtual void cornerMoved(const Corner&) {}
  virtual void segmentChanged(const Segment&) {}
  virtual void surfaceChanged(const Surface&) {}
  // The corners whose x lies within `reach` of the point's x, or whose z of its z, in
  // list order; false when the model has no such lookup (the caller scans the list).
  virtual bool cornersInLine(const engine::Vector3&, float, std::vector<std::shared_ptr<Corner>>&) {
    return false;
  }
  virtual bool AddFloor(const std::shared_ptr<Floor>& floor) = 0;
  virtual void AddCustomCutout(const std::shared_ptr<CustomCutout>& cutout) = 0;
  virtual void AddStairCase(const std::shared_ptr<StairCase>& stair) = 0;
  virtual void AddRoof(const std::shared_ptr<Roof>& roof) = 0;
  virtual std::vector<std::shared_ptr<StairCase>>& getStairList() = 0;
  virtual std::vector<std::shared_ptr<Roof>>& getRoofList() = 0;
  virtual std::vector<std::shared_ptr<Railing>>& getRailings() = 0;
  virtual std::shared_ptr<Corner> getClosestCorner(const engine::Vector3& position, float threshold,
                                                   const std::string& levelName) = 0;
  virtual std::shared_ptr<Segment> getClosestSegment(const engine::Vector3& position,
                                                     float threshold,
                                                     const std::string& levelName) = 0;
  virtual engine::Vector3 getClosestSnapPoint(const engine::Vector3& position,
                                              const std::string& levelName) = 0;
  // The property of the id, else the first property; none at all throws.
  virtual std::shared_ptr<SurfaceProperty> getPropertyByID(int32_t id) = 0;
  virtual std::shared_ptr<Corner> getCornerByPosition(const engine::Vector3& position) = 0;
  virtual std::vector<std::shared_ptr<CustomCutout>>& getCutouts() = 0;
  virtual CornerSerDict& getCornerList() = 0;
  virtual SegmentSerDict& getSegmentList() = 0;
  virtual SurfaceSerDict& getSurfaceList() = 0;
  virtual FloorSerDict& getFloorList() = 0;
  virtual SurPropSerDictionary& getPropertyList() = 0;
  virtual LevelSerDict& getLevelList() = 0;
  virtual std::vector<WebPlatform::S3Texture>& getMaterialList() = 0;
  virtual WebPlatform::S3Texture& getDefaultMaterial() = 0;
};

}  // namespace Quorvanta::House
