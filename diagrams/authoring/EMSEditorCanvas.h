#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::Electrical {

class EMSCanvasObject;
class EMSConnectorView;
class EMSLocaleNodeView;
class EMSPanelCanvas;
class EMSPropertyNodeView;
class EMSWebEditor;
class SystemController;

// The node editor drawn on the main UI canvas: a full-screen layer with the graph (a square
// per node with its name, a dot per property, each curve as a chain of thin bars), the
// options panel and a close button. Nodes and dots take the pointer through their targets;
// the layer follows the editor's views every frame and draws them again after a rebuild.
class EMSEditorCanvas : public engine::Behaviour {
 public:
  QV_CLONEABLE(EMSEditorCanvas)

  static constexpr const char* kObjectName = "EMSWebEditor";
  static constexpr float kLineWidth = 2.0f;

  // Draws `editor` over the main UI; its close button closes the controller's editor.
  static EMSEditorCanvas* Open(EMSWebEditor& editor, SystemController& controller);
  // The layer drawn for `editor`, taken off the screen; the editor must not be used by it
  // afterwards (it goes with the controller's close).
  static void Close(const EMSWebEditor& editor);
  // The drawn editor over the main UI, or null.
  static EMSEditorCanvas* Shown();

  EMSWebEditor* editor = nullptr;
  engine::Ref<SystemController> controller;

  // One drawn node or dot: what it shows, its name ("Gas valve", or "Gas valve/pd" for a
  // dot) and its locale index path ("0", "0.1").
  struct Drawn {
    EMSCanvasObject* object = nullptr;
    std::string name;
    std::string path;
    engine::Ref<engine::Image> image;
  };
  const std::vector<Drawn>& drawn() const { return drawn_; }
  // The first drawn node or dot with that name or path; null when none.
  engine::SceneObject* Find(const std::string& nameOrPath) const;
  // The graph's background, whose drags pan it.
  engine::SceneObject* background() const;
  EMSPanelCanvas* panel() const { return panel_.get(); }
  engine::SceneObject* closeButton() const;
  // The editor's view generation the scene objects were drawn from.
  uint64_t builtGeneration() const { return built_; }

  // Draws again after a rebuild of the views, else moves and recolours what is drawn.
  void Sync();
  void LateUpdate() override;

 private:
  void Build();
  void Clear();
  void DrawLocale(EMSLocaleNodeView& node, const std::string& path);
  void DrawProperty(EMSPropertyNodeView& dot, const std::string& owner, const std::string& path);
  void DrawConnector(EMSConnectorView& connector);
  engine::Image* MakeShape(EMSCanvasObject& object, const std::string& name);
  void PlaceLines();

  struct Line {
    EMSConnectorView* connector = nullptr;
    std::vector<engine::Ref<engine::Image>> bars;
  };
  std::vector<Drawn> drawn_;
  std::vector<Line> lines_;
  engine::Ref<engine::RectTransform> graph_;
  engine::Ref<engine::RectTransform> layer_;
  engine::Ref<EMSPanelCanvas> panel_;
  engine::Ref<engine::SceneObject> close_;
  uint64_t built_ = UINT64_MAX;
};

}  // namespace Quorvanta::Electrical
