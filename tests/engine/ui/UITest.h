/*
 * Builds the scene that UI tests measure and compares the resulting geometry with a small
 * tolerance. The fixture resets the shared screen around each test, and its static helpers create
 * objects that carry a RectTransform, with a Canvas on top where one is wanted. The Near overloads
 * return a gtest assertion result instead of a bool, so a failed EXPECT_TRUE prints both values.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {

// A fresh world with the default 1920 x 1080 screen, and helpers that build canvases and
// rectangles.
class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The screen is reset before and after a test, so a size set by one test does not reach the
    // next.
    Screen::Reset();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Screen::Reset();
  }

  // An object with a rectangle under `parent` (a root when null).
  static RectTransform* MakeRect(const std::string& name, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    return o->AddComponent<RectTransform>();
  }
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin,
                                 Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                                 Vector2 sizeDelta) {
    RectTransform* r = MakeRect(name, parent);
    // The braces fill the placement by position. All five values are Vector2, so two swapped
    // arguments would still compile.
    r->placement({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta});
    return r;
  }
  // A root screen-overlay canvas.
  static Canvas* MakeCanvas(const std::string& name = "Canvas") {
    RectTransform* r = MakeRect(name);
    return r->sceneObject()->AddComponent<Canvas>();
  }
};

// Float comparisons of vectors and rectangles, to within 1e-4.
inline ::testing::AssertionResult Near(const Vector2& a, const Vector2& b, float eps = 1e-4f) {
  // The limit is inclusive and applies to each component. A NaN fails because its comparisons are
  // false. Between 1024 and 2048 neighbouring floats are about 0.00012 apart, so the default eps
  // accepts only equal values there; pass a larger one for such coordinates.
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(const Rect& a, const Rect& b, float eps = 1e-4f) {
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps &&
      std::abs(a.width - b.width) <= eps && std::abs(a.height - b.height) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs (" << b.x
         << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}

}  // namespace engine::testing
