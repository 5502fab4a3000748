/*
 * Keeps a guided tour's position among its steps, edits its step, platform and mode lists, and
 * turns the tour into JSON text and back. Moves through the steps go through the clamping index
 * setter and then LoadCurrent, which leaves the old step before it loads the new one. The index is
 * -1 while no step is current, as in a tour that was just read or cloned. Editor menu entries call
 * back into the controller or its scene prompt. Write and Read share the type tags and the integer
 * enum values, so a change to one must be matched in the other.
 */
#include "guides/tours/InteractionHelperProcedure.h"

#include <algorithm>

#include "engine/serial/Json.h"
#include "guides/tours/InteractionHelperController.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

const char* PlatformName(Platform platform) {
  switch (platform) {
    case Platform::WebGL:
      return "WebGL";
    case Platform::Android:
      return "Android";
    case Platform::iOS:
      return "iOS";
    case Platform::Standalone:
      return "Standalone";
    case Platform::VR:
      return "VR";
  }
  // A number outside the enum gives an empty name, so RecordName would print it as "[]".
  return "";
}

const char* ModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::training:
      return "training";
    case LevelMode::challenge:
      return "challenge";
    case LevelMode::assessment:
      return "assessment";
    case LevelMode::none:
      return "none";
  }
  return "";
}

// With every platform and mode listed, RecordName gives the short "[All platforms][All modes]"
// tags.
InteractionHelperProcedure::InteractionHelperProcedure(std::string title_)
    : title(std::move(title_)),
      supportedPlatforms{Platform::Android, Platform::iOS, Platform::Standalone, Platform::VR,
                         Platform::WebGL},
      supportedModes{LevelMode::training, LevelMode::challenge, LevelMode::assessment,
                     LevelMode::none} {}

void InteractionHelperProcedure::currentStepIndex(int value) {
  // The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs its
  // bounds in order. With 3 steps, 5 becomes 2 and -1 becomes 0.
  currentStepIndex_ = std::clamp(value, 0, std::max(0, totalSteps() - 1));
  if (steps.empty()) currentStepIndex_ = -1;
}

InteractionHelperStepPtr InteractionHelperProcedure::currentStep() const {
  // Also covers an index left past the end after a step was erased: callers get null instead of
  // reading outside the list.
  if (currentStepIndex_ < 0 || currentStepIndex_ >= totalSteps()) return nullptr;
  return steps[currentStepIndex_];
}

void InteractionHelperProcedure::LoadCurrent(const InteractionHelperStepPtr& previous) {
  auto step = currentStep();
  // A move that clamps back to the same step does not leave it, but the step is still loaded
  // again. NextStep on the last step therefore reloads that step.
  if (previous && previous != step) previous->LeaveStep();
  if (step) step->LoadStep();
}

bool InteractionHelperProcedure::StartProcedure(float /*progress*/) {
  // A restart in mid-tour first leaves the step that is open. The index then goes to -1, so that
  // NextStep lands on 0 and finds no previous step to leave a second time.
  if (auto step = currentStep()) step->LeaveStep();
  currentStepIndex_ = -1;
  if (steps.empty()) return false;
  NextStep();
  return true;
}

void InteractionHelperProcedure::NextStep() {
  auto previous = currentStep();
  currentStepIndex(currentStepIndex_ + 1);
  LoadCurrent(previous);
}

void InteractionHelperProcedure::PreviousStep() {
  auto previous = currentStep();
  currentStepIndex(currentStepIndex_ - 1);
  LoadCurrent(previous);
}

void InteractionHelperProcedure::AddStep(const std::string& text, const std::string& imageUrl) {
  // Taken before the list grows, so that LoadCurrent can leave the step that was open until now.
  auto previous = currentStep();
  steps.push_back(std::make_shared<InteractionHelperSlideStep>(text, imageUrl));
  currentStepIndex(totalSteps() - 1);
  LoadCurrent(previous);
}

bool InteractionHelperProcedure::DeleteStep(const InteractionHelperStepPtr& step) {
  auto it = std::find(steps.begin(), steps.end(), step);
  // A step that is not in the list changes nothing; the result still tells whether the tour is
  // empty.
  if (it == steps.end()) return steps.empty();
  (*it)->LeaveStep();
  steps.erase(it);
  if (steps.empty()) {
    currentStepIndex_ = -1;
    // A tour keeps at least one step: the author is asked for a new one.
    if (auto& prompt = InteractionHelperController::scene().prompt) prompt("Add Step");
    return true;
  }
  // Clamps the old index to the shorter list: deleting the last of 3 steps while at index 2 moves
  // to index 1.
  currentStepIndex(currentStepIndex_);
  // The removed step was already left above, so there is no previous step to pass.
  LoadCurrent(nullptr);
  return false;
}

void InteractionHelperProcedure::Leave() {
  if (auto step = currentStep()) step->LeaveStep();
  // With the index at -1, a second Leave or a later StartProcedure does not leave the same step
  // again.
  currentStepIndex_ = -1;
}

