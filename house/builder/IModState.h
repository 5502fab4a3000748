#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class ModHsEditProxy;

// Adds `item` to a state's selection unless it is already there.
template <class T>
void addToSelection(std::vector<std::shared_ptr<T>>& selection, const std::shared_ptr<T>& item) {
  if (std::find(selection.begin(), selection.end(), item) == selection.end())
    selection.push_back(item);
}

// An editing state of the house builder: it takes the pointer as a ray and the buttons by
// number (0 the primary one) and draws its guides through the house view.
class IModState {
 public:
  virtual ~IModState() = default;

  ModHsEditProxy* myProxy = nullptr;

  virtual void onSceneGUI() {}
  virtual bool MouseHover(const engine::Ray& ray) = 0;
  virtual bool ClickDown(int button, const engine::Ray& ray) = 0;
  // True asks the proxy to refresh the view.
  virtual bool ClickUp(int button, const engine::Ray& ray) = 0;
  virtual void EnterState() = 0;
  virtual void ExitState() = 0;
  virtual void Draw() = 0;
  virtual void InspectorDraw() = 0;
  virtual void Space() = 0;
  virtual bool drawLines() = 0;

  void setProxy(ModHsEditProxy* proxy) { myProxy = proxy; }
  // The ray passes within twice the snap radius of the point.
  bool SelectPoint(const engine::Vector3& target, const engine::Ray& ray) const;
  // The host's handles and inspector controls (BuilderHandles); without a host they
  // answer false and do nothing.
  bool HighLightPoint(const engine::Vector3& target, const engine::Ray& ray) const;
  bool PositionClamp(float, float, float, float, float) const { return false; }
  void DragPointCallback(const std::function<void(const engine::Vector3&)>& onDrag,
                         const engine::Vector3& at);
  void DragPointCallback(const std::function<void(const engine::Vector3&)>& onDrag,
                         const engine::Vector3& at, const engine::Quaternion& rotation);
  void DragPoint(const engine::Vector3&) {}
  // A handle at position + direction x value; dragging it sets the value along the
  // direction, not below the minimum.
  void FloatDragger(float& value, const engine::Vector3& position, const engine::Vector3& direction,
                    float minimum);
  void changeValue(float& value, const std::string& label, float minimum, float maximum);
};

// The idle state: it takes no input and draws nothing.
class ModDefaultState : public IModState {
 public:
  bool MouseHover(const engine::Ray&) override { return false; }
  bool ClickDown(int, const engine::Ray&) override { return false; }
  bool ClickUp(int, const engine::Ray&) override { return false; }
  void EnterState() override {}
  void ExitState() override {}
  void Draw() override {}
  void InspectorDraw() override {}
  void Space() override {}
  bool drawLines() override { return false; }
};

}  // namespace Quorvanta::House
