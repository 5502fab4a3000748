#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/canvas/Canvas.h"
#include "resource_ui/views/ResourceWindowData.h"

namespace Quorvanta::UI::ResourceUI {

// The window record of a conversation with a customer: its cards are its children and its
// run lives in the conversation model's state.
class ConversationWindowData : public ResourceWindowData {
 public:
  ConversationWindowData() = default;
  explicit ConversationWindowData(const std::string& text) : ResourceWindowData(text) {}
  explicit ConversationWindowData(const UIData& data) : ResourceWindowData(data) {}

  // "allowTTS": each card's line is spoken when it becomes current; true when absent.
  bool allowTTS() const;
  void allowTTS(bool value);

  // The load-time start (not in assessment mode): the cards register, the target is
  // searched and the first attempt is sent.
  void Initialize() override;
  bool InitializesOwnSubtree() const override { return true; }
  // A caller's start: the given target, or the load-time search when it is empty; the
  // callback is told the score and the end card's id instead of the learning resource.
  void Initialize(std::function<void(float, const std::string&)> onCompleted,
                  const std::string& answerId);

  // The scene's start: as above, the window then drawn on `canvas` with `face`.
  void Initialize(std::function<void(float, const std::string&)> onCompleted,
                  engine::Canvas* canvas, engine::Texture* face, const std::string& answerId);

  // The chat window on the canvas (under the window manager without one); none in VR,
  // where a conversation has no window. A bar button above the record is hidden: a
  // conversation is opened by the scene, never from the bar.
  using UIData::Draw;
  void Draw() override;
  // The stored "hidden" flag alone: the bar button above a conversation is hidden on
  // purpose and does not hide the conversation.
  bool isHidden() const override { return hidden(); }

  // The world-space canvas the window hangs on, and the customer's face.
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Texture> customerFace;

  // The record's own icon; without one the list glyph of the solid icon set.
  void GetIconImageData(IconCallback callback) const override;

  float Score() const override;
  float PercentComplete() const override;
  void UpdateAttempt() override;
  void SubmitScore() override;

  // Clears the running conversation; the scenario unload calls it beside the guide's.
  static void Reset();
};

}  // namespace Quorvanta::UI::ResourceUI
