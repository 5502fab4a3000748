#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"

namespace Quorvanta {
class AdminController;
}
namespace Quorvanta::Electrical {
class Locale;
}
namespace Quorvanta::Instruments {
class Probe;
class ProbeTool;
}  // namespace Quorvanta::Instruments
namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class DiagramElementView;
class DiagramTerminal;
class ProbeIconOverlayElementView;
class UIView;

// The stored record of a probe icon on a wiring diagram. Bound to a locale (usually one
// terminal), it shows its picture while the probe with its index touches that locale;
// unbound, it jumps to the diagram terminal its probe was attached to. Its handlers on the
// locale's, the probe's and the admin edit mode's events end with the record.
class ProbeIconOverlayElementData : public IconOverlayElementData {
 public:
  static constexpr const char* kKind = "ProbeIconOverlayElementData";
  static constexpr const char* kTool = "tool";
  static constexpr const char* kProbe = "probe";
  static constexpr const char* kProbeIcon = "probeIcon";
  static constexpr const char* kLocale = "locale";
  static constexpr const char* kLocaleGuid = "localeGuid";

  using IconOverlayElementData::IconOverlayElementData;
  ~ProbeIconOverlayElementData() override;
  using UIData::Draw;

  // Resolves the bound locale and the tool, then listens.
  void Initialize() override;
  // Draws only while attached or in admin edit mode; during play the view comes with the
  // first attach of the probe.
  void Draw() override;
  // Creates the view under the parent's view once; nothing without a parent view.
  void DrawOnUse();

  // "tool", empty when absent; setting resolves the tool again.
  std::string tool() const;
  void tool(const std::string& name);
  // "probe", 0 when absent.
  int32_t probe() const;
  void probe(int32_t index);
  // "probeIcon", -1 when absent.
  int32_t probeIcon() const;
  void probeIcon(int32_t index);
  // "locale", none when absent (unbound).
  std::optional<std::vector<int32_t>> locale() const;
  void locale(const std::vector<int32_t>& path);
  // The locale setter, then the view's scene object renamed after the bound locale.
  void SetLocale(const std::vector<int32_t>& path);
  // With a "locale" and a "localeGuid" naming an existing node: the stored path follows
  // that node's current place in the model.
  void ResolveByGuid();

  void GetTool();
  // Bound: the locale's probe events; unbound: the probe's own attach and grab. Then the
  // glyph from where the probe sits now, and (once) the admin edit mode's event.
  void AttachEvents();
  // Ends the bound locale's handlers.
  void DetachEvents();
  ProbeIconOverlayElementView* view() const;
  // The diagram this icon lies on (the parent record's view), or null.
  DiagramElementView* diagramElement() const;
  // The first terminal marker of the diagram whose terminal is the bound locale, or null.
  DiagramTerminal* diagramTerminal() const;
  // The probe at index "probe" of the tool's full probe list, or null.
  Instruments::Probe* ProbeAt() const;

  // The record maker handed to the component icon's authoring: each call adds a probe icon
  // with the given properties under the diagram's view and starts it listening.
  static LocaleIconOverlayAuthoring::AddChildElement AddChildElementTo(
      UIView* diagram, engine::Transform* contentParent);

  engine::Ref<Instruments::ProbeTool> probeTool;
  std::weak_ptr<Electrical::Locale> m_Locale;
  bool isAttached = false;

 private:
  void OnAttach(int32_t index);
  void OnDetach(int32_t index);
  void OnAdminEditMode(bool adminEditMode);
  // Unbound: the probe settled (jump to its terminal) or was picked up again (hide).
  void OnProbeAttach();
  void OnProbeGrab();
  void StopProbeListeners();

  engine::Connection attachListener;
  engine::Connection detachListener;
  // The probe an unbound icon listens to, and its handlers.
  engine::Ref<Instruments::Probe> listenedProbe_;
  engine::Delegate<> attachProbeListener;
  engine::Delegate<> detachProbeListener;
  // The admin edit mode handler, removed again when the record goes.
  engine::Ref<AdminController> admin_;
  engine::Delegate<bool> adminListener_;
};

}  // namespace Quorvanta::UI::ResourceUI
