// The library operations of a placed model template (declared with the instance in
// electrical/definition/EMSPrefabInstance.h): pull, push, revert and the live nodes.

#include <memory>
#include <string>
#include <vector>

#include "diagrams/authoring/EMSPrefab.h"
#include "diagrams/authoring/EMSPrefabMerge.h"
#include "electrical/SystemController.h"
#include "electrical/definition/EMSPrefabInstance.h"
#include "electrical/definition/GuidText.h"
#include "electrical/definition/SystemDefinition.h"
#include "electrical/editing/ModelEditing.h"
#include "electrical/model/Locale.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "platform/ActivityBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/User.h"
#include "platform/UserBridge.h"

namespace Quorvanta::Electrical {

namespace {

using WebPlatform::ResourceData;

// Logs a failed library operation and hands its reason on.
void Fail(const EMSPrefabInstance::Done& done, const std::string& reason) {
  engine::Log::Error(reason);
  done.InvokeIfNotNull(reason);
}

}  // namespace

// Takes two requests, first the record list, then the text of the record whose id is originId, and
// merges localChanges into the parsed template. On failure onError gets the reason first and
// onFinished then gets null, so an onFinished given along with onError has to accept null without
// reporting again. If the instance is gone when a successful reply arrives, neither is called.
void EMSPrefabInstance::Pull(DefinitionCallback onFinished, Done onError) {
  engine::Log::Info("Pulling prefab " + name);
  // The callbacks lock the instance on arrival instead of keeping it alive until the reply. It
  // must be owned by a shared_ptr, otherwise every lock gives null.
  const std::weak_ptr<EMSPrefabInstance> weak = weak_from_this();
  const auto failed = [onFinished, onError](const std::string& reason) {
    Fail(onError, reason);
    onFinished.InvokeIfNotNull(nullptr);
  };
  const std::string appId = WebPlatform::PlatformSettings::current().prefab_library_app_id;
  WebPlatform::ActivityBridge::ListResourceData<ResourceData>(
      appId,
      [weak, onFinished, failed](std::shared_ptr<WebPlatform::DatumCollection<ResourceData>> list) {
        const std::shared_ptr<EMSPrefabInstance> self = weak.lock();
        if (!self) return;
        // Cleared first, so that a record kept from an earlier pull cannot pass for a match when
        // the id is no longer listed.
        self->resourceData = nullptr;
        if (list) {
          for (const auto& record : list->Data) {
            if (record && record->id == self->originId) {
              self->resourceData = record;
              break;
            }
          }
        }
        if (!self->resourceData) {
          failed("Prefab library has no record " + self->originId);
          return;
        }
        WebPlatform::ResourceDataExtensions::GetJsonData(
            self->resourceData,
            [weak, onFinished, failed](std::string text) {
              const std::shared_ptr<EMSPrefabInstance> inner = weak.lock();
              if (!inner) return;
              std::string error;
              std::shared_ptr<EMSPrefab> read = EMSPrefab::Read(text, &error);
              if (!read) {
                failed("Prefab " + inner->originId + " does not read: " + error);
                return;
              }
              inner->prefab = read;
              inner->name = read->name;
              inner->description = read->description;
              // Edits the definition in place; inner->prefab points to the same template, so the
              // cached copy carries the local changes too.
              EMSPrefabMerge::Apply(inner->localChanges, *read->definition);
              onFinished.InvokeIfNotNull(read->definition);
            },
            {},
            [failed, weak](std::string error) {
              if (error.empty()) return;  // the platform's "no error" after a reply
              const std::shared_ptr<EMSPrefabInstance> inner = weak.lock();
              failed("Prefab " + (inner ? inner->originId : std::string()) +
                     " could not be fetched: " + error);
            });
      },
      {},
      [failed](std::string error) {
        if (!error.empty()) failed("Prefab library could not be listed: " + error);
      });
}

// Reports an empty string for success, otherwise the reason. The callback is also Pull's onError,
// and after a failure Pull still calls the lambda with null, so the null test below keeps the
// failure from being reported twice.
void EMSPrefabInstance::PullAndRebuild(Done onFinished) {
  const std::weak_ptr<EMSPrefabInstance> weak = weak_from_this();
  Pull(
      [weak, onFinished](std::shared_ptr<SystemDefinition> merged) {
        const std::shared_ptr<EMSPrefabInstance> self = weak.lock();
        if (!self || !merged) return;  // the failure went to onError
        SystemController* controller = SystemController::Instance();
        if (!controller) {
          Fail(onFinished, "Prefab " + self->originId + " not rebuilt: no model is loaded");
          return;
        }
        ModelEditing::RebuildPrefab(*controller, *self, *merged);
        onFinished.InvokeIfNotNull(std::string());
      },
      onFinished);
}

// Pulls before writing, so the local changes are laid over the library's current text and not over
// a copy read earlier. The merged template then replaces the text of the record that the pull
// found.
void EMSPrefabInstance::Push(Done onFinished) {
  const std::weak_ptr<EMSPrefabInstance> weak = weak_from_this();
  Pull(
      [weak, onFinished](std::shared_ptr<SystemDefinition> merged) {
        const std::shared_ptr<EMSPrefabInstance> self = weak.lock();
        if (!self || !merged || !self->resourceData || !self->prefab) return;
        self->prefab->definition = merged;
        self->resourceData->json_text = EMSPrefab::Write(*self->prefab);
        const std::shared_ptr<WebPlatform::User>& user = WebPlatform::UserBridge::user();
        self->resourceData->author = user ? user->name : std::string();
        WebPlatform::ActivityBridge::UpdateResourceData<ResourceData>(
            self->resourceData,
            [weak, onFinished](std::shared_ptr<ResourceData> stored) {
              const std::shared_ptr<EMSPrefabInstance> inner = weak.lock();
              if (!inner) return;
              if (!stored) {
                Fail(onFinished, "Prefab " + inner->originId + " was not stored");
                return;
              }
              // Only a confirmed store empties the changes; after a failed one they stay for
              // another attempt. The library text now contains them, and the next pull would
              // otherwise merge them again: an added state, for example, would be appended twice.
              inner->localChanges = SystemDelta();
              onFinished.InvokeIfNotNull(std::string());
            },
            {},
            [onFinished](std::string error) {
              if (!error.empty()) Fail(onFinished, "Prefab could not be stored: " + error);
            });
      },
      onFinished);
}

void EMSPrefabInstance::Revert(Done onFinished) {
  // Emptied before the pull, so the merge has nothing to apply and the model is rebuilt from the
  // plain library text.
  localChanges = SystemDelta();
  PullAndRebuild(std::move(onFinished));
}

// Answers at once from the cached template if there is one. A failed pull arrives as a null
// definition, which ReturnLocales passes on as a null list.
void EMSPrefabInstance::GetLocales(LocalesCallback callback) {
  if (prefab) {
    ReturnLocales(prefab->definition, callback);
    return;
  }
  const std::weak_ptr<EMSPrefabInstance> weak = weak_from_this();
  Pull([weak, callback](std::shared_ptr<SystemDefinition> merged) {
    if (const std::shared_ptr<EMSPrefabInstance> self = weak.lock())
      self->ReturnLocales(merged, callback);
  });
}

// Finds the template's nodes in the running model by position. The live list has the model's plain
// nodes first, so the second start index counts from their end. With 10 plain nodes in the model,
// start indices 4 and 2, and a template of 3 plain and 2 parametric nodes, the result is live
// nodes 4, 5, 6, 12 and 13.
void EMSPrefabInstance::ReturnLocales(const std::shared_ptr<SystemDefinition>& definition,
                                      const LocalesCallback& callback) {
  SystemController* controller = SystemController::Instance();
  if (!definition || !controller || startIndices.size() < 2) {
    callback.InvokeIfNotNull(nullptr);
    return;
  }
  const std::vector<std::shared_ptr<Locale>>& live = controller->locales;
  const size_t modelPlain =
      controller->systemDefinition ? controller->systemDefinition->locales.size() : 0;
  auto found = std::make_shared<std::vector<std::shared_ptr<Locale>>>();
  const auto collect = [&](int64_t first, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const int64_t at = first + static_cast<int64_t>(i);
      // Positions outside the live list are left out, so the result can be shorter than the
      // template.
      if (at >= 0 && static_cast<size_t>(at) < live.size()) found->push_back(live[at]);
    }
  };
  collect(startIndices[0], definition->locales.size());
  if (!definition->parametricLocales.empty())
    collect(static_cast<int64_t>(modelPlain) + startIndices[1],
            definition->parametricLocales.size());
  callback.InvokeIfNotNull(found);
  // Outside play mode the lookup also records the GUIDs of the nodes found, unless the instance
  // already has some.
  if (!engine::Application::isPlaying() && _guids.empty()) {
    std::vector<engine::Guid> ids;
    for (const auto& node : *found)
      if (node) ids.push_back(node->guid);
    guids(ids);
  }
}

}  // namespace Quorvanta::Electrical
