#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::UI {

// One row of an open dropdown list; a part the row does not show is none.
struct DropdownListItem {
  engine::Ref<engine::RectTransform> m_RectTransform;
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::Graphic> m_Image;
};

}  // namespace Quorvanta::UI
