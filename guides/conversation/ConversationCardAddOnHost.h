#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "resource_ui/elements/WindowElementView.h"

namespace Quorvanta::UI::ResourceUI {

class ConversationWindowView;
class GuideCardElementData;

// A hidden element view bound to a conversation card's record, so that the elements'
// label, narration and add-on editors edit a card: they write to the record, and the
// card's drawn item in the chat takes the new text when they refresh.
class ConversationCardAddOnHost : public WindowElementView {
 public:
  QV_CLONEABLE(ConversationCardAddOnHost)

  // A new host on its own inactive scene object.
  static ConversationCardAddOnHost* Create(const std::shared_ptr<GuideCardElementData>& card,
                                           ConversationWindowView* window);

  void SetLabel() override;

  engine::Ref<ConversationWindowView> window;
};

}  // namespace Quorvanta::UI::ResourceUI
