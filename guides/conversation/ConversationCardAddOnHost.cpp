/*
 * Gives a conversation card the element editors by binding a hidden host to its record. When an
 * editor refreshes the host, SetLabel finds the card's drawn item through the window, rewrites its
 * label, then lays the chat out again; an undrawn card is left alone.
 */
#include "guides/conversation/ConversationCardAddOnHost.h"

#include "guides/NewCardAddOnHost.h"
#include "guides/conversation/ConversationEditor.h"
#include "guides/conversation/ConversationWindowView.h"

namespace Quorvanta::UI::ResourceUI {

ConversationCardAddOnHost* ConversationCardAddOnHost::Create(
    const std::shared_ptr<GuideCardElementData>& card, ConversationWindowView* window) {
  return NewCardAddOnHost<ConversationCardAddOnHost>("ConversationCardAddOns", card, window);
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
