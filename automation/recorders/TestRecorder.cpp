#include "automation/recorders/TestRecorder.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"

namespace Quorvanta::TestRunner {

QV_REGISTER_TYPES(TestRecorder) {
  engine::RegisterClass<TestRecorder>("Quorvanta.TestRunner.TestRecorder", kSystemModule, registry)
      .Method("CreateRecording", &TestRecorder::CreateRecording);
}

namespace {
float EvenUp(int pixels) {
  return static_cast<float>(pixels % 2 == 0 ? pixels : pixels + 1);
}
}  // namespace

void TestRecorder::CreateRecording() {
  // The main canvas's scale factor is 1 until the main canvas joins.
  recording->screenResolution =
      engine::Vector3(EvenUp(engine::Screen::width()), EvenUp(engine::Screen::height()), 1.0f);
  started_ = true;
}

void TestRecorder::OnApplicationQuit() {
  engine::Object::Destroy(sceneObject());
}

}  // namespace Quorvanta::TestRunner
