/*
 * Builds the face of a bar button in code and binds a view to its parts. BuildFace creates the
 * child objects under fixed names and Draw finds them again by those paths, so a renamed part must
 * change in both places. Draw also listens to the switch, whose changes run Toggle and so open or
 * close the child windows. Icons come back through a callback into SetIcon, which shows the one
 * part that fits the kind of image.
 */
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
#include "resource_ui/bar/BarFace.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/controls/StyledToggle.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarButtonView) {
  // The string is the name under which the protected switch is looked up, so it has to stay even
  // if the member is renamed.
  engine::RegisterClass<ResourceBarButtonView>("Quorvanta.UI.ResourceUI.ResourceBarButtonView",
                                               kSystemModule, registry)
      .Field("toggle", ResourceBarButtonView::ToggleField())
      .NonPublic();
}

namespace {
// Gives null when no child stands at the path, which is why users of the bound parts test them
// first.
template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void ResourceBarButtonView::RegisterTemplate() {
  // Lets every button call this before it draws; calls after the first registration do nothing.
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    static_cast<engine::RectTransform*>(root.transform())->sizeDelta({100, 60});
    BuildFace(root);
    // The themed toggle: half transparent when it cannot be pressed, and a laser target in
    // VR.
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<UI::StyledToggle>();
  });
}

void ResourceBarButtonView::BuildFace(engine::SceneObject& root, float sideRoom) {
  using namespace engine::UIFactory;
  auto* toggle = root.AddComponent<engine::Toggle>();
  // The frame takes the switch's colour states; a bar along the face's bottom shows the
  // switch on. The icon stands in the left column, the caption right of it.
  engine::Image* face = BarFace::AddFrame(root);
  engine::Image* on = CreateImage(face->transform(), "On");
  auto* bar = static_cast<engine::RectTransform*>(on->transform());
  // Both anchors lie on the bottom edge and span its full width, and the offsets add a height of
  // 4. On the template's 100 by 60 face the bar is 100 wide and 4 high.
  bar->anchorMin({0.0f, 0.0f});
  bar->anchorMax({1.0f, 0.0f});
  bar->offsetMin({0.0f, 0.0f});
  bar->offsetMax({0.0f, 4.0f});
  on->color(engine::Color(engine::Color32(0x0B, 0x5C, 0xAD, 0xFF)));
  // Keeps the bar from catching the pointer in front of the frame.
  on->raycastTarget = false;
  toggle->targetGraphic(face);
  toggle->graphic(on);
  engine::SceneObject* content = CreateUIObject("Content", root.transform());
  BarFace::Stretch(*static_cast<engine::RectTransform*>(content->transform()), 0, 0, 0, 0);
  engine::SceneObject* icon = CreateUIObject("Icon", content->transform());
  BarFace::PlaceIcon(*static_cast<engine::RectTransform*>(icon->transform()));
  // Presses on the icon pass through to the switch behind it.
  icon->AddComponent<engine::CanvasGroup>()->blocksRaycasts(false);
  // Sprite and glyph fill the same box, one over the other; SetIcon leaves at most one of them
  // active.
  engine::Image* sprite = CreateImage(icon->transform(), "Icon (Sprite)");
  BarFace::Stretch(*static_cast<engine::RectTransform*>(sprite->transform()), 0, 0, 0, 0);
  engine::SceneObject* glyph = CreateUIObject("Icon (Glyph)", icon->transform());
  BarFace::Stretch(*static_cast<engine::RectTransform*>(glyph->transform()), 0, 0, 0, 0);
  glyph->AddComponent<UI::FontIcon>()->color(
      engine::Color(engine::Color32(0x3A, 0x45, 0x50, 0xFF)));
  engine::Text* caption = CreateText(content->transform(), "Text", "");
  // `sideRoom` covers both sides of the caption, so the right inset is taken off and the rest is
  // the room on its left.
  BarFace::PlaceCaption(*caption, sideRoom - BarFace::kCaptionRight);
}

