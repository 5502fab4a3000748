#pragma once

#include <cstdint>
#include <string>

#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::UI::ResourceUI {

// Owns the authored in-scene UI of the running scenario, on the canvas that holds it. A
// scene singleton: found, never created. So far it fetches the scene's UI documents and
// reports ready once they are in and the translations are ready; reading, merging and
// drawing the records come with the resource UI framework.
class UIRootLoader : public SingletonComponent<UIRootLoader> {
 public:
  QV_CLONEABLE(UIRootLoader)

  // The fatal load error of a scene UI document that cannot be fetched.
  static constexpr const char* kSceneDocumentError = "error loading scene ui data";

  // True once the UI of the scenario is loaded and the translations are ready.
  bool init = false;
  // Set by the loading dialog when it hides and by the welcome screen when it completes.
  bool welcomeScreenCompleted = false;
  // Scene documents not yet read.
  int32_t sceneUIDataLoading = 0;

  // Clears `init`, starts the load of the authored UI and reloads the translations.
  // Called by the scenario loader in its UI stage.
  void OnLevelLoad();
  // Called when the scenario is left; there is nothing to do.
  void Unload() {}
  // Shows or hides the resource bar button of the scene UI record `id`; nothing happens
  // when no record has that id. The records are not read yet, so none matches.
  void ToggleResourceButtonByID(std::string id);

 private:
  engine::Routine InitializeUI();
};

}  // namespace Quorvanta::UI::ResourceUI
