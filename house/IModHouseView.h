/*
 * Abstract drawing interface for the builder, through which points, lines, labels and whole house
 * records are drawn without knowing the concrete view. Overloads accept either raw positions or
 * records, and edit mode is entered and left by separate calls. Every method is pure virtual, so a
 * view can be created only once all of them are implemented.
 */
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

// Forward declarations suffice because the records are passed only by reference; an implementation
// that reads their members needs the full headers.
class Corner;
class Floor;
class Roof;
class Segment;
class StairCase;
class Surface;

// The builder's drawing view: guides over the model in the host's scene view.
class IModHouseView : public engine::Behaviour {
 public:
  virtual void DrawPoint(const engine::Vector3& position, float size, const engine::Color& colour,
                         bool local) = 0;
  // Unlike the position overload, this one takes no `local` flag.
  virtual void DrawPoint(Corner& corner, float size, const engine::Color& colour) = 0;
  virtual void DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                        const engine::Color& colour, bool local) = 0;
  virtual void DrawLine(Corner& start, Corner& end, const engine::Color& colour) = 0;
  virtual void DrawLine(Segment& segment, const engine::Color& colour) = 0;
  virtual void DrawCircle(const engine::Vector3& centre, const engine::Vector3& normal,
                          float radius, const engine::Color& colour) = 0;
  virtual void DrawLabel(const engine::Vector3& position, const std::string& text) = 0;
  virtual void DrawSurface(Surface& surface) = 0;
  virtual engine::Vector3 DrawWallGizmo(Surface& surface, float size,
                                        const engine::Color& colour) = 0;
  virtual engine::Vector3 DrawFloorGizmo(Floor& floor, float size, const engine::Color& colour) = 0;
  virtual void DrawFace(Surface& surface) = 0;
  virtual void EnterEditMode() = 0;
  virtual void ExitEditMode() = 0;
  virtual void drawRoof(Roof& roof, const engine::Color& colour) = 0;
  virtual void DrawStairCase(StairCase& stair) = 0;
  virtual void UpdateView() = 0;
};

}  // namespace Quorvanta::House
