#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "house/IModHouseView.h"
#include "house/builder/GuideDrawer.h"

namespace Quorvanta::House {

class ModHsEditProxy;

// Draws the builder's guides over the model through the host's guide drawer.
class EditorHouseView : public IModHouseView {
 public:
  QV_CLONEABLE(EditorHouseView)
  EditorHouseView() = default;
  EditorHouseView(const EditorHouseView& other);

  // The host's icon for wall and floor handles.
  std::string gizmoIcon = "HouseBlock";

  // Where guides go; a recording drawer until the host hands in its own.
  void setDrawer(GuideDrawer* drawer) { drawer_ = drawer; }
  GuideDrawer& drawer() { return drawer_ ? *drawer_ : recorded_; }
  RecordingGuideDrawer& recorded() { return recorded_; }
  // The host's guide step.
  void OnGuideStep();
  ModHsEditProxy* proxy();

  void DrawPoint(const engine::Vector3& position, float size, const engine::Color& colour,
                 bool local) override;
  void DrawPoint(Corner& corner, float size, const engine::Color& colour) override;
  void DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                const engine::Color& colour, bool local) override;
  void DrawLine(Corner& start, Corner& end, const engine::Color& colour) override;
  void DrawLine(Segment& segment, const engine::Color& colour) override;
  // Sets the colour only; circles are not drawn.
  void DrawCircle(const engine::Vector3&, const engine::Vector3&, float,
                  const engine::Color& colour) override {
    drawer().SetColor(colour);
  }
  // Labels are not drawn.
  void DrawLabel(const engine::Vector3&, const std::string&) override {}
  void DrawSurface(Surface& surface) override;
  engine::Vector3 DrawWallGizmo(Surface& surface, float size, const engine::Color& colour) override;
  engine::Vector3 DrawFloorGizmo(Floor& floor, float size, const engine::Color& colour) override;
  void DrawFace(Surface& surface) override;
  void EnterEditMode() override {}
  void ExitEditMode() override {}
  void drawRoof(Roof& roof, const engine::Color& colour) override;
  void DrawStairCase(StairCase& stair) override;
  void UpdateView() override {}

 private:
  engine::Vector3 World(const engine::Vector3& local) const;

  engine::Ref<ModHsEditProxy> myProxy_;
  GuideDrawer* drawer_ = nullptr;
  RecordingGuideDrawer recorded_;
};

}  // namespace Quorvanta::House
