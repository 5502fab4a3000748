/*
 * Loads one scenario from its scene record to the first card. LoadScene stores the scene and
 * starts LoadRoutine, which fetches the documents, brings in the engine scene (from a JSON
 * description or a bundle) and then runs the loading buckets in a fixed order. Small side routines
 * change the captions, move the bar and report downloads until finishedLoading turns true. Fetch
 * callbacks do no loading work themselves: they set flags or counters that LoadRoutine waits on,
 * so a failed fetch holds the load at that point until its retry succeeds. Other scenario code
 * reaches the loader through the hooks installed at static initialization.
 */
#include "core/scenario/JsonLoaderObject.h"

#include <exception>

#include "automation/bot/BotHandsEmulator.h"
#include "automation/bot/CameraCopier.h"
#include "automation/recorders/RegressionTestRecorder.h"
#include "core/ScenarioParameterDataList.h"
#include "core/SystemModule.h"
#include "core/format/DeserializerComponent.h"
#include "core/format/SerializeDeserialize.h"
#include "core/scenario/LightingSettings.h"
#include "core/scenario/LoaderEMSHost.h"
#include "electrical/SystemController.h"
#include "electrical/editing/ModelEditing.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "interaction/InteractionManager.h"
#include "navigation/VrRigSetup.h"
#include "platform/ActivityBridge.h"
#include "platform/DownloadedDataDebug.h"
#include "platform/LearningResource.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "platform/SceneBundleLoader.h"
#include "platform/assets/AssetBundleReference.h"
#include "platform/assets/AssetBundlerSingleton.h"
#include "platform/assets/AudioLoader.h"
#include "resource_ui/UIRootLoader.h"
#include "ui/QAIndicator.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::Json {

namespace {

using Bucket = LoadingBucket::Bucket;

// Layer 16 is kept out of the lights and probes of a VR scene bundle while it loads.
constexpr int32_t kAllLayersButLoading = -65537;
// The time over which the bar's held-back share is let go, and the share of each stage
// that runs after the downloads (the downloads weigh 0.01 a bundle, 0.1 a material and
// 0.2 for the sounds).
constexpr float kFudgeSeconds = 1.5f;
// Eleven stages get this weight in LoadRoutine, which adds up to 0.55.
constexpr float kLaterStageWeight = 0.05f;

// The project's engine scenes: empty unless the program registered richer ones.
void EnsureProjectScenes() {
  // The check comes first so that a scene the program has already registered under one of these
  // names is not replaced by an empty one.
  for (const char* name : {JsonLoaderObject::kJsonLoaderScene, JsonLoaderObject::kMainUIScene,
                           JsonLoaderObject::kTabletMenuScene, JsonLoaderObject::kQuestMenuScene}) {
    if (!engine::SceneManager::IsRegistered(name)) engine::SceneManager::RegisterScene(name);
  }
}

// The scenario stages reach the loader through these.
const bool stageHooksInstalled = [] {
  // These assignments run while the file's statics are initialized, before any loader exists; that
  // is why the hooks look up the instance on each call instead of keeping a pointer.
  auto& hooks = ScenarioStages::hooks();
  hooks.loader = []() -> engine::Behaviour* { return JsonLoaderObject::Instance(); };
  hooks.scene = []() -> std::shared_ptr<WebPlatform::Scene> {
    JsonLoaderObject* loaderObject = JsonLoaderObject::Instance();
    return loaderObject != nullptr ? loaderObject->getScene() : nullptr;
  };
  // Each load gets an object of its own, named after the scene's id. A null scene is dropped here
  // without a log line, before the id is read.
  hooks.load = [](std::shared_ptr<WebPlatform::Scene> scene,
                  engine::Delegate<float, bool> onProgress) {
    if (!scene) return;
    engine::SceneObject* holder =
        engine::SceneObject::Create(WebPlatform::Scene::kLoaderObjectPrefix + scene->id);
    auto* loaderObject = holder->AddComponent<JsonLoaderObject>();
    if (loaderObject == nullptr) return;
    loaderObject->LoadScene(std::move(scene), std::move(onProgress));
  };
  hooks.leave = &JsonLoaderObject::UnloadSim;
  hooks.fatalError = [](const std::string& error, engine::Delegate<> retryAction) {
    JsonLoaderObject::HandleFatalError(error, std::move(retryAction));
  };
  // Does nothing without a loader. This is the same FirstPGCard that LoadRoutine calls by itself
  // outside VR.
  hooks.firstCard = [] {
    if (JsonLoaderObject* loaderObject = JsonLoaderObject::Instance()) loaderObject->FirstPGCard();
  };
  return true;
}();

}  // namespace

