/*
 * Builds and drives an editable graph of the loaded electrical model, turning its nodes and
 * properties into circles and dots and its connections into curves. BuildView pairs live nodes
 * with their definition records and then resolves each connection's path to views, so nodes must
 * exist before connectors. Views refer to each other and to the records by raw pointer, which is
 * why a rebuild drops connectors along with the nodes they end on. Pointer events pass through the
 * editor's single selection, and a finished drag writes the position back into the record. Curves
 * are recomputed from current positions on each RedrawConnectors call, so moving a node needs no
 * further notice.
 */
#include "diagrams/authoring/EMSWebEditor.h"

#include <cmath>
#include <numbers>

#include "diagrams/authoring/EMSOptionsPanel.h"
#include "electrical/SystemController.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ModelStates.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Log.h"

namespace Quorvanta::Electrical {

using engine::Color;
using engine::Vector2;

// Node colours are translucent and hovering raises the alpha from 0.78 to 0.9; the property dot
// colours below are opaque.
const Color EMSWebEditor::localeNormal(1, 1, 1, 0.78f);
const Color EMSWebEditor::localeHover(1, 1, 1, 0.9f);
const Color EMSWebEditor::localeSelected(0.2f, 0.2f, 1, 0.78f);
const Color EMSWebEditor::propertyNormal(0, 1, 1, 1);
const Color EMSWebEditor::propertyHover(0.3f, 1, 1, 1);
// A dependent dot rests in this colour until its property has at least one source, then in the
// connected colour below.
const Color EMSWebEditor::depPropertyNormal(1, 0.922f, 0.016f, 1);
const Color EMSWebEditor::depPropertyConnected(0, 1, 0, 1);
const Color EMSWebEditor::depPropertyHover(1, 0.3f, 1, 1);
const Color EMSWebEditor::depPropertyConnectedHover(0.3f, 1, 0.3f, 1);
const Color EMSWebEditor::propertySelected(0.2f, 0.2f, 1, 1);
const Color EMSWebEditor::localeLineCol(1, 1, 0, 1);
const Color EMSWebEditor::propertyLineCol(1, 0, 1, 1);

namespace {

// Radians per degree: multiplying converts degrees to radians, dividing converts back, as the dot
// spacing in the node's Init does.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

Vector2 Scaled(Vector2 v, float s) {
  return Vector2(v.x * s, v.y * s);
}

std::string PathText(const std::vector<int32_t>& path) {
  std::string text = "[";
  for (size_t i = 0; i < path.size(); ++i)
    text += (i ? "," : "") + std::to_string(path[i]);
  return text + "]";
}

}  // namespace

// Sine gives x and cosine gives y, so 0 yields (0, 1), 90 yields (1, 0) and 270 yields (-1, 0).
Vector2 EditorDirection(float degrees) {
  return Vector2(std::sin(degrees * kDegrees), std::cos(degrees * kDegrees));
}

// --- Property dots

void EMSPropertyNodeView::Init(EMSLocaleNodeView* owner, std::shared_ptr<PhysicalProperty> value,
                               Measurable kind, float angle) {
  parent = owner;
  editor = owner ? owner->editor : nullptr;
  property = std::move(value);
  key = kind;
  size = Vector2(kSize, kSize);
  angleOffset = angle;
  // The dot's centre sits on the owner's rim, so the owner must have set its radius before it
  // creates its dots.
  position = Scaled(EditorDirection(angle), owner ? owner->radius : 0.0f);
  auto* dependent = dynamic_cast<DependentPhysicalProperty*>(property.get());
  isDependent = dependent != nullptr;
  // Taken once here: a later change to the property's sources shows only after the dot is built
  // again.
  connected = dependent && !dependent->dependentOn.empty();
  rotation = isDependent ? 180.0f - angleOffset : 0.0f;
  color = RestColor();
  // Only a top-level node's dots get a record, since nodes with a parent are created without a
  // datum. The pointer aims into the owner's propertyValues and holds only while those elements
  // stay in place.
  if (owner && owner->datum && !owner->parent) {
    for (PropertyDatum& record : owner->datum->propertyValues) {
      if (record.name == MeasurableName(kind)) {
        datum = &record;
        break;
      }
    }
  }
}

Color EMSPropertyNodeView::RestColor() const {
  if (!isDependent) return EMSWebEditor::propertyNormal;
  return connected ? EMSWebEditor::depPropertyConnected : EMSWebEditor::depPropertyNormal;
}

Vector2 EMSPropertyNodeView::CanvasPosition() const {
  return (parent ? parent->CanvasPosition() : Vector2()) + position;
}

void EMSPropertyNodeView::OnPointerEnter() {
  if (selected) return;
  if (!isDependent)
    color = EMSWebEditor::propertyHover;
  else
    color = connected ? EMSWebEditor::depPropertyConnectedHover : EMSWebEditor::depPropertyHover;
}

void EMSPropertyNodeView::OnPointerExit() {
  if (!selected) color = RestColor();
}

// The editor is told first so that it can deselect the previous object; the selected state and
// colour are set afterwards. Clicking the dot that is already selected skips that deselection.
void EMSPropertyNodeView::OnPointerClick(bool primary) {
  if (!primary) return;
  if (editor) editor->Selected(this);
  selected = true;
  color = EMSWebEditor::propertySelected;
}

void EMSPropertyNodeView::Deselect() {
  selected = false;
  color = RestColor();
}

// --- Node circles

void EMSLocaleNodeView::Init(std::shared_ptr<Locale> node, LocaleDatum* record,
                             EMSLocaleNodeView* owner, float angle) {
  locale = std::move(node);
  datum = record;
  parent = owner;
  if (owner) editor = owner->editor;
  // The radius grows with the depth of nesting: depth 0 gives 20, depth 2 gives 40. Child
  // placement and dot spacing below both depend on it.
  childDepth = locale ? locale->GetChildDepth(0) : 0;
  radius = baseRadius + 10.0f * static_cast<float>(childDepth);
  size = Vector2(2 * radius, 2 * radius);
  label = locale ? locale->name : std::string();
  color = EMSWebEditor::localeNormal;
  if (datum) {
    // Entries 0 and 1 are x and y and entry 3 is the rotation offset; entry 2 is not read here.
    // Missing coordinates count as 0.
    const auto& cached = datum->cachedEditorPosition;
    position = Vector2(cached.size() > 0 ? cached[0] : 0.0f, cached.size() > 1 ? cached[1] : 0.0f);
    if (cached.size() >= 4) rotationOffset = cached[3];
    angleOffset = 0.0f;
  } else {
    angleOffset = rotationOffset + angle;
    // The distance is this node's radius plus that of a parent one level deeper, so the two
    // circles touch. A leaf gets 20 + 20 + 10 = 50 from the centre of a parent with radius 30.
    position = Scaled(EditorDirection(angleOffset),
                      radius + baseRadius + 10.0f * static_cast<float>(childDepth + 1));
  }
  if (!locale) return;
  const size_t n = locale->children.size();
  // A node with a parent reserves one extra slot, the one pointing back at that parent, so its
  // children do not land on it.
  const size_t h = parent ? 1 : 0;
  for (size_t i = 0; i < n; ++i) {
    auto child = std::make_unique<EMSLocaleNodeView>();
    child->editor = editor;
    const float step = 360.0f / static_cast<float>(n + h);
    // Angles are absolute on the canvas, so the node's own angle is passed down. A nested node at
    // 90 with two children has a step of 120 and puts them at 30 and 150, leaving 270, towards its
    // parent, free. Children get no record; dragging and saving go through the top-level node.
    child->Init(locale->children[i], nullptr, this,
                angle - 180.0f + step * static_cast<float>(i + h));
    children.push_back(std::move(child));
  }
  const size_t m = locale->properties.size();
  // Half the angle, in degrees, that one dot covers on the rim. At radius 20 it is asin(5 / 20),
  // about 14.5, so neighbouring dots stand about 29 degrees apart.
  const float half = std::asin(kPropertyRadius / radius) / kDegrees;
  size_t j = 0;
  for (const auto& [kind, value] : locale->properties) {
    auto dot = std::make_unique<EMSPropertyNodeView>();
    // Centres the row of dots on 270, the left side, turned by the node's angle. Three dots get
    // offsets -1, 0 and 1; two get -1 and 0, so an even count leans to one side.
    const float offset = static_cast<float>(j) - std::floor(static_cast<float>(m) * 0.5f);
    dot->Init(this, value, kind, 2 * half * offset + 270.0f + angle);
    properties.push_back(std::move(dot));
    ++j;
  }
}

// Changes the record and the shown label but not the live Locale, from which Init takes the label
// when the view is built again.
void EMSLocaleNodeView::ChangeName(const std::string& newName) {
  if (datum) datum->name = newName;
  label = newName;
}

// Positions are offsets from the parent, so the sum climbs to the top-level node and adds the pan
// offset once there. Moving a top-level node therefore carries its children and dots along.
Vector2 EMSLocaleNodeView::CanvasPosition() const {
  if (parent) return parent->CanvasPosition() + position;
  return (editor ? editor->containerOffset : Vector2()) + position;
}

EMSLocaleNodeView* EMSLocaleNodeView::GetLocaleNode(const std::vector<int32_t>& path,
                                                    size_t depth) {
  // A path used up at this depth names this node itself; an index out of range gives null rather
  // than a nearby node.
  if (depth >= path.size()) return this;
  const int32_t i = path[depth];
  if (i < 0 || static_cast<size_t>(i) >= children.size()) return nullptr;
  return children[static_cast<size_t>(i)]->GetLocaleNode(path, depth + 1);
}

EMSPropertyNodeView* EMSLocaleNodeView::GetPropertyNode(const std::vector<int32_t>& path,
                                                        size_t depth, const std::string& name) {
  EMSLocaleNodeView* node = GetLocaleNode(path, depth);
  if (!node) return nullptr;
  for (const auto& dot : node->properties)
    if (MeasurableName(dot->key) == name) return dot.get();
  return nullptr;
}

// Searches the whole subtree, because a wire or link may end on a nested node or on one of its
// dots.
bool EMSLocaleNodeView::IsConnectedBy(const EMSConnectorView& connector) const {
  if (const auto* wire = dynamic_cast<const EMSLocaleConnectorView*>(&connector)) {
    if (wire->startLocale == this || wire->endLocale == this) return true;
  } else if (const auto* link = dynamic_cast<const EMSPropertyConnectorView*>(&connector)) {
    if ((link->startProperty && link->startProperty->parent == this) ||
        (link->endProperty && link->endProperty->parent == this))
      return true;
  }
  for (const auto& child : children)
    if (child->IsConnectedBy(connector)) return true;
  return false;
}

EMSLocaleNodeView* EMSLocaleNodeView::Top() {
  EMSLocaleNodeView* node = this;
  while (node->parent && !node->datum)
    node = node->parent;
  return node;
}

void EMSLocaleNodeView::OnPointerEnter() {
  if (!selected) color = EMSWebEditor::localeHover;
}

void EMSLocaleNodeView::OnPointerExit() {
  if (!selected) color = EMSWebEditor::localeNormal;
}

void EMSLocaleNodeView::OnPointerClick(bool primary) {
  // A drag sets ignoreClick so that the click which follows it does not select the node. The flag
  // is used up here, so the next primary click selects again.
  if (!primary || ignoreClick) {
    ignoreClick = false;
    return;
  }
  if (editor) editor->Selected(this);
  selected = true;
  color = EMSWebEditor::localeSelected;
}

// Only the topmost node moves, whichever nested node was grabbed. Each node on the way up gets
// ignoreClick, so a click reaching any of them after the drag is swallowed once.
void EMSLocaleNodeView::OnDrag(Vector2 delta) {
  EMSLocaleNodeView* node = this;
  node->ignoreClick = true;
  while (node->parent && !node->datum) {
    node = node->parent;
    node->ignoreClick = true;
  }
  node->position = node->position + delta;
}

void EMSLocaleNodeView::OnEndDrag() {
  EMSLocaleNodeView* top = Top();
  if (!top->datum) return;
  auto& cached = top->datum->cachedEditorPosition;
  // Grows a short list to hold x and y but never shortens a longer one, so a stored rotation
  // offset in entry 3 survives the drag.
  if (cached.size() < 2) cached.resize(2, 0.0f);
  cached[0] = top->position.x;
  cached[1] = top->position.y;
}

void EMSLocaleNodeView::Deselect() {
  selected = false;
  color = EMSWebEditor::localeNormal;
}

// --- Connectors

void EMSConnectorView::Curve(Vector2 a, Vector2 a2, Vector2 b, Vector2 b2) {
  // Evaluates a cubic Bezier curve at 21 points, t running from 0 to 1 in steps of 0.05. The
  // weights sum to 1: at i = 10 they are 0.125, 0.375, 0.375 and 0.125, and the ends fall exactly
  // on a and b.
  for (size_t i = 0; i < linePoints.size(); ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    const float u = 1.0f - t;
    linePoints[i] = Scaled(a, u * u * u) + Scaled(a2, 3 * u * u * t) + Scaled(b2, 3 * u * t * t) +
                    Scaled(b, t * t * t);
  }
  line.points.assign(linePoints.begin(), linePoints.end());
  line.Draw();
}

void EMSLocaleConnectorView::Init(EMSLocaleNodeView* from, EMSLocaleNodeView* to,
                                  const LocaleConnection* record) {
  start = startLocale = from;
  end = endLocale = to;
  datum = record;
  line.name = "Connector";
  line.width = 2.0f;
  line.segmentColors = {EMSWebEditor::localeLineCol};
}

// Each end is anchored on the rim in the direction of the node's angleOffset, with its control
// point further out by half the distance between centres, so the curve leaves the circle at a
// right angle. Nodes 200 apart get controls 100 out. Both ends must be non-null, which the editor
// checks before creating the view.
void EMSLocaleConnectorView::Redraw() {
  const Vector2 p = startLocale->CanvasPosition();
  const Vector2 q = endLocale->CanvasPosition();
  const float length = Vector2::Distance(p, q);
  const Vector2 da = EditorDirection(startLocale->angleOffset);
  const Vector2 db = EditorDirection(endLocale->angleOffset);
  const Vector2 a = p + Scaled(da, startLocale->radius);
  const Vector2 b = q + Scaled(db, endLocale->radius);
  Curve(a, a + Scaled(da, 0.5f * length), b, b + Scaled(db, 0.5f * length));
}

void EMSPropertyConnectorView::Init(EMSPropertyNodeView* from, EMSPropertyNodeView* to,
                                    const PropertyConnection* record) {
  start = startProperty = from;
  end = endProperty = to;
  datum = record;
  line.name = "Connector";
  line.width = 2.0f;
  line.blend = true;
  const Color& c = EMSWebEditor::propertyLineCol;
  darkCol = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.0f);
  // One colour for each of the 20 segments between the 21 curve points.
  lineColors.assign(20, c);
  line.segmentColors = lineColors;
}

