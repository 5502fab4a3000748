/*
 * Draws a followed model property as text or as a needle, and builds the editor menus that choose
 * what is followed and how it is shown. Draw lets the base view set itself up, resolves the
 * record's node into the binding and calls UpdateProperty, which subscribes; from then on each
 * event ends in UpdateValue. Menu entries write to the record, and the record's setters call back
 * into the view, so an edit takes the same path as a change made in code. The arithmetic and
 * number texts come from PropertyOverlayMath.
 */
#include "diagrams/overlays/PropertyOverlayElementView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/SystemModule.h"
#include "diagrams/overlays/PropertyOverlayElementData.h"
#include "diagrams/overlays/PropertyOverlayMath.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/DialogPromptField.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

// The registered base gives the type system the same parent as the C++ class, so each view can be
// recognised there as the overlay kind it extends.
QV_REGISTER_TYPES(PropertyOverlayViews) {
  engine::RegisterClass<PropertyOverlayElementView>(
      "Quorvanta.UI.ResourceUI.PropertyOverlayElementView", kSystemModule, registry)
      .Base<TextOverlayElementView>();
  engine::RegisterClass<PropertyDialOverlayElementView>(
      "Quorvanta.UI.ResourceUI.PropertyDialOverlayElementView", kSystemModule, registry)
      .Base<IconOverlayElementView>();
}

namespace M = PropertyOverlayMath;

namespace {

std::shared_ptr<ImageData> Glyph(FontAwesomeSolidEnum icon) {
  return FontAwesomeSolidHelper::GetIcon(icon);
}

// "Set locale": the locale picker preset to the stored path; the result goes to `apply`.
template <class Record>
std::shared_ptr<OptionData> SetLocaleOption(std::shared_ptr<Record> record) {
  // The option shares ownership of the record, so it stays usable while the menu is open. The
  // stored path is read when the entry is chosen, not when the menu is built.
  return std::make_shared<OptionData>("Set locale", Glyph(FontAwesomeSolidEnum::NEUTER), [record] {
    DialogManager::ShowLocalePicker([record](std::vector<int32_t> path) { record->locale(path); },
                                    record->locale().value_or(std::vector<int32_t>{}));
  });
}

// "Set property": a prompt for the property's name, starting with `start`.
template <class Record>
std::shared_ptr<OptionData> SetPropertyOption(std::shared_ptr<Record> record, std::string start) {
  // Here `start` is fixed when the menu is built, unlike the path in the locale picker, which is
  // read on choosing.
  return std::make_shared<OptionData>(
      "Set property", Glyph(FontAwesomeSolidEnum::BOLT), [record, start] {
        DialogManager::ShowPrompt(
            "Property name", [record](std::string name) { record->property(name); }, start,
            "Set property", "Set Property", Glyph(FontAwesomeSolidEnum::BOLT), {}, "Cancel");
      });
}

// The edit handle's menu offers each kind's own entries among the common ones.
template <class V>
void KindOptions(std::vector<std::string> texts) {
  // Asks the view for its full menu each time and keeps the entries whose text is listed, so
  // entries that depend on state, such as "Set property", come and go with it. The cast relies on
  // the callback being given views of kind V.
  UIViewEditOptions::RegisterKindOptions(typeid(V), [texts](UIView& view, OptionDataList& list) {
    // Naming the data member of the returned list in the range keeps the whole temporary alive for
    // the loop.
    for (const auto& option : static_cast<V&>(view).EditorOptions().options) {
      if (option && std::find(texts.begin(), texts.end(), option->text) != texts.end())
        list.options.push_back(option);
    }
  });
}

// These texts must equal the option texts letter for letter, or the entry silently drops out of
// the handle's menu. Their order here does not matter, since the menu keeps the order of
// EditorOptions.
const bool kindOptionsRegistered = [] {
  KindOptions<PropertyOverlayElementView>(
      {"Rotate label", "Set color", "Set locale", "Set property"});
  KindOptions<PropertyDialOverlayElementView>({"Rotate image", "Set locale", "Set property",
                                               "Set dial type", "Set margin", "Set property range",
                                               "Set color"});
  return true;
}();

// An add row that puts a new empty record of kind R under the parent view.
template <class R>
std::shared_ptr<OptionData> AddRow(const char* text, UIView* parent,
                                   engine::Transform* contentParent) {
  // The row can be chosen long after it was built, so the parent is held by a handle that is
  // tested then, not by a raw pointer. The record is made inside the callback, so choosing the row
  // twice adds two separate records.
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return std::make_shared<OptionData>(text, nullptr, [into, where] {
    if (into)
      ResourceElementBaseExtensions::AddAsChildElement(into.get(), std::make_shared<R>(),
                                                       where.get());
  });
}

}  // namespace

