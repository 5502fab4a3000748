#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Guid.h"

namespace Quorvanta {
class SystemDefinition;
}
namespace Quorvanta::WebPlatform {
class ResourceData;
class Scene;
}  // namespace Quorvanta::WebPlatform

namespace Quorvanta::Electrical {

class EMSPrefabInstance;
class Locale;
class State;
class SystemController;

// The authoring operations on a scene's electrical model that keep the definition, the
// built model and every stored reference to a node consistent: saving the definition to
// the platform, renaming, renumbering top-level positions (in the definition, the scene
// links, the scene's UI data and the initial actions of its scenarios), and merging and
// rebuilding placed model templates. Main thread only.
class ModelEditing {
 public:
  // The completion of an operation that uploads: empty on success, else the first error.
  using Done = engine::Delegate<const std::string&>;
  // How a template's definition is fetched (by template id); the model editor's library.
  using PrefabFetch = std::function<void(const std::string& id,
                                         engine::Delegate<std::shared_ptr<SystemDefinition>>)>;

  // The scene whose documents the operations write (the authoring tool's open scene).
  static void SetScene(std::shared_ptr<WebPlatform::Scene> scene);
  static std::shared_ptr<WebPlatform::Scene> scene();

  // The node takes the name, and so does its top-level entry in the definition.
  static void RenameLocale(SystemController& controller, const std::shared_ptr<Locale>& node,
                           const std::string& name);
  // Writes the present index path of the node with `guid` into every reference carrying
  // that GUID (wires, property links, the control board, the ground terminal).
  static void UpdateConnectionsToGuid(SystemController& controller, const engine::Guid& guid);
  // The state named `stateName` of the referenced node, or null.
  static std::shared_ptr<State> GetLocaleState(SystemController& controller,
                                               const std::vector<int32_t>& indices,
                                               const std::string& stateName,
                                               std::optional<engine::Guid> guid = std::nullopt);
  // The edit distance with unit costs.
  static int32_t LevenshteinDistance(std::string_view a, std::string_view b);

  // Saves the definition as the scene's first "SystemDefinition" document: overwritten when
  // there is one (then onOverwrite), else created, registered with the scene and the scene
  // stored (then onNew with the created document). Without top-level nodes nothing
  // happens; without a scene onNoScene runs. A failed call reports its error to onError.
  static void SaveJson(SystemController& controller, engine::Delegate<> onOverwrite = {},
                       engine::Delegate<std::shared_ptr<WebPlatform::ResourceData>> onNew = {},
                       engine::Delegate<> onNoScene = {},
                       engine::Delegate<const std::string&> onError = {});

  // Moves every top-level reference above `position` by `delta`, rebuilds, and uploads
  // the definition, the scene's UI data and the scenarios' initial actions. onDone gets ""
  // once every upload succeeded, or the first failed upload's error (later ones are not
  // made). Without a scene only the model side changes and onDone gets "".
  static void ShiftLinkIndices(SystemController& controller, int32_t position, int32_t delta,
                               Done onDone = {});
  static void ShiftLinkIndices(SystemController& controller, int32_t position, bool up,
                               Done onDone = {});
  // Exchanges two top-level positions in every reference, both directions in one pass,
  // then rebuilds and uploads as ShiftLinkIndices does.
  // What a deletion unbound: overlay records, diagram wire ends and initial actions.
  struct Unbound {
    int32_t overlays = 0;
    int32_t wireEnds = 0;
    int32_t initialActions = 0;
    int32_t Total() const { return overlays + wireEnds + initialActions; }
  };
  // A map result meaning "the node is gone": the reference is unbound, not moved.
  static constexpr int32_t kUnbound = INT32_MIN;
  // After top-level node `position` was removed from the definition: every reference past
  // it moves down one, and every reference to it is unbound in the same save (overlays lose
  // "locale" and "localeGuid", wire ends become null, initial actions on it are dropped,
  // scene links lose their path). `counts` (when given) is filled before onDone runs.
  static void RemoveLinkIndex(SystemController& controller, int32_t position, Done onDone = {},
                              std::shared_ptr<Unbound> counts = nullptr);
  // How many references of a UI-data text a deletion of `position` would unbind.
  static Unbound CountUIBindings(const std::string& text, int32_t position);
  static void SwapLinkIndices(SystemController& controller, int32_t oldPosition,
                              int32_t newPosition, Done onDone = {});

  // Outside play, marks the definition for saving through the scene's edit-mode
  // initializer (when it has one); during play nothing.
  static void UpdateJson(SystemController& controller);

  // Places template `id`: records the instance, fetches its definition and merges it.
  static std::shared_ptr<EMSPrefabInstance> InstantiatePrefab(
      SystemController& controller, const std::string& id, const PrefabFetch& fetch,
      engine::Delegate<std::shared_ptr<EMSPrefabInstance>> callback = {});
  // Merges a fetched template definition for a recorded instance (see InstantiatePrefab).
  static void MergePrefab(SystemController& controller,
                          const std::shared_ptr<EMSPrefabInstance>& instance,
                          SystemDefinition& fragment);
  // Replaces a placed template's records and connections by a newer definition.
  static void RebuildPrefab(SystemController& controller, EMSPrefabInstance& instance,
                            const SystemDefinition& fragment);

  // The UI-data text with every node reference's top-level position mapped; false when
  // the text does not parse.
  // A map result of kUnbound unbinds the reference (counted in `counts` when given).
  static bool RenumberUIData(std::string& text, const std::function<int32_t(int32_t)>& map,
                             Unbound* counts = nullptr);

 private:
  // ShiftLinkIndices for everything but the definition's connections, ground terminal and
  // control board: template records, rebuild, scene links and the uploaded documents.
  static void ShiftOutside(SystemController& controller, int32_t position, int32_t delta,
                           Done onDone);
  static void ShiftPrefabs(SystemController& controller, int32_t position, int32_t delta);
};

}  // namespace Quorvanta::Electrical
