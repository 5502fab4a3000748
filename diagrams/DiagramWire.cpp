/*
 * Turns a stored wire record into coloured cells of its diagram's raster. Init finds the terminal
 * markers of both ends, and FinishBinding starts listening to their currents once the icons'
 * terminals are ready. On a redraw the diagram calls UpdatePoints, which builds the route and
 * hands each straight run to DrawSegment. That writes into the diagram's cell buffers, which must
 * already have the grid's size. The stripe counters live in the wire, so the pattern runs on from
 * one segment to the next.
 */
#include "diagrams/DiagramWire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ActivityContext.h"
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

bool SameColor(const engine::Color& a, const engine::Color& b) {
  // Squared distance, so the limit 1e-10 means 0.00001 apart. Alpha counts too: a half-transparent
  // white is not the same as white.
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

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
    // The search ends at the first icon bound to the node, even if it has too few markers. `icon`
    // is then set although the result is null, so callers must test the result, not the icon.
    return nullptr;
  }
  return nullptr;
}

Electrical::PhysicalProperty* CurrentOf(const DiagramTerminal* end) {
  if (!end) return nullptr;
  // The terminal is only weakly held; once it is gone, the end reads as having no current.
  auto terminal = end->terminal.lock();
  return terminal ? terminal->FindProperty(Electrical::Measurable::current) : nullptr;
}
}  // namespace

DiagramWire::DiagramWire(WireDiagram* view) : diagramElement(view) {
  if (diagramElement) diagramElement->SetDiagramWiresDirty();
}

DiagramWire::~DiagramWire() {
  // Only ends that Init counted are given back. This reaches through the markers to their icons,
  // so wires must be destroyed before the icons are.
  if (countedStart_ && startTerm && startTerm->overlay) --startTerm->overlay->numWires;
  if (countedEnd_ && endTerm && endTerm->overlay) --endTerm->overlay->numWires;
  // Without this the diagram would keep a dangling pointer and draw through it on its next pass.
  if (diagramElement && diagramElement->editingWire == this) diagramElement->editingWire = nullptr;
}

const std::string& DiagramWire::id() const {
  // The result is a reference, so a wire without a record needs a string that outlives the call.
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
    // A found marker implies a found icon, so `icon` is not null here. Init is meant to run once
    // per wire: each bind adds one to the count, while the destructor takes off only one per end.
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
  // May fail here because the icons' terminals are not ready yet; WireDiagram::Update tries again
  // for as long as the wire is bound but not listening.
  FinishBinding();
}

bool DiagramWire::FinishBinding() {
  if (listening_) return true;
  if (!bound() || !startTerm->overlay || !endTerm->overlay) return false;
  if (!startTerm->overlay->terminalsReady || !endTerm->overlay->terminalsReady) return false;
  AttachListeners();
  listening_ = true;
  // Listeners report only later changes, so the present state is read once here. Both ends must
  // exceed the threshold: with 0.01, currents of 0.5 and 0.005 show no flow.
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
  // The value passed to the listener is ignored, because flow depends on both ends. A redraw is
  // requested only when the flow starts or stops; a current going from 1 to 2 costs nothing.
  const bool flowing =
      EndCurrent(startTerm) > m_TerminalThreshold && EndCurrent(endTerm) > m_TerminalThreshold;
  if (flowing != animating && diagramElement) diagramElement->SetDiagramWiresDirty();
  animating = flowing;
}

const std::vector<engine::Color>& DiagramWire::ColorList() {
  // Callers must have checked that the record and its colours exist. The record's own colours
  // serve user-set wires, the table those of a named type.
  if (data->wireType == Instruments::WireType::User_Set) return *data->colors;
  const auto type = data->drawnType();
  if (type == Instruments::WireType::User_Set) return *data->colors;
  // The table's list is kept until the type or the region changes.
  const auto region = static_cast<int32_t>(ActivityContext::GetRegion());
  // The stored type starts as User_Set, which has returned above, so the first call that gets here
  // fills the list.
  if (type != typeColorsType_ || region != typeColorsRegion_) {
    typeColors_ = Instruments::GlobalWireUtility::GetColor(type, ActivityContext::GetRegion());
    typeColorsType_ = type;
    typeColorsRegion_ = region;
  }
  return typeColors_;
}

engine::Color DiagramWire::GetColorNoIncrement() {
  if (!data || !data->colors || data->colors->empty()) return kWhite;
  const auto& list = ColorList();
  if (list.empty()) return kWhite;
  // The index can lie past the end when the list has become shorter, for instance after a change
  // of type; it then restarts at the first colour.
  if (colorIndex >= static_cast<int32_t>(list.size()) || colorIndex < 0) colorIndex = 0;
  return list[static_cast<size_t>(colorIndex)];
}

bool DiagramWire::AttachedToTerminal(const std::vector<DiagramTerminal*>& markers) const {
  return std::any_of(markers.begin(), markers.end(), [this](const DiagramTerminal* m) {
    // The null test keeps an empty entry from matching a wire whose own end is unbound.
    return m && (m == startTerm || m == endTerm);
  });
}

