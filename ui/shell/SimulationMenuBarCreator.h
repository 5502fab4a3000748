#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GenericHierarchy.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "ui/controls/HierarchyLevelInfo.h"
#include "ui/controls/NestedListElement.h"
#include "ui/controls/SmallControls.h"
#include "ui/shell/SimulationMenuBar.h"

namespace Quorvanta::UI {

// Puts the scenario's side menu on the main canvas: the collapsible menu bar of the
// template kTemplate, holding a nested list of the scene's parts. The parts are authored
// as paths ("Outdoor unit/Fan motor"); each name of a path is one level of the list.
class SimulationMenuBarCreator : public engine::Behaviour {
 public:
  QV_CLONEABLE(SimulationMenuBarCreator)

  static constexpr const char* kTemplate = "Shell/Simulation Menu Bar";
  static constexpr const char* kObjectName = "Simulation Menu";

  std::vector<std::string> entries;
  engine::Ref<engine::SceneObject> menu;
  engine::Ref<SimulationMenuBar> bar;
  engine::Ref<NestedListElement> list;
  engine::Ref<Blocker> blocker;
  // The last row the list reported selected, or empty, and every selection in order.
  std::string selected;
  std::vector<std::string> selections;

  static void RegisterTemplate();
  // The tree of the paths: shared leading names become one group, in first-seen order;
  // empty names are skipped.
  static std::shared_ptr<GenericHierarchy<HierarchyLevelInfo>> Hierarchy(
      const std::vector<std::string>& paths);

  void Start() override;
  void OnDestroy() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Routine Fill();
  void Selected(NestedListItemView* row, ItemEventType type);
};

}  // namespace Quorvanta::UI
