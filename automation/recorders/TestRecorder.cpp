/*
 * Turns what a user does with the pointer and the keyboard into steps of one growing recording and
 * stores it as JSON. Update runs once a frame and is the source of the steps: it advances the
 * shared timer, detects a press, a release or a finished key press, and lets
 * AddGenericFieldsToStep stamp the step with the timer, camera and tool. The timer may be reset
 * only after that stamp, since it becomes the step's delay. Releases and key steps then send the
 * recording through WriteStepsToS3, while presses and probe snaps wait for the next such upload.
 * Apart from this flow, GetWorldJson describes the scene's objects as they stand when it is
 * called.
 */
#include "automation/recorders/TestRecorder.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "automation/recorders/WorldSnapshotHooks.h"
#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/net/HttpForm.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementType.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "navigation/InspectionController.h"
#include "navigation/InspectionTarget.h"
#include "platform/AWSWebFormBuilder.h"
#include "platform/ActivityBridge.h"
#include "platform/Bridge.h"
#include "platform/LearningResource.h"
#include "platform/PlatformSettings.h"
#include "platform/assets/S3TextureLoader.h"
#include "resource_ui/elements/inputs/InputElementFieldView.h"
#include "resource_ui/elements/inputs/InputElementView.h"
#include "resource_ui/elements/inputs/TextInputFieldVR.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::TestRunner {

QV_REGISTER_TYPES(TestRecorder) {
  engine::RegisterClass<TestRecorder>("Quorvanta.TestRunner.TestRecorder", kSystemModule, registry)
      .Method("CreateRecording", &TestRecorder::CreateRecording);
}

namespace {
using ViewHandling::InspectionController;

// Rounds an odd size up to the next even one: 1919 becomes 1920, while 1080 stays as it is.
float EvenUp(int pixels) {
  return static_cast<float>(pixels % 2 == 0 ? pixels : pixels + 1);
}

// The pointer in the main camera's viewport: 0 at the left or bottom edge, 1 at the
// right or top edge.
engine::Vector3 PointerInViewport() {
  // Without a main camera the pixel position is divided by the screen size, so x = 960 on a 1920
  // pixel wide screen gives 0.5. This path does not clamp, so a pointer outside the screen yields
  // values below 0 or above 1.
  const engine::Vector3 pointer = engine::Input::mousePosition();
  if (engine::Camera* main = engine::Camera::main()) return main->ScreenToViewportPoint(pointer);
  return {pointer.x / static_cast<float>(engine::Screen::width()),
          pointer.y / static_cast<float>(engine::Screen::height()), 0.0f};
}

// The text of the focused free-text field, every run of non-ASCII characters removed;
// none when no such field has the focus.
std::optional<std::string> FocusedFieldText() {
  using UI::ResourceUI::InputElementFieldView;
  using UI::ResourceUI::InputElementView;
  const auto* field =
      dynamic_cast<const InputElementFieldView*>(InputElementView::focusedInput().get());
  // No value and an empty string differ: the first means that no free-text field has the focus,
  // the second that the focused field holds no ASCII text.
  if (field == nullptr || !field->inputField) return std::nullopt;
  std::string text;
  for (const char c : field->inputField->text()) {
    // Every byte of a multi-byte UTF-8 character is 0x80 or higher, so such a character disappears
    // whole and leaves no stray bytes: "café" becomes "caf".
    if (static_cast<unsigned char>(c) < 0x80) text += c;
  }
  return text;
}

// Keeps three decimals, halves going away from zero: 1.23456 is scaled to 1234.56, rounded to 1235
// and returned as 1.235.
float Round3(float value) {
  return std::round(value * 1000.0f) / 1000.0f;
}
}  // namespace

void TestRecorder::Start() {
  // Inside the development environment the recorder records by itself.
  if (engine::Application::isDevelopmentEnvironment() && !started_) CreateRecording();
}

// Keeps the existing recording object, so a later call refreshes the resolution and allows the
// refusal warning once more, but drops no steps. The third component of the resolution carries the
// UI scale factor, or 1 when there is no main UI.
void TestRecorder::CreateRecording() {
  const MainUIManager* ui = MainUIManager::Instance();
  recording->screenResolution =
      engine::Vector3(EvenUp(engine::Screen::width()), EvenUp(engine::Screen::height()),
                      ui ? ui->scaleFactor() : 1.0f);
  started_ = true;
  uploadRefusalLogged_ = false;
  StartRoutine(WaitForLoader(), "WaitForLoader");
}

// Checks once a frame and ends as soon as a loader exists. Update does not depend on this routine;
// it tests sceneHasStarted itself.
engine::Routine TestRecorder::WaitForLoader() {
  while (ScenarioStages::loader() == nullptr)
    co_await engine::Wait::NextFrame();
}