std::shared_ptr<OptionData> PropertyOverlayElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddRow<PropertyOverlayElementData>("Property Overlay Element", parent, contentParent);
}

std::shared_ptr<OptionData> PropertyDialOverlayElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddRow<PropertyDialOverlayElementData>("Property Dial Overlay Element", parent,
                                                contentParent);
}

// ---- value overlay

void PropertyOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  // The pointer is moved into the base, so the lines below work with `data` and not with `record`.
  TextOverlayElementView::Draw(std::move(record));
  if (data) binding.ResolveLocale(*data);
  UpdateProperty();
}

// Needs the node in the binding, so ResolveLocale or the record's locale setter has to come first;
// without a node nothing is followed and the label stays as it was drawn.
void PropertyOverlayElementView::UpdateProperty() {
  if (!data || !binding.loc) return;
  // The subscription may still fire when the view is gone, so the callback tests a handle instead
  // of using `this`.
  engine::Ref<PropertyOverlayElementView> self(this);
  binding.Follow(PropertyBinding::PropertyName(*data), [self](float value) {
    if (self) self->UpdateValue(value);
  });
}

// The label is taken from the record each time, not from the text on show, so its "{0}" is still
// there for the next value. With the label "Supply {0} V" and a value of 23.96 the text becomes
// "Supply 24.0 V".
void PropertyOverlayElementView::UpdateValue(float /*value*/) {
  if (!text || !data || !binding.prop) return;
  // The value is read again: the event may carry one that is not stored.
  text->text(M::FormatLabel(data->label(), binding.prop->GetValue()));
}

OptionDataList PropertyOverlayElementView::EditorOptions() {
  OptionDataList list = TextOverlayElementView::EditorOptions();
  auto record = std::dynamic_pointer_cast<PropertyOverlayElementData>(data);
  if (!record) return list;
  list.options.push_back(SetLocaleOption(record));
  // Without a node there is nothing whose property could be named, so the entry waits until a
  // locale is resolved. The prompt starts empty here, while the dial's starts with the stored
  // name.
  if (binding.loc) list.options.push_back(SetPropertyOption(record, ""));
  return list;
}

// ---- dial

PropertyDialOverlayElementData* PropertyDialOverlayElementView::dial() const {
  // Null when there is no data or it is of another kind; the methods below test for that before
  // using the record.
  return dynamic_cast<PropertyDialOverlayElementData*>(data.get());
}

void PropertyDialOverlayElementView::Draw(std::shared_ptr<UIData> record) {
  IconOverlayElementView::Draw(std::move(record));
  if (icon) {
    icon->font = kIconFont;
    icon->text(kNeedle);
    // Rotation turns about the pivot, so with the pivot at the bottom centre the needle swings by
    // its foot and not about its middle.
    if (engine::RectTransform* rect = icon->rectTransform()) rect->pivot({0.5f, 0.0f});
  }
  LayOutNeedle();
  if (OverlayElementData* overlay = overlayData()) SetColor(overlay->color());
  PropertyDialOverlayElementData* own = dial();
  if (own == nullptr) return;
  binding.ResolveLocale(*own);
  // With no property name the dial does not subscribe, and the needle stays as LayOutNeedle placed
  // it.
  if (!own->property().empty()) UpdateProperty();
}

