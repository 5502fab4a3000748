/*
 * Supplies free PrintTo overloads that GoogleTest finds through argument-dependent lookup, so they
 * have to live in the same namespace as the math types. Near builds its failure text from the same
 * overloads. Everything is inline, which lets several test sources include the header without
 * duplicate definitions.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// Readable values in test failure messages, and a tolerance check for vectors.
namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
  // Euler angles follow the raw components because those are hard to read as a rotation.
  PrintTo(q.eulerAngles(), os);
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace engine::test {

inline testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                     float tolerance = 1e-4f) {
  // Each axis is checked on its own and the limit is inclusive. A NaN makes its comparison false,
  // so it ends in the failure branch.
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance)
    return testing::AssertionSuccess();
  std::ostringstream os;
  PrintTo(actual, &os);
  os << " is not within " << tolerance << " of ";
  PrintTo(expected, &os);
  return testing::AssertionFailure() << os.str();
}

}  // namespace engine::test
