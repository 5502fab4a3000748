/*
 * Resolves interaction state names to catalogue types and builds the dialog options that show
 * them. The catalogue text goes from the resource through Parse into a per-world Catalogue, and
 * lookups reach it through interactionStateTypes(), which loads it on the first call. Setting the
 * types by hand before that call means the resource is not read at all. Name lookup falls from
 * exact to alternative to wildcard matches, and the option builder turns a miss into a usable
 * option instead of an error.
 */
#include "interaction/InteractionStateTypeList.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Resources.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::InteractionSystem {

namespace {

using Type = InteractionStateTypeList::InteractionStateType;

// The loaded flag is kept apart from the list because an empty list is also a valid outcome: after
// a failed load it stops the next lookup from trying again.
struct Catalogue {
  bool loaded = false;
  std::vector<Type> types;
};
engine::PerWorld<Catalogue> catalogue;

// A key that is absent or holds something other than a string gives an empty string, so "name": 5
// reads as an empty name and does not fail the whole catalogue.
std::string TextField(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The copy takes the font and glyph but not altNames, so a type returned under another name
// carries no alternatives.
Type WithIcon(const std::string& name, const Type& from) {
  Type copy(name, from.fontName, from.glyphName, from.glyphUnicode);
  return copy;
}

}  // namespace

// Filled through the icon setter, so fontName stays empty, and so do the glyph fields when the
// icon has no glyph.
Type::InteractionStateType(std::string typeName, const UI::FontIconImageData& iconValue)
    : name(std::move(typeName)) {
  icon(iconValue);
}

std::shared_ptr<UI::FontIconImageData> Type::icon() const {
  // No icon-font assets ship with the program: the font stays unset.
  return std::make_shared<UI::FontIconImageData>(
      std::make_shared<UI::Glyph>(glyphName, glyphUnicode, false), nullptr);
}

// Takes over only the glyph's name and code; fontName is left as it was, and an icon without a
// glyph changes nothing.
void Type::icon(const UI::FontIconImageData& value) {
  if (value.glyph) {
    glyphName = value.glyph->m_Name;
    glyphUnicode = value.glyph->m_Unicode;
  }
}

std::optional<std::vector<Type>> InteractionStateTypeList::Parse(const std::string& text,
                                                                 std::string* error) {
  // The last argument turns parse exceptions off: bad text comes back as a discarded value, which
  // has to be tested before any other use.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    if (error) *error = "the text is no JSON";
    return std::nullopt;
  }
  // Written with type names, the array is held under "$values".
  if (document.is_object() && document.contains("$values")) document = document["$values"];
  if (!document.is_array()) {
    if (error) *error = "the document is no array of state types";
    return std::nullopt;
  }
  std::vector<Type> types;
  for (const nlohmann::json& entry : document) {
    // One entry of the wrong kind rejects the whole text, while wrong fields inside an entry are
    // tolerated.
    if (!entry.is_object()) {
      if (error) *error = "an entry is no object";
      return std::nullopt;
    }
    Type type(TextField(entry, "name"), TextField(entry, "fontName"), TextField(entry, "glyphName"),
              TextField(entry, "glyphUnicode"));
    // A missing altNames becomes an empty array. A value that is neither an array nor a "$values"
    // wrapper is passed over, as are elements that are not strings.
    nlohmann::json alt = entry.value("altNames", nlohmann::json::array());
    if (alt.is_object() && alt.contains("$values")) alt = alt["$values"];
    if (alt.is_array()) {
      for (const nlohmann::json& a : alt) {
        if (a.is_string()) type.altNames.push_back(a.get<std::string>());
      }
    }
    types.push_back(std::move(type));
  }
  return types;
}

const std::vector<Type>& InteractionStateTypeList::interactionStateTypes() {
  Catalogue& state = catalogue.Get();
  if (!state.loaded) {
    // Set before the load is tried, so a failure also counts as loaded and is reported once, not
    // on each lookup.
    state.loaded = true;
    std::string error;
    if (const auto text = engine::Resources::LoadText(kResource, &error)) {
      if (auto types = Parse(*text, &error)) {
        state.types = std::move(*types);
      } else {
        engine::Log::Error(std::string("The resource ") + kResource + " does not read: " + error);
      }
    }
  }
  return state.types;
}

void InteractionStateTypeList::SetInteractionStateTypes(std::vector<Type> types) {
  Catalogue& state = catalogue.Get();
  state.loaded = true;
  state.types = std::move(types);
}

// Each pass runs over the whole list before the next begins, so an exact name late in the
// catalogue still beats an alternative name early in it. Within a pass the first match in
// catalogue order wins.
std::optional<Type> InteractionStateTypeList::GetInteractionStateTypeForName(
    const std::string& name) {
  const std::vector<Type>& types = interactionStateTypes();
  for (const Type& type : types) {
    if (type.name == name) return type;
  }
  for (const Type& type : types) {
    for (const std::string& alt : type.altNames) {
      if (alt == name) return WithIcon(name, type);
    }
  }
  // Wildcards are gathered from names and alternative names alike, each under its own pattern text
  // but with the icon of its type.
  std::vector<Type> wildcards;
  for (const Type& type : types) {
    if (type.name.find('*') != std::string::npos) wildcards.push_back(type);
    for (const std::string& alt : type.altNames) {
      if (alt.find('*') != std::string::npos) wildcards.push_back(WithIcon(alt, type));
    }
  }
  for (const Type& entry : wildcards) {
    // Every asterisk is removed and what is left may occur anywhere in the asked name: "Open *"
    // becomes "Open" and matches "Door Open 2". The position of the asterisk plays no part.
    const std::string rest =
        engine::Strings::Trim(engine::Strings::ReplaceAll(entry.name, "*", ""));
    if (name.find(rest) != std::string::npos) return WithIcon(name, entry);
  }
  return std::nullopt;
}

InteractionStateTypeList::Option InteractionStateTypeList::GetOptionDataForInteractionState(
    const std::string& name, engine::Delegate<> onOptionSelected) {
  if (const auto type = GetInteractionStateTypeForName(name))
    return GetOptionDataForInteractionState(*type, std::move(onOptionSelected));
  return {name, UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE),
          std::move(onOptionSelected)};
}

InteractionStateTypeList::Option InteractionStateTypeList::GetOptionDataForInteractionState(
    const InteractionStateType& type, engine::Delegate<> onOptionSelected) {
  return {type.name, std::make_shared<UI::ImageData>(type.icon()), std::move(onOptionSelected)};
}

}  // namespace Quorvanta::InteractionSystem
