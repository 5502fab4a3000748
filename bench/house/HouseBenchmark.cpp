// `HouseModel.RedrawMesh` on a generated house: four storeys of 5 x 5 rooms, each room four
// walls of its own meeting at its corners (400 walls), a window in every room (100
// openings) and an arch in every other room (50 arches). Mode 1 adds a floor per room (a
// 40-point outline with two holes), mode 2 also a roof per room and a staircase per storey.
// Reports the time per redraw and the vertex count of the mesh. `Hover` times one pointer
// move of the builder over a large level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Engine.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/HouseModel.h"
#include "house/HouseUtility.h"
#include "house/Level.h"
#include "house/Roof.h"
#include "house/Segment.h"
#include "house/StairCase.h"
#include "house/Surface.h"
#include "house/SurfaceProperty.h"
#include "house/WallItem.h"

namespace {

using engine::Vector3;
namespace H = Quorvanta::House;

// Fills a house's lists with corners, segments and walls and links them by UID in both directions.
// It must not outlive the house, to which it holds a plain reference.
class Builder {
 public:
  explicit Builder(H::HouseModel& house) : house_(house) {}

  // One counter on the house serves corners, segments, walls, floors, items and the rest, so a UID
  // is unique across kinds and not just within one list. Pre-increment means that the stored value
  // is the last UID handed out.
  int32_t Next() { return ++house_.UID; }

  // Makes a new corner on each call, even at a position already in use. Rooms that should share a
  // corner would have to pass the same object on.
  std::shared_ptr<H::Corner> Corner(const Vector3& p, const std::string& level) {
    auto c = std::make_shared<H::Corner>(p);
    c->UID = Next();
    c->LevelName = level;
    house_.cornerList.Add(c->UID, c);
    return c;
  }

  // Returns the existing segment when this ordered pair of corners was joined before; the level
  // argument is then ignored. The pair (a, b) is not the same key as (b, a), so callers must keep
  // one direction, or a second segment would appear on the same line.
  std::shared_ptr<H::Segment> Seg(H::Corner& a, H::Corner& b, const std::string& level) {
    auto key = std::make_pair(a.UID, b.UID);
    if (auto found = segments_.find(key); found != segments_.end()) return found->second;
    auto s = std::make_shared<H::Segment>();
    s->start = a.UID;
    s->end = b.UID;
    s->UID = Next();
    s->LevelName = level;
    house_.segmentList.Add(s->UID, s);
    a.segmentConnectors.push_back(s->UID);
    b.segmentConnectors.push_back(s->UID);
    segments_[key] = s;
    return s;
  }

  // Builds a wall from its two bottom corners a and b and the corners ta and tb above them. The
  // corners must already have their UIDs, because the segment lookup is keyed on them.
  std::shared_ptr<H::Surface> Wall(H::Corner& a, H::Corner& b, H::Corner& ta, H::Corner& tb,
                                   int32_t property, const std::string& level) {
    auto w = std::make_shared<H::Surface>();
    w->UID = Next();
    w->myProperty = property;
    w->LevelName = level;
    w->thickness = 0.15f;
    // The edges go in as upright at a, bottom, top, upright at b. Both uprights run from bottom to
    // top, so the upright at b of one wall is found again as the upright at a of the next. A room
    // of four walls thus has 12 segments and not 16, and each upright lists two walls in its
    // surfaceConnectors.
    for (const auto& s : {Seg(a, ta, ""), Seg(a, b, level), Seg(ta, tb, level), Seg(b, tb, "")}) {
      w->edges.push_back(s->UID);
      s->surfaceConnectors.push_back(w->UID);
    }
    house_.surfaceList.Add(w->UID, w);
    return w;
  }

