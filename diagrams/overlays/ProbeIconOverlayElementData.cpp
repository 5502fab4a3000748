/*
 * Decides when a probe icon is visible and where it lies on its diagram, from stored properties
 * and from events. Initialize resolves the locale and the tool, and AttachEvents then subscribes
 * either to the bound locale's probe events or to the probe itself. Those handlers create the view
 * through DrawOnUse on first need, switch its glyph and keep isAttached, which Draw reads later.
 * The setters for tool, probe and locale also move the subscriptions, by way of AttachEvents.
 */
#include "diagrams/overlays/ProbeIconOverlayElementData.h"

#include <cmath>
#include <utility>

#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/WireDiagram.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "diagrams/overlays/PropertyBinding.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Find.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// The lambda runs during static initialization, so the kind is registered without an explicit
// call; the constant exists to trigger it.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ProbeIconOverlayElementData>(ProbeIconOverlayElementData::kKind);
  return true;
}();

// Degrees as 0 to below 360.
float NormalDegrees(float degrees) {
  // fmod keeps the sign of its first argument, so negative turns need the extra 360: 450 gives 90,
  // while -90 stays -90 and becomes 270.
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360.0f : r;
}
}  // namespace

ProbeIconOverlayElementData::~ProbeIconOverlayElementData() {
  // The admin handler holds the record weakly, so this removal is about not leaving a dead entry
  // in the controller's list. The two locale connections need no line here because they end when
  // their members are destroyed.
  if (admin_) admin_->onAdminEditMode.RemoveListener(adminListener_);
  StopProbeListeners();
}

// The properties must already be stored, since the locale path, the GUID and the tool name are
// read from them here. The locale comes before AttachEvents, which picks its event source by
// m_Locale. Without a tool name nothing is subscribed.
void ProbeIconOverlayElementData::Initialize() {
  IconOverlayElementData::Initialize();
  if (const auto path = locale()) {
    std::optional<engine::Guid> guid;
    if (auto text = GetPropertyData<StringPropertyData>(kLocaleGuid); text && text->data)
      guid = engine::Guid::Parse(*text->data);
    m_Locale = PropertyBinding::Resolve(*path, guid);
  }
  if (!tool().empty()) {
    GetTool();
    AttachEvents();
  }
}

void ProbeIconOverlayElementData::Draw() {
  // isAttached was set by an earlier attach event, so a redraw during play brings back an icon
  // whose probe is still in place.
  if (!isAttached && !AdminEditMode()) return;
  DrawOnUse();
  if (ProbeIconOverlayElementView* shown = view()) shown->ShowIcon(true);
}

void ProbeIconOverlayElementData::DrawOnUse() {
  if (isDrawn()) return;
  UIDataPtr parentRecord = parent();
  auto* parentView = parentRecord ? parentRecord->resourceElement.get() : nullptr;
  if (parentView == nullptr) return;
  // A contentParent set beforehand wins over the parent view's own; whichever is used is stored
  // once the template exists, so a failed instantiation leaves the record as it was.
  engine::Transform* under = contentParent ? contentParent.get() : parentView->contentParent.get();
  engine::SceneObject* made = ImageTemplates::Instantiate(OverlayElementView::kTemplate, under);
  if (made == nullptr) return;
  contentParent = under;
  auto* drawn = made->AddComponent<ProbeIconOverlayElementView>();
  // Set before the two calls below: switching the admin mode can lead through ResolveByGuid to
  // AttachEvents, which looks up the view through this reference.
  resourceElement = drawn;
  drawn->Draw(shared_from_this());
  drawn->OnAdminEditMode(AdminEditMode());
}

std::string ProbeIconOverlayElementData::tool() const {
  auto entry = GetPropertyData<StringPropertyData>(kTool);
  return entry && entry->data ? *entry->data : std::string();
}

void ProbeIconOverlayElementData::tool(const std::string& name) {
  SetPropertyData(std::make_shared<StringPropertyData>(kTool, name));
  GetTool();
  // An unbound icon follows the probe of the new tool, not the old tool's.
  if (!locale()) {
    // AttachEvents returns before its own stop when the new name yields no probe tool, so the old
    // probe's handlers have to be removed here first.
    StopProbeListeners();
    AttachEvents();
  }
}

