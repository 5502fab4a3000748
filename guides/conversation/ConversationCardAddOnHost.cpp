#include "guides/conversation/ConversationCardAddOnHost.h"

#include "engine/core/SceneObject.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationWindowView.h"

namespace Quorvanta::UI::ResourceUI {

ConversationCardAddOnHost* ConversationCardAddOnHost::Create(
    const std::shared_ptr<GuideCardElementData>& card, ConversationWindowView* window) {
  auto* object = engine::SceneObject::Create("ConversationCardAddOns");
  object->SetActive(false);
  auto* host = object->AddComponent<ConversationCardAddOnHost>();
  host->data = card;
  host->window = window;
  return host;
}

void ConversationCardAddOnHost::SetLabel() {
  if (!window || data == nullptr) return;
  ConversationEditor& editor = window->editor();
  if (ConversationCardItem* item = editor.ViewOf(data.get())) {
    item->SetLabel(editor.editMode());
    editor.Layout();
  }
}

}  // namespace Quorvanta::UI::ResourceUI
