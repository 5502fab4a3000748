/*
 * Turns typed records into endpoint paths and passes them, with the caller's callbacks, to
 * PlatformBridge, which carries out the request. A method takes the ids it needs from the record,
 * escapes them with E, builds the path inline or through DocumentPath or ScenePath, and wraps it
 * in Versioned where the read depends on the version. The only state is the product version, read
 * at the moment of each call, so it has to be set before the calls it should affect. A null record
 * leads to empty path parts instead of a dereference. Two methods at the end chain several
 * requests through their callbacks.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Delegate.h"
#include "platform/App.h"
#include "platform/LearningResource.h"
#include "platform/PlatformBridge.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"

namespace Quorvanta::WebPlatform {

// The catalogue of the platform's content endpoints: apps, scenes and their version
// records, learning resources and resource data documents. Every value put into a path or
// query is percent-encoded. Versioned reads carry "?version=<productAppVersion>" unless it
// is -1; writes stamp the record's version with it first (even -1).
class ActivityBridge {
 public:
  // The platform version this build reads and writes; -1 marks a QA launch, whose reads
  // go without a version query and fetch the latest data.
  static constexpr int32_t kDefaultAppVersion = 5;
  // Returns a reference, so assigning through it changes the version that later reads query and
  // later writes stamp.
  static int32_t& productAppVersion();
  // Gives a copy for callers that only read; later changes of the version do not reach it.
  static int32_t appVersion() { return productAppVersion(); }

  // `path` with "?version=N" (or "&version=N" after a query), or unchanged at -1.
  static std::string Versioned(const std::string& path);
  // A value made one path segment or query value.
  static std::string E(const std::string& value) { return PlatformBridge::EscapeDataString(value); }

  // --- Apps.
  template <class T>
  static void ListApps(engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                       ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // Goes without a version query, like the other list calls here. A caller that passes a lambda
    // must name T, since T cannot be deduced from a lambda.
    PlatformBridge::List<T>("/app", std::move(onFinished), std::move(onProgress),
                            std::move(onError));
  }
  // The app addressed by its name.
  template <class T>
  static void GetApp(const std::shared_ptr<T>& app, engine::Delegate<std::shared_ptr<T>> onFinished,
                     ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // The name is read through T, so a type that does not derive from App is stopped at compile
    // time; App itself passes.
    static_assert(std::is_base_of_v<App, T>);
    // The path segment is the app's name, not its id: at version 5 the name "Fire Drill" gives
    // "/app/Fire%20Drill?version=5". The scene and document paths use the app id instead.
    PlatformBridge::Get<T>(Versioned("/app/" + E(app ? app->name : std::string())),
                           std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  // Has no onFinished: the reply is read into the record passed in, so the caller should keep its
  // own pointer to that record to see the result.
  template <class T>
  static void GetAppOverwrite(std::shared_ptr<T> app, ProgressCallback onProgress = {},
                              ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<App, T>);
    // Copied before the call below because the order in which arguments are evaluated is not
    // fixed: `app` could already be moved from when its name is read, and the path would silently
    // lose the name.
    const std::string name = app ? app->name : std::string();
    PlatformBridge::GetOverwrite<T>(Versioned("/app/" + E(name)), std::move(app),
                                    std::move(onProgress), std::move(onError));
  }

  // --- Learning resources.
  template <class T>
  static void CreateLearningResource(const std::shared_ptr<T>& resource,
                                     engine::Delegate<std::shared_ptr<T>> onFinished,
                                     ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    // Writes into the caller's own record, which keeps the new version whatever becomes of the
    // request. It comes before Create so that the record handed over already carries it.
    if (resource) resource->version = productAppVersion();
    PlatformBridge::Create<T>("/learning_resource", resource, std::move(onFinished),
                              std::move(onProgress), std::move(onError));
  }
  // "/learning_resource/<id>" read over the given record; never carries a version query.
  template <class T>
  static void GetLearningResourceOverwrite(std::shared_ptr<T> resource,
                                           ProgressCallback onProgress = {},
                                           ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    // Taken out before `resource` is moved in the next statement; read inside that call, the id
    // could come out empty.
    const std::string id = resource ? resource->id : std::string();
    PlatformBridge::GetOverwrite<T>("/learning_resource/" + E(id), std::move(resource),
                                    std::move(onProgress), std::move(onError));
  }
  // Reads the same record path as GetLearningResourceOverwrite but with the version query: id "42"
  // at version 5 gives "/learning_resource/42?version=5", and at -1 both methods ask for the same
  // path.
  template <class T>
  static void GetLearningResourceMetaData(std::shared_ptr<T> resource,
                                          ProgressCallback onProgress = {},
                                          ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    const std::string id = resource ? resource->id : std::string();
    PlatformBridge::GetOverwrite<T>(Versioned("/learning_resource/" + E(id)), std::move(resource),
                                    std::move(onProgress), std::move(onError));
  }
  // The launch content unencrypted ("failsafe=1").
  template <class T>
  static void GetLearningResourceMetaDataUnencrypted(std::shared_ptr<T> resource,
                                                     ProgressCallback onProgress = {},
                                                     ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    const std::string id = resource ? resource->id : std::string();
    std::string path = Versioned("/learning_resource/" + E(id));
    // Versioned adds a query only when the version is not -1, so the separator has to be chosen
    // here: id "42" gives "/learning_resource/42?version=5&failsafe=1" at version 5 and
    // "/learning_resource/42?failsafe=1" at -1. A question mark inside the id cannot mislead the
    // search, because E has already encoded it.
    path += path.find('?') == std::string::npos ? "?failsafe=1" : "&failsafe=1";
    PlatformBridge::GetOverwrite<T>(path, std::move(resource), std::move(onProgress),
                                    std::move(onError));
  }
  // The version travels in the record and not in the path, which stays bare. The record needs its
  // id set beforehand, as the id alone selects what is updated.
  template <class T>
  static void UpdateLearningResource(const std::shared_ptr<T>& resource,
                                     engine::Delegate<std::shared_ptr<T>> onFinished,
                                     ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    if (resource) resource->version = productAppVersion();
    PlatformBridge::Update<T>("/learning_resource/" + E(resource ? resource->id : std::string()),
                              resource, std::move(onFinished), std::move(onProgress),
                              std::move(onError));
  }
  // Neither stamps the record nor sends a version. T serves only the compile-time check, since the
  // delete call needs nothing but the path.
  template <class T>
  static void DeleteLearningResource(const std::shared_ptr<T>& resource,
                                     ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<LearningResource, T>);
    PlatformBridge::Delete("/learning_resource/" + E(resource ? resource->id : std::string()),
                           std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void ListLearningResourcesForScene(
      const std::string& sceneId, engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
      ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // Escaping keeps the id a single query value: "a&b" is sent as "a%26b" and does not start a
    // second parameter.
    PlatformBridge::List<T>("/learning_resource?scene_id=" + E(sceneId), std::move(onFinished),
                            std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void ListLearningResourcesForScene(
      const std::shared_ptr<Scene>& scene,
      engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
      ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // Only the scene's id is used, so a record with nothing else filled in is enough; a null scene
    // sends an empty scene_id.
    ListLearningResourcesForScene<T>(scene ? scene->id : std::string(), std::move(onFinished),
                                     std::move(onProgress), std::move(onError));
  }

  // --- Resource data documents.
  template <class T>
  static void ListResourceData(const std::string& appId,
                               engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                               ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // The app is addressed by id here, so passing the name that GetApp uses would build a
    // different path.
    PlatformBridge::List<T>("/app/" + E(appId) + "/resource_data", std::move(onFinished),
                            std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void ListResourceData(const std::shared_ptr<App>& app,
                               engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                               ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // Forwards to the overload above, which keeps the path in one place; a null app becomes an
    // empty id.
    ListResourceData<T>(app ? app->id : std::string(), std::move(onFinished), std::move(onProgress),
                        std::move(onError));
  }
  template <class T>
  static void CreateResourceData(const std::shared_ptr<T>& document,
                                 engine::Delegate<std::shared_ptr<T>> onFinished,
                                 ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<ResourceData, T>);
    // The stamp replaces any version the document had, including one read from an older record.
    if (document) document->version = productAppVersion();
    // The path ends at the collection, so the document needs its app_id set before the call, while
    // its own id plays no part in the address.
    PlatformBridge::Create<T>(
        "/app/" + E(document ? document->app_id : std::string()) + "/resource_data", document,
        std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetResourceData(const std::shared_ptr<T>& document,
                              engine::Delegate<std::shared_ptr<T>> onFinished,
                              ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<ResourceData, T>);
    // DocumentPath only reads the two ids during the call, so a raw pointer is enough and
    // ownership stays with the shared pointer. Ids "7" and "42" at version 5 give
    // "/app/7/resource_data/42?version=5".
    PlatformBridge::Get<T>(Versioned(DocumentPath(document.get())), std::move(onFinished),
                           std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetResourceDataOverwrite(std::shared_ptr<T> document,
                                       ProgressCallback onProgress = {},
                                       ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<ResourceData, T>);
    // Built as a separate step so that both ids are read before `document` is moved into the
    // request.
    const std::string path = Versioned(DocumentPath(document.get()));
    PlatformBridge::GetOverwrite<T>(path, std::move(document), std::move(onProgress),
                                    std::move(onError));
  }
  template <class T>
  static void UpdateResourceData(const std::shared_ptr<T>& document,
                                 engine::Delegate<std::shared_ptr<T>> onFinished,
                                 ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<ResourceData, T>);
    // Must precede the call that passes the document on, or the update would be handed a record
    // with its former version.
    if (document) document->version = productAppVersion();
    PlatformBridge::Update<T>(DocumentPath(document.get()), document, std::move(onFinished),
                              std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void DeleteResourceData(const std::shared_ptr<T>& document,
                                 ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<ResourceData, T>);
    // The bare path names the document without a version, so the product version has no influence
    // on what is deleted.
    PlatformBridge::Delete(DocumentPath(document.get()), std::move(onProgress), std::move(onError));
  }

  // --- Scenes and their version records.
  template <class T>
  static void ListScenes(const std::shared_ptr<App>& app,
                         engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                         ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // A scene list belongs to one app, chosen by id; GetAllScenes calls this once for each app it
    // finds.
    PlatformBridge::List<T>("/app/" + E(app ? app->id : std::string()) + "/scene",
                            std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void ListSceneVersions(engine::Delegate<std::shared_ptr<DatumCollection<T>>> onFinished,
                                ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // The path holds no app or scene id, so the request itself does not narrow the list.
    PlatformBridge::List<T>("/scene_version", std::move(onFinished), std::move(onProgress),
                            std::move(onError));
  }
  template <class T>
  static void CreateScene(const std::shared_ptr<T>& scene,
                          engine::Delegate<std::shared_ptr<T>> onFinished,
                          ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // Scenes keep the stamp in `appversion`, unlike learning resources and documents, which keep
    // it in `version`.
    if (scene) scene->appversion = productAppVersion();
    PlatformBridge::Create<T>("/app/" + E(scene ? scene->app_id : std::string()) + "/scene", scene,
                              std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetScene(const std::shared_ptr<T>& scene,
                       engine::Delegate<std::shared_ptr<T>> onFinished,
                       ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // Needs both app_id and id in the scene, as ScenePath puts each into its own segment. The
    // record passed in only supplies the address; the reply reaches onFinished as a pointer of its
    // own.
    PlatformBridge::Get<T>(Versioned(ScenePath(scene.get())), std::move(onFinished),
                           std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void GetSceneOverwrite(std::shared_ptr<T> scene, ProgressCallback onProgress = {},
                                ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // The path must exist before the move below, which hands this method's pointer over to the
    // request.
    const std::string path = Versioned(ScenePath(scene.get()));
    PlatformBridge::GetOverwrite<T>(path, std::move(scene), std::move(onProgress),
                                    std::move(onError));
  }
  template <class T>
  static void UpdateScene(const std::shared_ptr<T>& scene,
                          engine::Delegate<std::shared_ptr<T>> onFinished,
                          ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // Creating and updating a scene stamp it alike, and so do the two version record updates
    // below.
    if (scene) scene->appversion = productAppVersion();
    PlatformBridge::Update<T>(ScenePath(scene.get()), scene, std::move(onFinished),
                              std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void UpdateSceneVersion(const std::shared_ptr<T>& scene,
                                 engine::Delegate<std::shared_ptr<T>> onFinished,
                                 ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    if (scene) scene->appversion = productAppVersion();
    // Addressed by scene_version_id and not by the scene's own id, so that field must be filled in
    // first. The scene is still what gets passed as the record.
    PlatformBridge::Update<T>(
        "/scene_version/" + E(scene ? scene->scene_version_id : std::string()), scene,
        std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void UpdateSceneAssetVersion(const std::shared_ptr<T>& scene,
                                      engine::Delegate<std::shared_ptr<T>> onFinished,
                                      ProgressCallback onProgress = {},
                                      ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    if (scene) scene->appversion = productAppVersion();
    // Same pattern with scene_asset_version_id. The two version ids are separate fields and lead
    // to separate endpoints, so one cannot stand in for the other.
    PlatformBridge::Update<T>(
        "/scene_asset_version/" + E(scene ? scene->scene_asset_version_id : std::string()), scene,
        std::move(onFinished), std::move(onProgress), std::move(onError));
  }
  template <class T>
  static void DeleteScene(const std::shared_ptr<T>& scene, ProgressCallback onProgress = {},
                          ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // Only app_id and id matter here; the version record ids in the scene are not used.
    PlatformBridge::Delete(ScenePath(scene.get()), std::move(onProgress), std::move(onError));
  }
  // The scene, then its asset version record; onFinished gets that record's status.
  template <class T>
  static void GetSceneBundlingStatus(const std::shared_ptr<T>& scene,
                                     engine::Delegate<std::string> onFinished,
                                     ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    static_assert(std::is_base_of_v<Scene, T>);
    // Reads the scene first to learn its current asset version id, so the caller's record needs
    // only app_id and id. This read goes without a version query, unlike GetScene. The callbacks
    // are copied and not moved because both requests use them, which also means onProgress hears
    // from both.
    PlatformBridge::Get<T>(
        ScenePath(scene.get()),
        [onFinished, onProgress, onError](std::shared_ptr<T> reply) {
          // Sent only from the first reply, so the two requests never overlap. The asset version
          // record is read as a T too, which is why its status is available as a member of T.
          PlatformBridge::Get<T>(
              "/scene_asset_version/" + E(reply->scene_asset_version_id),
              [onFinished](std::shared_ptr<T> version) { onFinished(version->bundling_status); },
              onProgress, onError);
        },
        onProgress, onError);
  }
  // Every app, then the scenes of each: onCompletion once per app, with progress the
  // share of apps answered (done with the last).
  template <class T>
  static void GetAllScenes(engine::Delegate<std::shared_ptr<DatumCollection<T>>> onCompletion,
                           ProgressCallback onProgress = {}, ErrorCallback onError = {}) {
    // The app list gets an empty progress callback, because onProgress is kept for the count of
    // answered apps. The same onError goes to the app list and to each scene list, so it can be
    // called more than once.
    ListApps<App>(
        [onCompletion, onProgress, onError](std::shared_ptr<DatumCollection<App>> apps) {
          // Fixed before the first scene request, so each reply is measured against the same
          // number. With no apps the loop does not run, and neither onCompletion nor onProgress is
          // called.
          const auto total = static_cast<int32_t>(apps->Data.size());
          // Shared on the heap because the callbacks may run after this function has returned, and
          // they must all raise the same number. An int captured by value would be a separate copy
          // in each callback.
          auto completed = std::make_shared<int32_t>(0);
          for (const std::shared_ptr<App>& app : apps->Data) {
            ListScenes<T>(
                app,
                [onCompletion, onProgress, completed,
                 total](std::shared_ptr<DatumCollection<T>> scenes) {
                  // Counted before reporting, so the last reply gives exactly 1: four apps report
                  // 0.25, 0.5 and 0.75 with false, then 1.0 with true. Replies are counted as they
                  // arrive, whichever app they belong to.
                  ++*completed;
                  // Delivered before the progress report, so when done is signalled the last app's
                  // scenes have already been handed over.
                  onCompletion(scenes);
                  onProgress(static_cast<float>(*completed) / static_cast<float>(total),
                             *completed >= total);
                },
                {}, onError);
          }
        },
        {}, onError);
  }

 private:
  // Returns the path without a version; reads wrap the result in Versioned, while updates and
  // deletes use it as it is.
  static std::string DocumentPath(const ResourceData* document);
  // Takes a base pointer, so one function outside the templates serves each T derived from Scene.
  // It reads only app_id and id and keeps nothing.
  static std::string ScenePath(const Scene* scene);
};

}  // namespace Quorvanta::WebPlatform
