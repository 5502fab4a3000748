#include "diagrams/overlays/ProbeIconOverlayElementData.h"

#include <utility>

#include "core/AdminController.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "diagrams/overlays/PropertyBinding.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

const bool registered = [] {
  UIDataFormat::RegisterRecordKind<ProbeIconOverlayElementData>(ProbeIconOverlayElementData::kKind);
  return true;
}();

bool AdminEditMode() {
  AdminController* admin = AdminController::Instance();
  return admin != nullptr && admin->adminEditMode();
}

}  // namespace

ProbeIconOverlayElementData::~ProbeIconOverlayElementData() {
  if (admin_) admin_->onAdminEditMode.RemoveListener(adminListener_);
}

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
  if (!isAttached && !AdminEditMode()) return;
  DrawOnUse();
  if (ProbeIconOverlayElementView* shown = view()) shown->ShowIcon(true);
}

void ProbeIconOverlayElementData::DrawOnUse() {
  if (isDrawn()) return;
  UIDataPtr parentRecord = parent();
  auto* parentView = parentRecord ? parentRecord->resourceElement.get() : nullptr;
  if (parentView == nullptr) return;
  engine::Transform* under = contentParent ? contentParent.get() : parentView->contentParent.get();
  engine::SceneObject* made = ImageTemplates::Instantiate(OverlayElementView::kTemplate, under);
  if (made == nullptr) return;
  contentParent = under;
  auto* drawn = made->AddComponent<ProbeIconOverlayElementView>();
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
}

int32_t ProbeIconOverlayElementData::probe() const {
  auto entry = GetPropertyData<IntPropertyData>(kProbe);
  return entry ? entry->data : 0;
}

void ProbeIconOverlayElementData::probe(int32_t index) {
  const bool bound = locale().has_value();
  if (bound && GetPropertyData<IntPropertyData>(kProbe)) DetachEvents();
  SetPropertyData(std::make_shared<IntPropertyData>(kProbe, index));
  if (ProbeIconOverlayElementView* drawn = view()) drawn->LoadIcon();
  if (bound) AttachEvents();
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
  if (locale() && hasProbe) DetachEvents();
  PropertyBinding::LocalePath(*this, path);
  m_Locale = PropertyBinding::Resolve(path, std::nullopt);
  if (hasProbe) AttachEvents();
}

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
  if (!probeTool) return;
  // The handlers hold the record weakly: a record deleted between a raise's snapshot and the
  // call is not reached.
  std::weak_ptr<UIData> weak = weak_from_this();
  if (!admin_) {
    admin_ = AdminController::Instance();
    adminListener_ = [weak](bool mode) {
      if (auto self = std::static_pointer_cast<ProbeIconOverlayElementData>(weak.lock()))
        self->OnAdminEditMode(mode);
    };
    if (admin_) admin_->onAdminEditMode.AddListener(adminListener_);
  }
  const std::shared_ptr<Electrical::Locale> bound = m_Locale.lock();
  if (!bound) return;
  attachListener = bound->onProbeAttach.Connect([weak](int32_t index) {
    if (auto self = std::static_pointer_cast<ProbeIconOverlayElementData>(weak.lock()))
      self->OnAttach(index);
  });
  detachListener = bound->onProbeDetach.Connect([weak](int32_t index) {
    if (auto self = std::static_pointer_cast<ProbeIconOverlayElementData>(weak.lock()))
      self->OnDetach(index);
  });
}

void ProbeIconOverlayElementData::DetachEvents() {
  attachListener.Disconnect();
  detachListener.Disconnect();
}

ProbeIconOverlayElementView* ProbeIconOverlayElementData::view() const {
  return dynamic_cast<ProbeIconOverlayElementView*>(resourceElement.get());
}

void ProbeIconOverlayElementData::OnAttach(int32_t index) {
  if (index != probe()) return;
  DrawOnUse();
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(true);
  isAttached = true;
}

void ProbeIconOverlayElementData::OnDetach(int32_t index) {
  if (index != probe()) return;
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(false);
  isAttached = false;
}

void ProbeIconOverlayElementData::OnAdminEditMode(bool adminEditMode) {
  DrawOnUse();
  if (ProbeIconOverlayElementView* drawn = view()) drawn->ShowIcon(adminEditMode);
}

LocaleIconOverlayAuthoring::AddChildElement ProbeIconOverlayElementData::AddChildElementTo(
    UIView* diagram, engine::Transform* contentParent) {
  engine::Ref<UIView> into(diagram);
  engine::Ref<engine::Transform> where(contentParent);
  return [into, where](const std::string& kind, PropertyBag properties) {
    if (kind != kKind || !into) return;
    auto record = std::make_shared<ProbeIconOverlayElementData>();
    for (auto& entry : properties)
      if (entry) record->SetPropertyData(std::move(entry));
    ResourceElementBaseExtensions::AddAsChildElement(into.get(), record, where.get());
    record->Initialize();
  };
}

}  // namespace Quorvanta::UI::ResourceUI
