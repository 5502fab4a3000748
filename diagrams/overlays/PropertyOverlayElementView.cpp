#include "diagrams/overlays/PropertyOverlayElementView.h"

#include <cmath>
#include <utility>

#include "core/SystemModule.h"
#include "diagrams/overlays/PropertyOverlayElementData.h"
#include "diagrams/overlays/PropertyOverlayMath.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(PropertyOverlayViews) {
  engine::RegisterClass<PropertyOverlayElementView>(
      "Quorvanta.UI.ResourceUI.PropertyOverlayElementView", kSystemModule, registry)
      .Base<TextOverlayElementView>();
  engine::RegisterClass<PropertyDialOverlayElementView>(
      "Quorvanta.UI.ResourceUI.PropertyDialOverlayElementView", kSystemModule, registry)
      .Base<IconOverlayElementView>();
}

namespace M = PropertyOverlayMath;

// ---- value overlay

void PropertyOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  TextOverlayElementView::Draw(std::move(record));
  if (data) binding.ResolveLocale(*data);
  UpdateProperty();
}

void PropertyOverlayElementView::UpdateProperty() {
  if (!data || !binding.loc) return;
  engine::Ref<PropertyOverlayElementView> self(this);
  binding.Follow(PropertyBinding::PropertyName(*data), [self](float value) {
    if (self) self->UpdateValue(value);
  });
}

void PropertyOverlayElementView::UpdateValue(float /*value*/) {
  if (!text || !data || !binding.prop) return;
  // The value is read again: the event may carry one that is not stored.
  text->text(M::FormatLabel(data->label(), binding.prop->GetValue()));
}

// ---- dial

PropertyDialOverlayElementData* PropertyDialOverlayElementView::dial() const {
  return dynamic_cast<PropertyDialOverlayElementData*>(data.get());
}

void PropertyDialOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  IconOverlayElementView::Draw(std::move(record));
  if (icon) {
    icon->font = kIconFont;
    icon->text(kNeedle);
    if (engine::RectTransform* rect = icon->rectTransform()) rect->pivot({0.5f, 0.0f});
  }
  LayOutNeedle();
  if (OverlayElementData* overlay = overlayData()) SetColor(overlay->color());
  PropertyDialOverlayElementData* own = dial();
  if (own == nullptr) return;
  binding.ResolveLocale(*own);
  if (!own->property().empty()) UpdateProperty();
}

void PropertyDialOverlayElementView::LayOutNeedle() {
  PropertyDialOverlayElementData* record = dial();
  engine::RectTransform* rect = icon ? icon->rectTransform() : nullptr;
  if (record == nullptr || rect == nullptr) return;
  if (record->dialType() == PropertyDialOverlayElementData::kLinear) {
    const engine::RectTransform* own = rectTransform();
    const float height = own ? own->rect().height : 0.0f;
    rect->sizeDelta({height, 0.0f});
  } else if (record->dialType() == PropertyDialOverlayElementData::kCircular) {
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->sizeDelta({0.0f, 0.0f});
  }
}

void PropertyDialOverlayElementView::SetColor(const engine::Color& color) {
  if (icon) icon->color(color);
}

void PropertyDialOverlayElementView::UpdateProperty() {
  PropertyDialOverlayElementData* record = dial();
  if (record == nullptr || !binding.loc) return;
  engine::Ref<PropertyDialOverlayElementView> self(this);
  binding.Follow(record->property(), [self](float value) {
    if (self) self->UpdateValue(value);
  });
}

float PropertyDialOverlayElementView::needleAngle() const {
  if (!icon) return 0.0f;
  float z = std::fmod(icon->transform()->localEulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z < -180.0f) z += 360.0f;
  return z;
}

void PropertyDialOverlayElementView::UpdateValue(float value) {
  PropertyDialOverlayElementData* record = dial();
  engine::RectTransform* rect = icon ? icon->rectTransform() : nullptr;
  if (record == nullptr || rect == nullptr) return;
  const float t = M::Fraction(value, record->scale());
  if (record->dialType() == PropertyDialOverlayElementData::kCircular) {
    icon->transform()->localEulerAngles(
        engine::Vector3(0.0f, 0.0f, M::CircularAngle(t, record->margin())));
  } else if (record->dialType() == PropertyDialOverlayElementData::kLinear) {
    const float target = M::LinearTarget(t, record->margin());
    auto& tweens = engine::TweenManager::Instance();
    const engine::Ref<engine::RectTransform> needle(rect);
    const auto slide = [&](bool minimum, int32_t& id) {
      const float from = minimum ? rect->anchorMin().x : rect->anchorMax().x;
      if (std::fabs(from - target) <= 0.001f) return;
      if (id != 0) tweens.End(id);
      engine::TweenSpec<float> spec;
      spec.from = from;
      spec.to = target;
      spec.duration = kSlideSeconds;
      spec.ease = engine::Ease::OutQuint;
      spec.owner = this;
      spec.onUpdate = [needle, minimum](float x) {
        if (!needle) return;
        if (minimum)
          needle->anchorMin({x, 0.0f});
        else
          needle->anchorMax({x, 1.0f});
      };
      id = tweens.Start(std::move(spec));
    };
    slide(true, slideMin_);
    slide(false, slideMax_);
  }
}

void PropertyDialOverlayElementView::SetMargin(const std::string& text) {
  PropertyDialOverlayElementData* record = dial();
  const std::optional<float> value = M::ReadFloat(text);
  if (!value) {
    DialogManager::ShowToast("Value was not set as it could not be converted into a float!");
    return;
  }
  if (record != nullptr) record->margin(M::ClampMargin(*value));
}

void PropertyDialOverlayElementView::SetMinMax(const std::string& minText,
                                               const std::string& maxText) {
  PropertyDialOverlayElementData* record = dial();
  const std::optional<float> low = M::ReadFloat(minText);
  if (!low) {
    DialogManager::ShowToast("Minimum value could not be converted into a float!");
    return;
  }
  const std::optional<float> high = M::ReadFloat(maxText);
  if (!high) {
    DialogManager::ShowToast("Maximum value could not be converted into a float!");
    return;
  }
  if (record != nullptr) record->scale({*low, *high});
}

}  // namespace Quorvanta::UI::ResourceUI