void PropertyDialOverlayElementView::LayOutNeedle() {
  PropertyDialOverlayElementData* record = dial();
  engine::RectTransform* rect = icon ? icon->rectTransform() : nullptr;
  if (record == nullptr || rect == nullptr) return;
  if (record->dialType() == PropertyDialOverlayElementData::kLinear) {
    const engine::RectTransform* own = rectTransform();
    const float height = own ? own->rect().height : 0.0f;
    // Once both anchors share one x, the width comes from sizeDelta alone, so an overlay 200 wide
    // and 40 high gets a needle box 40 wide. The anchors themselves are left to UpdateValue.
    rect->sizeDelta({height, 0.0f});
  } else if (record->dialType() == PropertyDialOverlayElementData::kCircular) {
    // Stretches the needle's box over the whole overlay, which also undoes the single anchor line
    // that a linear dial leaves behind.
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->sizeDelta({0.0f, 0.0f});
  }
}

void PropertyDialOverlayElementView::SetColor(const engine::Color& color) {
  if (icon) icon->color(color);
}

void PropertyDialOverlayElementView::UpdateProperty() {
  PropertyDialOverlayElementData* record = dial();
  if (record == nullptr || !binding.loc) return;
  engine::Ref<PropertyDialOverlayElementView> self(this);
  binding.Follow(record->property(), [self](float value) {
    if (self) self->UpdateValue(value);
  });
}

// Euler angles may read back as 0 to 360, so the angle is brought into -180 to 180 to match
// CircularAngle: 270 becomes -90, and -270 becomes 90.
float PropertyDialOverlayElementView::needleAngle() const {
  if (!icon) return 0.0f;
  float z = std::fmod(icon->transform()->localEulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z < -180.0f) z += 360.0f;
  return z;
}

// Turns the value into a fraction of the scale and then into an angle or an anchor position. With
// scale (0, 200), margin 0.1 and value 50 the fraction is 0.25, which gives -72 degrees on a
// circular dial or anchor 0.3 on a linear one. The fraction is not clamped, so a value off the
// scale takes the needle past its end marks.
void PropertyDialOverlayElementView::UpdateValue(float value) {
  PropertyDialOverlayElementData* record = dial();
  engine::RectTransform* rect = icon ? icon->rectTransform() : nullptr;
  if (record == nullptr || rect == nullptr) return;
  const float t = M::Fraction(value, record->scale());
  if (record->dialType() == PropertyDialOverlayElementData::kCircular) {
    icon->transform()->localEulerAngles(
        engine::Vector3(0.0f, 0.0f, M::CircularAngle(t, record->margin())));
  } else if (record->dialType() == PropertyDialOverlayElementData::kLinear) {
    const float target = M::LinearTarget(t, record->margin());
    auto& tweens = engine::TweenManager::Instance();
    const engine::Ref<engine::RectTransform> needle(rect);
    // Moves one edge of the needle. Each edge has a tween of its own because the two may start
    // from different places, as after the stretched layout of a circular dial.
    const auto slide = [&](bool minimum, int32_t& id) {
      const float from = minimum ? rect->anchorMin().x : rect->anchorMax().x;
      // Skips a move too small to see, which spares a tween for each repeated or nearly equal
      // value.
      if (std::fabs(from - target) <= 0.001f) return;
      // The former tween of this edge must end first, or two tweens would write the same anchor in
      // turn.
      if (id != 0) tweens.End(id);
      engine::TweenSpec<float> spec;
      spec.from = from;
      spec.to = target;
      spec.duration = kSlideSeconds;
      spec.ease = engine::Ease::OutQuint;
      spec.owner = this;
      // Runs after this call has returned, so it keeps copies of the handle and the flag and not
      // references to locals. The fixed y values, 0 and 1, keep the needle at the overlay's full
      // height.
      spec.onUpdate = [needle, minimum](float x) {
        if (!needle) return;
        if (minimum)
          needle->anchorMin({x, 0.0f});
        else
          needle->anchorMax({x, 1.0f});
      };
      id = tweens.Start(std::move(spec));
    };
    // Both edges head for the same x, so the needle ends on one anchor line with its width set by
    // sizeDelta.
    slide(true, slideMin_);
    slide(false, slideMax_);
  }
}

void PropertyDialOverlayElementView::SetMargin(const std::string& text) {
  PropertyDialOverlayElementData* record = dial();
  const std::optional<float> value = M::ReadFloat(text);
  if (!value) {
    DialogManager::ShowToast("Value was not set as it could not be converted into a float!");
    return;
  }
  // The record's setter stores the margin and moves the needle: "0.8" is stored as 0.5 and "-1" as
  // 0.
  if (record != nullptr) record->margin(M::ClampMargin(*value));
}

