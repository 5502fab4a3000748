#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/WorkerTask.h"
#include "engine/serial/Json.h"

namespace Quorvanta {

// Does the work of one scene reading on a short-lived scene object of its own, which is
// never saved.
//
// Time-sliced reading (ProcessDeserialization): a worker task parses the document text
// while frames go on; then the entries are read one at a time under a budget per frame
// (200 ms, 24 ms in VR), tested after every entry: pass 1 reads the scene objects with
// their transforms, each left inactive; pass 2 the components (point and spot lights get
// the tag "Occluded" and the layer "Occludee"); pass 3 the particle systems. Then, in one
// step (in a frame of its own when the passes have used more than half of the frame's
// budget), the queued engine events are bound (in play) and every object gets back its
// own active flag; IsLoading falls and the reader's object is destroyed. On the wall clock
// the frames go on while the worker parses; on any other clock (the virtual clock) the
// reader waits for the worker in its first frame, so that the frames a reading takes and
// what it creates never depend on thread timing.
//
// After a reading at once, WaitForAssetRegister waits for every asset-bundle reference of
// the loaded scenes, then 2 seconds more, runs its callbacks and destroys the object.
class DeserializerComponent : public engine::Behaviour {
 public:
  static constexpr float msFrameTimeout = 200.0f;
  static constexpr float vrMsFrameTimeout = 24.0f;

  // Never set; every WaitForAssetRegister starts its own wait.
  bool startedAssetBundleCallback = false;
  std::vector<engine::Delegate<>> assetBundleCallbacks;

  void Awake() override;

  // The time-sliced reading for DeserializeScene (IsLoading already true). A text that
  // cannot be a JSON object (it does not start with "{" and end with "}") is refused at
  // once: nothing is created, IsLoading falls, the reason is logged and in `error`, and
  // the call gives false. Otherwise a scene object "deserializer" takes the reading over.
  static bool ReadTimeSliced(std::string_view text, std::string* error);
  // Why the latest time-sliced reading of this world ended without reading its document
  // (the text did not parse on the worker); empty when it did not fail that way.
  static const std::string& readingError();

  // Starts the time-sliced reading of a document text; the parse starts on a worker at
  // once, the reading's first step runs inside this call.
  void ProcessDeserialization(std::string text);
  void WaitForAssetRegister(engine::Delegate<> registerCallback);

 private:
  using Document = std::shared_ptr<engine::Json>;

  engine::Routine DeserializeSceneAsync(engine::WorkerTask<Document> parse);
  engine::Routine WaitForAssetBundles();
};

}  // namespace Quorvanta
