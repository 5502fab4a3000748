// The add-child button of a view in edit mode.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/AdminController.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/QuorvantaButton.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// A 30-unit button across its parent with a text part.
void BuildAddButton(engine::SceneObject& root) {
  // The cast is unchecked, so the template's root must already carry a RectTransform when this
  // builder runs.
  static_cast<engine::RectTransform*>(root.transform())->sizeDelta(engine::Vector2(300.0f, 30.0f));
  engine::UIFactory::CreateImage(root.transform(), QuorvantaButton::backgroundRoute);
  engine::UIFactory::CreateText(root.transform(), QuorvantaButton::textRoute, "");
  root.AddComponent<QuorvantaButton>();
}

}  // namespace

void UIView::SetUpAddChildElementButton(engine::Delegate<> onClick, const std::string& buttonText,
                                        engine::Transform* parent) {
  if (parent == nullptr) parent = contentParent.get();
  if (parent == nullptr) parent = transform();
  // The builder is registered only while no template has this name, so one that already exists is
  // used as it is and later calls register nothing.
  if (!engine::Resources::HasTemplate(kAddChildButtonTemplate))
    engine::RegisterUITemplate(kAddChildButtonTemplate, BuildAddButton);
  engine::SceneObject* made =
      engine::Instantiate(engine::Resources::LoadTemplate(kAddChildButtonTemplate), parent);
  // When no instance is made, addChildElementButton keeps its earlier value and the edit mode is
  // not applied.
  if (made == nullptr) return;
  auto* button = made->GetComponent<QuorvantaButton>();
  if (button == nullptr) button = made->AddComponent<QuorvantaButton>();
  addChildElementButton = button;
  // An empty delegate adds no listener, so the button is still made and labelled.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  button->SetText(buttonText);
  // The mode is read once so the button and the view get the same value. OnAdminEditMode is
  // virtual, so a kind's override runs here with addChildElementButton already set.
  const bool editing = AdminEditMode();
  made->SetActive(editing);
  OnAdminEditMode(editing);
  made->transform()->SetAsLastSibling();
}

}  // namespace Quorvanta::UI::ResourceUI
