/*
 * Turns a scene object into JSON text, stores that text as a platform record, and turns fetched
 * records back into scene objects. Saving runs from Save through WriteTemplate to UploadToServer,
 * where the PrefabId on the reference decides between creating and updating. Loading by name first
 * lists the library; each load by id then goes through PullJsonFromServer, whose answer callback
 * calls LoadPrefabFromJson. Answers arrive later, so the callbacks hold scene objects and
 * references through engine::Ref and test them before use. Reading and writing share the static
 * state of SerializeDeserialize, which both clear before they start.
 */
#include "core/format/JsonPrefabSerializer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/format/JsonPrefab.h"
#include "core/format/JsonPrefabReference.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/serial/SerializerSettings.h"
#include "platform/ActivityBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/ResourceData.h"
#include "platform/User.h"
#include "platform/UserBridge.h"

namespace Quorvanta::Json::Prefabs {

namespace {

using WebPlatform::ResourceData;

// Logs a failure for the author and hands it to the caller.
void Fail(const JsonPrefabSerializer::Done& onDone, const std::string& what) {
  engine::Log::Error("JSON template library: " + what);
  onDone(what);
}

// The platform's error callback: an empty text follows every success.
WebPlatform::ErrorCallback ReportErrors(JsonPrefabSerializer::Done onDone, std::string action) {
  return [onDone = std::move(onDone), action = std::move(action)](std::string error) {
    // Success is reported by the answer callback, so an empty text must stay silent here;
    // otherwise onDone would run twice for one request.
    if (!error.empty()) Fail(onDone, action + " failed: " + error);
  };
}

std::shared_ptr<ResourceData> LibraryRecord() {
  // Only the app id is filled in; callers add the record id or the content that their request
  // needs.
  auto record = std::make_shared<ResourceData>();
  record->app_id = JsonPrefabSerializer::jsonPrefabAppId();
  return record;
}

// Lowers the reader's loading mark when a load ends, on every path.
struct LoadingMark {
  LoadingMark() { SerializeDeserialize::IsLoading(true); }
  ~LoadingMark() { SerializeDeserialize::IsLoading(false); }
  // A copy would lower the mark in its own destructor while the load is still running.
  LoadingMark(const LoadingMark&) = delete;
  LoadingMark& operator=(const LoadingMark&) = delete;
};

// Finds the first member of a name and the value after it, event by event.
class FirstMember : public nlohmann::json::json_sax_t {
 public:
  // The name is copied into a string, so the finder does not depend on the caller's view staying
  // alive.
  explicit FirstMember(std::string_view name) : name_(name) {}

  bool found = false;
  bool unreadable = false;
  std::string value;

