/*
 * Defines the drawing interface for guides and a recorder that stores them as data. Colour is
 * state, not an argument: SetColor applies to the draws after it, so the order of calls matters.
 * The recorder copies the current colour into each stored guide, so a later SetColor does not
 * alter earlier ones.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

// What the host's scene view draws guides with; positions are world positions.
class GuideDrawer {
 public:
  virtual ~GuideDrawer() = default;
  virtual void SetColor(const engine::Color& colour) = 0;
  virtual void DrawLine(const engine::Vector3& start, const engine::Vector3& end) = 0;
  virtual void DrawSolidSphere(const engine::Vector3& centre, float radius) = 0;
  // Triangles are index triples into vertices, and the order within a triple sets its winding.
  virtual void DrawMesh(const std::vector<engine::Vector3>& vertices,
                        const std::vector<int32_t>& triangles) = 0;
  virtual void DrawIcon(const engine::Vector3& position, const std::string& icon) = 0;
};

// Keeps every guide drawn, in order, with the colour it was drawn in.
class RecordingGuideDrawer : public GuideDrawer {
 public:
  enum class Kind { Line, Sphere, Mesh, Icon };
  struct Guide {
    Kind kind;
    engine::Color colour;
    // A line holds start then end, a sphere its centre, a mesh its vertices and an icon its
    // position.
    std::vector<engine::Vector3> points;
    std::vector<int32_t> triangles;
    float radius = 0.0f;
    std::string icon;
  };

  void SetColor(const engine::Color& colour) override { colour_ = colour; }
  void DrawLine(const engine::Vector3& start, const engine::Vector3& end) override {
    guides.push_back({Kind::Line, colour_, {start, end}, {}, 0.0f, {}});
  }
  void DrawSolidSphere(const engine::Vector3& centre, float radius) override {
    guides.push_back({Kind::Sphere, colour_, {centre}, {}, radius, {}});
  }
  void DrawMesh(const std::vector<engine::Vector3>& vertices,
                const std::vector<int32_t>& triangles) override {
    guides.push_back({Kind::Mesh, colour_, vertices, triangles, 0.0f, {}});
  }
  void DrawIcon(const engine::Vector3& position, const std::string& icon) override {
    guides.push_back({Kind::Icon, colour_, {position}, {}, 0.0f, icon});
  }
  size_t Count(Kind kind) const {
    size_t n = 0;
    for (const Guide& g : guides)
      n += g.kind == kind ? 1 : 0;
    return n;
  }

  // No method here empties the list; clear it before a pass to look at that pass alone.
  std::vector<Guide> guides;

 private:
  engine::Color colour_ = engine::Color::white;
};

}  // namespace Quorvanta::House
