/*
 * Adds a zoom toggle to the image dialog. Each measuring pass records the fitted size, and Zoom
 * writes that size times 1 or 2 to the content rect. A measuring pass has to come before Zoom,
 * because both recorded sizes start at 0.
 */
#include "ui/dialogs/DialogImageZoomable.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/controls/Button.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogImageZoomable) {
  engine::RegisterClass<DialogImageZoomable>("Quorvanta.UI.DialogImageZoomable", kSystemModule,
                                             registry)
      .Base<DialogImage>()
      .Field("m_ZoomLevel", &DialogImageZoomable::m_ZoomLevel)
      .Method("Zoom", &DialogImageZoomable::Zoom);
}

void DialogImageZoomable::RemapRefs(const engine::RefRemap& remap) {
  DialogImage::RemapRefs(remap);
  remap(m_ZoomButton);
}

void DialogImageZoomable::Initialize(engine::Texture* texture) {
  DialogImage::Initialize(texture);
  // Once the button is found, a repeated call stops here; a second listener would toggle the zoom
  // twice for one click.
  if (m_ZoomButton) return;
  const engine::Transform* found = transform()->Find(zoomRoute);
  m_ZoomButton = found ? found->sceneObject() : nullptr;
  if (!m_ZoomButton) return;
  if (auto* button = m_ZoomButton->GetComponent<engine::Button>()) {
    engine::Ref<DialogImageZoomable> dialog(this);
    button->onClick.AddListener(this, [dialog] {
      if (dialog) dialog->Zoom();
    });
  }
}

void DialogImageZoomable::MeasureImage() {
  DialogImage::MeasureImage();
  m_DefaultWidth = preferredWidth();
  m_DefaultHeight = preferredHeight();
}

void DialogImageZoomable::Zoom() {
  m_ZoomLevel = m_ZoomLevel == 0 ? m_MaxZoom : 0;
  // Level 5 gives 1 + 5 * 0.2 = 2 and level 0 gives 1.
  const float factor = std::max(1.0f + static_cast<float>(m_ZoomLevel) * m_ZoomMultiplier, 0.01f);
  engine::RectTransform* content = contentRect();
  if (content == nullptr) return;
  // With both anchors on one point, sizeDelta is the size itself and not a difference from the
  // parent's size.
  content->anchorMin({0.5f, 0.5f});
  content->anchorMax({0.5f, 0.5f});
  content->sizeDelta({factor * m_DefaultWidth, factor * m_DefaultHeight});
}

}  // namespace Quorvanta::UI
