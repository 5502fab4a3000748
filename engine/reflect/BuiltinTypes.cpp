/*
 * Describes the engine's value types to the reflection system. The math structs become records in
 * the given registry, each field name bound to a member pointer, while Guid gets a descriptor that
 * converts it to and from text. That descriptor is one shared object, independent of any registry.
 */
#include "engine/reflect/BuiltinTypes.h"

#include "engine/core/Guid.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace detail {

namespace {

class GuidDesc final : public TypedDesc<Guid> {
 public:
  GuidDesc() : TypedDesc(TypeKind::Guid) {}
  std::string GetText(const void* s) const override { return At(s).ToString(); }
  bool SetText(void* s, std::string_view text) const override {
    // Parsed into a temporary first, so text that is not a Guid returns false and leaves the
    // stored value as it was.
    std::optional<Guid> g = Guid::Parse(text);
    if (!g) return false;
    At(s) = *g;
    return true;
  }
};

}  // namespace

const TypeDesc& GuidTypeDesc() {
  // Built on the first call, and only once even when several threads make it; callers may keep the
  // reference while the program runs.
  static const GuidDesc desc;
  return desc;
}

}  // namespace detail

// The math types are value records of the engine module; their fields are the forms the
// codecs write ({"x","y","z"}, {"r","g","b","a"}, ...).
void RegisterBuiltinTypes(Registry& registry) {
  const std::string module = "engine";
  // The strings are the names the codecs work with, so they should stay the same even if a C++
  // member is renamed.
  RegisterStruct<Vector2>("engine.Vector2", module, registry)
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y);
  RegisterStruct<Vector3>("engine.Vector3", module, registry)
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z);
  RegisterStruct<Vector4>("engine.Vector4", module, registry)
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w);
  RegisterStruct<Quaternion>("engine.Quaternion", module, registry)
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w);
  RegisterStruct<Color>("engine.Color", module, registry)
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a);
  RegisterStruct<Color32>("engine.Color32", module, registry)
      .Field("r", &Color32::r)
      .Field("g", &Color32::g)
      .Field("b", &Color32::b)
      .Field("a", &Color32::a);
  RegisterStruct<Rect>("engine.Rect", module, registry)
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);
  RegisterStruct<RectOffset>("engine.RectOffset", module, registry)
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  RegisterStruct<Bounds>("engine.Bounds", module, registry)
      .Field("center", &Bounds::center)
      .Field("extents", &Bounds::extents);
  // The builder is kept in a variable because the loop below adds the sixteen fields one at a
  // time.
  auto matrix = RegisterStruct<Matrix4x4>("engine.Matrix4x4", module, registry);
  // Indexed [row][column] like the member names: row 1, column 3 builds the name "m13" and binds
  // it to m13. Table and name order must change together, or values would be stored transposed.
  float Matrix4x4::*const cells[4][4] = {
      {&Matrix4x4::m00, &Matrix4x4::m01, &Matrix4x4::m02, &Matrix4x4::m03},
      {&Matrix4x4::m10, &Matrix4x4::m11, &Matrix4x4::m12, &Matrix4x4::m13},
      {&Matrix4x4::m20, &Matrix4x4::m21, &Matrix4x4::m22, &Matrix4x4::m23},
      {&Matrix4x4::m30, &Matrix4x4::m31, &Matrix4x4::m32, &Matrix4x4::m33}};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      matrix.Field("m" + std::to_string(row) + std::to_string(column), cells[row][column]);
    }
  }
}

}  // namespace engine