// The copy starts with empty lists, an empty id and no current step. Null steps are not carried
// over.
std::shared_ptr<InteractionHelperProcedure> InteractionHelperProcedure::Clone() const {
  auto copy = std::make_shared<InteractionHelperProcedure>();
  copy->title = title;
  for (const auto& step : steps) {
    if (step) copy->steps.push_back(step->Clone());
  }
  // Collects the complement in enum order: a tour for Android and VR gives a copy for WebGL, iOS
  // and Standalone. A tour that lists every platform gives a copy that lists none.
  for (int i = 0; i < kPlatformCount; ++i) {
    const auto p = static_cast<Platform>(i);
    if (std::find(supportedPlatforms.begin(), supportedPlatforms.end(), p) ==
        supportedPlatforms.end())
      copy->supportedPlatforms.push_back(p);
  }
  for (int i = 0; i < kModeCount; ++i) {
    const auto m = static_cast<LevelMode>(i);
    if (std::find(supportedModes.begin(), supportedModes.end(), m) == supportedModes.end())
      copy->supportedModes.push_back(m);
  }
  return copy;
}

EditorOptionList InteractionHelperProcedure::EditorOptions() {
  // The prompt is copied into the menu actions, so they don't refer to this call's local variables
  // when they run later. Without a prompt those entries do nothing.
  auto prompt = InteractionHelperController::scene().prompt;
  auto ask = [prompt](const char* name) {
    return [prompt, name] {
      if (prompt) prompt(name);
    };
  };
  return {
      {"Edit Title", "solid PENCIL_ALT", ask("Edit Title")},
      {"Save", "regular SAVE", [] { InteractionHelperController::UpdateInteractionHelper(); }},
      {"Delete", "solid TRASH", ask("Delete Interaction Helper")},
      {"Set Supported Platforms", "solid LIST_ALT", ask("Supported Platforms")},
      {"Set Supported Modes", "solid LIST_ALT", ask("Supported Modes")},
      {"Clone procedure", "solid CLONE",
       [] { InteractionHelperController::CloneInteractionHelper(); }},
  };
}

namespace {
template <class E>
void SetTicks(std::vector<E>& list, const std::vector<bool>& ticks) {
  // The position in ticks is the enum value. Starting from Android, VR, the ticks 1,0,0,0,1 append
  // WebGL and remove Android, leaving VR, WebGL. Values beyond the end of ticks stay as they are.
  for (size_t i = 0; i < ticks.size(); ++i) {
    const auto value = static_cast<E>(i);
    auto it = std::find(list.begin(), list.end(), value);
    if (ticks[i] && it == list.end()) list.push_back(value);
    if (!ticks[i] && it != list.end()) list.erase(it);
  }
}
}  // namespace

// Ticks past the enum's count are cut off, so SetTicks can't append a number that has no enum
// value.
void InteractionHelperProcedure::SetPlatforms(const std::vector<bool>& ticks) {
  SetTicks(supportedPlatforms,
           std::vector<bool>(ticks.begin(),
                             ticks.begin() + std::min<size_t>(ticks.size(), kPlatformCount)));
}
void InteractionHelperProcedure::SetModes(const std::vector<bool>& ticks) {
  SetTicks(
      supportedModes,
      std::vector<bool>(ticks.begin(), ticks.begin() + std::min<size_t>(ticks.size(), kModeCount)));
}

// Tags follow the order of the lists. "Intro" for Android and VR in all modes becomes
// "Intro[Android][VR][All modes]"; an empty list adds no tag.
std::string InteractionHelperProcedure::RecordName() const {
  std::string name = title;
  auto has = [](const auto& list, int count) {
    for (int i = 0; i < count; ++i) {
      using E = typename std::decay_t<decltype(list)>::value_type;
      if (std::find(list.begin(), list.end(), static_cast<E>(i)) == list.end()) return false;
    }
    return true;
  };
  if (has(supportedPlatforms, kPlatformCount)) {
    name += "[All platforms]";
  } else {
    for (auto p : supportedPlatforms)
      name += std::string("[") + PlatformName(p) + "]";
  }
  if (has(supportedModes, kModeCount)) {
    name += "[All modes]";
  } else {
    for (auto m : supportedModes)
      name += std::string("[") + ModeName(m) + "]";
  }
  return name;
}

// ---- stored form