// Reads the timer without changing it, so callers must fill the step before they reset the timer;
// the other way round every delay would be 0. Camera and tool fields keep their defaults when
// there is no inspection controller or active tool.
void TestRecorder::AddGenericFieldsToStep(RecordingStep& step) const {
  step.delay = timer;
  if (InspectionController* inspection = InspectionController::Instance()) {
    step.cameraPosition = inspection->transform()->position();
    step.cameraRotation = inspection->transform()->rotation();
    if (const auto* target = inspection->InspectorObject())
      step.inspectionTargetName = target->sceneObject()->name();
  }
  step.inspectionZoom = 0.0f;
  if (Instruments::Tool* tool = ToolManager::ActiveTool()) {
    step.toolName = tool->sceneObject()->name();
    if (auto* probeTool = dynamic_cast<Instruments::ProbeTool*>(tool)) {
      step.toolMeasurmentType = Instruments::ToString(probeTool->ActiveType);
      for (const auto& probe : probeTool->probes) {
        // Only probes that sit on a measurement point with an object are listed. The list can
        // therefore be shorter than the tool's own probe list, and a position in it does not
        // identify a probe.
        const Instruments::Probe::MeasurementPoint* point = probe ? probe->currentMP() : nullptr;
        if (point != nullptr && point->go) step.probesAttached.push_back(point->go->name());
      }
    }
  }
}

// Builds a step but neither adds it to the recording nor resets the timer; both are left to the
// caller. A clickValue of 1 stands for a pressed button, 0 for a released one.
std::shared_ptr<MouseStep> TestRecorder::PointerStep(float clickValue) const {
  auto step = std::make_shared<MouseStep>();
  AddGenericFieldsToStep(*step);
  const engine::Vector3 at = PointerInViewport();
  step->clickX = at.x;
  step->clickY = at.y;
  step->clickValue = clickValue;
  return step;
}

// Leaves the timer running, so the next step's delay still counts from the same earlier event.
// With a press at 0 s, a snap at 0.4 s and a release at 1.0 s, the snap gets a delay of 0.4 and
// the release a delay of 1.0.
void TestRecorder::AddProbeAttachPosition() {
  recording->Add(PointerStep(1.0f));
}

// The branches form one chain, so a frame handles at most one of them, and mouse button 0 takes
// precedence over keys. The timer advances first, so a step's delay includes the current frame.
void TestRecorder::Update() {
  if (!ScenarioStages::sceneHasStarted()) return;
  timer += engine::Time::deltaTime();
  if (engine::Input::GetMouseButtonDown(0)) {
    // Probes met for the first time report each snap onto a measurement point.
    for (Instruments::Probe* probe : engine::FindObjectsOfType<Instruments::Probe>()) {
      // A probe must be subscribed to only once. Without this test each press would add another
      // listener, and a single snap would be recorded several times.
      const bool known = std::any_of(probesInScene.begin(), probesInScene.end(),
                                     [probe](const auto& held) { return held.get() == probe; });
      if (known) continue;
      probesInScene.emplace_back(probe);
      probe->onEnterBounds.AddListener(
          engine::Delegate<>(this, [this] { AddProbeAttachPosition(); }));
    }
    recording->Add(PointerStep(1.0f));
    timer = 0.0f;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    // A release after 0.5 s adds two steps at the release position, first a pressed one and then a
    // released one, both with a delay of 0.5. After 0.2 s only the released step is added. The
    // timer must not be reset between the two.
    if (timer > kHoldSeconds) recording->Add(PointerStep(1.0f));
    recording->Add(PointerStep(0.0f));
    timer = 0.0f;
    WriteStepsToS3();
  } else if (engine::Input::anyKeyDown() && currentKeyDown == engine::KeyCode::None) {
    // The held key with the highest code wins.
    for (engine::KeyCode key : engine::Input::HeldKeys())
      currentKeyDown = key;
  } else if (!engine::Input::anyKey() && currentKeyDown != engine::KeyCode::None) {
    // The step is made once no key is held any more, so its delay includes the time the key was
    // down and the field text is read at release. Keys pressed while another one is pending make
    // no step of their own.
    auto step = std::make_shared<KeyboardStep>();
    AddGenericFieldsToStep(*step);
    step->keyCode = currentKeyDown;
    step->activeInputText = FocusedFieldText();
    timer = 0.0f;
    recording->Add(step);
    WriteStepsToS3();
    currentKeyDown = engine::KeyCode::None;
  }
}

// For a resource with id "42" the key is "regressiontests/latest/42.json" when the product version
// is -1, and "regressiontests/published/42.json" for any other version. Without a current resource
// the id part is empty.
std::string TestRecorder::UploadKey() {
  const auto& resource = ActivityContext::currentLearningResource();
  const std::string id = resource != nullptr ? resource->id : std::string();
  const bool latest = WebPlatform::ActivityBridge::productAppVersion() == -1;
  return std::string("regressiontests/") + (latest ? "latest/" : "published/") + id + ".json";
}