int32_t ProbeIconOverlayElementData::probe() const {
  auto entry = GetPropertyData<IntPropertyData>(kProbe);
  return entry ? entry->data : 0;
}

void ProbeIconOverlayElementData::probe(int32_t index) {
  const bool bound = locale().has_value();
  // Connections are dropped before the index changes, so a bound icon does not hold the old pair
  // while its property is replaced.
  if (bound && GetPropertyData<IntPropertyData>(kProbe)) DetachEvents();
  SetPropertyData(std::make_shared<IntPropertyData>(kProbe, index));
  // With no explicit probeIcon the picture follows from the probe's index, so a new index can mean
  // a new picture.
  if (ProbeIconOverlayElementView* drawn = view()) drawn->LoadIcon();
  // Bound: the locale's handlers again; unbound: the handlers move to the new probe.
  AttachEvents();
}

int32_t ProbeIconOverlayElementData::probeIcon() const {
  auto entry = GetPropertyData<IntPropertyData>(kProbeIcon);
  return entry ? entry->data : -1;
}

void ProbeIconOverlayElementData::probeIcon(int32_t index) {
  SetPropertyData(std::make_shared<IntPropertyData>(kProbeIcon, index));
  if (ProbeIconOverlayElementView* drawn = view()) drawn->LoadIcon();
}

std::optional<std::vector<int32_t>> ProbeIconOverlayElementData::locale() const {
  return PropertyBinding::LocalePath(*this);
}

void ProbeIconOverlayElementData::locale(const std::vector<int32_t>& path) {
  const bool hasProbe = GetPropertyData<IntPropertyData>(kProbe) != nullptr;
  // This test reads the old path, so it has to precede the store below. An icon that was unbound
  // has its probe handlers removed by AttachEvents instead.
  if (locale() && hasProbe) DetachEvents();
  PropertyBinding::LocalePath(*this, path);
  // Resolved by path alone: a GUID is tried before the path, so passing the stored one could
  // override the path just given.
  m_Locale = PropertyBinding::Resolve(path, std::nullopt);
  if (hasProbe) AttachEvents();
}

void ProbeIconOverlayElementData::SetLocale(const std::vector<int32_t>& path) {
  locale(path);
  const std::shared_ptr<Electrical::Locale> bound = m_Locale.lock();
  ProbeIconOverlayElementView* drawn = view();
  if (!bound || !drawn || !drawn->sceneObject()) return;
  // SceneObjectNamer puts names in front of the current one, so without this reset a second
  // binding would pile its names onto those of the first.
  drawn->sceneObject()->name("");
  drawn->SceneObjectNamer(*bound);
}

void ProbeIconOverlayElementData::ResolveByGuid() {
  if (!locale()) return;
  auto text = GetPropertyData<StringPropertyData>(kLocaleGuid);
  if (!text || !text->data) return;
  const std::optional<engine::Guid> guid = engine::Guid::Parse(*text->data);
  // Text that does not parse and the empty GUID both leave the stored path alone, as does a GUID
  // the model does not find.
  if (!guid || *guid == engine::Guid::Empty) return;
  auto* model = engine::FindObjectOfType<Electrical::SystemController>();
  if (model == nullptr) return;
  // Going through the setter also resolves m_Locale again and renews the handlers, so this call
  // can change subscriptions as well as the stored path.
  if (const auto path = model->GetLocaleIndices(*guid)) locale(*path);
}

// The first tool with the exact name ends the search. If that one is not a ProbeTool, probeTool
// stays null and ProbeAt and AttachEvents do nothing.
void ProbeIconOverlayElementData::GetTool() {
  probeTool = nullptr;
  const std::string name = tool();
  for (const auto& ref : Instruments::ToolManager::tools()) {
    Instruments::Tool* candidate = ref.get();
    if (candidate && candidate->toolName == name) {
      probeTool = dynamic_cast<Instruments::ProbeTool*>(candidate);
      return;
    }
  }
}