void DiagramWire::UpdatePoints() {
  points.clear();
  // Bound ends are read again on each pass. An end without a marker keeps the point it has, which
  // starts as (-1, -1).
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
    // A slanted leg becomes a vertical run followed by a horizontal one: (2, 3) to (7, 9) goes by
    // way of (2, 9).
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
  // Forces a slanted run onto its longer axis, so a run from (0, 0) to (5, 2) ends at (5, 0). One
  // turn of the loop is enough, and the runs from UpdatePoints are already straight.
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
  int64_t lo = horizontal ? std::min(sx, ex) : std::min(sy, ey);
  int64_t hi = horizontal ? std::max(sx, ex) : std::max(sy, ey);
  const int64_t across = horizontal ? sy : sx;
  if (across < 0 || across >= (horizontal ? h : w)) return;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, (horizontal ? w : h) - 1);
  if (lo > hi) return;
  // Cells lie row by row, (x, y) at x + y * w. On a grid 10 wide, a vertical run at x = 3 from y =
  // 2 to 4 has base 3 and stride 10 and visits cells 23, 33 and 43.
  const int64_t stride = horizontal ? 1 : w;
  const int64_t base = horizontal ? across * w : across;
  // Flow is kept in one layer per direction because the diagram animates the two along different
  // axes.
  auto* mask = (horizontal ? view.horizontalMaskColors : view.verticalMaskColors).data();
  auto* cells = view.colors.data();
  const bool editing = view.editingWire == this;
  const bool overlap = data && data->overlap;
  const bool flowing = animating;

  // The stripe counters held in locals for the run: the same steps as GetColor and
  // GetColorNoIncrement, without reloading the record for every cell.
  const bool striped = data && data->colors && !data->colors->empty();
  const std::vector<engine::Color>* list = nullptr;
  if (striped)
    list = data->wireType == Instruments::WireType::User_Set ? data->colors.get() : &ColorList();
  const engine::Color* listColors = list && !list->empty() ? list->data() : nullptr;
  const auto count = listColors ? static_cast<int32_t>(list->size()) : 0;
  const int32_t stripeLength = data ? data->stripeLength : 0;
  int32_t stripe = stripeIndex;
  int32_t color = colorIndex;
  auto next = [&]() -> engine::Color {
    if (!striped) return kWhite;
    // With a stripe length of 3 and the counter starting at -1, the first three cells count 0, 1,
    // 2 in colour 0. The fourth reaches 3, which resets the count and moves to colour 1. With two
    // colours, the seventh cell is back at colour 0.
    if (++stripe >= stripeLength) {
      ++color;
      stripe = 0;
    }
    if (!listColors) return kWhite;
    if (color >= count || color < 0) color = 0;
    return listColors[color];
  };
  auto current = [&]() -> engine::Color {
    if (!listColors) return kWhite;
    if (color >= count || color < 0) color = 0;
    return listColors[color];
  };

  float fade = 1.0f;
  for (int64_t along = lo; along <= hi; ++along) {
    const int64_t n = base + along * stride;
    auto& cell = cells[n];
    if (editing) {
      cell.SetColor(*this, view.highlightColor);
    } else if (overlap && cell.Set(this)) {
      static constexpr float kFades[] = {0.25f, 0.5f, 0.75f};
      // Opens a gap before a crossing. If it is met at x = 10, cells 9, 8 and 7 get alpha 0.25,
      // 0.5 and 0.75, as far as they are inside this run and belong to this wire.
      for (int k = 1; k <= 3 && along - k >= lo; ++k) {
        auto& padded = cells[n - k * stride];
        if (padded.state == WireDiagram::PixelColorState::Unset) {
          padded.setWire = this;
          padded.color = next();
        }
        if (padded.setWire == this) padded.color.a = kFades[k - 1];
      }
      // Mirrors the gap on the far side: the next three cells get 0.25, 0.5 and 0.75, then fade
      // reaches 1 and normal drawing resumes.
      fade = 0.25f;
    } else if (fade < 1.0f) {
      // A free cell is claimed through setWire while its state stays Unset, so readers that look
      // for drawn cells must test both fields.
      if (cell.state == WireDiagram::PixelColorState::Unset) {
        cell.setWire = this;
        cell.color = next();
      }
      if (cell.setWire == this) cell.color.a = fade;
      fade = std::min(1.0f, fade + 0.25f);
    } else {
      cell.setWire = this;
      cell.color = next();
      cell.state = WireDiagram::PixelColorState::Set;
    }
    if (flowing) {
      // Dark flow over white wires, light flow over the others.
      auto& flow = mask[n];
      flow.setWire = this;
      flow.color = SameColor(current(), kWhite) ? engine::Color(0, 0, 0, 0.4f)
                                                : engine::Color(1, 1, 1, 0.4f);
      flow.state = WireDiagram::PixelColorState::Set;
    }
  }
  // Handing the counters back lets the next segment continue the stripe where this one stopped.
  stripeIndex = stripe;
  colorIndex = color;
}

}  // namespace Quorvanta::UI::ResourceUI
