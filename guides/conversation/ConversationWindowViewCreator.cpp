/*
 * Turns a call with a definition index into a running conversation. CreateConverationWindow checks
 * the index and starts the Open routine, which obtains the face when needed, waits for the scene
 * and hands over to StartConversation. That finds the window record among the loaded scene data,
 * initialises it and draws it, and the record's end callback leads back to FinishPG with the same
 * index. The flags `resolved`, `faceRequested_` and `faceUnavailable_` belong to the object, not
 * to one start, and link the texture callbacks to the waiting routine.
 */
#include "guides/conversation/ConversationWindowViewCreator.h"

#include <memory>
#include <utility>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "guides/conversation/ConversationWindowData.h"
#include "platform/assets/S3TextureLoaderManager.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/TeleporterMenu.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ConversationWindowViewCreator) {
  const std::string ns = "Quorvanta.UI.ResourceUI.";
  engine::RegisterStruct<ConversationDefinition>(ns + "ConversationDefinition", kSystemModule,
                                                 registry)
      .Field("UIDataID", &ConversationDefinition::UIDataID)
      .Field("answerID", &ConversationDefinition::answerID)
      .Field("hideOnFinish", &ConversationDefinition::hideOnFinish)
      .Field("finishEvent", &ConversationDefinition::finishEvent);
  engine::RegisterClass<ConversationWindowViewCreator>(ns + "ConversationWindowViewCreator",
                                                       kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("worldSpaceCanvas", &ConversationWindowViewCreator::worldSpaceCanvas)
      .Field("image", &ConversationWindowViewCreator::image)
      .Field("textureURL", &ConversationWindowViewCreator::textureURL)
      .Field("conversations", &ConversationWindowViewCreator::conversations)
      .Field("resolved", &ConversationWindowViewCreator::resolved)
      .Method("CreateConverationWindow", &ConversationWindowViewCreator::CreateConverationWindow)
      .Method("ShowWindow", &ConversationWindowViewCreator::ShowWindow)
      .Method("HideWindow", &ConversationWindowViewCreator::HideWindow);
}

engine::CanvasGroup* ConversationWindowViewCreator::canvasGroup() const {
  return worldSpaceCanvas ? worldSpaceCanvas->GetComponent<engine::CanvasGroup>() : nullptr;
}

void ConversationWindowViewCreator::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(worldSpaceCanvas);
  remap(image);
}

void ConversationWindowViewCreator::CreateConverationWindow(int index) {
  // With three conversations set, 0 to 2 pass; -1 and 3 are logged and leave the canvas and
  // `finished` as they were.
  if (index < 0 || static_cast<size_t>(index) >= conversations.size()) {
    engine::Log::Warning("No conversation " + std::to_string(index) + " on \"" +
                         sceneObject()->name() + "\": " + std::to_string(conversations.size()) +
                         " are set");
    return;
  }
  // The canvas becomes visible before the routine has waited for anything, so it can be seen
  // before its window is drawn.
  ShowWindow();
  finished = false;
  StartRoutine(Open(engine::Ref<ConversationWindowViewCreator>(this), index));
}

void ConversationWindowViewCreator::ShowWindow() {
  // Only the group's alpha changes here; without a canvas or a canvas group the call does nothing.
  if (engine::CanvasGroup* group = canvasGroup()) group->alpha(1.0f);
}

void ConversationWindowViewCreator::HideWindow() {
  if (engine::CanvasGroup* group = canvasGroup()) group->alpha(0.0f);
}

void ConversationWindowViewCreator::ResolveTexture() {
  if (textureURL.empty()) {
    engine::Log::Warning("The customer's face has no address: the conversation opens without it");
    // Set so that the wait in Open can end; with neither flag set it would go on forever.
    faceUnavailable_ = true;
    return;
  }
  // A second start during a running fetch sends no new request: its routine waits for the same
  // flags, which the pending callbacks set.
  if (faceRequested_) return;
  faceRequested_ = true;
  engine::Ref<ConversationWindowViewCreator> self(this);
  WebPlatform::S3TextureLoaderManager::Instance()->GrabTexture(
      textureURL,
      engine::Delegate<engine::Texture2D*>(this,
                                           [self](engine::Texture2D* texture) {
                                             if (!self) return;
                                             self->image = texture;
                                             // Stays set once the face is there, so later starts
                                             // skip the fetch.
                                             self->resolved = true;
                                             self->faceRequested_ = false;
                                           }),
      [self](std::string error) {
        // Without a face the conversation still opens; a later start asks again.
        if (!self) return;
        engine::Log::Warning("The customer's face could not be fetched (" + error +
                             "): the conversation opens without it");
        self->faceUnavailable_ = true;
        self->faceRequested_ = false;
      });
}

// Static and given a Ref, so that after the wait the routine can test whether the creator still
// exists before touching a member.
engine::Routine ConversationWindowViewCreator::Open(engine::Ref<ConversationWindowViewCreator> self,
                                                    int index) {
  // Cleared for each start, so a face that failed earlier is asked for again instead of being
  // given up at once.
  self->faceUnavailable_ = false;
  if (!self->resolved) {
    if (self->image) {
      self->resolved = true;
    } else {
      self->ResolveTexture();
    }
  }
  // The teleporter menu is made while the scenario loads; a scenario without one is
  // ready once loading has finished.
  auto ready = engine::Wait::Until([self] {
    // A destroyed creator ends the wait, and the check after it leaves the routine.
    if (!self) return true;
    const bool sceneReady =
        TeleporterMenu::Instance() != nullptr || ScenarioStages::finishedLoading();
    return sceneReady && (self->resolved || self->faceUnavailable_);
  });
  co_await ready;
  if (!self) co_return;
  self->StartConversation(index);
}

void ConversationWindowViewCreator::StartConversation(int index) {
  UIRootLoader* loader = UIRootLoader::Instance();
  // The index is checked again because the list may have changed during the wait.
  if (loader == nullptr || static_cast<size_t>(index) >= conversations.size()) return;
  const ConversationDefinition& definition = conversations[static_cast<size_t>(index)];
  std::shared_ptr<ConversationWindowData> window;
  for (const auto& record : loader->sceneData) {
    auto typed = std::dynamic_pointer_cast<ConversationWindowData>(record);
    // An empty UIDataID takes the first conversation window among the records; otherwise the ids
    // must be equal.
    if (typed && (definition.UIDataID.empty() || typed->id == definition.UIDataID)) {
      window = typed;
      break;
    }
  }
  if (window == nullptr) {
    engine::Log::Warning("No conversation window \"" + definition.UIDataID +
                         "\" in the scene's UI records");
    return;
  }
  engine::Ref<ConversationWindowViewCreator> self(this);
  // The callback keeps the index and not the definition, since a reference into `conversations`
  // would dangle if the list were changed while the conversation runs.
  window->Initialize(
      [self, index](float score, const std::string& cardId) {
        if (self) self->FinishPG(score, cardId, index);
      },
      worldSpaceCanvas.get(), image.get(), definition.answerID);
  window->Draw(loader->transform(), true);
}

void ConversationWindowViewCreator::FinishPG(float, const std::string&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= conversations.size()) return;
  const ConversationDefinition& definition = conversations[static_cast<size_t>(index)];
  finished = true;
  // Hiding comes before the event, so a listener that opens the next conversation has its canvas
  // shown last and `finished` reset last.
  if (definition.hideOnFinish) HideWindow();
  definition.finishEvent.InvokeIfNotNull();
}

}  // namespace Quorvanta::UI::ResourceUI
