/*
 * Creates narration loaders as children of the controller and runs one at a time through a
 * routine. Play starts PlayRoutine, which stops the current narration, records the new one in
 * currentPlaying, waits for the welcome screen if needed and then awaits the loader's own routine.
 * That routine checks currentPlaying again before it plays, so replacing or clearing the field is
 * what cancels a waiting narration.
 */
#include "resource_ui/narration/TTSController.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/narration/TTSAudioLoader.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TTSController) {
  engine::RegisterClass<TTSController>("Quorvanta.UI.ResourceUI.TTSController", kSystemModule,
                                       registry);
}

TTSAudioLoader* TTSController::CreateTTSAudioLoader() {
  engine::SceneObject* object = engine::SceneObject::Create("TTSAudioLoader");
  object->transform()->SetParent(transform(), false);
  return object->AddComponent<TTSAudioLoader>();
}

TTSAudioLoader* TTSController::CreateTTSAudioLoader(const std::string& url) {
  TTSAudioLoader* loader = CreateTTSAudioLoader();
  loader->Initialize(url);
  return loader;
}

TTSAudioLoader* TTSController::CreateTTSAudioLoader(const std::string& id,
                                                    const std::string& language,
                                                    const std::string& text) {
  TTSAudioLoader* loader = CreateTTSAudioLoader();
  loader->Initialize(id, language, text);
  return loader;
}

void TTSController::Play(TTSAudioLoader* loader, engine::Delegate<> onFinished) {
  if (mute || loader == nullptr || !engine::Application::isVR()) return;
  // The routine outlives this call, so it holds the loader as a Ref and can notice its destruction
  // after each wait.
  StartRoutine(PlayRoutine(engine::Ref<TTSAudioLoader>(loader), std::move(onFinished)));
}

engine::Routine TTSController::PlayRoutine(engine::Ref<TTSAudioLoader> loader,
                                           engine::Delegate<> onFinished) {
  if (currentPlaying) {
    Stop();
    auto frameEnd = engine::Wait::EndOfFrame();
    co_await frameEnd;
  }
  if (!loader) co_return;
  // Recorded before the waits below, so isPlaying() is already true during them and Stop can
  // cancel a narration that has made no sound yet.
  currentPlaying = loader;
  UIRootLoader* ui = UIRootLoader::Instance();
  if (ui != nullptr && !ui->welcomeScreenCompleted) {
    engine::Ref<UIRootLoader> uiRef(ui);
    auto welcomed =
        engine::Wait::Until([uiRef] { return !uiRef || uiRef->welcomeScreenCompleted; });
    co_await welcomed;
    auto settle = engine::Wait::Seconds(kWelcomeDelay);
    co_await settle;
  }
  if (!loader) co_return;
  engine::Ref<TTSController> self(this);
  // Kept as a raw pointer because it is only compared, never dereferenced.
  TTSAudioLoader* ending = loader.get();
  const engine::Delegate<> done(this, [self, ending, onFinished] {
    if (!onFinished.empty()) onFinished();
    // Only the narration that ends may clear the current one.
    if (self && self->currentPlaying.get() == ending) self->currentPlaying = nullptr;
  });
  engine::Routine play = loader->PlayRoutine(done);
  co_await play;
}

void TTSController::Stop() {
  Stop(currentPlaying.get());
}

void TTSController::Stop(TTSAudioLoader* loader) {
  if (loader == nullptr) return;
  // Stopping may run the remembered completion, so that happens while currentPlaying is still set;
  // it is cleared afterwards.
  if (loader == currentPlaying.get()) loader->Stop();
  currentPlaying = nullptr;
}

void TTSController::Mute(bool m) {
  mute = m;
  if (m) Stop();
}

}  // namespace Quorvanta::UI::ResourceUI
