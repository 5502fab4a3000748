/*
 * Sets up a small scene in which a procedure guide can run and be drawn without a real scenario. A
 * test builds its card tree with Add, hands the target to Start, and then moves time on with
 * engine::Player::Run. Records live in the loader's scene data and refer to each other by id. The
 * model and the window view are reached through static accessors and keep their state between
 * tests, so both ends of a test clear what they share.
 */
#pragma once

// A running guide of the sample's shape for the guide window's views: a loader with the
// guide window record, cards added by label and answer, and the guide's window view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

class GuideViewFixture : public engine::testing::EngineTest {
 protected:
  using Card = std::shared_ptr<UI::ResourceUI::ProcedureGuideCardElementData>;
  using View = UI::ResourceUI::ProcedureGuideCardElementView;

  void SetUp() override {
    EngineTest::SetUp();
    // Every frame is worth exactly 1/60 second, so tests can count time in frames: 30 frames are
    // half a second.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    auto* canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UI::ResourceUI::UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    engine::Player::Run(1);
    Json::JsonLoaderObject::finishedLoading() = true;
    resource = std::make_shared<WebPlatform::LearningResource>();
    // The mode matters, because a resource in "assessment" mode runs no guide.
    resource->level_mode = "training";
    ActivityController::currentLearningResource() = resource;
    model().Reset();
    window = std::make_shared<UI::ResourceUI::ProcedureGuideWindowData>("Troubleshooting guide");
    loader->sceneData.push_back(window);
  }
  // The current resource and the loaded flag are static and would leak into the next test, so they
  // are put back before the engine itself is torn down.
  void TearDown() override {
    model().Reset();
    UI::ResourceUI::ProcedureGuideWindowData::Reset();
    ActivityController::currentLearningResource().reset();
    Json::JsonLoaderObject::finishedLoading() = false;
    EngineTest::TearDown();
  }
  // The parent keeps only the new card's id, and the order of the calls is the order of its
  // answers. An empty answer leaves the card without one, as for a top card that no reply leads
  // to.
  Card Add(const std::shared_ptr<UI::ResourceUI::UIData>& parent, const std::string& label,
           const std::string& answer) {
    auto card = std::make_shared<UI::ResourceUI::ProcedureGuideCardElementData>(label);
    card->question(label + "?");
    if (!answer.empty()) card->answer(answer);
    loader->sceneData.push_back(card);
    parent->childrenIDs.push_back(card->id);
    return card;
  }
  // Starts the guide with `target` as its target and draws what it draws by itself.
  void Start(const Card& target) {
    // The key entry has to exist before Initialize, which starts the guide and looks for its
    // target. A null target adds no entry.
    if (target) loader->answers.push_back({window->id, target->id});
    window->Initialize();
    view().DrawGuide(model());
  }
  UI::ResourceUI::GuideModel& model() { return UI::ResourceUI::ProcedureGuideModel::Get(); }
  UI::ResourceUI::ProcedureGuideWindowView& view() {
    return UI::ResourceUI::ProcedureGuideWindowView::Get();
  }
  // Null until the card has been drawn; a card that was drawn and then hidden still has its view.
  View* ViewOf(const Card& card) { return view().ViewOf(card.get()); }

  UI::ResourceUI::UIRootLoader* loader = nullptr;
  std::shared_ptr<WebPlatform::LearningResource> resource;
  std::shared_ptr<UI::ResourceUI::ProcedureGuideWindowData> window;
};

}  // namespace Quorvanta::Tests
