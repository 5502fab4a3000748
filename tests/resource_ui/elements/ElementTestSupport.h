#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "platform/AdminController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/WindowElementTemplates.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {

using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::WindowElementData;
using UI::ResourceUI::WindowElementView;

// An element kind with the bare frame, drawn from no template.
class FrameElement : public WindowElementData {
 public:
  using WindowElementData::WindowElementData;
  using UIData::Draw;
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Frame", contentParent.get());
    UI::ResourceUI::WindowElementTemplates::BuildFrame(*object);
    auto* view = object->AddComponent<WindowElementView>();
    resourceElement = view;
    view->Draw(weak_from_this().lock());
  }
  WindowElementView* view() const { return elementView(); }
};

// A canvas with the UI loader and one resource window whose records tests add.
class ElementTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    window = std::make_shared<UI::ResourceUI::ResourceWindowData>("Manual");
    loader->sceneData.push_back(window);
    engine::Player::Run(1);
  }
  void TearDown() override {
    AdminController::Instance()->adminEditMode(false);
    EngineTest::TearDown();
  }
  // A record of kind T in the scene data, as a child of `parent` (the window by default).
  template <class T, class... A>
  std::shared_ptr<T> AddTo(std::shared_ptr<UIData> parent, A&&... args) {
    auto record = std::make_shared<T>(std::forward<A>(args)...);
    loader->sceneData.push_back(record);
    (parent ? parent : window)->childrenIDs.push_back(record->id);
    return record;
  }
  template <class T, class... A>
  std::shared_ptr<T> Add(A&&... args) {
    return AddTo<T>(std::shared_ptr<UIData>(), std::forward<A>(args)...);
  }
  // Draws the record at once under the canvas.
  template <class T>
  auto* Drawn(const std::shared_ptr<T>& record) {
    record->Draw(canvas->transform(), true);
    return record->elementView();
  }
  static void SetEditMode(bool on) { AdminController::Instance()->SetAdminMode(on); }
  // The four steps of the layout pass on one view, as the loader runs them.
  static void Layout(UI::ResourceUI::UIView* view) {
    view->CalculateLayoutInputHorizontal();
    view->SetLayoutHorizontal();
    view->CalculateLayoutInputVertical();
    view->SetLayoutVertical();
  }
  // A primary click sent to the button as the event system sends it.
  static void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    engine::PointerEventData data;
    engine::ExecuteEvents::Execute(button->sceneObject(), data,
                                   engine::ExecuteEvents::pointerClickHandler);
  }

  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  std::shared_ptr<UI::ResourceUI::ResourceWindowData> window;
};

}  // namespace Quorvanta::Tests
