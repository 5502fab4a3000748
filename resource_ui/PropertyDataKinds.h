#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

// A text as a document stores it (region sections and all) and as it was shown after the
// region filter. Writing a value still equal to `shown` writes `stored` back, so that an
// author's save keeps the variants of other regions.
struct StoredText {
  std::string stored;
  std::string shown;
};

// Value kinds share this frame: the value, a key-and-value constructor and a copying Clone.
template <class Self, class Value>
class ValuePropertyData : public PropertyData {
 public:
  ValuePropertyData() = default;
  ValuePropertyData(std::string key_, Value data_)
      : PropertyData(std::move(key_)), data(std::move(data_)) {}
  PropertyDataPtr Clone() const override { return std::make_shared<Self>(key, data); }

  Value data{};
};

class BoolPropertyData : public ValuePropertyData<BoolPropertyData, bool> {
  using ValuePropertyData::ValuePropertyData;
};
class IntPropertyData : public ValuePropertyData<IntPropertyData, int32_t> {
  using ValuePropertyData::ValuePropertyData;
};
class FloatPropertyData : public ValuePropertyData<FloatPropertyData, float> {
  using ValuePropertyData::ValuePropertyData;
};
class Vector2PropertyData : public ValuePropertyData<Vector2PropertyData, engine::Vector2> {
  using ValuePropertyData::ValuePropertyData;
};
class Vector3PropertyData : public ValuePropertyData<Vector3PropertyData, engine::Vector3> {
  using ValuePropertyData::ValuePropertyData;
};
class Vector4PropertyData : public ValuePropertyData<Vector4PropertyData, engine::Vector4> {
  using ValuePropertyData::ValuePropertyData;
};
class ColorPropertyData : public ValuePropertyData<ColorPropertyData, engine::Color> {
  using ValuePropertyData::ValuePropertyData;
};

// Arrays are held by pointer; null is a missing array. Clone copies the values.
template <class Self, class Element>
class ArrayPropertyData : public PropertyData {
 public:
  using Array = std::vector<Element>;
  ArrayPropertyData() = default;
  ArrayPropertyData(std::string key_, std::shared_ptr<Array> data_)
      : PropertyData(std::move(key_)), data(std::move(data_)) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<Self>(key, data ? std::make_shared<Array>(*data) : nullptr);
  }

  std::shared_ptr<Array> data;
};

class FloatArrayPropertyData : public ArrayPropertyData<FloatArrayPropertyData, float> {
  using ArrayPropertyData::ArrayPropertyData;
};
class IntArrayPropertyData : public ArrayPropertyData<IntArrayPropertyData, int32_t> {
  using ArrayPropertyData::ArrayPropertyData;
};
// The one array kind whose clone shares the array with the original.
class Vector2ArrayPropertyData
    : public ArrayPropertyData<Vector2ArrayPropertyData, engine::Vector2> {
 public:
  using ArrayPropertyData::ArrayPropertyData;
  PropertyDataPtr Clone() const override {
    return std::make_shared<Vector2ArrayPropertyData>(key, data);
  }
};

class StringPropertyData : public PropertyData {
 public:
  StringPropertyData() = default;
  StringPropertyData(std::string key_, std::optional<std::string> data_)
      : PropertyData(std::move(key_)), data(std::move(data_)) {}
  PropertyDataPtr Clone() const override;

  // The scene language document's translation of this key for the record `id`, else the
  // stored text.
  std::string GetTranslation(const std::string& id) const;
  // The narration request for this value: the translation in the current language, or the
  // stored text in "en_us" when there is no translation.
  struct TTSRequest {
    std::string id;
    std::string language;
    std::string text;
  };
  TTSRequest InitializeTTS(const std::string& id) const;

  std::optional<std::string> data;
  std::optional<StoredText> stored;
};

class StringListPropertyData : public PropertyData {
 public:
  using List = std::vector<std::string>;
  StringListPropertyData() : data(std::make_shared<List>()) {}
  explicit StringListPropertyData(std::string key_)
      : PropertyData(std::move(key_)), data(std::make_shared<List>()) {}
  // Takes the list object itself.
  StringListPropertyData(std::string key_, std::shared_ptr<List> data_)
      : PropertyData(std::move(key_)), data(std::move(data_)) {}
  StringListPropertyData(std::string key_, const List& texts)
      : PropertyData(std::move(key_)), data(std::make_shared<List>(texts)) {}
  PropertyDataPtr Clone() const override;

  // Appends the text; returns this entry.
  StringListPropertyData& Add(std::string newString);

  std::shared_ptr<List> data;
  // Per element as read, when the element was a text.
  std::vector<std::optional<StoredText>> stored;
};

class IconPropertyData : public PropertyData {
 public:
  IconPropertyData() = default;
  IconPropertyData(std::string key_, std::optional<std::string> fontName_,
                   std::optional<std::string> glyphUnicode_, int32_t preferredFontSize_)
      : PropertyData(std::move(key_)),
        fontName(std::move(fontName_)),
        glyphUnicode(std::move(glyphUnicode_)),
        preferredFontSize(preferredFontSize_) {}
  PropertyDataPtr Clone() const override {
    return std::make_shared<IconPropertyData>(key, fontName, glyphUnicode, preferredFontSize);
  }

  std::optional<std::string> fontName;
  std::optional<std::string> glyphUnicode;
  int32_t preferredFontSize = 0;
};

class AudioPropertyData : public PropertyData {
 public:
  AudioPropertyData() = default;
  AudioPropertyData(std::string key_, std::optional<std::string> url_)
      : PropertyData(std::move(key_)), url(std::move(url_)) {}
  PropertyDataPtr Clone() const override { return std::make_shared<AudioPropertyData>(key, url); }

  std::optional<std::string> url;
};

}  // namespace Quorvanta::UI::ResourceUI
