#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "house/CustomCutout.h"
#include "house/builder/AxisBinding.h"
#include "house/builder/IModState.h"

namespace Quorvanta::House {

class Corner;
class EditorHouseController;
class Floor;
class IModHouseModel;
class IModHouseView;
class Level;
class Segment;
class Surface;
class SurfaceProperty;

// The colours the builder draws its guides in.
// The builder's guide colours; without these defaults every guide drew fully transparent.
struct selectionColors {
  engine::Color NonInteractable{1.0f, 0.0f, 1.0f, 0.5f};
  engine::Color Interactable{0.0f, 1.0f, 0.0f, 0.6f};
  engine::Color Highlighted{0.0f, 1.0f, 1.0f, 1.0f};
  engine::Color Selected{1.0f, 0.92156863f, 0.015686275f, 1.0f};
};

class BuilderHandles;

// The house builder's frame on the house object: the current editing state, the input the
// host forwards to it, the current level and surface property, and the snapping rules that
// every state shares.
class ModHsEditProxy : public engine::Behaviour, public CustomCutout::DrawingHost {
 public:
  QV_CLONEABLE(ModHsEditProxy)
  ModHsEditProxy() = default;
  ModHsEditProxy(const ModHsEditProxy& other);

  // Address of the builder's quick-reference page, shown by the host.
  std::string UseGuide;
  int32_t currentPropertyID = -1;
  std::string currentLevel;
  std::string currentSecondLevel;
  std::vector<std::string> interactableLevels;
  std::vector<std::string> dontDrawLevels;
  std::vector<engine::Vector3> undoStack;
  bool InEditMode = false;
  bool showWallsOutsideEditMode = false;
  bool showWallExtrusion = true;
  bool drawWallPlanes = true;
  bool wallDimensions = false;
  selectionColors colors;
  AxisBinding editAxis;
  float defaultWallThickness = 0.5f;
  float SnapRadius = 0.3f;
  // The host's Shift modifier: add to a selection or continue a chain.
  bool shiftHeld = false;
  // The authoring host's handles and inspector, when a host is attached; never copied.
  BuilderHandles* handles = nullptr;
  int32_t PropertyIndex = 0;
  int32_t lastPropertyIndex = 0;
  int32_t PropertyIndexB = 1;
  int32_t lastPropertyIndexB = 0;
  int32_t PropertyIndexC = 0;
  int32_t lastPropertyIndexC = 0;

  // The type of the state made current last, by any proxy.
  static inline std::type_index currentStateType{typeid(void)};

  void Awake() override;

  // --- States and input.
  void changeState(std::unique_ptr<IModState> state);
  IModState* getCurrentState();
  void HoverMouseOver(const engine::Ray& ray);
  void buttonDown(int button, const engine::Ray& ray);
  void buttonUp(int button, const engine::Ray& ray);
  void space();
  void EnterEditMode();
  void ExitEditMode();
  void UpdateView();
  void DrawModel() {}
  void clearEverything();
  // Every record looks its references up by id again.
  void recompile();

  // --- Levels and properties.
  std::shared_ptr<Level> getCurrentLevel();
  std::shared_ptr<Level> getCurrentSecondLevel();
  std::shared_ptr<SurfaceProperty> getCurrentProperty();
  void setSurfaceProperty(const SurfaceProperty& property);
  void InteractAllLevels();
  void addFirstLevel(bool clear) { addDrawLevel(getCurrentLevel() ? currentLevel : "", clear); }
  void addSecondLevel(bool clear) {
    addDrawLevel(getCurrentSecondLevel() ? currentSecondLevel : "", clear);
  }
  void addDrawLevel(const std::string& levelName, bool clear);
  void addDontDrawLevel(const std::string& levelName, bool clear);
  void addUndoPoint(const engine::Vector3& point) override { undoStack.push_back(point); }

  // --- Snapping.
  engine::Vector3 snapPoint(const engine::Vector3& location, const std::string& levelName,
                            std::shared_ptr<Corner>* corner, std::shared_ptr<Segment>* segment);
  engine::Vector3 SnapToPointGrid(const engine::Vector3& point, const std::string& levelName,
                                  bool drawGuides);
  engine::Vector3 SnapToCardinal(const engine::Vector3& previous, engine::Vector3 target,
                                 float* distanceToLine, bool* isX) const;
  engine::Vector3 snapSurface(const engine::Ray& ray, std::shared_ptr<Surface>* surface);
  void snapFloor(const engine::Ray& ray, std::shared_ptr<Floor>* floor);

  // --- Axis lock.
  void AddEditAxis(AxisType axis);
  void removeAxisBinding(AxisType axis);
  engine::Vector3 ApplyAxisBinding(const engine::Vector3& vector) const;
  engine::Vector3 ApplyAxisBinding(const engine::Vector3& base,
                                   const engine::Vector3& target) override;

  // The host draws the pickers.
  bool DisplayLevelSelector() { return false; }
  bool DisplaySecondLevelSelector() { return false; }
  bool DisplayPropertySelector() { return false; }
  void DisplayStory() {}

  IModHouseModel* model();
  int32_t modelNextID();
  IModHouseView* view();
  EditorHouseController* controller();

  // CustomCutout::DrawingHost.
  std::string currentLevelName() override;
  IModHouseModel& houseModel() override { return *model(); }

 private:
  void ensureState();

  std::unique_ptr<IModState> currentState_;
  engine::Ref<IModHouseModel> myModel_;
  engine::Ref<IModHouseView> myView_;
  engine::Ref<EditorHouseController> myController_;
};

}  // namespace Quorvanta::House