void EMSPropertyConnectorView::Redraw() {
  const Vector2 p = startProperty->CanvasPosition();
  const Vector2 q = endProperty->CanvasPosition();
  const float length = Vector2::Distance(p, q);
  const Vector2 da = EditorDirection(startProperty->angleOffset);
  const Vector2 db = EditorDirection(endProperty->angleOffset);
  const float half = EMSPropertyNodeView::kSize * 0.5f;
  const Vector2 a = p + Scaled(da, half);
  const Vector2 b = q + Scaled(db, half);
  Curve(a, a + Scaled(da, 0.5f * length), b, b + Scaled(db, 0.5f * length));
}

// Darkens each fourth segment and shifts the pattern by one on frames divisible by 5. With counter
// 0, segments 0, 4, 8, 12 and 16 are dark, next 1, 5, 9, 13 and 17; the pattern repeats after four
// steps, or 20 frames.
void EMSPropertyConnectorView::Flow(int64_t frame) {
  if (frame % 5 != 0) return;
  for (size_t i = 0; i < lineColors.size(); ++i)
    lineColors[i] =
        static_cast<int32_t>(i % 4) == counter ? darkCol : EMSWebEditor::propertyLineCol;
  line.segmentColors = lineColors;
  counter = (counter + 1) % 4;
}