std::string ResourceBarButtonView::Caption(const std::string& label) {
  // Every white-space character ends a word, so two in a row leave an empty word.
  std::vector<std::string> words(1);
  // The list starts with one empty word, so even an empty label gives a count of one and the
  // division below never meets zero.
  for (char c : label) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  // Each word moves `x` on by 3 / count, and a line ends whenever `x` reaches 1. Four words give a
  // step of 0.75: `x` is 0.75 after the first, 1.5 after the second (break, 0.5 left), then 1.25
  // and 1.0 (a break each), so "a b c d" becomes "a b", "c", "d".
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
  // The last word also got a space or a line break behind it, which is cut off here.
  return engine::Strings::Trim(text);
}

void ResourceBarButtonView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  const engine::SceneObject& root = *sceneObject();
  toggle = root.GetComponent<engine::Toggle>();
  if (toggle) {
    // The listener holds a Ref and tests it, so a change that arrives after the view is gone is
    // ignored.
    engine::Ref<ResourceBarButtonView> self(this);
    toggle->onValueChanged.AddListener(this, [self](bool isOn) {
      if (self) self->Toggle(isOn);
    });
  }
  iconCanvasGroup = Part<engine::CanvasGroup>(root, "Content/Icon");
  spriteIcon = Part<engine::Image>(root, "Content/Icon/Icon (Sprite)");
  fontIcon = Part<FontIcon>(root, "Content/Icon/Icon (Glyph)");
  tooltip = Part<engine::Text>(root, "Content/Text");
  // Label and icon come after the parts are bound, because both write into them.
  SetLabel();
  SetIcon();
}

void ResourceBarButtonView::SetIcon() {
  // Without a record both icon parts are hidden.
  if (!data) {
    SetIcon(nullptr);
    return;
  }
  engine::Ref<ResourceBarButtonView> self(this);
  data->GetIconImageData([self](std::shared_ptr<ImageData> image) {
    // The image may arrive later than the request, so the view is tested again.
    if (self) self->SetIcon(std::move(image));
  });
}

void ResourceBarButtonView::SetIcon(std::shared_ptr<ImageData> image) {
  const bool glyph = image && image->imageDataType == ImageDataType::FontIconImageData;
  // An image of the sprite kind that carries no sprite counts as no icon.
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

// The caption's own width plus the fixed side room: a caption 80 wide asks for 147.
float ResourceBarButtonView::minWidth() const {
  return (tooltip ? tooltip->preferredWidth() : 0.0f) + kIconWidth;
}

void ResourceBarButtonView::Toggle() {
  // A missing switch counts as off, so the call then asks for on.
  Toggle(!(toggle && toggle->isOn()));
}

// The nested run from the change handler finds the switch already equal to `isOn` and does not set
// it again, which ends the recursion.
void ResourceBarButtonView::Toggle(bool isOn) {
  // Switching the control runs this again from its change handler, so a switch that was
  // off shows its windows twice; callers rely on the windows being told once more here.
  if (toggle && toggle->isOn() != isOn) toggle->isOn(isOn);
  if (!data) return;
  for (const auto& child : data->children()) {
    if (!child) continue;
    // Children that are undrawn or whose view is not a window are passed over.
    if (auto* window = dynamic_cast<ResourceWindowView*>(child->resourceElement.get()))
      window->ToggleWindow(isOn);
  }
}

// Every Ref to a part needs its own call here; one added to the class without it would be left out
// of the remapping.
void ResourceBarButtonView::RemapRefs(const engine::RefRemap& remap) {
  UIView::RemapRefs(remap);
  remap(toggle);
  remap(iconCanvasGroup);
  remap(spriteIcon);
  remap(fontIcon);
  remap(tooltip);
}

}  // namespace Quorvanta::UI::ResourceUI
