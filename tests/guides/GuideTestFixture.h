#pragma once

// The scene the guide tests run in: a resource loader on a canvas, a dialog host, a
// learning resource and a guide window record; cards are added under a parent by text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

// The labels of the children of `card`, in order.
inline std::vector<std::string> Labels(const std::shared_ptr<UI::ResourceUI::UIData>& card) {
  std::vector<std::string> labels;
  for (const auto& child : card->children())
    labels.push_back(child->label());
  return labels;
}

template <class WindowData, class CardData>
class GuideTestFixture : public engine::testing::EngineTest {
 protected:
  using Card = std::shared_ptr<CardData>;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    resource = std::make_shared<WebPlatform::LearningResource>();
    ActivityController::currentLearningResource() = resource;
  }
  void TearDown() override {
    WindowData::Reset();
    ActivityController::currentLearningResource().reset();
    EngineTest::TearDown();
  }
  // Makes `window` a new window record titled `title` in `mode`.
  void OpenWindow(const std::string& mode, const std::string& title) {
    resource->level_mode = mode;
    window = std::make_shared<WindowData>(title);
    loader->sceneData.push_back(window);
  }
  // A card named `name` under `parent` asking `question`, with `answer` when not empty.
  Card AddCard(const std::shared_ptr<UI::ResourceUI::UIData>& parent, const std::string& name,
               const std::string& question, const std::string& answer) {
    auto card = std::make_shared<CardData>(name);
    card->question(question);
    if (!answer.empty()) card->answer(answer);
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    return card;
  }
  Card Add(const std::shared_ptr<UI::ResourceUI::UIData>& parent, const std::string& question,
           const std::string& answer) {
    return AddCard(parent, question, question, answer);
  }

  engine::Canvas* canvas = nullptr;
  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<WindowData> window;
};

// The procedure guide's scene: loading counts as finished and the guide model starts and
// ends empty.
class ProcedureGuideFixture
    : public GuideTestFixture<UI::ResourceUI::ProcedureGuideWindowData,
                              UI::ResourceUI::ProcedureGuideCardElementData> {
 protected:
  void SetUp() override {
    GuideTestFixture::SetUp();
    Json::JsonLoaderObject::finishedLoading() = true;
    UI::ResourceUI::ProcedureGuideModel::Get().Reset();
  }
  void TearDown() override {
    UI::ResourceUI::ProcedureGuideModel::Get().Reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    GuideTestFixture::TearDown();
  }
};

}  // namespace Quorvanta::Tests