// --- The editor

EMSWebEditor::EMSWebEditor(SystemController& controller)
    : controller_(controller), optionsPanel_(std::make_unique<EMSOptionsPanel>(*this)) {}

// Defined here because the header only forward-declares EMSOptionsPanel, and unique_ptr needs the
// complete type to delete it.
EMSWebEditor::~EMSWebEditor() = default;

void EMSWebEditor::Init() {
  ModelStates::Rebuild(controller_);
  BuildView();
}

// Logs each distinct message once in the editor's lifetime. Close leaves the set alone, so
// rebuilding the views does not repeat the warnings.
void EMSWebEditor::Unresolved(const std::string& what) {
  if (unresolvedLogged_.insert(what).second)
    engine::Log::Warning("Model editor: " + what + " names no node and is not drawn");
}

// Appends to the view lists without emptying them, so RedrawAll calls Close first. The generation
// rises even when there is no definition to draw.
void EMSWebEditor::BuildView() {
  ++generation_;
  const std::shared_ptr<SystemDefinition> d = controller_.systemDefinition;
  if (!d) return;
  const size_t plain = d->locales.size();
  for (size_t i = 0; i < controller_.locales.size(); ++i) {
    auto node = std::make_unique<EMSLocaleNodeView>();
    node->editor = this;
    LocaleDatum* record = nullptr;
    // Live nodes are matched to records by index: the plain locales come first, then the
    // parametric ones. With 3 plain locales, live node 4 takes parametric record 1. A node beyond
    // both lists has no record, so its dragged position is not stored.
    if (i < plain)
      record = d->locales[i].get();
    else if (i - plain < d->parametricLocales.size())
      record = d->parametricLocales[i - plain].get();
    node->Init(controller_.locales[i], record, nullptr, 0.0f);
    locales.push_back(std::move(node));
  }
  for (const LocaleConnection& c : d->localeConnections) {
    EMSLocaleNodeView* from = GetLocaleNode(c.start);
    EMSLocaleNodeView* to = GetLocaleNode(c.finish);
    if (!from || !to) {
      Unresolved("the wire " + PathText(c.start) + " to " + PathText(c.finish));
      continue;
    }
    auto view = std::make_unique<EMSLocaleConnectorView>();
    // The view keeps the address of the definition's own record, so it must be rebuilt once the
    // records in that list move.
    view->Init(from, to, &c);
    connectors.push_back(std::move(view));
  }
  for (const PropertyConnection& c : d->propertyConnections) {
    EMSPropertyNodeView* from = GetPropertyNode(c.sourceLocale, c.sourceName);
    EMSPropertyNodeView* to = GetPropertyNode(c.sinkLocale, c.sinkName);
    if (!from || !to) {
      Unresolved("the property link " + PathText(c.sourceLocale) + " " + c.sourceName + " to " +
                 PathText(c.sinkLocale) + " " + c.sinkName);
      continue;
    }
    auto view = std::make_unique<EMSPropertyConnectorView>();
    view->Init(from, to, &c);
    connectors.push_back(std::move(view));
  }
}

