/*
 * Gives each kind of house record its own named dictionary type, derived from one template without
 * adding members.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/SerializableDictionary.h"

namespace Quorvanta::House {

// Forward declarations are enough here because `shared_ptr` accepts an incomplete type; code that
// looks inside a record must include that record's own header.
class Corner;
class Segment;
class Surface;
class SurfaceProperty;
class Floor;
class Level;
class WallItem;
class StairCase;
class Roof;
class CustomCutout;

// The model's record dictionaries: id (or level name) to record, in insertion order.
struct CornerSerDict : SerializableDictionary<int32_t, std::shared_ptr<Corner>> {};
struct SegmentSerDict : SerializableDictionary<int32_t, std::shared_ptr<Segment>> {};
struct SurfaceSerDict : SerializableDictionary<int32_t, std::shared_ptr<Surface>> {};
struct SurPropSerDictionary : SerializableDictionary<int32_t, std::shared_ptr<SurfaceProperty>> {};
struct FloorSerDict : SerializableDictionary<int32_t, std::shared_ptr<Floor>> {};
// Keyed by level name, unlike the id-keyed dictionaries above.
struct LevelSerDict : SerializableDictionary<std::string, std::shared_ptr<Level>> {};

}  // namespace Quorvanta::House