QV_REGISTER_TYPES(JsonLoaderObject) {
  engine::RegisterClass<JsonLoaderObject>("Quorvanta.Json.JsonLoaderObject", kSystemModule,
                                          registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

JsonLoaderObject::JsonLoaderObject() = default;
JsonLoaderObject::~JsonLoaderObject() = default;

void JsonLoaderObject::Awake() {
  // The electrical model reaches the load through this seam.
  Electrical::SystemController::SetLoadHost(std::make_shared<LoaderEMSHost>());
  // Gallery assets gated by a scenario parameter read the current learning resource's.
  WebPlatform::AssetBundleReference::scenarioParameterValue() = [](const std::string& key) {
    // The resource is looked up on each query, so a change of learning resource takes effect at
    // once. Until FetchScenarioParameters has stored its list, a key reads as an empty text.
    auto resource = ActivityController::currentLearningResource();
    return resource && resource->scenarioParameters ? resource->scenarioParameters->ValueOf(key)
                                                    : std::string();
  };
  // The connection is bound to this object and is cut in OnDestroy, so that a scene loaded later
  // does not call into a destroyed loader.
  sceneLoadedConnection_ = engine::SceneManager::sceneLoaded().Connect(
      engine::Bind(this, &JsonLoaderObject::OnSceneLoaded));
}

void JsonLoaderObject::OnDestroy() {
  sceneLoadedConnection_.Disconnect();
}

void JsonLoaderObject::OnSceneLoaded(engine::Scene loaded, engine::LoadSceneMode /*mode*/) {
  // The main UI is loaded beside the scenario and must not count as its scene; the last other
  // scene to load is the one remembered.
  if (loaded.name() != kMainUIScene) engineScene = loaded;
}

// --- One load.

void JsonLoaderObject::LoadScene(std::shared_ptr<WebPlatform::Scene> sceneToLoad,
                                 engine::Delegate<float, bool> onProgressValue) {
  if (!sceneToLoad) {
    engine::Log::Error("A scenario load was asked for without a scene.");
    return;
  }
  // The scene and onProgress have to be stored before LoadRoutine starts: the fetches read the
  // scene, and the buckets are initialized with the progress delegate.
  scene = std::move(sceneToLoad);
  // The node editor's saves and renumbering write this scene's documents.
  Electrical::ModelEditing::SetScene(scene);
  Globalization::GlobalizationController::Instance()->LoadGlobalization();
  onProgress = std::move(onProgressValue);
  // Started ahead of the caption and report routines because it clears finishedLoading. With the
  // flag still true from an earlier load, their loops would end without a single pass.
  StartRoutine(LoadRoutine(), "LoadRoutine");
  if (auto* recorder = WebPlatform::DownloadedDataDebug::instance.get()) {
    recorder->BeginRecording();
  }
  loadingText = LoadingText();
  StartRoutine(CaptionRoutine(), "Captions");
  StartRoutine(ReportRoutine(), "Report");
}

engine::Routine JsonLoaderObject::CaptionRoutine() {
  while (!finishedLoading()) {
    loadingText.GetNextText();
    // Each caption stays for a random 5 to 10 seconds. The flag is looked at only between waits,
    // so the routine can outlive the load by up to one wait.
    auto wait = engine::Wait::Seconds(engine::Random::Default().Range(5.0f, 10.0f));
    co_await wait;
  }
}

// Looks at the flag every 3 seconds, so the report can come up to about 3 seconds after the load
// ends. Only a recorder started by the launch record reports; one created elsewhere is left alone.
engine::Routine JsonLoaderObject::ReportRoutine() {
  while (!finishedLoading()) {
    auto wait = engine::Wait::Seconds(3.0f);
    co_await wait;
  }
  auto* recorder = WebPlatform::DownloadedDataDebug::instance.get();
  if (recorder != nullptr && recorder->fromActivityController) recorder->Report();
}

// Ends by the same flag that LoadRoutine sets just before its final onProgress(1, true), with no
// suspension in between, so no smaller value from here follows the full bar.
engine::Routine JsonLoaderObject::ProgressRoutine() {
  while (!finishedLoading()) {
    LoadingBucket::RunProgress();
    co_await engine::Wait::NextFrame();
  }
}

engine::Routine JsonLoaderObject::FudgeRoutine() {
  // The held-back share is let go over 1.5 s, frame by frame, so that the bar keeps moving
  // through a short load instead of waiting at its middle.
  const float start = engine::Time::time();
  const float held = LoadingBucket::fudge();
  while (engine::Time::time() - start < kFudgeSeconds) {
    // Falls in a straight line from the share held at the start: with 0.4 held, 0.2 is left after
    // 0.75 s. The assignment after the loop makes the end exactly zero, since the last frame
    // rarely falls on 1.5 s.
    LoadingBucket::fudge() = held * (1.0f - (engine::Time::time() - start) / kFudgeSeconds);
    co_await engine::Wait::NextFrame();
  }
  LoadingBucket::fudge() = 0.0f;
}

engine::Routine JsonLoaderObject::RunBucket(std::shared_ptr<LoadingBucket> bucket, Bucket key,
                                            bool invokeFuture) {
  // The bucket is held here, so replacing the dictionary never frees a running Load.
  co_await bucket->Load(key, false, invokeFuture);
  // A finished stage fills its share of the bar, also one without actions (whose row would
  // otherwise read 0/0 and be left out).
  auto& bars = LoadingBucket::progressBars();
  if (static_cast<size_t>(key) < bars.size()) bars[static_cast<size_t>(key)][0] = 1.0f;
}

// Starts a stage without waiting for it and returns its bucket, so that the caller can wait on
// Complete() at once or let other stages run beside it. A missing bucket is created empty. The
// returned pointer stays valid even when a new load replaces the dictionary.
std::shared_ptr<LoadingBucket> JsonLoaderObject::StartBucket(Bucket key, bool invokeFuture) {
  auto& bucket = loadingBuckets()[key];
  if (!bucket) bucket = std::make_shared<LoadingBucket>();
  std::shared_ptr<LoadingBucket> held = bucket;
  StartRoutine(RunBucket(held, key, invokeFuture));
  return held;
}

// --- Documents of the load. Each failed fetch (and a scenario-parameter text that does
// not read) ends in the fatal-error alert with a retry of that fetch.

void JsonLoaderObject::FetchScenarioParameters() {
  // The resource is captured by the callback, so the parsed list goes to the resource this fetch
  // was made for, even if another one has become current by the time the text arrives.
  auto resource = ActivityController::currentLearningResource();
  auto documents = resource ? resource->GetResourceDataOfType("ScenarioParameters")
                            : std::vector<std::shared_ptr<WebPlatform::ResourceData>>{};
  if (documents.empty()) {
    // Without a document there is nothing to wait for, so the flag is raised at once; otherwise
    // LoadRoutine would stand still at its wait for the parameters.
    gotSPs_ = true;
    return;
  }
  gotSPs_ = false;
  WebPlatform::ResourceDataExtensions::GetJsonData(
      documents.front(),
      engine::Delegate<std::string>(
          this,
          [this, resource](std::string text) {
            auto list = std::make_shared<ScenarioParameterDataList>();
            std::string error;
            // A text that does not parse leaves gotSPs_ false, so the load stays held while the
            // alert is up. The retry runs the whole method again, download included.
            if (!ScenarioParameterDataList::FromDocumentText(text, *list, &error)) {
              engine::Log::ErrorFormat("The scenario parameters do not read: {0}", error);
              HandleFatalError("There was a problem reading the scenario parameters.",
                               engine::Delegate<>(this, [this] { FetchScenarioParameters(); }));
              return;
            }
            resource->scenarioParameters = list;
            gotSPs_ = true;
          }),
      {}, engine::Delegate<std::string>(this, [this](std::string error) {
        if (error.empty()) return;
        HandleFatalError(error, engine::Delegate<>(this, [this] { FetchScenarioParameters(); }));
      }));
}

// Only the arrival of the document matters here: the callback ignores the text and raises gotEMS_,
// which LoadRoutine waits for before the EMS stage. No document counts as arrived.
void JsonLoaderObject::FetchSystemDefinition() {
  auto documents = scene->GetResourceDataOfType("SystemDefinition");
  if (documents.empty()) {
    gotEMS_ = true;
    return;
  }
  gotEMS_ = false;
  WebPlatform::ResourceDataExtensions::GetJsonData(
      documents.front(),
      engine::Delegate<std::string>(this, [this](std::string /*text*/) { gotEMS_ = true; }), {},
      engine::Delegate<std::string>(this, [this](std::string error) {
        if (error.empty()) return;
        HandleFatalError(error, engine::Delegate<>(this, [this] { FetchSystemDefinition(); }));
      }));
}

void JsonLoaderObject::FetchUIData() {
  auto documents = scene->GetResourceDataOfType("UIData");
  // The count is set before any fetch starts, since a callback may lower it. Only a success does
  // so: of three documents with one failed, the count stays at 1 until the retry of that one
  // succeeds.
  sceneUIDataLoading_ = static_cast<int32_t>(documents.size());
  for (const auto& document : documents) {
    // A retry fetches only the document that failed.
    auto fetch = std::make_shared<std::function<void()>>();
    *fetch = [this, document, weakFetch = std::weak_ptr<std::function<void()>>(fetch)] {
      WebPlatform::ResourceDataExtensions::GetJsonData(
          document,
          engine::Delegate<std::string>(this,
                                        [this](std::string /*text*/) { --sceneUIDataLoading_; }),
          {}, engine::Delegate<std::string>(this, [this, weakFetch](std::string error) {
            if (error.empty()) return;
            auto again = weakFetch.lock();
            HandleFatalError(error, engine::Delegate<>(this, [again] {
                               if (again) (*again)();
                             }));
          }));
    };
    // This list owns the fetch functions. Each function refers to itself only weakly, because a
    // strong pointer inside its own closure would form a cycle and never be freed; the weak one
    // must still lock when a fetch fails, or its retry does nothing.
    uiDataFetches_.push_back(fetch);
    (*fetch)();
  }
}

void JsonLoaderObject::FetchSceneJson() {
  sceneJsonDone_ = false;
  engine::HttpRequest request;
  request.url = scene->scene_json;
  // The transfer can finish after the loader has gone, so the callback holds a Ref and returns
  // when it is empty.
  engine::Ref<JsonLoaderObject> self(this);
  engine::HttpClient::Main().Send(std::move(request), [self](engine::HttpTransfer& transfer) {
    JsonLoaderObject* loaderObject = self.get();
    if (loaderObject == nullptr) return;
    if (!transfer.isSuccess()) {
      // A transport error has its own text; a request that was answered with a failure status is
      // logged by its number, such as "HTTP 404". The alert shows a fixed sentence in both cases.
      const std::string error = transfer.hasTransportError()
                                    ? transfer.error()
                                    : "HTTP " + std::to_string(transfer.status());
      engine::Log::ErrorFormat("The scene description could not be downloaded: {0}", error);
      HandleFatalError(
          "There was a problem downloading the scene.",
          engine::Delegate<>(loaderObject, [loaderObject] { loaderObject->FetchSceneJson(); }));
      return;
    }
    // The text is stored before the flag is raised, since LoadRoutine reads sceneJson_ as soon as
    // it sees sceneJsonDone_.
    loaderObject->sceneJson_ = transfer.text();
    loaderObject->sceneJsonDone_ = true;
  });
}

// Runs the whole load as one sequence. A stage that needs the results of another is started only
// after a wait on it, while the bundles, materials and sounds run on in the background and are
// waited for further down. When adding a stage, place it after the last wait it depends on.
engine::Routine JsonLoaderObject::LoadRoutine() {
  EnsureProjectScenes();
  // A fresh start: new stages, a new bar, no interactions left from before.
  finishedLoading() = false;
  // One bucket is made for each key, so the later lookups such as buckets[Bucket::Material] can be
  // dereferenced without a null check.
  Buckets fresh;
  for (int32_t i = 0; i < LoadingBucket::kBucketCount; ++i) {
    fresh[static_cast<Bucket>(i)] = std::make_shared<LoadingBucket>();
  }
  loadingBuckets() = std::move(fresh);
  LoadingBucket::Initialize(onProgress);
  InteractionSystem::InteractionManager::ClearInteractions();

  // The documents the later stages wait for.
  FetchScenarioParameters();
  // None of these fetches is waited for here. They run beside the scene download, and their flags
  // are checked just before the stages that need them.
  FetchSystemDefinition();
  FetchUIData();

  // Silence until the first card, and no bundles of the previous scenario.
  engine::AudioListener::volume(0.0f);
  WebPlatform::AssetBundlerSingleton::Instance()->UnloadBundles();

  if (scene->engine_scene_url.empty()) {
    // The JSON description, read time-sliced into "JsonLoaderScene".
    auto operation =
        engine::SceneManager::LoadSceneAsync(kJsonLoaderScene, engine::LoadSceneMode::Additive);
    // A missing operation counts as done, so that the wait cannot hang on a load that never began.
    auto loaded = engine::Wait::Until([operation] { return !operation || operation->isDone(); });
    co_await loaded;
    // Comes after the wait because the scene is looked up by name, and before DeserializeScene,
    // which is not told a target scene.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(kJsonLoaderScene));
    FetchSceneJson();
    auto arrived = engine::Wait::Until([this] { return sceneJsonDone_; });
    co_await arrived;
    std::string error;
    // A description that cannot be read ends the routine, and no retry is offered: unlike a failed
    // download, the text is already here and would fail again.
    if (!SerializeDeserialize::DeserializeScene(sceneJson_, true, &error)) {
      engine::Log::ErrorFormat("The scene description does not read: {0}", error);
      HandleFatalError("The scene description could not be read.");
      co_return;
    }
    sceneJson_.clear();
    // The reading may go on over several frames; the wait is skipped when it is already over.
    // Errors found during those frames show up only in readingError(), which is why it is checked
    // after the wait.
    if (SerializeDeserialize::IsLoading()) {
      auto read = engine::Wait::While([] { return SerializeDeserialize::IsLoading(); });
      co_await read;
    }
    if (!DeserializerComponent::readingError().empty()) {
      engine::Log::ErrorFormat("The scene description does not read: {0}",
                               DeserializerComponent::readingError());
      HandleFatalError("The scene description could not be read.");
      co_return;
    }
  } else {
    // The scene bundle; its download fills the first 0.4 of the bar.
    bundleDone_ = false;
    WebPlatform::SceneBundleLoader::Instance()->LoadScene(
        scene,
        engine::Delegate<float>(
            this,
            [this](float p) {
              // The download fills the share of the bar its size was given (the stages
              // after it go on from there).
              onProgress(LoadingPercent(p, 0.0f, LoadingBucket::sceneBundleAmt()), false);
            }),
        engine::Delegate<>(this, [this] { bundleDone_ = true; }));
    auto bundled = engine::Wait::Until([this] { return bundleDone_; });
    co_await bundled;
    // Only active objects, and of the lights only enabled ones, get the loading mask. The active
    // probes receive another mask when they are rendered further down; the lighting settings are
    // put back in FirstPGCard.
    if (engine::Application::isVR()) {
      for (engine::Light* light : GetAllIncludingInactive<engine::Light>()) {
        if (light->sceneObject()->activeInHierarchy() && light->enabled()) {
          light->cullingMask = kAllLayersButLoading;
        }
      }
      for (engine::ReflectionProbe* probe : GetAllIncludingInactive<engine::ReflectionProbe>()) {
        if (probe->sceneObject()->activeInHierarchy()) probe->cullingMask = kAllLayersButLoading;
      }
      lightSettings = std::make_shared<LightingSettings>();
      lightSettings->SetToLoadingSettings();
    }
  }

  // The scene is in: the bar, the camera rig, the QA label.
  StartRoutine(ProgressRoutine(), "Progress");
  if (engine::Application::isVR()) {
    ManageVrRig();
  } else {
    ManageInspector();
  }
  // The version -1 is what StartAppWithAppDetails sets for a QA launch, so the label is set up for
  // those launches alone.
  if (WebPlatform::ActivityBridge::productAppVersion() == -1 && QAIndicator::Instance()) {
    QAIndicator::Instance()->Setup();
  }

  // Resolution and teleport pointer, then, with the documents in, the bundles, materials
  // and the house.
  auto dr = StartBucket(Bucket::DR, false);
  auto drDone = engine::Wait::Until([dr] { return dr->Complete(); });
  co_await drDone;
  auto vrtp = StartBucket(Bucket::VRTP, false);
  auto vrtpDone = engine::Wait::Until([vrtp] { return vrtp->Complete(); });
  co_await vrtpDone;
  // The count falls by one for each document that arrives and starts at zero when the scene has
  // none, in which case this wait is already met.
  auto uiData = engine::Wait::Until([this] { return sceneUIDataLoading_ <= 0; });
  co_await uiData;
  auto sps = engine::Wait::Until([this] { return gotSPs_; });
  co_await sps;

  auto& buckets = loadingBuckets();
  // The weight follows the number of actions registered at this moment, so 30 bundles give 0.3.
  // Actions added afterwards do not change it.
  LoadingBucket::SetWeight(
      Bucket::AssetBundle,
      0.01f * static_cast<float>(buckets[Bucket::AssetBundle]->GetNumActions()));
  // The stages after the downloads take a share of the bar each, so that it moves while
  // they run.
  for (Bucket later : {Bucket::Wire, Bucket::WorldSpaceText, Bucket::Texture, Bucket::TeleportImg,
                       Bucket::EMS, Bucket::Tool, Bucket::AO, Bucket::GroupAction, Bucket::SP,
                       Bucket::EMSInit, Bucket::Probe}) {
    LoadingBucket::SetWeight(later, kLaterStageWeight);
  }
  // Not waited for here: materials and the house start while the bundles are still loading. The
  // wait for the bundles comes after the audio has been started.
  auto assetBundle = StartBucket(Bucket::AssetBundle, false);
  StartRoutine(FudgeRoutine(), "Fudge");
  LoadingBucket::SetWeight(Bucket::Material,
                           0.1f * static_cast<float>(buckets[Bucket::Material]->GetNumActions()));
  auto material = StartBucket(Bucket::Material, true);
  auto house = StartBucket(Bucket::House, false);
  auto houseDone = engine::Wait::Until([house] { return house->Complete(); });
  co_await houseDone;

  // The scene's audio, waited for only at the end.
  for (auto* audioLoader : GetAllIncludingInactive<WebPlatform::AudioLoader>()) {
    // The progress callback is asked again and again until the stage ends. A loader destroyed in
    // the meantime reports 1, so that it cannot hold up the end of the load.
    engine::Ref<WebPlatform::AudioLoader> held(audioLoader);
    AddLoadingObject(
        Bucket::Audio,
        engine::Delegate<>(audioLoader, [audioLoader] { audioLoader->GetAudioClips(); }),
        [held] {
          auto* alive = held.get();
          return alive == nullptr || alive->initialized ? 1.0f : 0.0f;
        },
        1.0f);
  }
  // Started once the loaders have been added to the bucket. The downloads then run beside the
  // following stages.
  auto audio = StartBucket(Bucket::Audio, false);
  auto assetsDone = engine::Wait::Until([assetBundle] { return assetBundle->Complete(); });
  co_await assetsDone;

  // Wires, texts, then textures once the materials are in.
  auto wire = StartBucket(Bucket::Wire, true);
  auto wireDone = engine::Wait::Until([wire] { return wire->Complete(); });
  co_await wireDone;
  auto text = StartBucket(Bucket::WorldSpaceText, true);
  auto textDone = engine::Wait::Until([text] { return text->Complete(); });
  co_await textDone;
  // Materials have been loading since before the house stage. Textures must not start until they
  // are finished, while wires and texts need only the bundles.
  auto materialDone = engine::Wait::Until([material] { return material->Complete(); });
  co_await materialDone;
  auto texture = StartBucket(Bucket::Texture, true);
  co_await engine::Wait::NextFrame();
  auto textureDone = engine::Wait::Until([texture] { return texture->Complete(); });
  co_await textureDone;

  // Reflection probes, one per frame, once the textures are in.
  const int32_t zoomCulling = engine::Layers::NameToLayer("ZoomCulling");
  for (engine::ReflectionProbe* probe : GetAllIncludingInactive<engine::ReflectionProbe>()) {
    engine::Ref<engine::ReflectionProbe> held(probe);
    if (!probe->sceneObject()->activeInHierarchy()) continue;
    probe->timeSlicingMode = engine::ReflectionProbeTimeSlicingMode::NoTimeSlicing;
    // Leaves the one layer out of the reflection: for layer 9 the mask is ~(1 << 9), or -513. A
    // negative index means the layer does not exist; shifting by it would be undefined, so the
    // mask then takes in every layer.
    probe->cullingMask = zoomCulling >= 0 ? ~(1 << zoomCulling) : -1;
    probe->RenderProbe();
    co_await engine::Wait::NextFrame();
  }

  // Teleport images; with the definition in, the model, tools, action objects, groups,
  // parameters and the model's initial actions.
  auto teleport = StartBucket(Bucket::TeleportImg, true);
  auto teleportDone = engine::Wait::Until([teleport] { return teleport->Complete(); });
  co_await teleportDone;
  // The system definition is needed from here on; a slow download of it holds up nothing before
  // this point.
  auto ems = engine::Wait::Until([this] { return gotEMS_; });
  co_await ems;
  for (auto [key, invokeFuture] :
       {std::pair{Bucket::EMS, false}, std::pair{Bucket::Tool, false}, std::pair{Bucket::AO, true},
        std::pair{Bucket::GroupAction, true}, std::pair{Bucket::SP, true},
        std::pair{Bucket::EMSInit, false}}) {
    // Each stage of the list is finished before the next one starts, so the order of the pairs
    // above is the order of work.
    auto stage = StartBucket(key, invokeFuture);
    auto stageDone = engine::Wait::Until([stage] { return stage->Complete(); });
    co_await stageDone;
  }

  // The menu's camera goes; translations, the authored UI, probes and the audio.
  if (engine::SceneObject* camera = engine::SceneObject::Find("/MainUI_Camera")) {
    engine::Object::Destroy(camera);
  }
  // The loading of the translations was begun in LoadScene; the authored UI is started only once
  // they are in.
  auto translations =
      engine::Wait::Until([] { return Globalization::GlobalizationController::Instance()->init; });
  co_await translations;
  UI::ResourceUI::UIRootLoader* uiRoot = UI::ResourceUI::UIRootLoader::Instance();
  if (uiRoot != nullptr) {
    uiRoot->OnLevelLoad();
    engine::Ref<UI::ResourceUI::UIRootLoader> heldRoot(uiRoot);
    // A UI root destroyed during the wait counts as ready, so the load still goes on.
    auto uiReady = engine::Wait::Until([heldRoot] {
      auto* root = heldRoot.get();
      return root == nullptr || root->init;
    });
    co_await uiReady;
  }
  auto probe = StartBucket(Bucket::Probe, false);
  auto probeDone = engine::Wait::Until([probe] { return probe->Complete(); });
  co_await probeDone;
  auto audioDone = engine::Wait::Until([audio] { return audio->Complete(); });
  co_await audioDone;

  // Loaded: the bar's end, the bot's modes, the touch flag and the first card.
  finishedLoading() = true;
  // The step recorder takes steps from here on.
  sceneHasStarted() = true;
  if (regressionMode() != RegressionMode::None) {
    auto* object = engine::SceneObject::Create("RegressionTesting");
    auto* recorder = object->AddComponent<RegressionTest::TestRecorder>();
    if (regressionMode() == RegressionMode::Record) {
      recorder->BeginRecording();
    } else {
      recorder->Playback();
    }
  }
  loadingText.Finish();
  onProgress(1.0f, true);
  // Takes over the mode that StartAppWithAppDetails stored from the launch record.
  botHandsMode() = ActivityController::botHands();
  if (botHandsMode() == ActivityController::BothandsMode::PlayScenario) {
    FirstPGCard();
    auto* object = engine::SceneObject::Create("botHandsEmulator");
    auto* bot = object->AddComponent<BotHands::BotHandsEmulator>();
    engine::Ref<BotHands::BotHandsEmulator> heldBot(bot);
    // The bot starts at the end of the frame, after the first card's stage has been started. The
    // Ref covers the case that its object is destroyed in between.
    co_await engine::Wait::EndOfFrame();
    if (auto* alive = heldBot.get()) alive->RunThroughScenario();
  } else if (botHandsMode() == ActivityController::BothandsMode::Screenshots) {
    FirstPGCard();
    auto* object = engine::SceneObject::Create("");
    // Placed at the main camera: parented to it and unparented again.
    if (engine::Camera* main = engine::Camera::main()) {
      // The first call keeps the local pose, so the object takes on the camera's place; the second
      // keeps the world pose reached, so it stays there without following the camera.
      object->transform()->SetParent(main->transform(), false);
      object->transform()->SetParent(nullptr, true);
    }
    auto* copier = object->AddComponent<CameraCopier>();
    copier->camToCopy = engine::Camera::main();
    copier->RunCameraCopierBothands();
  }
  if (!engine::Application::isVR()) FirstPGCard();
}

// Opens the scenario to the user: in VR it first places the user and ends the loading view, then
// in both modes it fades the sound in and starts the PG stage. It relies on LoadRoutine having
// filled the buckets.
void JsonLoaderObject::FirstPGCard() {
  if (engine::Application::isVR()) {
    DefaultVRPosition();
    if (auto* rig = VrRigSetup::Instance()) {
      if (engine::SceneObject* cameraObject = rig->MyCamera.get()) {
        if (auto* camera = cameraObject->GetComponent<engine::Camera>())
          camera->cullingMask = engine::Layers::GetMaskExcept({"Culled"});
      }
    }
    // These settings exist only when a scene bundle was loaded in VR; a scene read from JSON
    // leaves them empty.
    if (lightSettings) lightSettings->LoadBackToScene();
    if (auto* mainUI = MainUIManager::Instance(); mainUI && mainUI->vrLoadingArea.get()) {
      // The loading area is moved far below the scene at once, which takes it out of view, and is
      // destroyed only when the sound has faded in.
      mainUI->vrLoadingArea->transform()->position(engine::Vector3(0.0f, -9999.0f, 0.0f));
    }
  }
  StartRoutine(AudioFadeIn(1.0f), "AudioFadeIn");
  StartBucket(Bucket::PG, false);
}

// Raises the volume from 0 to 1 over the given seconds, starting from the silence set in
// LoadRoutine. With a time of 1 and frames of 0.02 s, it takes about 50 frames.
engine::Routine JsonLoaderObject::AudioFadeIn(float time) {
  float t = 0.0f;
  while (t < 1.0f) {
    engine::AudioListener::volume(t);
    t += engine::Time::deltaTime() / time;
    co_await engine::Wait::NextFrame();
  }
  // The loop leaves as soon as t reaches 1, without applying that value, so the full volume is set
  // here.
  engine::AudioListener::volume(1.0f);
  if (engine::Application::isVR()) {
    if (auto* mainUI = MainUIManager::Instance(); mainUI && mainUI->vrLoadingArea.get()) {
      engine::Object::Destroy(mainUI->vrLoadingArea.get());
    }
  }
}

}  // namespace Quorvanta::Json