 private:
  H::HouseModel& house_;
  // Lookup by (start UID, end UID) for Seg. It lives only as long as the builder, so a second
  // builder on the same house would not find these segments.
  std::map<std::pair<int32_t, int32_t>, std::shared_ptr<H::Segment>> segments_;
};

// A floor of a 40-point outline around (x, y, z) with a square hole and a 12-sided one.
void AddFloor(H::HouseModel& house, Builder& build, const Vector3& center, int32_t property,
              const std::string& level) {
  auto floor = std::make_shared<H::Floor>();
  floor->UID = build.Next();
  floor->myProperty = property;
  floor->LevelName = level;
  // The radius of 1.9 keeps the outline 0.1 inside the walls of a 4.0 room. Point 0 lies at +z and
  // point 10 at +x, so the outline runs from +z towards +x.
  for (int k = 0; k < 40; ++k) {
    const float a = 6.2831855f * static_cast<float>(k) / 40.0f;
    floor->cornerIDs.push_back(
        build.Corner(center + Vector3(1.9f * std::sin(a), 0, 1.9f * std::cos(a)), level)->UID);
  }
  // The house holds the cutout itself, while the floor refers to it only by UID, so both lists
  // have to be filled for the hole to belong to this floor.
  const auto hole = [&](const std::vector<Vector3>& points) {
    auto cutout = std::make_shared<H::CustomCutout>(&house, center, Vector3::up);
    cutout->UID = build.Next();
    for (const Vector3& p : points)
      cutout->cornerIDs.push_back(build.Corner(p, level)->UID);
    house.CustomCutouts.push_back(cutout);
    floor->myCutOuts.push_back(cutout->UID);
  };
  // Both holes run in the same sense as the outline, from +z towards +x. Their farthest points lie
  // about 1.41 and 1.28 from the centre, well within the 1.9 outline, and the two do not touch.
  hole({center + Vector3(-1, 0, -1), center + Vector3(-1, 0, -0.6f),
        center + Vector3(-0.6f, 0, -0.6f), center + Vector3(-0.6f, 0, -1)});
  std::vector<Vector3> round;
  for (int k = 0; k < 12; ++k) {
    const float a = 6.2831855f * static_cast<float>(k) / 12.0f;
    round.push_back(center + Vector3(0.8f + 0.15f * std::sin(a), 0, 0.8f + 0.15f * std::cos(a)));
  }
  hole(round);
  house.floorList.Add(floor->UID, floor);
}

// Mode 0: walls with their openings and arches; 1: floors too; 2: roofs and stairs too.
H::HouseModel& GenerateHouse(int mode) {
  const bool whole = mode > 0;
  const bool covered = mode > 1;
  auto* object = engine::SceneObject::Create("Generated house");
  auto& house = *object->AddComponent<H::HouseModel>();
  // The property below picks its materials by these names, so a name changed here must be changed
  // there too.
  for (const char* name : {"Plaster", "Siding", "Trim"}) {
    Quorvanta::WebPlatform::S3Texture record;
    record.serializedMaterial.name = name;
    house.textureList.push_back(record);
  }
  Builder build(house);
  auto property = std::make_shared<H::SurfaceProperty>(build.Next());
  property->InteriorMaterial = "Plaster";
  property->ExteriorMaterial = "Siding";
  property->TopMaterial = "Trim";
  property->SideCapMaterial = "Trim";
  house.propertyList.Add(property->UID, property);

  // Rooms are 4.0 wide but set 4.5 apart, which leaves a gap of 0.5. Neighbours therefore share no
  // corner or wall, and the count stays at 4 storeys x 25 rooms x 4 walls = 400.
  constexpr float kRoom = 4.0f;
  constexpr float kPitch = 4.5f;
  constexpr float kHeight = 2.6f;
  // Runs from 0 to 99 over the whole house and is not reset per storey. With 25 rooms to a storey,
  // the second one starts at room 25, which is odd and has no arch; in all, 50 rooms are even.
  int room = 0;
  for (int storey = 0; storey < 4; ++storey) {
    const std::string level = "Storey " + std::to_string(storey + 1);
    auto record = std::make_shared<H::Level>();
    record->name = level;
    record->heightOffGround = kHeight * static_cast<float>(storey);
    house.LevelList.Add(level, record);
    const float y = record->heightOffGround;
    if (covered) {
      auto stair = std::make_shared<H::StairCase>();
      stair->UID = build.Next();
      stair->myProperty = property->UID;
      // The stair stands at x = -3, clear of the rooms, which start at x = 0. Fifteen steps of
      // depth 0.3 cover the run of 4.5, and fifteen of height 2.6 / 15 reach the next storey.
      stair->startPoint = {-3, y, 0};
      stair->endPoint = {-3, y, 4.5f};
      stair->stairHeight = kHeight / 15.0f;
      stair->stairDepth = 0.3f;
      stair->stairWidth = 1.0f;
      house.StairCases.push_back(stair);
    }
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 5; ++col, ++room) {
        const float x = kPitch * static_cast<float>(col);
        const float z = kPitch * static_cast<float>(row);
        // The order goes round the room, so walls[0] lies at x and walls[2] opposite it at x + 4.
        // The window and the arch rely on this to land in different walls.
        const Vector3 at[4] = {
            {x, y, z}, {x, y, z + kRoom}, {x + kRoom, y, z + kRoom}, {x + kRoom, y, z}};
        std::shared_ptr<H::Corner> bottom[4];
        std::shared_ptr<H::Corner> top[4];
        for (int i = 0; i < 4; ++i) {
          bottom[i] = build.Corner(at[i], level);
          top[i] = build.Corner(at[i] + Vector3(0, kHeight, 0), level);
        }
        std::shared_ptr<H::Surface> walls[4];
        for (int i = 0; i < 4; ++i) {
          // Wraps from corner 3 back to corner 0, which closes the room and lets the last wall
          // reuse the first wall's upright.
          const int j = (i + 1) % 4;
          walls[i] = build.Wall(*bottom[i], *bottom[j], *top[i], *top[j], property->UID, level);
        }
        // A window in the first wall of every room.
        auto* window = engine::SceneObject::Create("Window " + std::to_string(room));
        auto* box = window->AddComponent<engine::BoxCollider>();
        box->size = Vector3(1.2f, 1.0f, 0.15f);
        // Half the box height, so that the box spans 0 to 1 above the window's own origin. Its
        // depth equals the wall thickness.
        box->center = Vector3(0, 0.5f, 0);
        auto item = std::make_shared<H::WallItem>();
        item->UID = build.Next();
        item->myItem = window;
        item->wallPlacement = 0.5f;
        item->localOffset = {0, 1};
        house.myWallItems.push_back(item);
        // The wall knows the window only by UID; the item itself is kept in the house's
        // myWallItems.
        walls[0]->cutOutIndexs.push_back(item->UID);
        // An arched doorway in every other room.
        if (room % 2 == 0) walls[2]->newArch()->Width = 0.9f;
        // The column and room counters advance in the loop header, so leaving early here or below
        // does not upset the room numbering.
        if (!whole) continue;
        AddFloor(house, build, {x + kRoom / 2, y, z + kRoom / 2}, property->UID, level);
        if (!covered) continue;
        auto roof = std::make_shared<H::Roof>();
        roof->UID = build.Next();
        roof->myProperty = property->UID;
        roof->LeftPoint = at[0] + Vector3(0, kHeight, 0);
        roof->RightPoint = at[3] + Vector3(0, kHeight, 0);
        roof->Length = kRoom;
        roof->CenterHeight = 1.0f;
        roof->SlopeChangeLines.push_back(std::make_shared<H::EdgeLoop>());
        house.roofList.push_back(roof);
      }
    }
  }
  return house;
}

