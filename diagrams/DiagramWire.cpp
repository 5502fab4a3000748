#include "diagrams/DiagramWire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ActivityController.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "electrical/model/PhysicalProperty.h"
#include "electrical/model/Terminal.h"
#include "instruments/GlobalWireUtility.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const engine::Color kWhite{1, 1, 1, 1};

bool SamePoint(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy < 1e-10f;
}

// The first icon of the diagram bound to `node` with more markers than `index`.
DiagramTerminal* FindMarker(WireDiagram& view, const Electrical::Locale* node, int32_t index,
                            LocaleIconOverlayElementView*& icon) {
  icon = nullptr;
  if (!node) return nullptr;
  for (auto& overlay : view.localeOverlays) {
    if (overlay->loc().get() != node) continue;
    icon = overlay.get();
    if (index >= 0 && static_cast<size_t>(index) < overlay->terminals.size())
      return overlay->terminals[static_cast<size_t>(index)].get();
    return nullptr;
  }
  return nullptr;
}

Electrical::PhysicalProperty* CurrentOf(const DiagramTerminal* end) {
  if (!end) return nullptr;
  auto terminal = end->terminal.lock();
  return terminal ? terminal->FindProperty(Electrical::Measurable::current) : nullptr;
}
}  // namespace

DiagramWire::DiagramWire(WireDiagram* view) : diagramElement(view) {
  if (diagramElement) diagramElement->SetDiagramWiresDirty();
}

DiagramWire::~DiagramWire() {
  if (countedStart_ && startTerm && startTerm->overlay) --startTerm->overlay->numWires;
  if (countedEnd_ && endTerm && endTerm->overlay) --endTerm->overlay->numWires;
  if (diagramElement && diagramElement->editingWire == this) diagramElement->editingWire = nullptr;
}

const std::string& DiagramWire::id() const {
  static const std::string kNone;
  return data ? data->key : kNone;
}

void DiagramWire::Init(std::shared_ptr<WirePropertyData> record) {
  data = std::move(record);
  if (!data) return;
  data->TakeLegacyColor();
  name = data->name;
  if (!diagramElement) return;
  LocaleIconOverlayElementView* icon = nullptr;
  const auto startNode = data->startLoc();
  if (DiagramTerminal* marker =
          FindMarker(*diagramElement, startNode.get(), data->startTermInd, icon)) {
    startTerm = marker;
    ++icon->numWires;
    countedStart_ = true;
  }
  const auto endNode = data->endLoc();
  if (DiagramTerminal* marker =
          FindMarker(*diagramElement, endNode.get(), data->endTermInd, icon)) {
    endTerm = marker;
    ++icon->numWires;
    countedEnd_ = true;
  }
  FinishBinding();
}

bool DiagramWire::FinishBinding() {
  if (listening_) return true;
  if (!bound() || !startTerm->overlay || !endTerm->overlay) return false;
  if (!startTerm->overlay->terminalsReady || !endTerm->overlay->terminalsReady) return false;
  AttachListeners();
  listening_ = true;
  const bool flowing =
      EndCurrent(endTerm) > m_TerminalThreshold && EndCurrent(startTerm) > m_TerminalThreshold;
  if (flowing != animating && diagramElement) diagramElement->SetDiagramWiresDirty();
  animating = flowing;
  return true;
}

void DiagramWire::AttachListeners() {
  // Scoped: a destroyed wire is never called by its terminals' currents.
  if (auto* current = CurrentOf(startTerm))
    startListener_ = current->OnValueChanged.Connect(
        engine::Delegate<float>([this](float) { TerminalChanged(); }));
  if (auto* current = CurrentOf(endTerm))
    endListener_ = current->OnValueChanged.Connect(
        engine::Delegate<float>([this](float) { TerminalChanged(); }));
}

float DiagramWire::EndCurrent(const DiagramTerminal* end) const {
  const auto* current = CurrentOf(end);
  return current ? current->GetValue() : 0.0f;
}

void DiagramWire::TerminalChanged() {
  const bool flowing =
      EndCurrent(startTerm) > m_TerminalThreshold && EndCurrent(endTerm) > m_TerminalThreshold;
  if (flowing != animating && diagramElement) diagramElement->SetDiagramWiresDirty();
  animating = flowing;
}

const std::vector<engine::Color>& DiagramWire::ColorList() {
  const auto type = data->drawnType();
  if (type == Instruments::WireType::User_Set) return *data->colors;
  typeColors_ = Instruments::GlobalWireUtility::GetColor(type, ActivityController::GetRegion());
  return typeColors_;
}

