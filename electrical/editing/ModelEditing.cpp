/*
 * Rewrites index paths by passing their first entry through a map (shift, delete or swap) and
 * leaves the deeper entries alone. The renumbering operations apply the map to the definition in
 * memory first; Renumber then rebuilds the model, refreshes the scene links and starts the
 * uploads. A shared RenumberJob gathers the asynchronous answers and reports once through onDone.
 * Top-level positions count the plain locales first and the parametric ones after them, so a
 * change in the number of plain locales also moves the parametric positions. The uploads go to the
 * scene kept in SceneSlot, which SetScene has to fill beforehand.
 */
#include "electrical/editing/ModelEditing.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "electrical/SystemController.h"
#include "electrical/definition/DefinitionFormat.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ILocaleLink.h"
#include "electrical/editing/ModelStates.h"
#include "electrical/editing/SystemControllerEditmodeInitializer.h"
#include "electrical/model/Locale.h"
#include "electrical/model/State.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Find.h"
#include "platform/ActivityBridge.h"
#include "platform/LearningResource.h"
#include "platform/LearningResourceExtensions.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "platform/UserBridge.h"

namespace Quorvanta::Electrical {

using WebPlatform::ActivityBridge;
using WebPlatform::LearningResource;
using WebPlatform::ResourceData;
using WebPlatform::Scene;

namespace {

using Map = std::function<int32_t(int32_t)>;

// The slot is a function-local static, so it is constructed on the first call and cannot be met
// unbuilt during static initialization.
engine::PerWorld<std::shared_ptr<Scene>>& SceneSlot() {
  static engine::PerWorld<std::shared_ptr<Scene>> slot;
  return slot;
}

// Without a current user the author is an empty string rather than an error, so saving still goes
// ahead.
std::string AuthorName() {
  const auto& user = WebPlatform::UserBridge::user();
  return user ? user->name : std::string();
}

// A path whose node is gone is emptied: it then names nothing.
void MapFirst(std::vector<int32_t>& path, const Map& map) {
  if (path.empty()) return;
  // Only the top-level entry is looked up; the rest of the path is relative to that node and stays
  // valid. With DeleteMap(2), {4, 1} becomes {3, 1} and {2, 0} becomes {}.
  const int32_t first = map(path[0]);
  if (first == ModelEditing::kUnbound)
    path.clear();
  else
    path[0] = first;
}

// Tests a path without changing it, so that a caller can drop a whole record before anything is
// mapped. An empty path refers to nothing and therefore never counts as unbound.
bool UnbindsFirst(const std::vector<int32_t>& path, const Map& map) {
  return !path.empty() && map(path[0]) == ModelEditing::kUnbound;
}

// Every position above `position` moves down one; `position` itself is unbound.
Map DeleteMap(int32_t position) {
  // With position 2, the map leaves 1 alone, answers kUnbound for 2 and turns 3 into 2. The
  // position is captured by value because the map is copied into callbacks that run after this
  // call has returned.
  return [position](int32_t first) {
    if (first == position) return ModelEditing::kUnbound;
    return first > position ? first - 1 : first;
  };
}

// Every top-level position above `position` moves by `delta`.
Map ShiftMap(int32_t position, int32_t delta) {
  // The position itself stays put: ShiftMap(2, 1) keeps 2 and turns 3 into 4, which leaves 3 free.
  return [position, delta](int32_t first) { return first > position ? first + delta : first; };
}

// One renumbering in flight: the uploads still pending and how it ends.
struct RenumberJob {
  ModelEditing::Done onDone;
  // Counts the calls that have been started and not yet answered. It is raised before each call,
  // so a callback that runs at once still finds its own call counted.
  int32_t waiting = 0;
  // The three flags mark stages whose calls have all been started. They are needed besides
  // `waiting`, which can touch zero between two stages while later uploads have not even begun.
  bool definitionDone = false;
  bool uiDone = false;
  bool initDone = false;
  bool finished = false;
  // Ids of the initial-actions documents already taken up. The same document can be reached
  // through the scene and through a scenario, and mapping it twice would shift it twice: 5 would
  // go to 4 and then to 3.
  std::set<std::string> handledIds;

