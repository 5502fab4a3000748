#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guides/tours/InteractionHelperStep.h"
#include "platform/LearningResource.h"

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// Stored as its integer value.
enum class InteractionHelperStepsSupportedPlatform : int32_t {
  WebGL = 0,
  Android = 1,
  iOS = 2,
  Standalone = 3,
  VR = 4
};
using Platform = InteractionHelperStepsSupportedPlatform;
using LevelMode = WebPlatform::LevelMode;

inline constexpr int kPlatformCount = 5;
inline constexpr int kModeCount = 4;
const char* PlatformName(Platform platform);
const char* ModeName(LevelMode mode);

// A guided tour: a title, ordered steps and the platforms and level modes it is meant for.
class InteractionHelperProcedure {
 public:
  // What a tour is read into: empty lists.
  InteractionHelperProcedure() = default;
  // A new tour: every platform (Android first, WebGL last) and every mode.
  explicit InteractionHelperProcedure(std::string title_);

  int currentStepIndex() const { return currentStepIndex_; }
  // Clamped to 0 .. count-1; a tour without steps stays at -1.
  void currentStepIndex(int value);
  InteractionHelperStepPtr currentStep() const;
  int totalSteps() const { return static_cast<int>(steps.size()); }

  // Starts at the first step whatever the progress; false (nothing loaded) without steps.
  bool StartProcedure(float progress);
  void NextStep();
  void PreviousStep();
  // Appends a slide step, makes it current and loads it.
  void AddStep(const std::string& text, const std::string& imageUrl);
  // Removes the step; true when no step is left (the caller then offers "Add Step").
  bool DeleteStep(const InteractionHelperStepPtr& step);
  // The same title and cloned steps for the platforms and modes this tour does not list.
  std::shared_ptr<InteractionHelperProcedure> Clone() const;
  // Ticked values are appended when missing, unticked ones removed.
  void SetPlatforms(const std::vector<bool>& ticks);
  void SetModes(const std::vector<bool>& ticks);
  // The tour editor menu of the panel header.
  EditorOptionList EditorOptions();
  // The record name: title, then platform and mode tags.
  std::string RecordName() const;
  // Sets the index to -1 and stops the current step's hooks (the tour is taken down).
  void Leave();

  std::string id;
  std::string title;
  std::vector<InteractionHelperStepPtr> steps;
  std::vector<Platform> supportedPlatforms;
  std::vector<LevelMode> supportedModes;

 private:
  void LoadCurrent(const InteractionHelperStepPtr& previous);
  int currentStepIndex_ = -1;
};

using InteractionHelperProcedurePtr = std::shared_ptr<InteractionHelperProcedure>;

// The stored text of a tour. Every object's first member is "$type"; enums are integers.
namespace InteractionHelperFormat {
// Nesting deeper than this makes a text unreadable.
inline constexpr int kMaxDepth = 32;
std::string Write(const InteractionHelperProcedure& procedure);
// nullopt (with the reason) for a text that is not a tour: unknown or misplaced "$type",
// wrong member kinds, too deep. Platform and mode numbers outside their enums are dropped.
std::optional<InteractionHelperProcedure> Read(const std::string& text,
                                               std::string* error = nullptr);
}  // namespace InteractionHelperFormat

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
