#pragma once

// The scene the conversation tests run in: a resource loader and a dialog host, a
// training resource, the customer's world-space canvas with its conversation window
// creator and face, and the "Homeowner" window record; cards are added by line and reply.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "guides/conversation/ConversationCardElementData.h"
#include "guides/conversation/ConversationModel.h"
#include "guides/conversation/ConversationWindowData.h"
#include "guides/conversation/ConversationWindowViewCreator.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

template <class Base>
class ConversationSceneFixture : public Base {
 protected:
  using Card = std::shared_ptr<UI::ResourceUI::ConversationCardElementData>;
  using Request = std::function<void(const std::string&, std::function<void(std::string)>)>;

  void SetUp() override {
    Base::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    loader = engine::UIFactory::CreateCanvas()
                 ->sceneObject()
                 ->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    Json::JsonLoaderObject::finishedLoading() = true;
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "training";
    ActivityController::currentLearningResource() = resource;
    savedRequest = UI::ResourceUI::ConversationModel::Get().requestParameter;
    canvas = engine::UIFactory::CreateCanvas("Customer", engine::RenderMode::WorldSpace);
    auto* group = canvas->sceneObject()->AddComponent<engine::CanvasGroup>();
    if (startTransparent) group->alpha(0.0f);
    creator = canvas->sceneObject()->AddComponent<UI::ResourceUI::ConversationWindowViewCreator>();
    face = engine::Texture2D::Create(4, 4);
    creator->image = face;
    creator->worldSpaceCanvas = canvas;
    window = std::make_shared<UI::ResourceUI::ConversationWindowData>("Homeowner");
    loader->sceneData.push_back(window);
  }
  void TearDown() override {
    UI::ResourceUI::ConversationModel::Get().requestParameter = savedRequest;
    UI::ResourceUI::ConversationWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    Base::TearDown();
  }
  // A card saying `line` under `parent`, reached by `reply` when not empty.
  Card Add(const std::shared_ptr<UI::ResourceUI::UIData>& parent, const std::string& line,
           const std::string& reply) {
    auto card = std::make_shared<UI::ResourceUI::ConversationCardElementData>(line);
    card->question(line);
    if (!reply.empty()) card->answer(reply);
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    return card;
  }

  // The customer's canvas starts faded out unless a test clears this before SetUp.
  bool startTransparent = true;
  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  Request savedRequest;
  engine::Canvas* canvas = nullptr;
  UI::ResourceUI::ConversationWindowViewCreator* creator = nullptr;
  engine::Texture2D* face = nullptr;
  std::shared_ptr<UI::ResourceUI::ConversationWindowData> window;
};

}  // namespace Quorvanta::Tests
