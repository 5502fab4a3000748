/*
 * Reads and writes the procedure guide property as JSON and starts the guide it names. A start
 * looks up the record by `key` in the UI loader and passes it, with the target card and the
 * callback, to the start hook; without a guide window or a hook the request ends in a log line.
 */
#include "resource_ui/elements/ProcedureGuidePropertyData.h"

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"
#include "engine/serial/Json.h"
#include "resource_ui/GuideRecordHooks.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/UIView.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
// Registration is a side effect of initialising this constant, so it needs no call from elsewhere.
const bool registered = [] {
  UIDataFormat::RegisterPropertyKind<ProcedureGuidePropertyData>(
      "ProcedureGuidePropertyData",
      [](PropertyData& entry, const engine::Json& object, std::string& error) {
        auto& e = static_cast<ProcedureGuidePropertyData&>(entry);
        auto it = object.find("answerId");
        // A missing or null id is valid and leaves `answerId` as it is; any other value that is
        // not a text fails the entry.
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) {
          error = "\"answerId\" that is not a text";
          return false;
        }
        e.answerId = it->get<std::string>();
        return true;
      },
      [](const PropertyData& entry, engine::Json& object) {
        const auto& e = static_cast<const ProcedureGuidePropertyData&>(entry);
        // The field is written even without a value, as null, which the reader above accepts.
        object["answerId"] = e.answerId ? engine::Json(*e.answerId) : engine::Json(nullptr);
      });
  return true;
}();
}  // namespace

int& ProcedureGuidePropertyData::startRequests() {
  static engine::PerWorld<int> count;
  return count.Get();
}

void ProcedureGuidePropertyData::StartProcedureGuide(const OnPGCompleted& onPGCompleted) const {
  StartProcedureGuide(answerId.value_or(""), onPGCompleted);
}

void ProcedureGuidePropertyData::StartProcedureGuide(const std::string& targetId,
                                                     const OnPGCompleted& onPGCompleted) const {
  // With `answerId` "a", an empty `targetId` gives "a" and "b" gives "b"; with neither, the hook
  // gets an empty target.
  const std::string target = targetId.empty() ? answerId.value_or("") : targetId;
  // Counted before the checks, so requests that start nothing count too.
  ++startRequests();
  UIRootLoader* loader = UIRootLoader::Instance();
  UIDataPtr guide = loader ? loader->GetSceneData(key) : nullptr;
  const auto& start = GuideRecordHooks::start();
  if (!GuideRecordHooks::IsGuideWindow(guide) || !start) {
    engine::Log::Info("no procedure guide \"" + key + "\" to start");
    return;
  }
  // Refused while a guide runs: the end of this one would empty the running guide.
  start(guide, target, onPGCompleted);
}

std::string ProcedureGuidePropertyData::ProcedureGuideName() const {
  UIRootLoader* loader = UIRootLoader::Instance();
  UIView* view = loader ? loader->GetResourceElementById(key) : nullptr;
  return view && view->data ? view->data->label() : std::string();
}

}  // namespace Quorvanta::UI::ResourceUI
