#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIPolyline.h"

namespace Quorvanta::Electrical {

class Locale;
class LocaleDatum;
class PhysicalProperty;
class SystemController;
struct LocaleConnection;
struct PropertyConnection;
struct PropertyDatum;
class EMSLocaleNodeView;
class EMSWebEditor;
class EMSOptionsPanel;

// The unit direction of an angle in degrees: 0 up, growing clockwise.
engine::Vector2 EditorDirection(float degrees);

// Anything drawn on the editor's graph.
class EMSCanvasObject {
 public:
  virtual ~EMSCanvasObject() = default;
  engine::Color color;
  bool selected = false;
  // Offset from the parent node (a top-level node: from the node container).
  engine::Vector2 position;
  engine::Vector2 size;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerClick(bool primary) { (void)primary; }
  virtual void Deselect() {}
};

class EMSPropertyNodeView : public EMSCanvasObject {
 public:
  static constexpr float kSize = 10.0f;
  EMSLocaleNodeView* parent = nullptr;
  Measurable key = Measurable::potential;
  std::shared_ptr<PhysicalProperty> property;
  PropertyDatum* datum = nullptr;
  bool isDependent = false;
  bool connected = false;
  float angleOffset = 0.0f;
  // Rotation in the drawing plane (dependent dots point inwards).
  float rotation = 0.0f;

  void Init(EMSLocaleNodeView* owner, std::shared_ptr<PhysicalProperty> value, Measurable kind,
            float angle);
  engine::Vector2 CanvasPosition() const;
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerClick(bool primary) override;
  void Deselect() override;
  EMSWebEditor* editor = nullptr;

 private:
  engine::Color RestColor() const;
};

class EMSLocaleNodeView : public EMSCanvasObject {
 public:
  static constexpr float kPropertyRadius = 5.0f;
  std::shared_ptr<Locale> locale;
  LocaleDatum* datum = nullptr;
  EMSLocaleNodeView* parent = nullptr;
  std::vector<std::unique_ptr<EMSLocaleNodeView>> children;
  std::vector<std::unique_ptr<EMSPropertyNodeView>> properties;
  std::string label;
  bool ignoreClick = false;
  int32_t childDepth = 0;
  float baseRadius = 20.0f;
  float angleOffset = 0.0f;
  float rotationOffset = 0.0f;
  float radius = 20.0f;
  EMSWebEditor* editor = nullptr;

  void Init(std::shared_ptr<Locale> node, LocaleDatum* record, EMSLocaleNodeView* owner,
            float angle);
  void ChangeName(const std::string& newName);
  engine::Vector2 CanvasPosition() const;
  // Below this node: entries of `path` from `depth` on pick children in turn.
  EMSLocaleNodeView* GetLocaleNode(const std::vector<int32_t>& path, size_t depth);
  EMSPropertyNodeView* GetPropertyNode(const std::vector<int32_t>& path, size_t depth,
                                       const std::string& name);
  bool IsConnectedBy(const class EMSConnectorView& connector) const;
  // The top-level node this one hangs from (itself for a top-level node).
  EMSLocaleNodeView* Top();
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerClick(bool primary) override;
  void OnDrag(engine::Vector2 delta);
  void OnEndDrag();
  void Deselect() override;
};

// A line joining two graph objects, redrawn every frame as a 21-point cubic curve.
class EMSConnectorView : public EMSCanvasObject {
 public:
  std::array<engine::Vector2, 21> linePoints{};
  EMSCanvasObject* start = nullptr;
  EMSCanvasObject* end = nullptr;
  engine::UIPolyline line;
  virtual void Redraw() {}

 protected:
  // Fills the points from anchor a (control a2) to anchor b (control b2) and draws.
  void Curve(engine::Vector2 a, engine::Vector2 a2, engine::Vector2 b, engine::Vector2 b2);
};

class EMSLocaleConnectorView : public EMSConnectorView {
 public:
  EMSLocaleNodeView* startLocale = nullptr;
  EMSLocaleNodeView* endLocale = nullptr;
  const LocaleConnection* datum = nullptr;
  void Init(EMSLocaleNodeView* from, EMSLocaleNodeView* to, const LocaleConnection* record);
  void Redraw() override;
};

class EMSPropertyConnectorView : public EMSConnectorView {
 public:
  EMSPropertyNodeView* startProperty = nullptr;
  EMSPropertyNodeView* endProperty = nullptr;
  const PropertyConnection* datum = nullptr;
  std::vector<engine::Color> lineColors;
  int32_t counter = 0;
  engine::Color darkCol;
  void Init(EMSPropertyNodeView* from, EMSPropertyNodeView* to, const PropertyConnection* record);
  void Redraw() override;
  // The flow step of a frame: every fifth frame the dark segments move one on.
  void Flow(int64_t frame);
};

// The graph editor of the loaded electrical model: a circle per node (sub-nodes around
// it, property dots on its rim) and a curve per wire and property link. It edits the
// controller's definition records in memory and rebuilds the model from them; it stores
// nothing itself. Views are data: `EMSEditorCanvas` draws them on the main UI canvas.
class EMSWebEditor {
 public:
  static const engine::Color localeNormal, localeHover, localeSelected, propertyNormal,
      propertyHover, depPropertyNormal, depPropertyConnected, depPropertyHover,
      depPropertyConnectedHover, propertySelected, localeLineCol, propertyLineCol;

  explicit EMSWebEditor(SystemController& controller);
  ~EMSWebEditor();

  EMSCanvasObject* currentSelection = nullptr;
  std::vector<std::unique_ptr<EMSLocaleNodeView>> locales;
  std::vector<std::unique_ptr<EMSConnectorView>> connectors;
  // The node container's pan offset on the canvas.
  engine::Vector2 containerOffset;
  // Shown while an object is selected.
  bool optionsPanelShown = false;

  // Rebuilds the live model and builds the views.
  void Init();
  void BuildView();
  void RedrawAll();
  void Redraw(EMSLocaleNodeView* node);
  void Selected(EMSCanvasObject* object);
  EMSLocaleNodeView* GetLocaleNode(const std::vector<int32_t>& path);
  EMSPropertyNodeView* GetPropertyNode(const std::vector<int32_t>& path, const std::string& name);
  // The per-frame redraw of every connector (with the flow step on `frame`).
  void RedrawConnectors(int64_t frame);
  // Panning the canvas background.
  void DragCanvas(engine::Vector2 delta) { containerOffset = containerOffset + delta; }
  void Close();
  // Counts the builds and rebuilds of the views: a drawing of older views is stale.
  uint64_t generation() const { return generation_; }

  SystemController& controller() { return controller_; }
  // The options of the selected object.
  EMSOptionsPanel& optionsPanel() { return *optionsPanel_; }

 private:
  SystemController& controller_;
  std::unique_ptr<EMSOptionsPanel> optionsPanel_;
  // Connections already reported as naming no node.
  std::set<std::string> unresolvedLogged_;
  uint64_t generation_ = 0;
  void Unresolved(const std::string& what);
};

}  // namespace Quorvanta::Electrical
