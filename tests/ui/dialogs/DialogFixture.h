#pragma once

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/rect/RectTransform.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

// A dialog manager whose rectangle, the dialog area, is `width` x `height`.
class DialogFixture : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MakeArea(1000, 700);
  }

  void MakeArea(float width, float height) {
    if (area) engine::Object::DestroyImmediate(area.get());
    area = engine::UIFactory::CreateUIObject("MainUI");
    static_cast<engine::RectTransform*>(area->transform())->sizeDelta({width, height});
    engine::SceneObject* object =
        engine::UIFactory::CreateUIObject("DialogManager", area->transform());
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->offsetMin({0, 0});
    rect->offsetMax({0, 0});
    manager = object->AddComponent<UI::DialogManager>();
  }

  // One frame: the late step lays out every dialog marked dirty.
  static void Frame() { engine::Player::Frame(); }

  engine::Ref<engine::SceneObject> area;
  UI::DialogManager* manager = nullptr;
};

}  // namespace Quorvanta::Tests
