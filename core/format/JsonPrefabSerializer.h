#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {
class SceneObject;
}
namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::Json::Prefabs {

class JsonPrefabReference;

// The JSON template library on the learning platform: templates are resource data
// records of one library app. Writes a template from a scene object and uploads it
// (creating or updating its record), deletes and lists templates, and loads one by id or
// by name, either applying it onto an existing object or keeping the loaded copy. Platform
// calls answer through callbacks on the main thread.
//
// Outcome callbacks (`onDone`) follow the web convention: the empty text on success, the
// error text on failure; a failure is also written to the log for the author.
class JsonPrefabSerializer {
 public:
  JsonPrefabSerializer() = delete;

  using Done = engine::Delegate<std::string>;
  using PrefabCallback = engine::Delegate<JsonPrefabReference*>;
  using RecordsCallback = engine::Delegate<std::vector<std::shared_ptr<WebPlatform::ResourceData>>>;

  // The `resource_type` of every template record.
  static constexpr const char* resourceDataType = "JsonPrefab";
  // The app id of the library (the platform setting json_prefab_app_id).
  static std::string jsonPrefabAppId();

  // Builds the template of `root` (which must carry a JsonPrefabReference), writes it
  // indented and uploads it; returns the document text, or the empty text when the
  // upload could not be started (no reference, a bad id, the local copy not written).
  static std::string Save(engine::SceneObject* root, Done onDone = {});
  // The template document of `root` (indented), as Save writes it; empty when it cannot
  // be written.
  static std::string WriteTemplate(engine::SceneObject* root, std::string* prefabId = nullptr);
  // Writes the local copy and creates the record (when `prefab` has no PrefabId; the
  // local copy is then written under the new id once the platform answers) or updates
  // it. False when nothing was sent.
  static bool UploadToServer(const std::string& prefabId, const std::string& prefabJson,
                             JsonPrefabReference* prefab, Done onDone = {});
  static void UpdatePrefabOnServer(const std::shared_ptr<WebPlatform::ResourceData>& resourceData,
                                   JsonPrefabReference* prefab, Done onDone = {});
  static void DeletePrefab(const std::string& id, Done onDone = {});
  // Every resource data record of the app, in the order received (not filtered by type).
  static void GetPrefabs(const std::string& appId, RecordsCallback onFinish, Done onDone = {});
  static void ListJsonPrefabs(RecordsCallback onFinish, Done onDone = {});
  // Loads every library template named `name` onto `parent`, as the answers arrive.
  static void LoadPrefabByName(const std::string& name, engine::SceneObject* parent);
  // Starts loading the template with that id; always returns null.
  static engine::SceneObject* LoadPrefab(const std::string& id, engine::SceneObject* parent,
                                         PrefabCallback onFinish = {}, bool hard = false);
  // Fetches the record whose id is `url` and loads it onto `go` (a new object when `go`
  // is gone by then); returns the empty text at once.
  static std::string PullJsonFromServer(const std::string& url, engine::SceneObject* go,
                                        PrefabCallback onFinish, bool hard);
  // Reads a template document. When its root reference says shouldCopy, the template is
  // applied onto `parent` (which is returned, and handed to `onFinish` through its
  // reference); otherwise `parent` is destroyed and the loaded copy returned. Null, with
  // the reason, when the document cannot be read or the apply fails.
  static engine::SceneObject* LoadPrefabFromJson(const std::string& prefab,
                                                 engine::SceneObject* parent,
                                                 PrefabCallback onFinish, bool hard,
                                                 std::string* error = nullptr);
  // The value of the first member named `propertyName` anywhere in `json`, as text
  // ("true"/"false" for booleans); the empty text when there is none. An object or array
  // value, or a text that does not parse, gives the empty text and a reason.
  static std::string GetFirstInstance(std::string_view propertyName, std::string_view json,
                                      std::string* error = nullptr);
  static std::string GetPrefabImageURL(std::string_view propertyName, std::string_view prefabJson);

  // Platform record ids become file names: letters, digits, "_" and "-" only.
  static bool IsValidRecordId(std::string_view id);
  // "<data folder>/Assets/Resources/<id>.json"; none for an id that is not valid.
  static std::optional<std::filesystem::path> LocalCopyPath(std::string_view prefabId);
  // Writes the local copy; false, with the reason, when the id is refused or the file
  // cannot be written.
  static bool WriteLocalCopy(std::string_view prefabId, const std::string& prefabJson,
                             std::string* error = nullptr);
};

}  // namespace Quorvanta::Json::Prefabs
