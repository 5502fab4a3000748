#pragma once

#include <memory>

namespace engine {
class Transform;
}

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceBarView;
class ResourceBarData;

// Draws the resource bar once per load and remembers its record and view. Created on
// first use and kept across scene loads.
class ResourceBar : public AutoGenerateSingleton<ResourceBar> {
 public:
  QV_CLONEABLE(ResourceBar)

  // The drawn bar view, or none.
  engine::Ref<ResourceBarView> resourceElement;

  // Forgets the drawn view and the bar record of the current load, so that the next load
  // draws a new bar. Acts on the existing bar only: none is created to be reset.
  static void Reset();
  // Keeps the bar record of this load and, unless a bar is drawn already, draws the bar
  // view from the "ResourceUI/ResourceBar" builder under `contentParent` with its buttons.
  void Draw(engine::Transform* contentParent, std::shared_ptr<ResourceBarData> data);
  // Draws every button of the bar record at once under `contentParent`, after moving a
  // procedure-guide window placed on the bar itself under a hidden "Procedure Guide" button.
  void DrawChildren(engine::Transform* contentParent);
  const std::shared_ptr<ResourceBarData>& barData() const { return resourceBarData; }
  // The private record member, for its registration by name.
  static constexpr auto BarDataField() { return &ResourceBar::resourceBarData; }

 private:
  // Moves the first child of exactly the procedure-guide window kind under a new hidden
  // "Procedure Guide" button added to the scene's records and to the bar.
  void WrapProcedureGuideWindow();

  // The bar record of the current load; the emulation bot reads it by this name.
  std::shared_ptr<ResourceBarData> resourceBarData;
};

}  // namespace Quorvanta::UI::ResourceUI