  bool null() override { return Take(std::string()); }
  bool boolean(bool v) override { return Take(v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return Take(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Take(std::to_string(v)); }
  // Takes the number as it is spelled in the document, so 1.50 comes back as "1.50" and is not
  // reformatted.
  bool number_float(number_float_t v, const string_t& text) override {
    static_cast<void>(v);
    return Take(text);
  }
  bool string(string_t& v) override { return Take(v); }
  bool binary(binary_t&) override { return Take(std::string()); }
  bool start_object(std::size_t) override { return Container(); }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return Container(); }
  bool end_array() override { return true; }
  // Each key arms or disarms the finder for the value that follows. Nesting is ignored: in
  // {"a":{"b":1},"b":2} a search for "b" gives "1", because the inner member is met first.
  bool key(string_t& k) override {
    armed_ = k == name_;
    return true;
  }
  // Ends the parse without an exception. Nothing has been found at this point, because a find
  // stops the parser earlier, so the caller gets the empty text.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Returning false stops the parser, which is what makes the first match win; text after the
  // match is not examined, even if it is malformed.
  bool Take(std::string v) {
    if (!armed_) return true;
    found = true;
    value = std::move(v);
    return false;
  }
  // An object or array under the wanted name also ends the search: a later plain member of the
  // same name is not tried.
  bool Container() {
    if (!armed_) return true;
    found = true;
    unreadable = true;
    return false;
  }

  std::string name_;
  bool armed_ = false;
};

}  // namespace

std::string JsonPrefabSerializer::jsonPrefabAppId() {
  return WebPlatform::PlatformSettings::current().json_prefab_app_id;
}

bool JsonPrefabSerializer::IsValidRecordId(std::string_view id) {
  // The empty id needs its own test, since the loop below would accept it.
  if (id.empty()) return false;
  for (const char c : id) {
    // Dots and slashes fail here, so an id cannot lead out of the folder it is joined to: "ab-1_C"
    // passes, "../x" is refused at its first character.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::filesystem::path> JsonPrefabSerializer::LocalCopyPath(
    std::string_view prefabId) {
  if (!IsValidRecordId(prefabId)) return std::nullopt;
  return engine::Host::dataPath() / "Assets" / "Resources" / (std::string(prefabId) + ".json");
}

bool JsonPrefabSerializer::WriteLocalCopy(std::string_view prefabId, const std::string& prefabJson,
                                          std::string* error) {
  const std::optional<std::filesystem::path> path = LocalCopyPath(prefabId);
  if (!path) {
    if (error) *error = "the template id '" + std::string(prefabId) + "' is not a platform id";
    return false;
  }
  std::error_code ec;
  // The error code is not examined: if the folder is missing afterwards, the stream fails to open
  // and the test after close reports it.
  std::filesystem::create_directories(path->parent_path(), ec);
  // Binary mode keeps the line ends exactly as in the uploaded text, and trunc replaces an earlier
  // copy.
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out << prefabJson;
  // Closing flushes the buffer, so the test that follows also catches errors that show up only
  // then, such as a full disk.
  out.close();
  if (!out) {
    if (error) *error = "the local copy " + path->string() + " could not be written";
    return false;
  }
  return true;
}

// --- Saving

std::string JsonPrefabSerializer::WriteTemplate(engine::SceneObject* root, std::string* prefabId) {
  if (root == nullptr) return {};
  SerializeDeserialize::CleanStaticVars();
  auto record = std::make_shared<JsonPrefab>(root);
  // Set before the text is written, so the caller's id may be filled even when the result is
  // empty.
  if (prefabId) *prefabId = record->prefabId;
  // Works on a copy, so the indentation does not leak into the shared settings that loading uses
  // as well.
  engine::SerializerSettings settings = *SerializeDeserialize::settings();
  settings.indent = 2;
  engine::ObjectWriter writer(settings);
  std::string text;
  if (!writer.WriteText(&record, engine::TypeOf<std::shared_ptr<JsonPrefab>>(), text)) return {};
  return text;
}

std::string JsonPrefabSerializer::Save(engine::SceneObject* root, Done onDone) {
  // Checked before anything is built, because the upload needs the reference for the record's name
  // and id.
  auto* reference = root != nullptr ? root->GetComponent<JsonPrefabReference>() : nullptr;
  if (reference == nullptr) {
    Fail(onDone, "the template root carries no JsonPrefabReference");
    return {};
  }
  std::string prefabId;
  const std::string text = WriteTemplate(root, &prefabId);
  if (text.empty()) {
    Fail(onDone, "the template could not be written");
    return {};
  }
  // UploadToServer has already reported its failure through onDone, so nothing more is reported
  // here.
  if (!UploadToServer(prefabId, text, reference, std::move(onDone))) return {};
  return text;
}

bool JsonPrefabSerializer::UploadToServer(const std::string& prefabId,
                                          const std::string& prefabJson,
                                          JsonPrefabReference* prefab, Done onDone) {
  if (prefab == nullptr) {
    Fail(onDone, "no template reference to upload");
    return false;
  }
  // A template never uploaded has no id to name its local copy by yet: the copy is
  // written once the platform has given the record its id.
  if (!prefabId.empty()) {
    std::string error;
    if (!WriteLocalCopy(prefabId, prefabJson, &error)) {
      Fail(onDone, error);
      return false;
    }
  }
  std::shared_ptr<ResourceData> record = LibraryRecord();
  record->resource_type = resourceDataType;
  record->json_text = prefabJson;
  record->name = prefab->Name;
  // Without a user the author field is simply left as the new record has it.
  if (const std::shared_ptr<WebPlatform::User>& user = WebPlatform::UserBridge::user())
    record->author = user->name;

  // The choice rests on the reference's own PrefabId, not on the prefabId argument, which only
  // names the local copy.
  if (!prefab->PrefabId.empty()) {
    record->id = prefab->PrefabId;
    UpdatePrefabOnServer(record, prefab, std::move(onDone));
    return true;
  }
  // The object may be destroyed before the platform answers; the Ref lets the callback notice that
  // and skip it.
  engine::Ref<JsonPrefabReference> target(prefab);
  const bool copyLater = prefabId.empty();
  WebPlatform::ActivityBridge::CreateResourceData<ResourceData>(
      record,
      [target, onDone, prefabJson, copyLater](std::shared_ptr<ResourceData> answer) {
        // The id is needed both for the reference and for the file name, so an answer without one
        // counts as a failure.
        if (!answer || answer->id.empty()) {
          Fail(onDone, "creating the template record gave no record");
          return;
        }
        // Stored before the local copy is tried: if that write fails, the next save of this
        // reference updates the record instead of creating a second one.
        if (target) target->PrefabId = answer->id;
        std::string error;
        if (copyLater && !WriteLocalCopy(answer->id, prefabJson, &error)) {
          Fail(onDone, "the record was created, but " + error);
          return;
        }
        onDone(std::string());
      },
      {}, ReportErrors(onDone, "creating the template record"));
  return true;
}

void JsonPrefabSerializer::UpdatePrefabOnServer(const std::shared_ptr<ResourceData>& resourceData,
                                                JsonPrefabReference* prefab, Done onDone) {
  engine::Ref<JsonPrefabReference> target(prefab);
  WebPlatform::ActivityBridge::UpdateResourceData<ResourceData>(
      resourceData,
      [target, onDone](std::shared_ptr<ResourceData> answer) {
        if (!answer) {
          Fail(onDone, "updating the template record gave no record");
          return;
        }
        // An answer without an id still counts as success and leaves the present PrefabId in
        // place.
        if (target && !answer->id.empty()) target->PrefabId = answer->id;
        onDone(std::string());
      },
      {}, ReportErrors(onDone, "updating the template record"));
}

void JsonPrefabSerializer::DeletePrefab(const std::string& id, Done onDone) {
  std::shared_ptr<ResourceData> record = LibraryRecord();
  record->id = id;
  WebPlatform::ActivityBridge::DeleteResourceData<ResourceData>(
      record, {}, [onDone](std::string error) {
        // Deletion has a single callback for both outcomes, so success is reported here and
        // ReportErrors, which ignores the empty text, would not do.
        if (!error.empty()) {
          Fail(onDone, "deleting the template record failed: " + error);
        } else {
          onDone(std::string());
        }
      });
}

void JsonPrefabSerializer::GetPrefabs(const std::string& appId, RecordsCallback onFinish,
                                      Done onDone) {
  WebPlatform::ActivityBridge::ListResourceData<ResourceData>(
      appId,
      [onFinish, onDone](std::shared_ptr<WebPlatform::DatumCollection<ResourceData>> list) {
        // A missing list is handed on as an empty one. onFinish runs before onDone, so the records
        // are delivered by the time success is reported.
        onFinish(list ? list->Data : std::vector<std::shared_ptr<ResourceData>>());
        onDone(std::string());
      },
      {}, ReportErrors(onDone, "listing the template library"));
}

void JsonPrefabSerializer::ListJsonPrefabs(RecordsCallback onFinish, Done onDone) {
  GetPrefabs(jsonPrefabAppId(), std::move(onFinish), std::move(onDone));
}

// --- Loading

void JsonPrefabSerializer::LoadPrefabByName(const std::string& name, engine::SceneObject* parent) {
  engine::Ref<engine::SceneObject> target(parent);
  ListJsonPrefabs([name, target](std::vector<std::shared_ptr<ResourceData>> records) {
    for (const std::shared_ptr<ResourceData>& record : records) {
      // The loop does not stop at the first match. Each match starts its own request with hard set
      // and no finish callback.
      if (record && record->name == name) LoadPrefab(record->id, target.get(), {}, true);
    }
  });
}

engine::SceneObject* JsonPrefabSerializer::LoadPrefab(const std::string& id,
                                                      engine::SceneObject* parent,
                                                      PrefabCallback onFinish, bool hard) {
  // The object exists only once the answer has come, so there is nothing to return yet; callers
  // that need the result pass onFinish.
  PullJsonFromServer(id, parent, std::move(onFinish), hard);
  return nullptr;
}

std::string JsonPrefabSerializer::PullJsonFromServer(const std::string& url,
                                                     engine::SceneObject* go,
                                                     PrefabCallback onFinish, bool hard) {
  std::shared_ptr<ResourceData> record = LibraryRecord();
  record->id = url;
  engine::Ref<engine::SceneObject> target(go);
  // The answer callback owns the record, while the progress and error callbacks only watch it, so
  // they do not prolong its life.
  std::weak_ptr<ResourceData> local = record;
  WebPlatform::ActivityBridge::GetResourceData<ResourceData>(
      record,
      [record, target, onFinish, hard](std::shared_ptr<ResourceData> answer) {
        // No answer means no load and no object created.
        if (!answer) return;
        record->json_text = answer->json_text;
        record->jsonDataReceived = true;
        // Looked up only now, since the target may have been destroyed while the request was under
        // way.
        engine::SceneObject* into = target.get();
        if (into == nullptr) into = engine::SceneObject::Create();
        // LoadPrefabFromJson destroys the object it is given when the template replaces it.
        // Tracking it by Ref keeps the steps below from touching a dead pointer.
        engine::Ref<engine::SceneObject> applied(into);
        std::string error;
        LoadPrefabFromJson(answer->json_text, into, onFinish, hard, &error);
        if (!error.empty()) engine::Log::Error("JSON template " + answer->id + ": " + error);
        if (engine::SceneObject* kept = applied.get()) {
          // Done after the load, so the record's id and name win over those the template document
          // brought along. The reference is added if the object has none.
          auto* reference = kept->GetComponent<JsonPrefabReference>();
          if (reference == nullptr) reference = kept->AddComponent<JsonPrefabReference>();
          reference->PrefabId = answer->id;
          reference->Name = answer->name;
        }
        for (const WebPlatform::ResourceDataCallback& callback : record->callbacks)
          callback.onFinished(record->json_text);
      },
      [local](float progress, bool done) {
        if (auto r = local.lock()) {
          for (const WebPlatform::ResourceDataCallback& callback : r->callbacks)
            callback.onProgress(progress, done);
        }
      },
      [local, url](std::string error) {
        if (error.empty()) return;
        engine::Log::Warning("JSON template " + url + " could not be fetched: " + error);
        if (auto r = local.lock()) {
          for (const WebPlatform::ResourceDataCallback& callback : r->callbacks)
            callback.onError(error);
        }
      });
  return {};
}

engine::SceneObject* JsonPrefabSerializer::LoadPrefabFromJson(const std::string& prefab,
                                                              engine::SceneObject* parent,
                                                              PrefabCallback onFinish, bool hard,
                                                              std::string* error) {
  SerializeDeserialize::CleanStaticVars();
  // Declared before the record, so on return the record is destroyed first and the mark is still
  // up while that happens.
  LoadingMark mark;
  std::shared_ptr<JsonPrefab> record;
  {
    engine::ObjectReader reader(*SerializeDeserialize::settings());
    reader.ReadText(prefab, engine::TypeOf<std::shared_ptr<JsonPrefab>>(), &record);
  }
  // The first entry of gos is taken as the root; an unread document and one without objects end in
  // the same error.
  engine::SceneObject* loadedRoot =
      record && !record->gos.empty() ? record->gos.front().get() : nullptr;
  if (loadedRoot == nullptr) {
    if (error) *error = "the template document could not be read";
    return nullptr;
  }
  auto* reference = loadedRoot->GetComponent<JsonPrefabReference>();
  // The text itself is searched because the field defaults to true and cannot show whether the
  // document set it. A document without shouldCopy has true in the field but gives "" here, so it
  // takes the replacing path; one with false passes the search and is turned away by the field.
  if (parent != nullptr && reference != nullptr &&
      !GetFirstInstance("shouldCopy", prefab).empty() && reference->shouldCopy) {
    if (!record->ApplyToRoot(parent, hard, error)) return nullptr;
    // The parent's own reference is handed over, not the loaded root's. This is the only path that
    // calls onFinish.
    if (auto* own = parent->GetComponent<JsonPrefabReference>()) onFinish(own);
    return parent;
  }
  // From here on the caller's pointer to the parent is dead; the returned root takes its place.
  if (parent != nullptr) engine::Object::DestroyImmediate(parent);
  JsonPrefab::ResurrectChildrenOf(loadedRoot);
  return loadedRoot;
}

std::string JsonPrefabSerializer::GetFirstInstance(std::string_view propertyName,
                                                   std::string_view json, std::string* error) {
  FirstMember finder(propertyName);
  // The last argument turns strict mode off, so text after the first complete JSON value is not an
  // error.
  nlohmann::json::sax_parse(json, &finder, nlohmann::json::input_format_t::json, false);
  if (finder.unreadable) {
    if (error) *error = "the member " + std::string(propertyName) + " is not a plain value";
    return {};
  }
  return finder.found ? finder.value : std::string();
}

std::string JsonPrefabSerializer::GetPrefabImageURL(std::string_view propertyName,
                                                    std::string_view prefabJson) {
  return GetFirstInstance(propertyName, prefabJson);
}

}  // namespace Quorvanta::Json::Prefabs