// Serialises the complete recording every time, so steps left unsent by a refused upload are still
// part of the next one. Score and progress are copied in just before the conversion; without a
// resource or an attempt the recording keeps the values it had.
void TestRecorder::WriteStepsToS3() {
  if (const auto& resource = ActivityContext::currentLearningResource()) {
    if (resource->attempt) {
      recording->attemptScore = resource->attempt->score;
      recording->attemptPercentComplete = resource->attempt->percent_complete;
    }
  }
  const std::string text = RecordingExtensions::ConvertRecordingToJson(*recording);
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const WebPlatform::PlatformSettings& settings = WebPlatform::PlatformSettings::current();
  engine::HttpForm form;
  if (!WebPlatform::AWSWebFormBuilder::BuildUploadRequest(
          form, UploadKey(), "application/json", bytes, settings.test_recording_bucket_name)) {
    // Without credentials the form cannot be signed: recording goes on, nothing is sent.
    if (!uploadRefusalLogged_) {
      engine::Log::Warning("No storage credentials: the step recording is not uploaded");
      uploadRefusalLogged_ = true;
    }
    return;
  }
  WebPlatform::Bridge::Form(settings.internal_storage_endpoint, std::move(form), {}, nullptr,
                            nullptr, nullptr);
}

// Walks from the object up to the root, putting each name in front: "Lamp", then "Desk/Lamp", then
// "Room/Desk/Lamp". A null transform gives an empty string, and siblings with the same name get
// the same path.
std::string TestRecorder::GetSceneObjectPath(const engine::Transform* transform) {
  std::string path;
  for (const engine::Transform* at = transform; at != nullptr; at = at->parent()) {
    path = path.empty() ? at->sceneObject()->name() : at->sceneObject()->name() + "/" + path;
  }
  return path;
}

ParameterTargetLookup& parameterTargetLookup() {
  // Created on the first call, so another unit can fill it during static initialisation without
  // depending on the order of initialisation.
  static ParameterTargetLookup lookup;
  return lookup;
}

// Works in two passes: the first writes one record per transform and collects the labels that
// parameters point at, the second overwrites the text of those labels' records. The ordered JSON
// type keeps the fields in the order written here.
std::string TestRecorder::GetWorldJson() {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  std::vector<engine::SceneObject*> parameterTargets;
  const ParameterTargetLookup& lookup = parameterTargetLookup();
  for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>()) {
    engine::SceneObject* object = transform->sceneObject();
    const engine::Vector3 position = transform->position();
    const engine::Vector3 scale = transform->localScale();
    const engine::Quaternion rotation = transform->rotation();
    std::string materialURL;
    // The world-space label's text, replaced by a UI text on the same object.
    std::string loadedText;
    // Objects that are inactive in the hierarchy still get a record, but this pass leaves their
    // text and material URL empty. The isActive field holds the object's own flag, so it can be
    // true under an inactive parent while both strings are empty.
    if (object->activeInHierarchy()) {
      if (const auto* loader = object->GetComponent<WebPlatform::S3TextureLoader>()) {
        std::string url;
        if (loader->texture.serializedMaterial.textures.TryGetValue("_MainTex", url))
          materialURL = url;
      }
      if (const auto* label = object->GetComponent<::WorldSpaceText>()) loadedText = label->text;
      if (const auto* text = object->GetComponent<engine::Text>()) loadedText = text->text();
    }
    if (lookup) {
      // Only targets that have a world-space label are kept, which is why the second pass can use
      // that component without a null check. Several parameters may share a target; it is stored
      // once.
      engine::SceneObject* target = lookup(object);
      if (target != nullptr && target->GetComponent<::WorldSpaceText>() != nullptr &&
          std::find(parameterTargets.begin(), parameterTargets.end(), target) ==
              parameterTargets.end())
        parameterTargets.push_back(target);
    }
    objects.push_back(
        {{"position",
          {{"x", Round3(position.x)}, {"y", Round3(position.y)}, {"z", Round3(position.z)}}},
         {"scale", {{"x", Round3(scale.x)}, {"y", Round3(scale.y)}, {"z", Round3(scale.z)}}},
         {"rotation", {{"x", rotation.x}, {"y", rotation.y}, {"z", rotation.z}, {"w", rotation.w}}},
         {"objectName", object->name()},
         {"objectPath", GetSceneObjectPath(transform)},
         {"isActive", object->activeSelf()},
         {"loadedText", loadedText},
         {"materialURL", materialURL}});
  }
  // A parameter may have written its target's label: every record of that object reads it.
  for (engine::SceneObject* target : parameterTargets) {
    const std::string path = GetSceneObjectPath(target->transform());
    // Takes the label's text even where the first pass had preferred a UI text on the same object.
    const std::string text = target->GetComponent<::WorldSpaceText>()->text;
    for (auto& record : objects) {
      if (record["objectPath"] == path) record["loadedText"] = text;
    }
  }
  // Indents by two spaces. The library throws here if a name or text is not valid UTF-8.
  return objects.dump(2);
}

void TestRecorder::OnApplicationQuit() {
  engine::Object::Destroy(sceneObject());
}

}  // namespace Quorvanta::TestRunner