void RedrawMesh(benchmark::State& state) {
  // Declared first and so destroyed last, which keeps it in place during the closing Reset as
  // well.
  engine::LogCapture quiet;
  engine::Engine::Reset();
  H::HouseModel& house = GenerateHouse(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    house.RedrawMesh();
  }
  // The mesh belongs to the scene, so its figures are read before the Reset below.
  const engine::Mesh* mesh = house.sceneObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
  state.counters["walls"] = static_cast<double>(house.surfaceList.Count());
  state.counters["vertices"] = mesh != nullptr ? mesh->vertexCount() : 0;
  engine::Engine::Reset();
}

// One hover of the builder: the ray forms of the nearest corner and nearest segment over a
// level of 2,000 corners and 3,000 segments, seen by the main camera from above.
void Hover(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine::Reset();
  auto* object = engine::SceneObject::Create("Hover house");
  auto& house = *object->AddComponent<H::HouseModel>();
  auto level = std::make_shared<H::Level>();
  level->name = "L";
  house.LevelList.Add("L", level);
  Builder build(house);
  std::vector<std::shared_ptr<H::Corner>> grid;
  for (int row = 0; row < 40; ++row) {
    for (int col = 0; col < 50; ++col)
      grid.push_back(build.Corner({static_cast<float>(col), 0, static_cast<float>(row)}, "L"));
  }
  house.initializeRefs();
  int segments = 0;
  // A full row adds 49 segments along it and 50 to the next row, 99 in all. Thirty rows give 2,970
  // and the first 15 corners of row 30 the remaining 30, so the rows past 31 have corners but no
  // segments.
  for (int row = 0; row < 40 && segments < 3000; ++row) {
    for (int col = 0; col < 50 && segments < 3000; ++col) {
      auto& here = *grid[static_cast<size_t>(row * 50 + col)];
      if (col + 1 < 50) {
        build.Seg(here, *grid[static_cast<size_t>(row * 50 + col + 1)], "L");
        ++segments;
      }
      if (row + 1 < 40 && segments < 3000) {
        build.Seg(here, *grid[static_cast<size_t>((row + 1) * 50 + col)], "L");
        ++segments;
      }
    }
  }
  house.initializeRefs();
  auto* eye = engine::SceneObject::Create("Main Camera");
  eye->tag("MainCamera");
  eye->AddComponent<engine::Camera>();
  eye->transform()->position({25, 60, 20});
  // The view runs straight down, parallel to the y axis, so z is given as the up direction; y
  // could not fix the camera's roll.
  eye->transform()->LookAt(Vector3(25, 0, 20), Vector3(0, 0, 1));
  float x = 0;
  for (auto _ : state) {
    // Moves the pointer by 0.37 per iteration up to 48.1 and then back to 0, so the queries do not
    // all hit the same spot. At z = 20.3 the ray falls between two rows of corners.
    x = x > 48 ? 0 : x + 0.37f;
    const engine::Ray ray({x, 60, 20.3f}, {0, -1, 0});
    benchmark::DoNotOptimize(H::HouseUtility::getClosestCorner(house.cornerList, ray, 0.3f));
    benchmark::DoNotOptimize(H::HouseUtility::getClosestSegment(house.segmentList, ray, 15.0f));
  }
  state.counters["corners"] = static_cast<double>(house.cornerList.Count());
  state.counters["segments"] = static_cast<double>(house.segmentList.Count());
  engine::Engine::Reset();
}

BENCHMARK(Hover)->Unit(benchmark::kMicrosecond);

// The argument reaches the function as state.range(0) and is the mode given to GenerateHouse.
BENCHMARK(RedrawMesh)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