  // Only the first error is reported. Setting `finished` before calling onDone also silences the
  // answers still to come, makes Check a no-op and stops Push from starting further uploads.
  void Fail(const std::string& error) {
    if (finished) return;
    finished = true;
    const std::string message = "The model's references could not be renumbered: " + error;
    engine::Log::Error(message);
    onDone.InvokeIfNotNull(message);
  }
  // Called whenever an answer has arrived; it succeeds only when nothing is outstanding and all
  // three stages are complete. The empty string passed to onDone means success.
  void Check() {
    if (finished || waiting != 0 || !definitionDone || !uiDone || !initDone) return;
    finished = true;
    onDone.InvokeIfNotNull(std::string());
  }
};

// Uploads `document`; a failure ends the job with its error.
void Push(const std::shared_ptr<RenumberJob>& job, const std::shared_ptr<ResourceData>& document,
          bool* part) {
  // A failed job uploads nothing more, so callers need not test for failure again before pushing.
  if (job->finished) return;
  ++job->waiting;
  ActivityBridge::UpdateResourceData<ResourceData>(
      document,
      [job, part](std::shared_ptr<ResourceData>) {
        --job->waiting;
        if (part != nullptr) *part = true;
        job->Check();
      },
      {},
      [job, name = document->name](std::string error) {
        // `waiting` is not lowered here: Fail ends the job whatever the count is. The document's
        // name is copied into the callback so the message does not depend on the document later.
        if (!error.empty()) job->Fail("upload of '" + name + "' failed: " + error);
      });
}

// Every reference of the definition, mapped.
void RenumberDefinition(SystemDefinition& d, const Map& map, bool groundToo) {
  // Runs in place and assumes that each path still holds its old position; a second pass with the
  // same map would move the references again.
  if (groundToo) MapFirst(d.groundTerminal, map);
  for (auto& c : d.localeConnections) {
    MapFirst(c.start, map);
    MapFirst(c.finish, map);
  }
  for (auto& c : d.propertyConnections) {
    MapFirst(c.sourceLocale, map);
    MapFirst(c.sinkLocale, map);
  }
  // The control board is optional. Its transitions and actions carry index paths of their own,
  // which have to move together with the connections.
  if (d.controller) {
    for (auto& state : d.controller->states) {
      for (auto& t : state.transitions)
        MapFirst(t.localeIndex, map);
      for (auto& a : state.actions)
        MapFirst(a.locale.indices, map);
    }
  }
}

// After top-level node `position` was removed: every reference past it moves down one, and
// every reference to it is unbound (path and GUID cleared), so it cannot fall back onto the
// node that now holds the position. Connections with an end on the node go with it.
void UnbindDefinition(SystemDefinition& d, int32_t position) {
  // Captured by reference in the lambdas below, which is enough here because all of them run
  // before this function returns.
  const Map map = DeleteMap(position);
  const auto unbind = [&map](std::vector<int32_t>& path, std::string& guid) {
    if (!UnbindsFirst(path, map)) return;
    path.clear();
    guid.clear();
  };
  unbind(d.groundTerminal, d._groundTerminalGuid);
  // The erasing has to come before the renumbering at the end. Once mapped, a reference to old
  // position 5 reads 4, and a test against removed position 4 would then take the surviving
  // connection for one on the deleted node.
  std::erase_if(d.localeConnections, [&map](const LocaleConnection& c) {
    return UnbindsFirst(c.start, map) || UnbindsFirst(c.finish, map);
  });
  std::erase_if(d.propertyConnections, [&map](const PropertyConnection& c) {
    return UnbindsFirst(c.sourceLocale, map) || UnbindsFirst(c.sinkLocale, map);
  });
  // Transitions and actions stay in the control board when their node goes; only their binding is
  // cleared, unlike the connections, which are erased whole.
  if (d.controller) {
    for (auto& state : d.controller->states) {
      for (auto& t : state.transitions)
        unbind(t.localeIndex, t._localeGuid);
      for (auto& a : state.actions)
        unbind(a.locale.indices, a.locale._guid);
    }
  }
  // The references to the removed node are empty or erased by now, so this pass only moves the
  // later ones down. MapFirst skips the emptied paths.
  RenumberDefinition(d, map, true);
}

// An empty array passes too, since all_of holds for no elements; a caller that reads the first
// entry must check for emptiness itself.
bool IsIntArray(const nlohmann::json& j) {
  return j.is_array() &&
         std::all_of(j.begin(), j.end(), [](const auto& e) { return e.is_number_integer(); });
}

// Maps the path's first entry; true when the map unbinds it (the path is then untouched).
bool MapJsonPath(nlohmann::json& path, const Map& map) {
  // False covers both a mapped path and a value that is no index path at all, such as null, a
  // string or an empty array; the latter is left as it was. Only a path to a removed node gives
  // true, and the caller decides how to unbind it.
  if (!IsIntArray(path) || path.empty()) return false;
  const int32_t first = map(path[0].get<int32_t>());
  if (first == ModelEditing::kUnbound) return true;
  path[0] = first;
  return false;
}

// Reduces a type tag to its bare class name: "Ns.Sub.DiagramElementData, Lib" is cut at the comma
// and then after the last dot, giving "DiagramElementData". An object without a string "$type"
// yields an empty name, which matches no known record type.
std::string TypeTail(const nlohmann::json& object) {
  const auto type = object.find("$type");
  if (type == object.end() || !type->is_string()) return {};
  std::string name = type->get<std::string>();
  name = name.substr(0, name.find(','));
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// How a reference to a removed node is unbound: an overlay loses its binding (the path
// and its GUID), a wire end becomes null.
enum class Unbind { drop, null };

// Anything but an object compares against its own end iterator and so counts as not named, which
// lets the caller test mixed arrays without checking the element type first.
bool IsNamed(const nlohmann::json& j, std::string_view name) {
  const auto found = j.is_object() ? j.find("name") : j.end();
  return found != j.end() && found->is_string() && found->get<std::string>() == name;
}

// The index paths under `keys` in a record, at any depth: a member of that name, or a
// named property ({"name": <key>, "value": <path>}). True when `j` is a named property
// that is to be dropped from its list.
bool MapPaths(nlohmann::json& j, const Map& map, std::initializer_list<std::string_view> keys,
              Unbind unbind, int32_t& unbound) {
  const auto isKey = [keys](const std::string& name) {
    return std::find(keys.begin(), keys.end(), name) != keys.end();
  };
  if (j.is_object()) {
    // Keys are collected first and erased after the loop, because erasing a member while iterating
    // over the object would invalidate the iterator.
    std::vector<std::string> dropped;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (isKey(it.key())) {
        // A member under one of the keys is not searched any deeper, whether or not its value
        // turned out to be a path.
        if (!MapJsonPath(it.value(), map)) continue;
        ++unbound;
        if (unbind == Unbind::null)
          it.value() = nullptr;
        else
          dropped.push_back(it.key());
      } else {
        MapPaths(it.value(), map, keys, unbind, unbound);
      }
    }
    // The GUID stored beside the path goes too, for example "localeGuid" with "locale"; left
    // behind, it would still name the removed node.
    for (const std::string& key : dropped) {
      j.erase(key);
      j.erase(key + "Guid");
    }
    // Handles the second form, {"name": "locale", "value": [4, 1]}. The loop above has already
    // walked through "value", but bare numbers hold no keys, so the path is still mapped just
    // once.
    const auto name = j.find("name");
    const auto value = j.find("value");
    if (name != j.end() && value != j.end() && name->is_string() &&
        isKey(name->get<std::string>()) && MapJsonPath(*value, map)) {
      ++unbound;
      if (unbind == Unbind::null)
        *value = nullptr;
      else
        return true;
    }
  } else if (j.is_array()) {
    std::vector<std::string> droppedNames;
    for (auto it = j.begin(); it != j.end();) {
      // True means that the element is a named property whose node is gone. Its name is read
      // before the erase, since the element no longer exists afterwards.
      if (MapPaths(*it, map, keys, unbind, unbound)) {
        droppedNames.push_back((*it)["name"].get<std::string>() + "Guid");
        it = j.erase(it);
      } else {
        ++it;
      }
    }
    // A separate pass is needed because the matching GUID property can stand before or after the
    // path in the list. For a dropped "locale", entries named "localeGuid" are removed wherever
    // they are.
    for (const std::string& guidName : droppedNames) {
      for (auto it = j.begin(); it != j.end();)
        it = IsNamed(*it, guidName) ? j.erase(it) : it + 1;
    }
  }
  return false;
}

// Walks the whole document until it meets a known record and hands that record to MapPaths. The
// walk does not go on inside such a record, because MapPaths already covers all its depths and a
// second visit would map its paths again.
void RenumberRecords(nlohmann::json& j, const Map& map, ModelEditing::Unbound& counts) {
  if (j.is_array()) {
    for (auto& e : j)
      RenumberRecords(e, map, counts);
    return;
  }
  if (!j.is_object()) return;
  static const std::set<std::string> kOverlays = {
      "LocaleIconOverlayElementData", "PropertyOverlayElementData", "ProbeIconOverlayElementData",
      "PropertyDialOverlayElementData"};
  const std::string type = TypeTail(j);
  // Overlays are bound through "locale" and lose that binding entirely, while a diagram wire keeps
  // its two end members and gets null in the one whose node is gone.
  if (kOverlays.count(type) != 0) {
    MapPaths(j, map, {"locale"}, Unbind::drop, counts.overlays);
  } else if (type == "DiagramElementData") {
    MapPaths(j, map, {"startLocInd", "endLocInd"}, Unbind::null, counts.wireEnds);
  } else {
    for (auto& [key, value] : j.items())
      RenumberRecords(value, map, counts);
  }
}

// Renumbers one initial-actions document and uploads it: an action on a removed node
// goes with it.
void RenumberInitialActions(const std::shared_ptr<RenumberJob>& job,
                            const std::shared_ptr<ResourceData>& doc, const Map& map,
                            const std::shared_ptr<ModelEditing::Unbound>& counts) {
  // The fetch is counted like an upload, so the job cannot complete while the text is still on its
  // way.
  ++job->waiting;
  WebPlatform::ResourceDataExtensions::GetJsonData(
      doc,
      [job, doc, map, counts](std::string text) {
        --job->waiting;
        // The job may have failed while this document was being fetched; it is then neither parsed
        // nor changed.
        if (job->finished) return;
        std::string error;
        std::optional<EMSInit> init = DefinitionFormat::ReadEMSInit(text, &error);
        if (!init) {
          job->Fail("initial actions '" + doc->name + "' do not read: " + error);
          return;
        }
        // An action goes if either of its two locales is the removed node. As in UnbindDefinition,
        // this is tested before the paths are mapped, while they still hold the old positions.
        counts->initialActions += static_cast<int32_t>(std::erase_if(init->actions, [&](auto& a) {
          return UnbindsFirst(a.locale1, map) || UnbindsFirst(a.locale2, map);
        }));
        for (auto& action : init->actions) {
          MapFirst(action.locale1, map);
          MapFirst(action.locale2, map);
        }
        doc->json_text = DefinitionFormat::WriteEMSInit(*init);
        // The fetch was taken off the count above and Push adds the upload without a Check in
        // between, so the job cannot end in the gap. This document is uploaded even if none of its
        // actions changed.
        Push(job, doc, nullptr);
      },
      {},
      [job, doc](std::string error) {
        if (!error.empty())
          job->Fail("initial actions '" + doc->name + "' could not be fetched: " + error);
      });
}

// The renumbering shared by moves and shifts, after the definition itself was mapped.
void Renumber(SystemController& controller, const Map& map, ModelEditing::Done onDone,
              std::shared_ptr<ModelEditing::Unbound> counts = nullptr) {
  // Shifts and swaps pass no counter, so a throwaway one is made and the callbacks below can add
  // to it without testing for null.
  if (!counts) counts = std::make_shared<ModelEditing::Unbound>();
  // The definition must already carry the new positions here. The rebuild comes before the save,
  // because SaveJson looks the connections' nodes up in the controller and writes back the paths
  // it finds there.
  ModelStates::Rebuild(controller, map);
  for (const auto& ref : controller.links) {
    auto* link = dynamic_cast<ILocaleLink*>(ref.get());
    if (link == nullptr) continue;
    // localeIndices hands out the link's own path, so it is changed in place; UpdateLocale follows
    // so that the link picks its node up by the new path.
    MapFirst(link->localeIndices(), map);
    link->UpdateLocale();
  }
  const std::shared_ptr<Scene> scene = ModelEditing::scene();
  // Without a scene there is nothing to upload: the model side is complete, and that counts as
  // success.
  if (!scene) {
    onDone.InvokeIfNotNull(std::string());
    return;
  }
  // The callbacks share ownership of the job, which keeps it alive until the last of them is gone,
  // long after this function has returned.
  auto job = std::make_shared<RenumberJob>();
  job->onDone = std::move(onDone);
  // The definition, in the same operation; overwritten or created alike.
  ++job->waiting;
  // Serves both outcomes of SaveJson. An overwrite and a creation exclude each other, so the count
  // is lowered once.
  const auto definitionSaved = [job] {
    --job->waiting;
    job->definitionDone = true;
    job->Check();
  };
  ModelEditing::SaveJson(
      controller, definitionSaved,
      [definitionSaved](std::shared_ptr<ResourceData>) { definitionSaved(); }, {},
      [job](const std::string& error) { job->Fail("saving the definition failed: " + error); });
  // Every UI-data document of the scene: overlays and diagrams may sit in any of them.
  const auto uiDocuments = scene->GetResourceDataOfType("UIData");
  // Counts the documents whose text has not been fetched and mapped yet. With no documents no
  // callback would ever set uiDone, so it is set directly below.
  auto uiPending = std::make_shared<size_t>(uiDocuments.size());
  if (uiDocuments.empty()) job->uiDone = true;
  for (const std::shared_ptr<ResourceData>& ui : uiDocuments) {
    ++job->waiting;
    WebPlatform::ResourceDataExtensions::GetJsonData(
        ui,
        [job, ui, map, counts, uiPending](std::string text) {
          --job->waiting;
          if (job->finished) return;
          if (!text.empty() && !ModelEditing::RenumberUIData(text, map, counts.get())) {
            job->Fail("the UI data '" + ui->name + "' does not read");
            return;
          }
          // Uploads still pending keep the job waiting; the texts are all renumbered.
          if (--*uiPending == 0) job->uiDone = true;
          // Skips the upload when there is nothing to store. The comparison is with the
          // re-serialized text, so a document that was formatted differently is uploaded even if
          // no reference in it moved.
          if (text.empty() || text == "[]" || text == ui->json_text) {
            job->Check();
            return;
          }
          ui->json_text = text;
          Push(job, ui, nullptr);
        },
        {},
        [job](std::string error) {
          if (!error.empty()) job->Fail("the UI data could not be fetched: " + error);
        });
  }
  // The scene's own initial actions (the running scenario's start-up faults among them),
  // then those of every scenario of the scene.
  for (const auto& doc : scene->GetResourceDataOfType("EMSInitialization")) {
    // insert reports whether the id is new. Registering the scene's own documents first makes the
    // scenario pass below skip them.
    if (job->handledIds.insert(doc->id).second) RenumberInitialActions(job, doc, map, counts);
  }
  // The initial actions of every scenario of the scene.
  ++job->waiting;
  ActivityBridge::ListLearningResourcesForScene<LearningResource>(
      scene,
      [job, map, counts](std::shared_ptr<WebPlatform::DatumCollection<LearningResource>> list) {
        --job->waiting;
        if (job->finished) return;
        std::vector<std::shared_ptr<LearningResource>> resources;
        if (list) resources = list->Data;
        // A scene without scenarios would start no metadata call, so the stage is closed here and
        // the job gets its chance to finish.
        if (resources.empty()) {
          job->initDone = true;
          job->Check();
          return;
        }
        auto pendingResources = std::make_shared<size_t>(resources.size());
        for (const auto& resource : resources) {
          ++job->waiting;
          WebPlatform::LearningResourceExtensions::GetLearningResourceMetaData(
              resource, [job, resource, map, counts, pendingResources](float, bool done) {
                // The callback also reports progress; only the call with `done` set counts as the
                // answer.
                if (!done) return;
                --job->waiting;
                // Set before the documents of this last scenario are started. That is harmless, as
                // Check runs after the loop and each started document has raised `waiting` by
                // then.
                if (--*pendingResources == 0) job->initDone = true;
                for (const auto& doc : resource->GetResourceDataOfType("EMSInitialization")) {
                  if (job->finished || !job->handledIds.insert(doc->id).second) continue;
                  RenumberInitialActions(job, doc, map, counts);
                }
                job->Check();
              });
        }
      },
      {},
      [job](std::string error) {
        if (!error.empty()) job->Fail("the scenarios could not be listed: " + error);
      });
}

}  // namespace

void ModelEditing::SetScene(std::shared_ptr<Scene> scene) {
  SceneSlot().Get() = std::move(scene);
}

// Null until SetScene has been called; the operations that upload test for that.
std::shared_ptr<Scene> ModelEditing::scene() {
  return SceneSlot().Get();
}

void ModelEditing::RenameLocale(SystemController& controller, const std::shared_ptr<Locale>& node,
                                const std::string& name) {
  // A null node is ignored. A node below the top level gets the name on the built object only,
  // since the search below covers just the controller's top-level list.
  if (!node) return;
  node->name = name;
  const auto& top = controller.locales;
  const auto found = std::find(top.begin(), top.end(), node);
  if (found == top.end() || !controller.systemDefinition) return;
  SystemDefinition& d = *controller.systemDefinition;
  const auto position = static_cast<size_t>(found - top.begin());
  if (position < d.locales.size()) {
    if (d.locales[position]) d.locales[position]->name = name;
  } else if (position - d.locales.size() < d.parametricLocales.size()) {
    if (auto& record = d.parametricLocales[position - d.locales.size()]) record->name = name;
  }
}

void ModelEditing::UpdateConnectionsToGuid(SystemController& controller, const engine::Guid& guid) {
  // A default GUID, or one for which the controller has no path, leaves the definition untouched.
  // The change is made in memory only; nothing is saved here.
  if (!controller.systemDefinition || guid == engine::Guid()) return;
  const std::optional<std::vector<int32_t>> path = controller.GetLocaleIndices(guid);
  if (!path) return;
  SystemDefinition& d = *controller.systemDefinition;
  // Both ends are tested independently, so a connection from a node to itself gets both paths
  // updated.
  for (auto& c : d.localeConnections) {
    if (c.StartGuid() == guid) c.start = *path;
    if (c.FinishGuid() == guid) c.finish = *path;
  }
  for (auto& c : d.propertyConnections) {
    if (c.SourceLocaleGuid() == guid) c.sourceLocale = *path;
    if (c.SinkLocaleGuid() == guid) c.sinkLocale = *path;
  }
  if (d.controller) {
    for (auto& state : d.controller->states) {
      for (auto& t : state.transitions) {
        if (t.LocaleGuid() == guid) t.localeIndex = *path;
      }
      for (auto& a : state.actions) {
        if (a.locale.guid() == guid) a.locale.indices = *path;
      }
    }
  }
  if (d.GroundTerminalGuid() == guid) d.groundTerminal = *path;
}

std::shared_ptr<State> ModelEditing::GetLocaleState(SystemController& controller,
                                                    const std::vector<int32_t>& indices,
                                                    const std::string& stateName,
                                                    std::optional<engine::Guid> guid) {
  const std::shared_ptr<Locale> node = controller.GetLocale(indices, guid);
  // An unknown state name gives no value and leads to null, just as an unresolved node does.
  const std::optional<StateName> name = ParseStateName(stateName);
  return node && name ? node->GetState(*name) : nullptr;
}

int32_t ModelEditing::LevenshteinDistance(std::string_view a, std::string_view b) {
  if (a.empty()) return static_cast<int32_t>(b.size());
  if (b.empty()) return static_cast<int32_t>(a.size());
  // One row is enough: before step i, row[j] is the distance between the first i-1 characters of
  // `a` and the first j of `b`. Characters are compared as bytes, so one replaced multi-byte UTF-8
  // character can cost more than 1.
  std::vector<int32_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = static_cast<int32_t>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int32_t diagonal = row[0];
    row[0] = static_cast<int32_t>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is kept because it becomes the diagonal of the next column once it has been
      // overwritten. For "ab" and "ac" the row goes from 0 1 2 to 1 0 1 and then to 2 1 1, so the
      // distance is 1.
      const int32_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

void ModelEditing::SaveJson(SystemController& controller, engine::Delegate<> onOverwrite,
                            engine::Delegate<std::shared_ptr<ResourceData>> onNew,
                            engine::Delegate<> onNoScene,
                            engine::Delegate<const std::string&> onError) {
  if (controller.locales.empty() || !controller.systemDefinition) return;
  const std::shared_ptr<Scene> scene = ModelEditing::scene();
  if (!scene) {
    onNoScene.InvokeIfNotNull();
    return;
  }
  SystemDefinition& d = *controller.systemDefinition;
  // Brings a connection's path up to date with the place its node now has in the built model. An
  // end without a GUID, or one whose node is not found, keeps the path it had. The controller is
  // captured by reference, which holds because the lambda is used only before the uploads start.
  auto refresh = [&controller](std::vector<int32_t>& path, const engine::Guid& guid) {
    if (guid == engine::Guid()) return;
    if (const std::shared_ptr<Locale> node = controller.GetLocale(path, guid)) {
      if (auto indices = controller.GetLocaleIndices(node.get())) path = *indices;
    }
  };
  for (auto& c : d.localeConnections) {
    refresh(c.start, c.StartGuid());
    refresh(c.finish, c.FinishGuid());
  }
  for (auto& c : d.propertyConnections) {
    refresh(c.sourceLocale, c.SourceLocaleGuid());
    refresh(c.sinkLocale, c.SinkLocaleGuid());
  }
  const std::string text = DefinitionFormat::WriteSystemDefinition(d);
  // Shared by all three platform calls below; it copies onError so that it can run after SaveJson
  // has returned. Empty error texts are ignored.
  auto fail = [onError](std::string error) {
    if (error.empty()) return;
    engine::Log::Error("The electrical model could not be saved: " + error);
    onError.InvokeIfNotNull(error);
  };
  const auto existing = scene->GetResourceDataOfType("SystemDefinition");
  if (!existing.empty()) {
    // Only the first document is written; further ones of this type stay as they are.
    const std::shared_ptr<ResourceData> document = existing.front();
    document->json_text = text;
    document->author = AuthorName();
    ActivityBridge::UpdateResourceData<ResourceData>(
        document, [onOverwrite](std::shared_ptr<ResourceData>) { onOverwrite.InvokeIfNotNull(); },
        {}, fail);
    return;
  }
  auto document = std::make_shared<ResourceData>();
  document->resource_type = "SystemDefinition";
  document->name = "SystemDefinition";
  document->json_text = text;
  document->app_id = scene->app_id;
  document->author = AuthorName();
  ActivityBridge::CreateResourceData<ResourceData>(
      document,
      [scene, document, onNew, fail](std::shared_ptr<ResourceData> created) {
        if (!created) return;
        // The local document takes over the platform's id and is the one registered, so the scene
        // and the caller of onNew hold the same object and the next save finds it as the existing
        // one.
        document->id = created->id;
        scene->resource_data_ids.push_back(created->id);
        scene->resource_data.push_back(document);
        // The scene has to be stored as well, because the new id lives in its list. onNew waits
        // for this second call, so it runs only when both have gone through.
        ActivityBridge::UpdateScene<Scene>(
            scene,
            [scene, document, onNew](std::shared_ptr<Scene> stored) {
              if (stored) {
                // The platform's record, with the documents this session already holds.
                std::vector<std::shared_ptr<ResourceData>> held = scene->resource_data;
                *scene = *stored;
                if (scene->resource_data.empty()) scene->resource_data = std::move(held);
              }
              onNew.InvokeIfNotNull(document);
            },
            {}, fail);
      },
      {}, fail);
}

void ModelEditing::ShiftLinkIndices(SystemController& controller, int32_t position, bool up,
                                    Done onDone) {
  // The conditional yields an int, so this selects the overload that takes a delta and does not
  // call itself again.
  ShiftLinkIndices(controller, position, up ? 1 : -1, std::move(onDone));
}

void ModelEditing::ShiftLinkIndices(SystemController& controller, int32_t position, int32_t delta,
                                    Done onDone) {
  if (!controller.systemDefinition) {
    onDone.InvokeIfNotNull(std::string("no definition"));
    return;
  }
  // The connections, ground terminal and control board move here; ShiftOutside then deals with the
  // rest and must not touch them again. Shifting by 1 from position 2 turns {3, 0} into {4, 0}.
  RenumberDefinition(*controller.systemDefinition, ShiftMap(position, delta), true);
  ShiftOutside(controller, position, delta, std::move(onDone));
}

// Dereferences the definition unchecked; the callers have tested it. startIndices[0] is a
// top-level position, while startIndices[1] is an index within the parametric list.
void ModelEditing::ShiftPrefabs(SystemController& controller, int32_t position, int32_t delta) {
  SystemDefinition& d = *controller.systemDefinition;
  const auto plainCount = static_cast<int32_t>(d.locales.size());
  for (const auto& prefab : d.prefabs) {
    if (!prefab || prefab->startIndices.empty()) continue;
    auto& start = prefab->startIndices;
    if (start[0] > position) start[0] += delta;
    if (delta < 0 && start.size() > 1 && position >= plainCount && position - plainCount < start[1])
      start[1] += delta;
  }
}

void ModelEditing::ShiftOutside(SystemController& controller, int32_t position, int32_t delta,
                                Done onDone) {
  ShiftPrefabs(controller, position, delta);
  Renumber(controller, ShiftMap(position, delta), std::move(onDone));
}

void ModelEditing::RemoveLinkIndex(SystemController& controller, int32_t position, Done onDone,
                                   std::shared_ptr<Unbound> counts) {
  if (!controller.systemDefinition) {
    onDone.InvokeIfNotNull(std::string("no definition"));
    return;
  }
  // Comes before Renumber, because the rebuild and the save both start from the cleaned
  // definition. The caller has already taken the node itself out of the list.
  UnbindDefinition(*controller.systemDefinition, position);
  ShiftPrefabs(controller, position, -1);
  Renumber(controller, DeleteMap(position), std::move(onDone), std::move(counts));
}

ModelEditing::Unbound ModelEditing::CountUIBindings(const std::string& text, int32_t position) {
  Unbound counts;
  // Works on a copy, so this is a trial run of the deletion: nothing is stored and the given text
  // stays unchanged. A text that does not parse yields zeros, and initialActions stays 0 because
  // those live in other documents.
  std::string copy = text;
  RenumberUIData(copy, DeleteMap(position), &counts);
  return counts;
}

void ModelEditing::SwapLinkIndices(SystemController& controller, int32_t oldPosition,
                                   int32_t newPosition, Done onDone) {
  if (!controller.systemDefinition) {
    onDone.InvokeIfNotNull(std::string("no definition"));
    return;
  }
  SystemDefinition& d = *controller.systemDefinition;
  // Both directions at once, so that the two positions' references never collide.
  const Map map = [oldPosition, newPosition](int32_t first) {
    if (first == oldPosition) return newPosition;
    if (first == newPosition) return oldPosition;
    return first;
  };
  // Only references are exchanged in this function; it does not swap the two entries in the
  // definition's lists. Equal positions give an identity map, but the rebuild and uploads still
  // run.
  RenumberDefinition(d, map, true);
  for (const auto& prefab : d.prefabs) {
    if (prefab && !prefab->startIndices.empty())
      prefab->startIndices[0] = map(prefab->startIndices[0]);
  }
  Renumber(controller, map, std::move(onDone));
}

std::shared_ptr<EMSPrefabInstance> ModelEditing::InstantiatePrefab(
    SystemController& controller, const std::string& id, const PrefabFetch& fetch,
    engine::Delegate<std::shared_ptr<EMSPrefabInstance>> callback) {
  if (!controller.systemDefinition || !fetch) return nullptr;
  SystemDefinition& d = *controller.systemDefinition;
  auto instance = std::make_shared<EMSPrefabInstance>(id);
  // Recorded before the fetch: the template's nodes are to be appended, so they start at the
  // present ends of the two lists. With 3 plain and 2 parametric locales this is {3, 2}.
  instance->startIndices = {static_cast<int32_t>(d.locales.size()),
                            static_cast<int32_t>(d.parametricLocales.size())};
  d.prefabs.push_back(instance);
  // The fetch may answer much later, so the controller is held through a Ref and tested again in
  // the callback. The caller gets the instance back at once, possibly before its nodes are merged;
  // `callback` tells when they are.
  const engine::Ref<SystemController> owner(&controller);
  fetch(id, [owner, instance, callback](std::shared_ptr<SystemDefinition> fragment) {
    if (!owner || !fragment) return;
    MergePrefab(*owner, instance, *fragment);
    callback.InvokeIfNotNull(instance);
  });
  return instance;
}

void ModelEditing::MergePrefab(SystemController& controller,
                               const std::shared_ptr<EMSPrefabInstance>& instance,
                               SystemDefinition& fragment) {
  // Both start indices are needed. The fragment's connections are rewritten in place below, so a
  // fragment that has been merged once cannot be merged again.
  if (!controller.systemDefinition || !instance || instance->startIndices.size() < 2) return;
  SystemDefinition& d = *controller.systemDefinition;
  const int32_t p = instance->startIndices[0];
  const int32_t q = instance->startIndices[1];
  const auto fragmentPlain = static_cast<int32_t>(fragment.locales.size());
  const auto modelPlain = static_cast<int32_t>(d.locales.size());
  // Turns a position within the fragment into one in the merged model. With p = 3, q = 2 and 2
  // plain fragment nodes, 1 becomes 4, and the first parametric node, 2, becomes 7: 5 plain
  // locales followed by 2 older parametric ones. This relies on p and q being the list sizes at
  // the time of the merge.
  const Map intoModel = [p, q, fragmentPlain](int32_t a) {
    return a < fragmentPlain ? a + p : a + q + p;
  };
  // Uses the plain count from before the insertion. With 3 plain locales and 2 new ones, the
  // model's first parametric position moves from 3 to 5, while 0 to 2 stay.
  const Map pastNewPlain = [modelPlain, fragmentPlain](int32_t a) {
    return a >= modelPlain ? a + fragmentPlain : a;
  };
  for (auto& c : fragment.localeConnections) {
    MapFirst(c.start, intoModel);
    MapFirst(c.finish, intoModel);
  }
  for (auto& c : fragment.propertyConnections) {
    MapFirst(c.sourceLocale, intoModel);
    MapFirst(c.sinkLocale, intoModel);
  }
  // The model's own references to its parametric nodes move past the new plain nodes;
  // the shift below then leaves the definition alone, so nothing moves twice.
  RenumberDefinition(d, pastNewPlain, true);
  d.locales.insert(d.locales.end(), fragment.locales.begin(), fragment.locales.end());
  d.parametricLocales.insert(d.parametricLocales.end(), fragment.parametricLocales.begin(),
                             fragment.parametricLocales.end());
  d.localeConnections.insert(d.localeConnections.end(), fragment.localeConnections.begin(),
                             fragment.localeConnections.end());
  d.propertyConnections.insert(d.propertyConnections.end(), fragment.propertyConnections.begin(),
                               fragment.propertyConnections.end());
  ShiftOutside(controller, static_cast<int32_t>(d.locales.size()), fragmentPlain, {});
  UpdateJson(controller);
}

// The controller is not read; the initializer is looked up by its type.
void ModelEditing::UpdateJson(SystemController&) {
  if (engine::Application::isPlaying()) return;
  if (auto* initializer = engine::FindObjectOfType<SystemControllerEditmodeInitializer>(true))
    initializer->JsonDirty();
}

void ModelEditing::RebuildPrefab(SystemController& controller, EMSPrefabInstance& instance,
                                 const SystemDefinition& fragment) {
  if (!controller.systemDefinition || instance.startIndices.size() < 2) return;
  SystemDefinition& d = *controller.systemDefinition;
  // The GUIDs recorded for the old nodes no longer fit once the records are replaced.
  instance._guids.clear();
  const int32_t plainStart = instance.startIndices[0];
  const int32_t paraStart = instance.startIndices[1];
  const auto plainCount = static_cast<int32_t>(d.locales.size());
  const auto fragPlain = static_cast<int32_t>(fragment.locales.size());
  const auto fragPara = static_cast<int32_t>(fragment.parametricLocales.size());
  for (int32_t i = 0; i < fragPlain; ++i) {
    const auto at = static_cast<size_t>(plainStart + i);
    // The lists keep their length: records are overwritten in place, and a fragment entry that
    // would land past the end is skipped.
    if (at < d.locales.size()) d.locales[at] = fragment.locales[static_cast<size_t>(i)];
  }
  for (int32_t i = 0; i < fragPara; ++i) {
    const auto at = static_cast<size_t>(paraStart + i);
    if (at < d.parametricLocales.size())
      d.parametricLocales[at] = fragment.parametricLocales[static_cast<size_t>(i)];
  }
  // Tells whether a path points at one of this instance's nodes. The template covers two separate
  // ranges, because its parametric nodes come after the model's entire plain list.
  auto inside = [&](const std::vector<int32_t>& path) {
    if (path.empty()) return false;
    const int32_t a = path[0];
    const int32_t paraFirst = paraStart + plainCount;
    return (a >= plainStart && a < plainStart + fragPlain) ||
           (a >= paraFirst && a < paraFirst + fragPara);
  };
  // With plainStart 3, 2 plain fragment nodes, paraStart 1 and 6 plain locales in the model, 1
  // becomes 4 and the first parametric node, 2, becomes 7, which is parametric entry 1.
  const Map intoInstance = [&](int32_t a) {
    return a < fragPlain ? a + plainStart : a + paraStart + plainCount - fragPlain;
  };
  // Makes the connections inside the instance match the fragment's. `moved` is taken by value
  // because its paths are renumbered while the fragment is const. The accessors let one body serve
  // both connection types.
  auto sync = [&](auto& current, auto moved, auto startOf, auto finishOf, auto clearGuids) {
    for (auto& c : moved) {
      MapFirst(startOf(c), intoInstance);
      MapFirst(finishOf(c), intoInstance);
    }
    for (auto& c : current) {
      // Connections with both ends inside lose their GUIDs, which belonged to the replaced nodes,
      // and are then identified by path alone. One that leads out of the instance keeps its GUIDs.
      if (inside(startOf(c)) && inside(finishOf(c))) clearGuids(c);
    }
    auto same = [&](auto& a, auto& b) {
      return startOf(a) == startOf(b) && finishOf(a) == finishOf(b);
    };
    // A connection whose two ends already match is kept as it is with its other data, and a pair
    // occurring twice in the fragment is added once.
    for (auto& c : moved) {
      if (std::none_of(current.begin(), current.end(), [&](auto& e) { return same(e, c); }))
        current.push_back(c);
    }
    // Removes what the newer template no longer has. Both ends must be inside, so wires between
    // the instance and the rest of the model survive.
    std::erase_if(current, [&](auto& c) {
      return inside(startOf(c)) && inside(finishOf(c)) &&
             std::none_of(moved.begin(), moved.end(), [&](auto& m) { return same(m, c); });
    });
  };
  sync(
      d.localeConnections, fragment.localeConnections,
      [](LocaleConnection& c) -> std::vector<int32_t>& { return c.start; },
      [](LocaleConnection& c) -> std::vector<int32_t>& { return c.finish; },
      [](LocaleConnection& c) {
        c._startGuid.clear();
        c._finishGuid.clear();
      });
  sync(
      d.propertyConnections, fragment.propertyConnections,
      [](PropertyConnection& c) -> std::vector<int32_t>& { return c.sourceLocale; },
      [](PropertyConnection& c) -> std::vector<int32_t>& { return c.sinkLocale; },
      [](PropertyConnection& c) {
        c._sourceLocaleGuid.clear();
        c._sinkLocaleGuid.clear();
      });
  // Last, so that the built model reflects the new records and connections together. Nothing is
  // uploaded here.
  ModelStates::Rebuild(controller);
}

bool ModelEditing::RenumberUIData(std::string& text, const std::function<int32_t(int32_t)>& map,
                                  Unbound* counts) {
  // Parsing is run without exceptions, so bad input comes back as a discarded value and `text`
  // stays unchanged.
  nlohmann::json records = nlohmann::json::parse(text, nullptr, false);
  if (records.is_discarded()) return false;
  Unbound ignored;
  RenumberRecords(records, map, counts ? *counts : ignored);
  // The text is written anew in compact form, so its formatting can change even where no reference
  // moved.
  text = records.dump();
  return true;
}

}  // namespace Quorvanta::Electrical