void ProbeIconOverlayElementData::AttachEvents() {
  // Without a probe tool the method ends here, before the admin edit mode subscription at its end.
  if (!probeTool) return;
  // The handlers hold the record weakly: a record deleted between a raise's snapshot and the
  // call is not reached.
  std::weak_ptr<UIData> weak = weak_from_this();
  // Needs a record already owned by a shared_ptr; otherwise the weak pointer is empty and the
  // handlers never reach it.
  auto self = [weak] { return std::static_pointer_cast<ProbeIconOverlayElementData>(weak.lock()); };
  // The probe's own handlers serve only an unbound icon; they are made again below.
  StopProbeListeners();
  if (const std::shared_ptr<Electrical::Locale> bound = m_Locale.lock()) {
    attachListener = bound->onProbeAttach.Connect([self](int32_t index) {
      if (auto icon = self()) icon->OnAttach(index);
    });
    detachListener = bound->onProbeDetach.Connect([self](int32_t index) {
      if (auto icon = self()) icon->OnDetach(index);
    });
  } else if (!locale()) {
    // Reached when no path is stored. A path that resolves to no locale takes neither branch, so
    // such an icon gets no probe events.
    if (Instruments::Probe* probe = ProbeAt()) {
      listenedProbe_ = probe;
      attachProbeListener = engine::Delegate<>([self] {
        if (auto icon = self()) icon->OnProbeAttach();
      });
      detachProbeListener = engine::Delegate<>([self] {
        if (auto icon = self()) icon->OnProbeGrab();
      });
      probe->onAttach.AddListener(attachProbeListener);
      probe->onGrab.AddListener(detachProbeListener);
    }
  }

  // The glyph at start, from where the probe sits now.
  if (Instruments::Probe* probe = ProbeAt()) {
    ProbeIconOverlayElementView* drawn = view();
    // This start check changes visibility and leaves isAttached untouched. A probe resting on
    // another locale hides the glyph during play; a probe resting nowhere shows it in admin edit
    // mode and hides it otherwise.
    const bool admin = AdminEditMode();
    if (std::shared_ptr<Electrical::Locale> at = probe->CurrentLocale()) {
      if (!admin && at != m_Locale.lock() && drawn) drawn->ShowIcon(false);
    } else if (drawn && drawn->icon) {
      drawn->ShowIcon(admin);
    }
  }

  // AttachEvents runs again after property changes, so this guard keeps the admin handler from
  // being added twice. If no controller exists yet, the next call tries again.
  if (!admin_) {
    admin_ = AdminController::Instance();
    adminListener_ = [self](bool mode) {
      if (auto icon = self()) icon->OnAdminEditMode(mode);
    };
    if (admin_) admin_->onAdminEditMode.AddListener(adminListener_);
  }
}

void ProbeIconOverlayElementData::DetachEvents() {
  attachListener.Disconnect();
  detachListener.Disconnect();
}

void ProbeIconOverlayElementData::StopProbeListeners() {
  // The remembered probe is used instead of ProbeAt, because by now the tool or index may have
  // changed and point to a different probe.
  if (listenedProbe_) {
    listenedProbe_->onAttach.RemoveListener(attachProbeListener);
    listenedProbe_->onGrab.RemoveListener(detachProbeListener);
  }
  listenedProbe_ = nullptr;
}

Instruments::Probe* ProbeIconOverlayElementData::ProbeAt() const {
  if (!probeTool) return nullptr;
  const std::vector<Instruments::Probe*> all = probeTool->allProbes();
  const int32_t index = probe();
  // With two probes, indices 0 and 1 are accepted, while 2 and -1 give null. The sign is tested
  // first because the cast would turn -1 into a huge value.
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return nullptr;
  return all[static_cast<size_t>(index)];
}

DiagramElementView* ProbeIconOverlayElementData::diagramElement() const {
  UIDataPtr parentRecord = parent();
  return parentRecord ? dynamic_cast<DiagramElementView*>(parentRecord->resourceElement.get())
                      : nullptr;
}

DiagramTerminal* ProbeIconOverlayElementData::diagramTerminal() const {
  DiagramElementView* diagram = diagramElement();
  const std::shared_ptr<Electrical::Locale> bound = m_Locale.lock();
  if (!diagram || !bound) return nullptr;
  for (DiagramTerminal* marker : diagram->wireDiagram().terminals)
    if (marker && marker->terminal.lock() == bound) return marker;
  return nullptr;
}