void EMSWebEditor::RedrawAll() {
  ModelStates::Rebuild(controller_);
  Close();
  BuildView();
}

// Replaces one top-level view and the connectors touching its subtree, leaving the rest alone. A
// nested node matches no slot, so for it only the generation changes.
void EMSWebEditor::Redraw(EMSLocaleNodeView* node) {
  ++generation_;
  for (auto& slot : locales) {
    if (slot.get() != node) continue;
    auto fresh = std::make_unique<EMSLocaleNodeView>();
    fresh->editor = this;
    fresh->Init(node->locale, node->datum, nullptr, 0.0f);
    // The old view is about to be destroyed, so the selection and the panel must let go of it
    // first.
    if (currentSelection == node) {
      currentSelection = nullptr;
      optionsPanel_->Clear();
    }
    // Connectors ending on the old node follow the new one.
    std::vector<std::unique_ptr<EMSConnectorView>> kept;
    // This must run before the slot is replaced, as the test walks the old node's subtree and the
    // connectors still point into it.
    for (auto& c : connectors)
      if (!node->IsConnectedBy(*c)) kept.push_back(std::move(c));
    connectors = std::move(kept);
    // Destroys the old view, so the node argument must not be used from here on.
    slot = std::move(fresh);
    const std::shared_ptr<SystemDefinition> d = controller_.systemDefinition;
    if (!d) return;
    for (const LocaleConnection& c : d->localeConnections) {
      EMSLocaleNodeView* from = GetLocaleNode(c.start);
      EMSLocaleNodeView* to = GetLocaleNode(c.finish);
      // Recreates just the connectors dropped above, those with at least one end under the new
      // view. Unresolved paths are skipped silently, since BuildView has reported them.
      if (!from || !to || (from->Top() != slot.get() && to->Top() != slot.get())) continue;
      auto view = std::make_unique<EMSLocaleConnectorView>();
      view->Init(from, to, &c);
      connectors.push_back(std::move(view));
    }
    for (const PropertyConnection& c : d->propertyConnections) {
      EMSPropertyNodeView* from = GetPropertyNode(c.sourceLocale, c.sourceName);
      EMSPropertyNodeView* to = GetPropertyNode(c.sinkLocale, c.sinkName);
      if (!from || !to || (from->parent->Top() != slot.get() && to->parent->Top() != slot.get()))
        continue;
      auto view = std::make_unique<EMSPropertyConnectorView>();
      view->Init(from, to, &c);
      connectors.push_back(std::move(view));
    }
    return;
  }
}

