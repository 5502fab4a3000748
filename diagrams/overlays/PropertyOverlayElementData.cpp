/*
 * Keeps the settings of the two property overlays as entries in their records and passes each
 * change on to the drawn view, if there is one. The getters read the stored entry, and those of
 * the dial's own settings fall back to a default. The setters store the value and then have the
 * view follow its property again or place its needle anew. Where the node or the property name
 * changes, the view's subscription is stopped first, so no value of the old source arrives in the
 * middle of the change.
 */
#include "diagrams/overlays/PropertyOverlayElementData.h"

#include "diagrams/overlays/PropertyBinding.h"
#include "diagrams/overlays/PropertyOverlayElementView.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "platform/AdminController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageTemplates.h"
#include "resource_ui/elements/image/OverlayDrawing.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// Runs during static initialisation, so both kinds are registered without a call from elsewhere;
// the bool is there to give the lambda something to initialise.
const bool registered = [] {
  UIDataFormat::RegisterRecordKind<PropertyOverlayElementData>("PropertyOverlayElementData");
  UIDataFormat::RegisterRecordKind<PropertyDialOverlayElementData>(
      "PropertyDialOverlayElementData");
  return true;
}();

// The overlay template under the record's content parent with a new view of kind V, drawn
// and told the admin edit mode; nothing when the record is drawn already.
template <class V>
void DrawOverlay(UIData& record) {
  if (!record.isDrawn()) DrawOverlayView<V>(record, record.contentParent.get());
}

template <class V>
V* ViewOf(const UIData& record) {
  // Null when the record has no element or one of another kind. The callers test for it, so a
  // record that is not drawn can still be edited.
  return dynamic_cast<V*>(record.resourceElement.get());
}

// A new path: the view stops following, takes the node of the path alone and follows again.
template <class V>
void Rebind(UIData& record, const std::vector<int32_t>& path) {
  V* view = ViewOf<V>(record);
  if (view) view->binding.Stop();
  const auto node = PropertyBinding::Resolve(path, std::nullopt);
  PropertyBinding::LocalePath(record, path);
  if (view) {
    view->binding.loc = node;
    // Returns early when the path led to no node, which leaves the view stopped and its last text
    // or needle position in place.
    view->UpdateProperty();
  }
}

}  // namespace

void PropertyOverlayElementData::Draw() {
  DrawOverlay<PropertyOverlayElementView>(*this);
}

std::optional<std::vector<int32_t>> PropertyOverlayElementData::locale() const {
  return PropertyBinding::LocalePath(*this);
}

void PropertyOverlayElementData::locale(const std::vector<int32_t>& path) {
  Rebind<PropertyOverlayElementView>(*this, path);
}

std::optional<std::string> PropertyOverlayElementData::property() const {
  return PropertyBinding::PropertyName(*this);
}

void PropertyOverlayElementData::property(const std::string& name) {
  auto* view = ViewOf<PropertyOverlayElementView>(*this);
  if (view) view->binding.Stop();
  PropertyBinding::PropertyName(*this, name);
  // The node in the binding stays as it was; the name is read back from the record, so it has to
  // be stored before this call.
  if (view) view->UpdateProperty();
}

void PropertyDialOverlayElementData::Draw() {
  DrawOverlay<PropertyDialOverlayElementView>(*this);
}

std::optional<std::vector<int32_t>> PropertyDialOverlayElementData::locale() const {
  return PropertyBinding::LocalePath(*this);
}

void PropertyDialOverlayElementData::locale(const std::vector<int32_t>& path) {
  Rebind<PropertyDialOverlayElementView>(*this, path);
}

// Gives an empty string instead of an empty optional, which the dial view's Draw takes as nothing
// to follow.
std::string PropertyDialOverlayElementData::property() const {
  return PropertyBinding::PropertyName(*this).value_or(std::string());
}

void PropertyDialOverlayElementData::property(const std::string& name) {
  auto* view = ViewOf<PropertyDialOverlayElementView>(*this);
  if (view) view->binding.Stop();
  PropertyBinding::PropertyName(*this, name);
  if (view) view->UpdateProperty();
}

int32_t PropertyDialOverlayElementData::dialType() const {
  auto entry = GetPropertyData<IntPropertyData>(kDialType);
  return entry ? entry->data : kCircular;
}

void PropertyDialOverlayElementData::dialType(int32_t value) {
  SetPropertyData(std::make_shared<IntPropertyData>(kDialType, value));
  if (auto* view = ViewOf<PropertyDialOverlayElementView>(*this)) {
    // A circular dial leaves the needle turned, and a linear one moves its anchors without
    // touching the rotation, so without this reset it would slide along tilted.
    if (view->icon) view->icon->transform()->localEulerAngles(engine::Vector3(0.0f, 0.0f, 0.0f));
    view->LayOutNeedle();
    view->UpdateProperty();
  }
}

engine::Vector2 PropertyDialOverlayElementData::scale() const {
  auto entry = GetPropertyData<Vector2PropertyData>(kScale);
  return entry ? entry->data : engine::Vector2(0.0f, 1.0f);
}

void PropertyDialOverlayElementData::scale(engine::Vector2 value) {
  SetPropertyData(std::make_shared<Vector2PropertyData>(kScale, value));
  auto* view = ViewOf<PropertyDialOverlayElementView>(*this);
  // The needle's place depends on the scale, so the present value is shown again at once instead
  // of at the property's next change.
  if (view && view->binding.prop) view->UpdateValue(view->binding.prop->GetValue());
}

float PropertyDialOverlayElementData::margin() const {
  auto entry = GetPropertyData<FloatPropertyData>(kMargin);
  return entry ? entry->data : 0.0f;
}

void PropertyDialOverlayElementData::margin(float value) {
  SetPropertyData(std::make_shared<FloatPropertyData>(kMargin, value));
  auto* view = ViewOf<PropertyDialOverlayElementView>(*this);
  if (view && view->binding.prop) view->UpdateValue(view->binding.prop->GetValue());
}

}  // namespace Quorvanta::UI::ResourceUI