ProbeIconOverlayElementView* ProbeIconOverlayElementData::view() const {
  return dynamic_cast<ProbeIconOverlayElementView*>(resourceElement.get());
}

void ProbeIconOverlayElementData::OnAttach(int32_t index) {
  // The locale raises its event with the index of the probe concerned, so an icon for probe 0
  // ignores probe 1 touching the same place.
  if (index != probe()) return;
  // Creating the view may run AttachEvents and its visibility check, so the glyph is switched on
  // after this call.
  DrawOnUse();
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(true);
  isAttached = true;
}

void ProbeIconOverlayElementData::OnDetach(int32_t index) {
  if (index != probe()) return;
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(false);
  isAttached = false;
}

void ProbeIconOverlayElementData::OnProbeAttach() {
  DrawOnUse();
  // Cleared first so that the early return below, when no marker matches, leaves the icon counted
  // as detached.
  isAttached = false;
  ProbeIconOverlayElementView* drawn = view();
  Instruments::Probe* probe = ProbeAt();
  const std::shared_ptr<Electrical::Locale> at = probe ? probe->CurrentLocale() : nullptr;
  DiagramElementView* diagram = diagramElement();
  DiagramTerminal* found = nullptr;
  if (at && diagram) {
    for (DiagramTerminal* marker : diagram->wireDiagram().terminals) {
      const std::shared_ptr<Electrical::Terminal> terminal =
          marker ? marker->terminal.lock() : nullptr;
      if (!terminal) continue;
      // The probe may rest on the terminal or on the locale that directly contains it. The first
      // marker that fits wins, so the order of the diagram's list decides between several
      // terminals of one parent.
      if (terminal == at || terminal->parent.lock() == at) {
        found = marker;
        break;
      }
    }
  }
  if (!found) {
    if (drawn) drawn->ShowIcon(false);
    return;
  }
  // The terminal's square and its turn on the screen (its icon's turn and its own), then a
  // shift that puts the picture beside the terminal.
  engine::Vector2 position = found->DiagramNormalizedPosition();
  const float rotation =
      NormalDegrees((found->overlay ? found->overlay->rotation : 0.0f) + found->rotation);
  const engine::Vector2 size = overlaySize();
  // The bands of one degree either side absorb float rounding. At 90 the picture's height lies
  // along x: with size (0.2, 0.1), x 0.5 becomes 0.4. At 270 y drops by 0.2, at 180 both axes
  // shift, and other angles leave the position as it is.
  if (rotation > 89 && rotation < 91) {
    position.x -= size.y;
  } else if (rotation > 269 && rotation < 271) {
    position.y -= size.x;
  } else if (rotation > 179 && rotation < 181) {
    position.x -= size.x;
    position.y -= size.y;
  }
  if (drawn) {
    drawn->overlayPosition(position);
    drawn->overlayRotation(rotation);
    drawn->ShowIcon(true);
  } else {
    overlayPosition(position);
    overlayRotation(rotation);
  }
  isAttached = true;
}

void ProbeIconOverlayElementData::OnProbeGrab() {
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(false);
  isAttached = false;
}

void ProbeIconOverlayElementData::OnAdminEditMode(bool adminEditMode) {
  // An icon whose probe has not touched anything yet has no view, so it is created here to be
  // available for editing.
  DrawOnUse();
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(adminEditMode);
}

LocaleIconOverlayAuthoring::AddChildElement ProbeIconOverlayElementData::AddChildElementTo(
    UIView* diagram, engine::Transform* contentParent) {
  // The returned function may be called later, so it holds references and checks that the diagram
  // still exists before adding anything.
  engine::Ref<UIView> into(diagram);
  engine::Ref<engine::Transform> where(contentParent);
  return [into, where](const std::string& kind, PropertyBag properties) {
    if (kind != kKind || !into) return;
    auto record = std::make_shared<ProbeIconOverlayElementData>();
    for (auto& entry : properties)
      if (entry) record->SetPropertyData(std::move(entry));
    ResourceElementBaseExtensions::AddAsChildElement(into.get(), record, where.get());
    // Comes last because it reads the properties stored above, and because the handlers it makes
    // need the shared ownership set up by make_shared.
    record->Initialize();
  };
}

}  // namespace Quorvanta::UI::ResourceUI
