/*
 * Mirrors the node editor's views as UI objects and keeps them in step. Open builds the fixed
 * frame of background, layer, panel and close button; Sync then runs every frame and after pointer
 * input. When the editor's generation differs from the one last built, Sync throws the drawn
 * shapes away and builds them anew, otherwise it only moves and recolours them. The drawn entries
 * hold raw pointers into the editor's views, so they are valid for one generation only.
 */
#include "diagrams/authoring/EMSEditorCanvas.h"

#include <cmath>

#include "core/SystemModule.h"
#include "diagrams/authoring/EMSCanvasTarget.h"
#include "diagrams/authoring/EMSPanelCanvas.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "electrical/SystemController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::Electrical {

QV_REGISTER_TYPES(EMSEditorCanvas) {
  engine::RegisterClass<EMSEditorCanvas>("Quorvanta.Electrical.EMSEditorCanvas", kSystemModule,
                                         registry);
}

namespace {

using engine::RectTransform;
using engine::Vector2;

constexpr float kPi = 3.14159265358979f;

RectTransform* RectOf(engine::SceneObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

// Stretches the rectangle over its parent, less `right` at the right edge.
void Fill(RectTransform* rect, float right) {
  if (rect == nullptr) return;
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->pivot({0.5f, 0.5f});
  rect->offsetMin({0.0f, 0.0f});
  // The offset is measured from the parent's right edge, so a `right` of 300 gives -300 and leaves
  // a strip 300 wide uncovered.
  rect->offsetMax({-right, 0.0f});
}

// A rectangle of that size centred on `at`, measured from the parent's centre.
void Centre(RectTransform* rect, Vector2 at, Vector2 size) {
  if (rect == nullptr) return;
  rect->anchorMin({0.5f, 0.5f});
  rect->anchorMax({0.5f, 0.5f});
  rect->pivot({0.5f, 0.5f});
  rect->sizeDelta(size);
  rect->anchoredPosition(at);
}

}  // namespace

EMSEditorCanvas* EMSEditorCanvas::Open(EMSWebEditor& editor, SystemController& controller) {
  engine::Transform* parent = nullptr;
  if (UI::WindowManager* windows = UI::WindowManager::Instance()) parent = windows->transform();
  engine::SceneObject* root = engine::UIFactory::CreateUIObject(kObjectName, parent);
  Fill(RectOf(root), 0.0f);
  auto* canvas = root->AddComponent<EMSEditorCanvas>();
  // Must be set before the Sync at the end of Open, which returns at once without an editor and
  // would leave the canvas empty.
  canvas->editor = &editor;
  canvas->controller = &controller;

  // The graph: its background takes the pans, the layer above holds the drawn views.
  engine::Image* back = engine::UIFactory::CreateImage(root->transform(), "NodeCanvas");
  back->color(engine::Color(0.12f, 0.12f, 0.15f, 0.92f));
  canvas->graph_ = back->rectTransform();
  Fill(canvas->graph_.get(), EMSPanelCanvas::kWidth);
  // The target's object stays null, which marks it as the background; its generation is then not
  // compared and needs no value.
  auto* pan = back->sceneObject()->AddComponent<EMSCanvasTarget>();
  pan->host = canvas;
  engine::SceneObject* layer =
      engine::UIFactory::CreateUIObject("NodeContainer", back->transform());
  canvas->layer_ = RectOf(layer);
  Fill(canvas->layer_.get(), 0.0f);

  canvas->panel_ = EMSPanelCanvas::Create(root->transform(), editor);

  engine::Button* close = engine::UIFactory::CreateButton(root->transform(), "Close", "Close");
  if (RectTransform* rect = close->rectTransform()) {
    rect->anchorMin({0.0f, 1.0f});
    rect->anchorMax({0.0f, 1.0f});
    rect->pivot({0.0f, 1.0f});
    rect->sizeDelta({100.0f, 30.0f});
    rect->anchoredPosition({10.0f, -10.0f});
  }
  // The listener holds a Ref and tests it when clicked, along with the controller, so it does
  // nothing once either is gone.
  engine::Ref<EMSEditorCanvas> self(canvas);
  close->onClick.AddListener(canvas, engine::Delegate<>([self] {
                               if (self && self->controller) self->controller->CloseEditor();
                             }));
  canvas->close_ = close->sceneObject();
  root->transform()->SetAsLastSibling();
  // built_ starts at UINT64_MAX, which differs from the editor's generation, so this first Sync
  // builds the shapes.
  canvas->Sync();
  return canvas;
}

EMSEditorCanvas* EMSEditorCanvas::Shown() {
  UI::WindowManager* windows = UI::WindowManager::Instance();
  engine::Transform* node = windows ? windows->transform()->Find(kObjectName) : nullptr;
  auto* canvas = node ? node->sceneObject()->GetComponent<EMSEditorCanvas>() : nullptr;
  // Close sets the editor to null, so a closed canvas counts as not shown even while its object
  // can still be found under the window manager.
  return canvas && canvas->editor ? canvas : nullptr;
}

void EMSEditorCanvas::Close(const EMSWebEditor& editor) {
  EMSEditorCanvas* canvas = Shown();
  if (canvas == nullptr || canvas->editor != &editor) return;
  // Cutting the editor off comes first: from here on Sync returns early and the targets' Current
  // is false, so a late frame or pointer event no longer reaches the editor.
  canvas->editor = nullptr;
  if (canvas->panel_) canvas->panel_->editor = nullptr;
  canvas->drawn_.clear();
  canvas->lines_.clear();
  engine::Object::Destroy(canvas->sceneObject());
}

engine::SceneObject* EMSEditorCanvas::Find(const std::string& nameOrPath) const {
  for (const Drawn& each : drawn_) {
    // Node names need not be unique, and the first match in drawing order wins; index paths tell
    // equal names apart. Nodes come before dots in that order.
    if ((each.name == nameOrPath || each.path == nameOrPath) && each.image)
      return each.image->sceneObject();
  }
  return nullptr;
}

engine::SceneObject* EMSEditorCanvas::background() const {
  return graph_ ? graph_->sceneObject() : nullptr;
}

engine::SceneObject* EMSEditorCanvas::closeButton() const {
  return close_.get();
}

void EMSEditorCanvas::LateUpdate() {
  Sync();
}

void EMSEditorCanvas::Sync() {
  if (editor == nullptr) return;
  // Has to come before the loop, which follows pointers into the views and may only do so when
  // they belong to the current generation.
  if (built_ != editor->generation()) Build();
  for (const Drawn& each : drawn_) {
    if (!each.image || each.object == nullptr) continue;
    Vector2 at;
    if (auto* node = dynamic_cast<EMSLocaleNodeView*>(each.object)) at = node->CanvasPosition();
    if (auto* dot = dynamic_cast<EMSPropertyNodeView*>(each.object)) at = dot->CanvasPosition();
    // Position and size are written anew each time, but not the rotation, so a dot keeps the angle
    // DrawProperty gave it.
    Centre(each.image->rectTransform(), at, each.object->size);
    each.image->color(each.object->color);
  }
  PlaceLines();
  if (panel_) panel_->Sync();
}

void EMSEditorCanvas::Clear() {
  for (Drawn& each : drawn_) {
    if (each.image) engine::Object::Destroy(each.image->sceneObject());
  }
  for (Line& line : lines_) {
    for (auto& bar : line.bars) {
      if (bar) engine::Object::Destroy(bar->sceneObject());
    }
  }
  drawn_.clear();
  lines_.clear();
}

void EMSEditorCanvas::Build() {
  Clear();
  // Set before anything is drawn, because MakeShape copies it into each target; with the old
  // number the new shapes would ignore their clicks.
  built_ = editor->generation();
  // Curves lie below the nodes, and dots above them so that they take their own clicks.
  for (const auto& connector : editor->connectors) {
    if (connector) DrawConnector(*connector);
  }
  for (size_t i = 0; i < editor->locales.size(); ++i) {
    if (editor->locales[i]) DrawLocale(*editor->locales[i], std::to_string(i));
  }
  for (size_t i = 0; i < editor->locales.size(); ++i) {
    if (!editor->locales[i]) continue;
    // Dots of every level, in the nodes' order.
    std::vector<std::pair<EMSLocaleNodeView*, std::string>> open = {
        {editor->locales[i].get(), std::to_string(i)}};
    while (!open.empty()) {
      auto [node, path] = open.back();
      open.pop_back();
      for (const auto& dot : node->properties) {
        if (dot) DrawProperty(*dot, node->label, path);
      }
      // Children are pushed last to first so that the stack yields them in order: for node 0 with
      // two children, 0.1 goes in before 0.0, and 0.0 is taken out first. This gives the same
      // depth-first order as DrawLocale.
      for (size_t c = node->children.size(); c-- > 0;) {
        if (node->children[c])
          open.emplace_back(node->children[c].get(), path + "." + std::to_string(c));
      }
    }
  }
}

engine::Image* EMSEditorCanvas::MakeShape(EMSCanvasObject& object, const std::string& name) {
  engine::Image* image = engine::UIFactory::CreateImage(layer_.get(), name);
  image->color(object.color);
  auto* target = image->sceneObject()->AddComponent<EMSCanvasTarget>();
  target->object = &object;
  target->host = this;
  target->generation = built_;
  return image;
}

void EMSEditorCanvas::DrawLocale(EMSLocaleNodeView& node, const std::string& path) {
  engine::Image* image = MakeShape(node, "Locale " + path);
  engine::Text* label = engine::UIFactory::CreateText(image->transform(), "Label", node.label);
  // The label covers the whole square, so it must let the pointer through to the target on the
  // image below it.
  label->raycastTarget = false;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->color(engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
  Fill(label->rectTransform(), 0.0f);
  drawn_.push_back({&node, node.label, path, image});
  for (size_t c = 0; c < node.children.size(); ++c) {
    if (node.children[c]) DrawLocale(*node.children[c], path + "." + std::to_string(c));
  }
}

void EMSEditorCanvas::DrawProperty(EMSPropertyNodeView& dot, const std::string& owner,
                                   const std::string& path) {
  const std::string kind(MeasurableName(dot.key));
  engine::Image* image = MakeShape(dot, "Property " + path + "/" + kind);
  // The angle is set only here; a changed dot.rotation shows after the next Build.
  if (RectTransform* rect = image->rectTransform())
    rect->localRotation(engine::Quaternion::Euler(0.0f, 0.0f, dot.rotation));
  drawn_.push_back({&dot, owner + "/" + kind, path + "/" + kind, image});
}

void EMSEditorCanvas::DrawConnector(EMSConnectorView& connector) {
  Line line;
  line.connector = &connector;
  // Each pair of neighbouring points gets a bar: four points make three bars, and none or one make
  // no bar. Writing i + 1 on the left avoids the unsigned wrap of size() - 1 on an empty list.
  for (size_t i = 0; i + 1 < connector.linePoints.size(); ++i) {
    engine::Image* bar = engine::UIFactory::CreateImage(layer_.get(), "Connector");
    bar->raycastTarget = false;
    line.bars.emplace_back(bar);
  }
  lines_.push_back(std::move(line));
}

void EMSEditorCanvas::PlaceLines() {
  for (Line& line : lines_) {
    const EMSConnectorView* connector = line.connector;
    for (size_t i = 0; i < line.bars.size(); ++i) {
      engine::Image* bar = line.bars[i].get();
      if (bar == nullptr) continue;
      // The bars were counted at Build, so linePoints must keep at least one more entry than there
      // are bars until the next rebuild.
      const Vector2 a = connector->linePoints[i];
      const Vector2 b = connector->linePoints[i + 1];
      const Vector2 d = b - a;
      // From (0, 0) to (30, 40) the bar is 50 long, centred on (15, 20) and turned by about 53
      // degrees. Two equal points give length 0 and angle 0.
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      Centre(bar->rectTransform(), Vector2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f),
             Vector2(length, kLineWidth));
      if (RectTransform* rect = bar->rectTransform()) {
        const float degrees = std::atan2(d.y, d.x) * 180.0f / kPi;
        rect->localRotation(engine::Quaternion::Euler(0.0f, 0.0f, degrees));
      }
      bar->color(connector->line.SegmentColor(i));
    }
  }
}

}  // namespace Quorvanta::Electrical
