#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/conversation/ConversationDefinition.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// Opens the scene's conversations on a world-space canvas beside the customer's face.
// Events configured in the scene call CreateConverationWindow with a definition's index;
// the conversation starts once the face is available and the scene is ready, runs as a
// caller's start, and at its end the canvas hides (when asked) and the definition's
// finish event fires.
class ConversationWindowViewCreator : public engine::Behaviour {
 public:
  QV_CLONEABLE(ConversationWindowViewCreator)

  // Parent of the window; its canvas group shows or hides everything on it.
  engine::Ref<engine::Canvas> worldSpaceCanvas;
  // The customer's face, or fetched from `textureURL` when not set.
  engine::Ref<engine::Texture> image;
  std::string textureURL;
  std::vector<ConversationDefinition> conversations;
  // The face texture is available.
  bool resolved = false;
  // The last opened conversation has ended.
  bool finished = false;

  // Shows the canvas and opens conversation `index`; an index outside `conversations`
  // opens nothing.
  void CreateConverationWindow(int index);
  void ShowWindow();
  void HideWindow();
  void FinishPG(float score, const std::string& cardId, int index);
  // Fetches the face from `textureURL`. A failed fetch is logged and the conversation
  // opens without a face.
  void ResolveTexture();

  engine::CanvasGroup* canvasGroup() const;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  static engine::Routine Open(engine::Ref<ConversationWindowViewCreator> self, int index);
  void StartConversation(int index);
  bool faceRequested_ = false;
  // The face could not be had for this start: the conversation opens without it.
  bool faceUnavailable_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
