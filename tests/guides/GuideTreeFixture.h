// A guide tree of scored test cards under a plain window record, over a loader, with a
// training learning resource that keeps the attempts it is sent.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/procedure/GuideModel.h"
#include "guides/procedure/IGuideCard.h"
#include "platform/Attempt.h"
#include "platform/LearningResource.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

// A card whose first answer is its status; it counts what the guide asks of it.
class TestCard : public UI::ResourceUI::UIData,
                 public UI::ResourceUI::IAssessable,
                 public UI::ResourceUI::IGuideCard {
 public:
  TestCard(UI::ResourceUI::GuideModel& owner, const std::string& text)
      : UIData(text), model(owner) {}
  void Initialize() override {
    UIData::Initialize();
    model.RegisterCard(shared_from_this());
  }
  std::vector<InteractionSystem::AnswerAttempt> AnswerAttempts() const override {
    return {{id, "", status}};
  }
  void SetAsActiveCard() override { ++activations; }
  void Traverse() override { ++rewinds; }
  void SetStepNumber(int number) override { step = number; }

  UI::ResourceUI::GuideModel& model;
  std::optional<bool> status;
  int activations = 0;
  int rewinds = 0;
  int step = 0;
};

class GuideTreeFixture : public engine::testing::EngineTest {
 public:
  // `getModel` returns the model under test; a model kept per world is looked up again in
  // each world, so the fixture never keeps a reference past a world's end.
  explicit GuideTreeFixture(UI::ResourceUI::GuideModel& (*getModel)()) : getModel_(getModel) {}

  UI::ResourceUI::GuideModel& model() { return getModel_(); }

  // Ends the world of a started guide: the next world's model holds no run, and the
  // parameter source set in the old world went with it.
  UI::ResourceUI::GuideModel& ResetWorldExpectingFreshModel() {
    const std::type_info& oldSource = model().requestParameter.target_type();
    engine::Engine::Reset();
    UI::ResourceUI::GuideModel& fresh = model();
    EXPECT_EQ(fresh.currentCard(), nullptr);
    EXPECT_EQ(fresh.state().window, nullptr);
    EXPECT_TRUE(fresh.state().cards.empty());
    EXPECT_TRUE(fresh.state().correctAnswerPath.empty());
    EXPECT_TRUE(fresh.requestParameter);
    if (fresh.requestParameter) {
      EXPECT_NE(fresh.requestParameter.target_type(), oldSource);
    }
    return fresh;
  }

  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "training";
    ActivityController::currentLearningResource() = resource;
    savedRequest = model().requestParameter;
    model().requestParameter = [this](const std::string& key,
                                      std::function<void(std::string)> reply) {
      askedKeys.push_back(key);
      if (deferParameter) {
        pendingReply = std::move(reply);
      } else {
        reply(faultParameter);
      }
    };
    model().Reset();
    askedKeys.clear();
    attempts.clear();
    lastAttempt.reset();
    pendingReply = nullptr;
    deferParameter = false;
    faultParameter.clear();
    window = std::make_shared<UI::ResourceUI::ResourceWindowData>("Guide");
    loader->sceneData.push_back(window);
  }
  void TearDown() override {
    model().requestParameter = savedRequest;
    model().Reset();
    ActivityController::currentLearningResource().reset();
    EngineTest::TearDown();
  }

  std::shared_ptr<TestCard> Card(const UI::ResourceUI::UIDataPtr& parent, const std::string& text,
                                 std::optional<int32_t> legacyId = std::nullopt) {
    auto card = std::make_shared<TestCard>(model(), text);
    if (legacyId) {
      card->SetPropertyData(
          std::make_shared<UI::ResourceUI::IntPropertyData>("legacyId", *legacyId));
    }
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    window->ClearChildAssessables();
    return card;
  }
  // window -> a (a1 -> b (b1 -> c, b2), a2), the target c when `keyed`.
  void BuildPathOfThree(bool keyed = true) {
    a = Card(window, "Does the inducer motor run?");
    b = Card(a, "Do you read 24V?");
    offA = Card(a, "No");
    c = Card(b, "Replace the pressure switch");
    offB = Card(b, "No voltage");
    if (keyed) loader->answers.push_back({window->id, c->id});
  }
  bool Start() {
    return model().StartAtLoad(window, [this] { window->Initialize(); });
  }
  // The card's first answer fixes its status; a right answer moves the guide on.
  void Answer(const std::shared_ptr<TestCard>& card, bool right) {
    if (!card->status) card->status = right;
    model().UpdateAttempt();
    Record();
    if (right) {
      model().NextCard();
      Record();
    }
  }
  void Record() {
    if (resource->attempt && resource->attempt != lastAttempt) {
      lastAttempt = resource->attempt;
      attempts.emplace_back(lastAttempt->percent_complete, lastAttempt->score);
    }
  }
  std::string ShownAlertTitle() {
    for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
      if (alert->isShown()) return alert->titleText;
    }
    return {};
  }

  UI::ResourceUI::GuideModel& (*getModel_)();
  engine::Canvas* canvas = nullptr;
  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<UI::ResourceUI::ResourceWindowData> window;
  std::shared_ptr<TestCard> a, b, c, offA, offB;
  std::string faultParameter;
  bool deferParameter = false;
  std::function<void(std::string)> pendingReply;
  std::vector<std::string> askedKeys;
  std::shared_ptr<WebPlatform::Attempt> lastAttempt;
  std::vector<std::pair<float, float>> attempts;

 private:
  std::function<void(const std::string&, std::function<void(std::string)>)> savedRequest;
};

}  // namespace Quorvanta::Tests