// The old object is deselected first and the panel is filled while currentSelection still names
// it. A null object clears the selection and hides the panel.
void EMSWebEditor::Selected(EMSCanvasObject* object) {
  if (currentSelection && currentSelection != object) currentSelection->Deselect();
  optionsPanelShown = object != nullptr;
  optionsPanel_->EditObject(object);
  currentSelection = object;
}

// The first entry picks a top-level node and later ones pick children: {2, 0, 1} is the third
// node's first child's second child. An empty path names nothing.
EMSLocaleNodeView* EMSWebEditor::GetLocaleNode(const std::vector<int32_t>& path) {
  if (path.empty() || path[0] < 0 || static_cast<size_t>(path[0]) >= locales.size()) return nullptr;
  return locales[static_cast<size_t>(path[0])]->GetLocaleNode(path, 1);
}

EMSPropertyNodeView* EMSWebEditor::GetPropertyNode(const std::vector<int32_t>& path,
                                                   const std::string& name) {
  EMSLocaleNodeView* node = GetLocaleNode(path);
  // Passing the full path length as the depth makes the lookup stop at the node already found and
  // search its own dots.
  return node ? node->GetPropertyNode(path, path.size(), name) : nullptr;
}

void EMSWebEditor::RedrawConnectors(int64_t frame) {
  for (const auto& connector : connectors) {
    connector->Redraw();
    if (auto* link = dynamic_cast<EMSPropertyConnectorView*>(connector.get())) link->Flow(frame);
  }
}

// Clears the panel and the selection before destroying the views they may refer to, and drops
// connectors before the nodes they point at. The pan offset is kept, so a redraw does not shift
// the canvas.
void EMSWebEditor::Close() {
  ++generation_;
  optionsPanel_->Clear();
  currentSelection = nullptr;
  optionsPanelShown = false;
  connectors.clear();
  locales.clear();
}

}  // namespace Quorvanta::Electrical
