#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/scenario/ActivityController.h"
#include "engine/locale/Culture.h"
#include "platform/LearningResource.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/elements/inputs/IMultiPageContainer.h"
#include "resource_ui/elements/inputs/InputElementData.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {

using UI::ResourceUI::AnswerKey;
using UI::ResourceUI::InputElementData;
using UI::ResourceUI::InputElementView;

// A multi-page container stand-in whose current page tests set.
class PagedGroup : public WindowElementData,
                   public UI::ResourceUI::IUIDataGroup,
                   public UI::ResourceUI::IMultiPageContainer {
 public:
  using WindowElementData::WindowElementData;
  std::string AnswerPageSuffix() const override {
    return page > 0 ? "_" + std::to_string(page) : "";
  }
  void OnAnswerDependentElementUpdated(const std::string&, const std::string&) override {}
  int page = 1;
};

// The element fixture with a level mode, an answer key and a dialog area.
class InputTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    engine::SceneObject* area = engine::UIFactory::CreateUIObject("MainUI");
    static_cast<engine::RectTransform*>(area->transform())->sizeDelta({1000, 700});
    engine::SceneObject* object =
        engine::UIFactory::CreateUIObject("DialogManager", area->transform());
    object->AddComponent<UI::DialogManager>();
  }
  void TearDown() override {
    ActivityController::currentLearningResource().reset();
    ElementTest::TearDown();
  }
  static void Mode(const char* mode) {
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = mode;
    ActivityController::currentLearningResource() = resource;
  }
  void Key(std::vector<AnswerKey> key) { loader->answers = std::move(key); }
  // Initialises and draws the record, as the loader does after loading.
  template <class T>
  auto* Ready(const std::shared_ptr<T>& record) {
    record->Initialize();
    record->Draw(canvas->transform(), true);
    return record->resourceElement.get();
  }
  // Events of the bus named `name`, recorded with their argument.
  void Listen(const std::string& name) {
    EventManager::Instance()->StartListening(
        name, engine::Delegate<std::string>(
                  [this, name](std::string argument) { events.push_back(name + ":" + argument); }));
  }
  std::vector<std::string> events;
};

}  // namespace Quorvanta::Tests

#include "engine/scene/Find.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"

namespace Quorvanta::Tests {

// Runs the editor entry of that text.
inline bool RunEntry(InputElementView* view, const std::string& text) {
  for (const auto& option : view->EditorOptions().options) {
    if (option && option->text == text) {
      option->onOptionSelected();
      return true;
    }
  }
  return false;
}

// Types into the first field of the last prompt and confirms it.
inline void AnswerPrompt(const std::string& text) {
  UI::DialogPrompt* prompt = LastPrompt();
  ASSERT_NE(prompt, nullptr);
  auto* field = static_cast<UI::DialogPromptTextField*>(prompt->fields[0].get());
  field->inputField->text(text);
  prompt->AffirmativeButtonClicked();
}

}  // namespace Quorvanta::Tests
