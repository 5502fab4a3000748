#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class EdgeLoop;
class Roof;

// Selects roofs: a click on a roof's middle picks it, shift adds to the selection; with one roof
// selected a click on an end of its base edge picks that end.
class EditRoofState : public IModState {
 public:
  std::vector<std::shared_ptr<Roof>> selectedRoofs;
  bool selectedLeft = false;
  bool selectedRight = false;

  bool MouseHover(const engine::Ray& ray) override;
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int button, const engine::Ray& ray) override;
  void EnterState() override;
  void ExitState() override {}
  void Draw() override;
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return false; }
  void onSceneGUI() override {}

  enum class LineHandle { FrontLeft, FrontRight, BackLeft, BackRight };

  // Offers the host draggable handles on the corners of a slope-change line; a drag goes
  // to `dragLineHandle`.
  void EdgeLoopHandle(Roof& roof, EdgeLoop& loop);
  // A handle of the line dragged to `p`: the line's height and offsets follow, the linked
  // offsets with them. `height` is the line's height when the handles were made.
  static void dragLineHandle(const Roof& roof, EdgeLoop& loop, LineHandle handle,
                             const engine::Vector3& p, float height);

 private:
  void drawSelection();
};

}  // namespace Quorvanta::House