namespace InteractionHelperFormat {
namespace {

using engine::Json;

std::string Tag(const char* kind) {
  return UIDataFormat::Tag(std::string("InteractionHelper.") + kind);
}

// Gives an empty string for anything but an object whose first member is a text "$type", so
// callers treat a non-object and a missing tag alike.
std::string FirstTag(const Json& object) {
  if (!object.is_object() || object.empty() || object.begin().key() != "$type" ||
      !object.begin().value().is_string())
    return {};
  return object.begin().value().get<std::string>();
}

bool ReadString(const Json& object, const char* name, std::string& out, std::string& error) {
  auto it = object.find(name);
  // An absent or null member is accepted and leaves the caller's value as it was; only a wrong
  // kind is an error.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + name + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

template <class E>
bool ReadEnums(const Json& object, const char* name, int count, std::vector<E>& out,
               std::string& error) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) {
    error = std::string("\"") + name + "\" is not a list";
    return false;
  }
  for (const auto& item : *it) {
    if (!item.is_number_integer()) {
      error = std::string("\"") + name + "\" holds a value that is not a whole number";
      return false;
    }
    const auto v = item.get<int64_t>();
    // With a count of 5, the list 1, 9, 4 yields 1 and 4. Duplicates and the stored order are
    // kept.
    if (v >= 0 && v < count) out.push_back(static_cast<E>(v));  // unknown values are dropped
  }
  return true;
}

InteractionHelperStepPtr ReadStep(const Json& object, std::string& error) {
  const std::string tag = FirstTag(object);
  const bool slide = tag == Tag("InteractionHelperSlideStep");
  // Only the two step kinds are accepted. One bad step makes Read reject the whole tour, not just
  // that step.
  if (!slide && tag != Tag("InteractionHelperStep")) {
    error =
        tag.empty() ? "a step without \"$type\" first" : "a step of unknown kind \"" + tag + "\"";
    return nullptr;
  }
  std::string text;
  std::string imageUrl;
  if (!ReadString(object, "text", text, error)) return nullptr;
  // The image address is read for slide steps only; on a plain step the member is ignored.
  if (slide && !ReadString(object, "imageUrl", imageUrl, error)) return nullptr;
  InteractionHelperStepPtr step = slide
                                      ? std::make_shared<InteractionHelperSlideStep>(text, imageUrl)
                                      : std::make_shared<InteractionHelperStep>(text);
  auto bag = object.find("propertyData");
  if (bag == object.end() || bag->is_null()) return step;
  if (!bag->is_array()) {
    error = "\"propertyData\" is not a list";
    return nullptr;
  }
  for (const auto& item : *bag) {
    // Null entries are skipped, while an entry without a leading tag fails the step.
    if (item.is_null()) continue;
    if (FirstTag(item).empty()) {
      error = "a property without \"$type\" first";
      return nullptr;
    }
    auto entry = UIDataFormat::ReadProperty(item, &error);
    if (!entry) return nullptr;
    step->propertyData.push_back(std::move(entry));
  }
  return step;
}

}  // namespace

std::string Write(const InteractionHelperProcedure& procedure) {
  Json out = Json::object();
  // Set before the other members, because FirstTag accepts the tag only as the first one.
  out["$type"] = Tag("InteractionHelperProcedure");
  Json steps = Json::array();
  for (const auto& step : procedure.steps) {
    if (!step) continue;
    Json s = Json::object();
    s["$type"] = Tag(step->KindName());
    // The image address exists only on slide steps, hence the cast.
    if (auto* slide = dynamic_cast<const InteractionHelperSlideStep*>(step.get())) {
      s["imageUrl"] = slide->imageUrl;
    }
    Json bag = Json::array();
    for (const auto& entry : step->propertyData) {
      if (entry) bag.push_back(UIDataFormat::WriteProperty(*entry));
    }
    s["propertyData"] = std::move(bag);
    s["text"] = step->text;
    steps.push_back(std::move(s));
  }
  out["steps"] = std::move(steps);
  Json platforms = Json::array();
  for (auto p : procedure.supportedPlatforms)
    platforms.push_back(static_cast<int>(p));
  out["supportedPlatforms"] = std::move(platforms);
  Json modes = Json::array();
  for (auto m : procedure.supportedModes)
    modes.push_back(static_cast<int>(m));
  out["supportedModes"] = std::move(modes);
  // The tour's id is not part of the stored text, so Read leaves it empty.
  out["title"] = procedure.title;
  return engine::DumpJson(out);
}

std::optional<InteractionHelperProcedure> Read(const std::string& text, std::string* error) {
  std::string reason;
  // Callers may pass no error pointer; the reason is then dropped.
  auto fail = [&](std::string why) -> std::optional<InteractionHelperProcedure> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The depth is checked on the raw text before it is parsed.
  if (engine::NestsDeeperThan(text, kMaxDepth)) return fail("nested too deep");
  Json root;
  if (!engine::ParseJson(text, kMaxDepth, root, &reason)) return fail(reason);
  if (FirstTag(root) != Tag("InteractionHelperProcedure")) {
    return fail("not a tour: \"$type\" missing, not first or of another kind");
  }
  InteractionHelperProcedure procedure;
  if (!ReadString(root, "title", procedure.title, reason)) return fail(reason);
  if (!ReadEnums(root, "supportedPlatforms", kPlatformCount, procedure.supportedPlatforms,
                 reason) ||
      !ReadEnums(root, "supportedModes", kModeCount, procedure.supportedModes, reason))
    return fail(reason);
  auto steps = root.find("steps");
  // A tour without steps is valid and comes back with an empty list. A null inside the list is not
  // skipped: it has no tag, so the read fails.
  if (steps != root.end() && !steps->is_null()) {
    if (!steps->is_array()) return fail("\"steps\" is not a list");
    for (const auto& item : *steps) {
      auto step = ReadStep(item, reason);
      if (!step) return fail(reason);
      procedure.steps.push_back(std::move(step));
    }
  }
  return procedure;
}

}  // namespace InteractionHelperFormat
}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