void PropertyDialOverlayElementView::SetMinMax(const std::string& minText,
                                               const std::string& maxText) {
  PropertyDialOverlayElementData* record = dial();
  const std::optional<float> low = M::ReadFloat(minText);
  if (!low) {
    DialogManager::ShowToast("Minimum value could not be converted into a float!");
    return;
  }
  const std::optional<float> high = M::ReadFloat(maxText);
  if (!high) {
    DialogManager::ShowToast("Maximum value could not be converted into a float!");
    return;
  }
  // Reached when both texts have been read, so a bad maximum does not leave a new minimum behind.
  // A minimum above the maximum is accepted and reverses the dial: on the scale (100, 0) the value
  // 25 lies at 0.75.
  if (record != nullptr) record->scale({*low, *high});
}

std::shared_ptr<OptionData> PropertyDialOverlayElementView::SetDialTypeEditorOptionData() {
  auto record = std::dynamic_pointer_cast<PropertyDialOverlayElementData>(data);
  return std::make_shared<OptionData>(
      "Set dial type", Glyph(FontAwesomeSolidEnum::CIRCLE_NOTCH), [record] {
        if (!record) return;
        // The chosen index is stored directly as the dial type, so the labels must stay in the
        // order of kCircular (0) and kLinear (1).
        DialogManager::ShowRadioList(
            {"Circular", "Linear"}, [record](int32_t type) { record->dialType(type); }, "OK", 0);
      });
}

OptionDataList PropertyDialOverlayElementView::EditorOptions() {
  OptionDataList list = IconOverlayElementView::EditorOptions();
  auto record = std::dynamic_pointer_cast<PropertyDialOverlayElementData>(data);
  if (!record) return list;
  list.options.push_back(SetLocaleOption(record));
  if (binding.loc) list.options.push_back(SetPropertyOption(record, record->property()));
  list.options.push_back(SetDialTypeEditorOptionData());
  engine::Ref<PropertyDialOverlayElementView> self(this);
  // The prompt shows the margin stored at the time it opens, and its answer goes through SetMargin
  // to be read and clamped; if the view is gone by then, the answer is dropped.
  list.options.push_back(std::make_shared<OptionData>(
      "Set margin", Glyph(FontAwesomeSolidEnum::ARROWS_ALT_H), [self, record] {
        DialogManager::ShowPrompt(
            "Margin (0 - 0.5)",
            [self](std::string text) {
              if (self) self->SetMargin(text);
            },
            M::ReadableFloat(record->margin()), "Set margin", "Set Margin",
            Glyph(FontAwesomeSolidEnum::ARROWS_ALT_H), {}, "Cancel");
      }));
  list.options.push_back(std::make_shared<OptionData>(
      "Set property range", Glyph(FontAwesomeSolidEnum::BATTERY_HALF), [self, record] {
        auto low = std::make_shared<DialogPromptTextField>(
            "Min value", engine::Delegate<std::string>{}, M::ReadableFloat(record->scale().x));
        auto high = std::make_shared<DialogPromptTextField>(
            "Max value", engine::Delegate<std::string>{}, M::ReadableFloat(record->scale().y));
        DialogManager::ShowPrompt(
            {low, high},
            engine::Delegate<DialogPrompt::Answers>([self](DialogPrompt::Answers answers) {
              if (!self || answers.size() < 2) return;
              const auto* first = std::get_if<std::string>(&answers[0]);
              const auto* second = std::get_if<std::string>(&answers[1]);
              // The answers come in the order of the fields, minimum first. One that holds no text
              // is passed on as an empty string, which ReadFloat refuses, so the user gets a toast
              // instead of a silent zero.
              self->SetMinMax(first ? *first : std::string(), second ? *second : std::string());
            }),
            "Set property range", "Set Property Range", Glyph(FontAwesomeSolidEnum::BATTERY_HALF),
            {}, "Cancel");
      }));
  list.options.push_back(SetColorEditorOptionData());
  return list;
}

}  // namespace Quorvanta::UI::ResourceUI