engine::Color DiagramWire::GetColor() {
  if (!data || !data->colors || data->colors->empty()) return kWhite;
  ++stripeIndex;
  if (stripeIndex >= data->stripeLength) {
    ++colorIndex;
    stripeIndex = 0;
  }
  const auto& list = ColorList();
  if (list.empty()) return kWhite;
  if (colorIndex >= static_cast<int32_t>(list.size()) || colorIndex < 0) colorIndex = 0;
  return list[static_cast<size_t>(colorIndex)];
}

engine::Color DiagramWire::GetColorNoIncrement() {
  if (!data || !data->colors || data->colors->empty()) return kWhite;
  const auto& list = ColorList();
  if (list.empty()) return kWhite;
  if (colorIndex >= static_cast<int32_t>(list.size()) || colorIndex < 0) colorIndex = 0;
  return list[static_cast<size_t>(colorIndex)];
}

bool DiagramWire::AttachedToTerminal(const std::vector<DiagramTerminal*>& markers) const {
  return std::any_of(markers.begin(), markers.end(), [this](const DiagramTerminal* m) {
    return m && (m == startTerm || m == endTerm);
  });
}

void DiagramWire::UpdatePoints() {
  points.clear();
  if (startTerm) startPoint = startTerm->DiagramNormalizedPosition();
  if (endTerm) endPoint = endTerm->DiagramNormalizedPosition();
  points.push_back(startPoint);
  if (data && data->corners)
    points.insert(points.end(), data->corners->begin(), data->corners->end());
  points.push_back(endPoint);
  const engine::Vector2 none{-1, -1};
  if (SamePoint(startPoint, none) || SamePoint(endPoint, none)) return;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const engine::Vector2 a = points[i];
    const engine::Vector2 b = points[i + 1];
    if (a.x != b.x && a.y != b.y) {
      DrawSegment(a, {a.x, b.y});
      DrawSegment({a.x, b.y}, b);
    } else {
      DrawSegment(a, b);
    }
  }
}

void DiagramWire::DrawSegment(engine::Vector2 s, engine::Vector2 e) {
  if (!diagramElement) return;
  WireDiagram& view = *diagramElement;
  while (s.x != e.x && s.y != e.y) {
    if (std::fabs(s.x - e.x) > std::fabs(s.y - e.y))
      e.y = s.y;
    else
      e.x = s.x;
  }
  const int32_t w = view.gridWidth();
  const int32_t h = view.gridHeight();
  if (w <= 0 || h <= 0) return;
  const auto sx = static_cast<int64_t>(std::trunc(s.x));
  const auto sy = static_cast<int64_t>(std::trunc(s.y));
  const auto ex = static_cast<int64_t>(std::trunc(e.x));
  const auto ey = static_cast<int64_t>(std::trunc(e.y));
  const bool horizontal = sy == ey;
  // Walk the run in increasing order; cells off the grid are skipped rather than wrapped
  // into the neighbouring row or past the end.
  const int64_t from = horizontal ? std::min(sx, ex) : std::min(sy, ey);
  const int64_t to = horizontal ? std::max(sx, ex) : std::max(sy, ey);
  auto cellAt = [&](int64_t along) -> int64_t {
    const int64_t x = horizontal ? along : sx;
    const int64_t y = horizontal ? sy : along;
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    return x + static_cast<int64_t>(w) * y;
  };
  auto& mask = horizontal ? view.horizontalMaskColors : view.verticalMaskColors;
  float fade = 1.0f;
  const bool editing = view.editingWire == this;
  for (int64_t along = from; along <= to; ++along) {
    const int64_t n = cellAt(along);
    if (n < 0) continue;
    auto& cell = view.colors[static_cast<size_t>(n)];
    if (editing) {
      cell.SetColor(*this, view.highlightColor);
    } else if (data && data->overlap && cell.Set(this)) {
      static constexpr float kFades[] = {0.25f, 0.5f, 0.75f};
      for (int k = 1; k <= 3; ++k) {
        if (along - k < from) break;
        const int64_t before = cellAt(along - k);
        if (before >= 0) view.colors[static_cast<size_t>(before)].SetPadding(*this, kFades[k - 1]);
      }
      fade = 0.25f;
    } else if (fade < 1.0f) {
      cell.SetPadding(*this, fade);
      fade = std::min(1.0f, fade + 0.25f);
    } else {
      cell.SetColor(*this);
    }
    if (animating) mask[static_cast<size_t>(n)].SetAnimationColor(*this);
  }
}

}  // namespace Quorvanta::UI::ResourceUI
