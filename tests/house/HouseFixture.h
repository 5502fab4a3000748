/*
 * Builds a small house model for each test by writing records straight into the model's lists,
 * without its editing operations. Ids come from the model's own counter, so records made here and
 * records the model adds later do not collide. Walls are made from corners and segments, and two
 * maps remember what was made, so that walls given the same corners share their edges. The records
 * refer to each other by id until Prepare links them, which has to happen before a test calls
 * operations that follow those links. Buffers serves tests that run the mesh generator directly.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "house/Corner.h"
#include "house/HouseModel.h"
#include "house/Level.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/HouseMeshMaker.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {

// Builds houses in code: corners, segments shared between walls, walls, one property
// whose four materials are named "In", "Out", "Top" and "Cap".
class HouseTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = engine::SceneObject::Create("House");
    house = object->AddComponent<House::HouseModel>();
    auto level = std::make_shared<House::Level>();
    level->name = "L1";
    house->LevelList.Add("L1", level);
    // The names have to match those set on the property below, since materials are found by name.
    for (const char* name : {"In", "Out", "Top", "Cap"}) {
      WebPlatform::S3Texture record;
      record.serializedMaterial.name = name;
      house->textureList.push_back(record);
    }
    property = std::make_shared<House::SurfaceProperty>(Next());
    property->InteriorMaterial = "In";
    property->ExteriorMaterial = "Out";
    property->TopMaterial = "Top";
    property->SideCapMaterial = "Cap";
    house->propertyList.Add(property->UID, property);
  }

  // Counts up before use, so the model's counter equals the id given out last.
  int32_t Next() { return ++house->UID; }

  std::shared_ptr<House::Corner> Corner(engine::Vector3 p, std::string level = "L1") {
    auto c = std::make_shared<House::Corner>(p);
    c->UID = Next();
    c->LevelName = std::move(level);
    house->cornerList.Add(c->UID, c);
    return c;
  }

  // The segment between two corners, made once.
  std::shared_ptr<House::Segment> Seg(const House::Corner& a, const House::Corner& b,
                                      const std::string& level) {
    // The key keeps the direction, so (a, b) and (b, a) are two segments. The level is not part of
    // it: a repeated request returns the first segment with the level it was made with.
    auto key = std::make_pair(a.UID, b.UID);
    if (auto found = segments.find(key); found != segments.end()) return found->second;
    auto s = std::make_shared<House::Segment>();
    s->start = a.UID;
    s->end = b.UID;
    s->UID = Next();
    s->LevelName = level;
    house->segmentList.Add(s->UID, s);
    // Both corners have to be in the model's cornerList already, as they are looked up by id.
    house->cornerList.at(a.UID)->segmentConnectors.push_back(s->UID);
    house->cornerList.at(b.UID)->segmentConnectors.push_back(s->UID);
    segments[key] = s;
    return s;
  }

  // A wall from bottom-left `a` to bottom-right `b`, `height` high.
  std::shared_ptr<House::Surface> Wall(const std::shared_ptr<House::Corner>& a,
                                       const std::shared_ptr<House::Corner>& b, float height,
                                       float thickness = 0.2f, bool interior = false) {
    // Top corners are remembered by the id of the corner below. The height therefore counts only
    // the first time: a second wall on the same corner reuses the old top, whatever height it asks
    // for.
    auto top = [&](const std::shared_ptr<House::Corner>& c) {
      auto& above = tops[c->UID];
      if (!above) above = Corner(c->position + engine::Vector3(0, height, 0));
      return above;
    };
    auto ta = top(a);
    auto tb = top(b);
    auto w = std::make_shared<House::Surface>();
    w->UID = Next();
    w->myProperty = property->UID;
    w->LevelName = "L1";
    w->thickness = thickness;
    w->isInteriorWall = interior;
    // The order is left, bottom, top, right, and tests rely on it by index: edges[1] is the bottom
    // and edges[3] the right side. For walls a to b and b to c, edges[3] of the first is edges[0]
    // of the second.
    for (const auto& s :
         {Seg(*a, *ta, ""), Seg(*a, *b, "L1"), Seg(*ta, *tb, "L1"), Seg(*b, *tb, "")}) {
      w->edges.push_back(s->UID);
      s->surfaceConnectors.push_back(w->UID);
    }
    house->surfaceList.Add(w->UID, w);
    return w;
  }

  // Links the records and builds the materials, as a redraw does first.
  void Prepare() {
    house->initializeRefs();
    // Taken by reference, so that the materials end up in the model's own records, where Mat looks
    // for them.
    for (auto& record : house->textureList)
      record.BuildMaterials();
  }

  // Gives null for an unknown name. The material still belongs to its record, and it has to be
  // built first by Prepare or a redraw.
  engine::Material* Mat(const std::string& name) {
    for (auto& record : house->textureList) {
      if (record.serializedMaterial.name == name) return record.instancedMaterial.get();
    }
    return nullptr;
  }

  engine::SceneObject* object = nullptr;
  House::HouseModel* house = nullptr;
  std::shared_ptr<House::SurfaceProperty> property;
  std::map<std::pair<int32_t, int32_t>, std::shared_ptr<House::Segment>> segments;
  std::map<int32_t, std::shared_ptr<House::Corner>> tops;
};

// The buffers of one generator run.
struct Buffers {
  House::TriangleDict triangles;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uvs;

  // Three indices make a triangle. A material that was never registered counts as 0, just like one
  // without faces.
  size_t Triangles(engine::Material* m) const {
    auto found = triangles.find(m);
    return found == triangles.end() ? 0 : found->second.size() / 3;
  }
};

}  // namespace Quorvanta::Tests
