#pragma once

#include <cstdint>

namespace engine {

class Mesh;
class SceneObject;

// The shapes an object can be made of at run time. Sizes follow the usual unit shapes:
// sphere diameter 1; capsule and cylinder diameter 1 and height 2 along y; cube edge 1;
// plane 10 by 10 facing up; quad 1 by 1 facing back (-z).
enum class PrimitiveType : int32_t {
  Sphere = 0,
  Capsule = 1,
  Cylinder = 2,
  Cube = 3,
  Plane = 4,
  Quad = 5
};

// A new mesh of the shape, with normals, texture coordinates and bounds.
Mesh* CreatePrimitiveMesh(PrimitiveType type);

// A new scene object named after the shape ("Sphere", "Capsule", ...) at the scene root,
// with a mesh filter of the shape, a mesh renderer with a "Standard" material and the
// shape's collider (sphere, capsule, box; a capsule for the cylinder; a mesh collider for
// the plane and the quad).
SceneObject* CreatePrimitive(PrimitiveType type);

}  // namespace engine
