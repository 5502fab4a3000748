/*
 * Turns a bundle's manifest into JSON text and back. Parse checks the root object, the format and
 * the version before it reads the asset and scene lists, and one refused entry discards what was
 * read so far. Paths go through IsValidPath on the way in, while ToJson writes the fields as they
 * stand. Asset types travel as words, so ToString and TypeFromText must know the same ones.
 */
#include "engine/bundle/BundleManifest.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

std::optional<BundleAssetType> TypeFromText(std::string_view text) {
  if (text == "template") return BundleAssetType::Template;
  if (text == "texture") return BundleAssetType::Texture;
  if (text == "audio") return BundleAssetType::Audio;
  return std::nullopt;
}

}  // namespace

std::string_view ToString(BundleAssetType type) {
  switch (type) {
    case BundleAssetType::Template:
      return "template";
    case BundleAssetType::Texture:
      return "texture";
    case BundleAssetType::Audio:
      return "audio";
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "template";
}

bool BundleManifest::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "a/" the second round
  // starts at 2, finds an empty part and refuses the path. Without a trailing slash, start ends
  // one past the size and the loop stops.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string BundleManifest::StemOf(std::string_view path) {
  const auto slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = file.rfind('.');
  // Only the last extension goes, so "a.b.png" gives "a.b"; a leading dot is not an extension, so
  // ".png" stays whole.
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

std::string BundleManifest::ToJson() const {
  Json j;
  // The ordered JSON type keeps keys as inserted, so the order of these lines is the order in the
  // text.
  j["format"] = kFormat;
  j["version"] = version;
  j["name"] = name;
  Json assetList = Json::array();
  for (const auto& a : assets) {
    assetList.push_back({{"path", a.path}, {"type", ToString(a.type)}, {"name", a.name}});
  }
  j["assets"] = std::move(assetList);
  j["scenes"] = scenes;
  return j.dump(2) + "\n";
}

std::optional<BundleManifest> BundleManifest::Parse(std::string_view json, std::string* error) {
  // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
  // next.
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    SetError(error, "manifest.json is not a JSON object");
    return std::nullopt;
  }
  if (j.value("format", std::string()) != kFormat) {
    SetError(error, "manifest.json does not name the format \"quorvanta-bundle\"");
    return std::nullopt;
  }
  BundleManifest m;
  const auto version = j.find("version");
  // A version written as 1.0 or as a string is refused here too, with the same message.
  if (version == j.end() || !version->is_number_integer()) {
    SetError(error, "manifest.json has no version");
    return std::nullopt;
  }
  m.version = version->get<int>();
  if (m.version < 1 || m.version > kVersion) {
    SetError(error, "unsupported bundle version " + std::to_string(m.version));
    return std::nullopt;
  }
  // The name is optional: if it is missing or not a string, it stays empty.
  if (auto n = j.find("name"); n != j.end() && n->is_string()) m.name = n->get<std::string>();

  if (auto list = j.find("assets"); list != j.end()) {
    if (!list->is_array()) {
      SetError(error, "\"assets\" is not a list");
      return std::nullopt;
    }
    for (const auto& item : *list) {
      // The contains tests must come first, because indexing a const JSON object with an absent
      // key is undefined.
      if (!item.is_object() || !item.contains("path") || !item["path"].is_string() ||
          !item.contains("type") || !item["type"].is_string()) {
        SetError(error, "an asset entry lacks its path or type");
        return std::nullopt;
      }
      BundleAssetEntry entry;
      entry.path = item["path"].get<std::string>();
      const auto type = TypeFromText(item["type"].get<std::string>());
      if (!type) {
        SetError(error, "asset " + entry.path + " has an unknown type");
        return std::nullopt;
      }
      entry.type = *type;
      entry.name = item.value("name", std::string());
      // A missing or empty name falls back to the path's stem: "textures/wood.png" becomes "wood".
      if (entry.name.empty()) entry.name = StemOf(entry.path);
      if (!IsValidPath(entry.path)) {
        SetError(error, "asset path \"" + entry.path + "\" is not a valid bundle path");
        return std::nullopt;
      }
      m.assets.push_back(std::move(entry));
    }
  }
  if (auto list = j.find("scenes"); list != j.end()) {
    if (!list->is_array()) {
      SetError(error, "\"scenes\" is not a list");
      return std::nullopt;
    }
    // Order and duplicates are kept as listed.
    for (const auto& item : *list) {
      if (!item.is_string() || !IsValidPath(item.get<std::string>())) {
        SetError(error, "a scene path is not a valid bundle path");
        return std::nullopt;
      }
      m.scenes.push_back(item.get<std::string>());
    }
  }
  return m;
}

}  // namespace engine
