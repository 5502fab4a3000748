#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guides/tours/InteractionHelperProcedure.h"
#include "guides/tours/TourHighlight.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"

namespace Quorvanta::UI::ResourceUI {
class ActionObjectPropertyData;
}

namespace Quorvanta {

// Runs guided tours: loads the tour records of the tour app, queues requests, decides
// whether a requested tour is shown, moves through its steps, writes the user's progress,
// places the highlight and carries the administrator's tour writes. One per world.
class InteractionHelperController {
 public:
  using Procedure = UI::ResourceUI::InteractionHelper::InteractionHelperProcedure;
  using ProcedurePtr = UI::ResourceUI::InteractionHelper::InteractionHelperProcedurePtr;
  using RecordPtr = std::shared_ptr<WebPlatform::ResourceData>;
  using HighlightLayout = UI::ResourceUI::InteractionHelper::HighlightLayout;
  using HighlightTarget = UI::ResourceUI::InteractionHelper::HighlightTarget;
  using HighlightRoot = UI::ResourceUI::InteractionHelper::HighlightRoot;

  static constexpr const char* kResourceType = "InteractionHelper";
  static constexpr const char* kMembershipApp = "InteractionHelpers";

  // The platform calls the controller makes. Replies may come in a later frame; a failed
  // call answers through its optional (nullopt) or its error text.
  struct Platform {
    std::function<void(std::function<void(bool)>)> getMembership;
    std::function<void(const std::string& appId, std::function<void(std::vector<RecordPtr>)>)>
        listRecords;
    std::function<void(const std::string& id, std::function<void(std::optional<float>)>)>
        getProgress;
    std::function<void(const std::string& id, float progress)> putProgress;
    std::function<void(const RecordPtr&, std::function<void(std::optional<std::string>)>)> getText;
    std::function<void(const RecordPtr&, std::function<void(RecordPtr)>,
                       std::function<void(std::string)>)>
        updateRecord;
    std::function<void(const RecordPtr&, std::function<void(RecordPtr)>,
                       std::function<void(std::string)>)>
        createRecord;
    std::function<void(const RecordPtr&, std::function<void()>, std::function<void(std::string)>)>
        deleteRecord;
  };
  // What a step does in the scene, and the views the tours draw on.
  struct Scene {
    std::function<void(const std::string& location)> teleport;
    std::function<void(const std::string& tool)> openTool;
    std::function<void()> closeActiveTool;
    // The object at a slash path below the UI root, when it exists and is active.
    std::function<std::optional<HighlightTarget>(const std::string& path)> findUIElement;
    std::function<HighlightRoot()> root;
    // The action-object add-on of the procedure guide's current card, when there is one.
    std::function<std::shared_ptr<UI::ResourceUI::ActionObjectPropertyData>()> guideActionObject;
    std::function<void()> showSlide;
    std::function<void()> hideSlide;
    std::function<void(const std::string&)> toast;
    // Prompts: "Add Step", "Add Interaction Helper"; the save dialog's states.
    std::function<void(const std::string&)> prompt;
    std::function<void(const std::string& state, const std::string& text)> saveDialog;
  };

  // A tour as the report tells it.
  struct TourRecord {
    std::string id;
    std::string name;
    bool shown = false;
    bool skipped = false;
    std::string skipReason;
    std::vector<int> stepsSeen;
    std::vector<float> progressWritten;
    // Per highlighted step: the layout, or none when its object was not found.
    std::vector<std::optional<HighlightLayout>> highlights;
  };

  // One value animation the highlight asked for (seconds; curve by name).
  struct HighlightTween {
    std::string value;  // "alpha", "circle position", "shade position", "circle size", ...
    float duration = 0;
    float delay = 0;
    std::string curve;
    bool operator==(const HighlightTween&) const = default;
  };
  // The highlight as the scene objects would show it.
  struct Highlight {
    // The animations of the last show, move or hide.
    std::vector<HighlightTween> tweens;
    bool inited = false;
    bool active = false;
    bool visible = false;
    HighlightLayout layout;
    float alpha = 0;
    // A hide fade is running; it deactivates when it ends unless a highlight came first.
    bool fadingOut = false;
  };

  InteractionHelperController() = delete;

  // Installs the platform and scene calls, starts the membership and list requests.
  static void Start(Platform platform, Scene scene, std::string tourAppId);
  // Forgets the tour records, the current tour and the queue (the scene is gone): replies
  // that still arrive do nothing.
  static void Stop();

  // Queues the tour with that resource-data id at the front (ignored when already queued)
  // and processes it when the queue was empty.
  static void StartInteractionHelperProcedure(const std::string& id);
  // Processes the last id of the queue.
  static void StartInteractionHelperProcedure();
  static void SkipProcedure();
  // The queued ids: the newest first, the one being processed last.
  static std::deque<std::string>& queue();
  // Whether a queued tour is being processed or shown.
  static bool running();

  static RecordPtr GetInteractionHelper(const std::string& id);
  static std::vector<RecordPtr>& interactionHelperResourceDatas();
  static ProcedurePtr currentProcedure();

  static void NextStep();
  static void PreviousStep();
  static void CompleteHelperProcedure();
  static void HideHelperProcedure();
  static void UpdateProgress(const std::string& id, float progress);

  // Moves the highlight over the object at the path, or hides it when there is none.
  static void HighlightUIElement(const std::string& path);
  static void HighlightUIElement(const HighlightTarget& target);
  static void HideHighlight();
  // Ends a running hide fade (the tweens' completion).
  static void FinishHideFade();
  static const Highlight& highlight();

  // Administrator operations; nothing happens unless the user is an administrator.
  static void AddInteractionHelper(const std::string& title);
  static void CloneInteractionHelper();
  static void UpdateInteractionHelper();
  static void DeleteInteractionHelper();

  // Settings of the scene object.
  static bool& forceGuidesOn();
  static bool userIsAdmin();
  static bool& adminEditMode();
  static bool& isVR();
  // The level mode of the current learning resource; `none` without one.
  static std::function<WebPlatform::LevelMode()>& levelMode();
  static UI::ResourceUI::InteractionHelper::Platform currentPlatform();

  static const std::vector<TourRecord>& records();
  static Scene& scene();
};

}  // namespace Quorvanta
