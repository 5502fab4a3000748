#include "resource_ui/bar/ResourceBarButtonView.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/controls/StyledToggle.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarButtonView) {
  engine::RegisterClass<ResourceBarButtonView>("Quorvanta.UI.ResourceUI.ResourceBarButtonView",
                                               kSystemModule, registry)
      .Field("toggle", ResourceBarButtonView::ToggleField())
      .NonPublic();
}

namespace {
template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}
}  // namespace

namespace {
// Stretches the image over its parent, `inset` pixels in from each edge, in that colour.
void Fill(engine::Image& image, float inset, engine::Color32 color) {
  auto* rect = static_cast<engine::RectTransform*>(image.transform());
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->offsetMin({inset, inset});
  rect->offsetMax({-inset, -inset});
  image.color(engine::Color(color));
  image.raycastTarget = false;
}
}  // namespace

void ResourceBarButtonView::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    static_cast<engine::RectTransform*>(root.transform())->sizeDelta({100, 60});
    auto* toggle = root.AddComponent<engine::Toggle>();
    // The themed toggle: half transparent when it cannot be pressed, and a laser target in
    // VR.
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<UI::StyledToggle>();
    // The frame: a grey edge round a light face, which takes the switch's colour states; a
    // bar along the face's bottom shows the switch on.
    engine::Image* frame = CreateImage(root.transform(), "Frame");
    Fill(*frame, 2.0f, engine::Color32(0x8A, 0x91, 0x99, 0xFF));
    engine::Image* face = CreateImage(frame->transform(), "Face");
    Fill(*face, 1.0f, engine::Color32(0xF3, 0xF5, 0xF7, 0xFF));
    face->raycastTarget = true;  // a press anywhere on the button reaches it
    engine::Image* on = CreateImage(face->transform(), "On");
    Fill(*on, 0.0f, engine::Color32(0x0B, 0x5C, 0xAD, 0xFF));
    auto* bar = static_cast<engine::RectTransform*>(on->transform());
    bar->anchorMax({1.0f, 0.0f});
    bar->offsetMax({0.0f, 4.0f});
    toggle->targetGraphic(face);
    toggle->graphic(on);
    engine::SceneObject* content = CreateUIObject("Content", root.transform());
    engine::SceneObject* icon = CreateUIObject("Icon", content->transform());
    icon->AddComponent<engine::CanvasGroup>();
    CreateImage(icon->transform(), "Icon (Sprite)");
    CreateUIObject("Icon (Glyph)", icon->transform())->AddComponent<UI::FontIcon>();
    CreateText(content->transform(), "Text", "");
  });
}

std::string ResourceBarButtonView::Caption(const std::string& label) {
  // Every white-space character ends a word, so two in a row leave an empty word.
  std::vector<std::string> words(1);
  for (char c : label) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  const float step = 3.0f / static_cast<float>(words.size());
  float x = step;
  std::string text;
  for (const auto& word : words) {
    text += word;
    if (x >= 1.0f) {
      text += '\n';
      x -= 1.0f;
    } else {
      text += ' ';
    }
    x += step;
  }
  return engine::Strings::Trim(text);
}

void ResourceBarButtonView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  const engine::SceneObject& root = *sceneObject();
  toggle = root.GetComponent<engine::Toggle>();
  if (toggle) {
    engine::Ref<ResourceBarButtonView> self(this);
    toggle->onValueChanged.AddListener(this, [self](bool isOn) {
      if (self) self->Toggle(isOn);
    });
  }
  iconCanvasGroup = Part<engine::CanvasGroup>(root, "Content/Icon");
  spriteIcon = Part<engine::Image>(root, "Content/Icon/Icon (Sprite)");
  fontIcon = Part<FontIcon>(root, "Content/Icon/Icon (Glyph)");
  tooltip = Part<engine::Text>(root, "Content/Text");
  SetLabel();
  SetIcon();
}

void ResourceBarButtonView::SetIcon() {
  if (!data) {
    SetIcon(nullptr);
    return;
  }
  engine::Ref<ResourceBarButtonView> self(this);
  data->GetIconImageData([self](std::shared_ptr<ImageData> image) {
    if (self) self->SetIcon(std::move(image));
  });
}

void ResourceBarButtonView::SetIcon(std::shared_ptr<ImageData> image) {
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData;
  const bool sprite = image && image->imageDataType == ImageDataType::Sprite && image->sprite;
  if (fontIcon) {
    if (glyph) fontIcon->SetIcon(image->fontIconImageData);
    fontIcon->sceneObject()->SetActive(glyph);
  }
  if (spriteIcon) {
    if (sprite) spriteIcon->sprite(image->sprite.get());
    spriteIcon->sceneObject()->SetActive(sprite);
  }
}

void ResourceBarButtonView::SetLabel() {
  UIView::SetLabel();
  if (tooltip && data) tooltip->text(Caption(data->label()));
}

float ResourceBarButtonView::minWidth() const {
  return (tooltip ? tooltip->preferredWidth() : 0.0f) + kIconWidth;
}

void ResourceBarButtonView::Toggle() {
  Toggle(!(toggle && toggle->isOn()));
}

void ResourceBarButtonView::Toggle(bool isOn) {
  // Switching the control runs this again from its change handler, so a switch that was
  // off shows its windows twice; callers rely on the windows being told once more here.
  if (toggle && toggle->isOn() != isOn) toggle->isOn(isOn);
  if (!data) return;
  for (const auto& child : data->children()) {
    if (!child) continue;
    if (auto* window = dynamic_cast<ResourceWindowView*>(child->resourceElement.get()))
      window->ToggleWindow(isOn);
  }
}

void ResourceBarButtonView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(toggle);
  remap(iconCanvasGroup);
  remap(spriteIcon);
  remap(fontIcon);
  remap(tooltip);
}

}  // namespace Quorvanta::UI::ResourceUI
