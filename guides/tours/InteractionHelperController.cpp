/*
 * Runs guided tours one at a time: ids wait in a queue, and the one at the back is checked against
 * its record, the stored progress and the allowed platforms and modes, then shown or skipped.
 * Progress and text come through platform callbacks that may reply late, so each reply first
 * proves that its request still stands. Stepping, completing and hiding act on the current tour,
 * write progress and release its queue entry, which lets the next id start. The highlight keeps
 * its own small state of layout, fades and tweens. The authoring calls at the end create, clone,
 * save and delete tours through the same platform callbacks.
 */
#include "guides/tours/InteractionHelperController.h"

#include <algorithm>

#include "core/ActivityContext.h"
#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

using namespace UI::ResourceUI::InteractionHelper;

namespace {
struct State {
  // New ids enter at the front and the back one is being processed, so tours run in the order
  // asked. An entry stays here while its tour is on show.
  std::deque<std::string> queue;
  // Stays true while the back entry waits for the record list or a reply, not just while a tour is
  // on show.
  bool running = false;
  std::vector<InteractionHelperController::RecordPtr> records;
  // Null when no tour is on show. A tour being authored can sit here without a queue entry.
  InteractionHelperController::ProcedurePtr current;
  bool userIsAdmin = false;
  bool forceGuidesOn = false;
  bool adminEditMode = false;
  bool isVR = false;
  std::function<WebPlatform::LevelMode()> levelMode;
  InteractionHelperController::Platform platform;
  InteractionHelperController::Scene scene;
  std::string tourAppId;
  InteractionHelperController::Highlight highlight;
  HighlightLimits limits;
  // A log per tour id of what was shown, skipped, stepped through and highlighted. Stop leaves it
  // in place.
  std::vector<InteractionHelperController::TourRecord> tours;
  // Bumped whenever the scene goes: replies holding an older one do nothing.
  std::shared_ptr<int> life = std::make_shared<int>(0);
  // The request being processed; a reply for another one is late.
  uint64_t request = 0;
  bool completing = false;
};
engine::PerWorld<State> state;

// Finds the log entry or adds one. The reference points into a vector, so a later call that adds
// another id may invalidate it; look the entry up again after anything that can start a tour.
InteractionHelperController::TourRecord& TourFor(const std::string& id) {
  for (auto& t : state->tours) {
    if (t.id == id) return t;
  }
  state->tours.push_back({});
  state->tours.back().id = id;
  return state->tours.back();
}

// Call it just for the id at the back of the queue, because SkipProcedure pops the back entry
// without checking which one it is.
void Skip(const std::string& id, const std::string& reason) {
  auto& tour = TourFor(id);
  // A tour that was shown once keeps that record, even if a later request for it is skipped, for
  // example as finished.
  if (!tour.shown) {
    tour.skipped = true;
    tour.skipReason = reason;
  }
  InteractionHelperController::SkipProcedure();
}

// The current learning resource's mode; without one it counts as `none`.
LevelMode CurrentLevelMode() {
  if (state->levelMode) return state->levelMode();
  const auto& resource = ActivityContext::currentLearningResource();
  return resource ? resource->level_mode_enum() : LevelMode::none;
}

bool Lists(const std::vector<LevelMode>& modes, LevelMode mode) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}
}  // namespace

void InteractionHelperController::Start(Platform platform, Scene scene, std::string tourAppId) {
  state->platform = std::move(platform);
  state->scene = std::move(scene);
  state->tourAppId = std::move(tourAppId);
  // The replies hold a weak token instead of the state, so one that arrives after Stop finds it
  // expired and changes nothing.
  std::weak_ptr<int> life = state->life;
  if (state->platform.getMembership) {
    state->platform.getMembership([life](bool member) {
      if (!life.expired() && member) state->userIsAdmin = true;
    });
  }
  if (state->platform.listRecords) {
    state->platform.listRecords(state->tourAppId, [life](std::vector<RecordPtr> list) {
      if (life.expired()) return;
      // The list replaces earlier records. Null entries and other resource types are dropped here,
      // so the lookups see tours alone.
      state->records.clear();
      for (auto& r : list) {
        if (r && r->resource_type == kResourceType) state->records.push_back(r);
      }
      // Requests made before the list arrived were skipped; a waiting one runs now.
      if (!state->queue.empty() && !state->current) StartInteractionHelperProcedure();
    });
  }
}

void InteractionHelperController::Stop() {
  if (state->current) state->current->Leave();
  state->current.reset();
  state->records.clear();
  state->queue.clear();
  state->running = false;
  // The rights belong to the user of this run; the next one asks the platform again.
  state->userIsAdmin = false;
  // The state holds the lasting owner of the old token, so replacing it expires the weak copies in
  // pending replies.
  state->life = std::make_shared<int>(0);
}

std::deque<std::string>& InteractionHelperController::queue() {
  return state->queue;
}
bool InteractionHelperController::running() {
  return state->running;
}
std::vector<InteractionHelperController::RecordPtr>&
InteractionHelperController::interactionHelperResourceDatas() {
  return state->records;
}
InteractionHelperController::ProcedurePtr InteractionHelperController::currentProcedure() {
  return state->current;
}
bool& InteractionHelperController::forceGuidesOn() {
  return state->forceGuidesOn;
}
bool InteractionHelperController::userIsAdmin() {
  return state->userIsAdmin;
}
bool& InteractionHelperController::adminEditMode() {
  return state->adminEditMode;
}
bool& InteractionHelperController::isVR() {
  return state->isVR;
}
std::function<WebPlatform::LevelMode()>& InteractionHelperController::levelMode() {
  return state->levelMode;
}
InteractionHelperStepsSupportedPlatform InteractionHelperController::currentPlatform() {
  // VR runs count as Android as well, so a VR-only tour is for editors alone.
  return InteractionHelperStepsSupportedPlatform::Android;
}
const std::vector<InteractionHelperController::TourRecord>& InteractionHelperController::records() {
  return state->tours;
}
InteractionHelperController::Scene& InteractionHelperController::scene() {
  return state->scene;
}
const InteractionHelperController::Highlight& InteractionHelperController::highlight() {
  return state->highlight;
}

InteractionHelperController::RecordPtr InteractionHelperController::GetInteractionHelper(
    const std::string& id) {
  for (const auto& r : state->records) {
    if (r && r->id == id) return r;
  }
  return nullptr;
}

// An id already queued is ignored, which includes the tour now on show. With A at the back and B
// waiting, a request for C gives C, B, A and starts nothing; processing starts here just when the
// new id is the sole entry.
void InteractionHelperController::StartInteractionHelperProcedure(const std::string& id) {
  auto& q = state->queue;
  if (std::find(q.begin(), q.end(), id) != q.end()) return;
  q.push_front(id);
  if (q.size() == 1) StartInteractionHelperProcedure();
}

// Reads the back entry without popping it. SkipProcedure, HideHelperProcedure or
// CompleteHelperProcedure removes it later and moves on to the next.
void InteractionHelperController::StartInteractionHelperProcedure() {
  auto& q = state->queue;
  if (q.empty()) {
    state->running = false;
    return;
  }
  state->running = true;
  const std::string id = q.back();
  RecordPtr record = GetInteractionHelper(id);
  auto& tour = TourFor(id);
  if (!record) {
    // Before the tour list has arrived the id waits for it; a list without the id skips.
    if (state->records.empty()) return;
    Skip(id, "no such record");
    return;
  }
  tour.name = record->name;
  // Each run takes a new number, so a reply made for run 4 is ignored once run 5 has begun, even
  // if both are for the same id.
  const uint64_t request = ++state->request;
  std::weak_ptr<int> life = state->life;
  // The queue check is needed besides the number: skipping the last entry empties the queue and
  // returns before a new number is taken, so the number alone would still match.
  auto stillWanted = [life, request, id] {
    return !life.expired() && state->request == request && !state->queue.empty() &&
           state->queue.back() == id;
  };
  auto onText = [stillWanted, id](std::optional<std::string> text) {
    if (!stillWanted()) return;
    // Stays as the logged reason when the reply carries no text; Read gets its address to report a
    // parse error instead.
    std::string error = "no text";
    std::optional<InteractionHelperProcedure> parsed;
    if (text) parsed = InteractionHelperFormat::Read(*text, &error);
    if (!parsed) {
      engine::Log::Warning("Tour " + id + " is unreadable: " + error);
      Skip(id, "unreadable text");
      return;
    }
    if (parsed->steps.empty()) {
      Skip(id, "no steps");
      return;
    }
    const bool edit = state->adminEditMode;
    const auto& platforms = parsed->supportedPlatforms;
    const bool platformListed =
        std::find(platforms.begin(), platforms.end(), currentPlatform()) != platforms.end();
    const LevelMode mode = CurrentLevelMode();
    // Edit mode shows a tour whatever it lists. Otherwise both the platform and the current mode
    // must be listed, and when both are missing the platform is the reason logged.
    const bool show = edit || (platformListed && Lists(parsed->supportedModes, mode));
    if (!show) {
      Skip(id, platformListed ? "mode not listed" : "platform not listed");
      return;
    }
    auto procedure = std::make_shared<InteractionHelperProcedure>(std::move(*parsed));
    procedure->id = id;
    // Set before StartProcedure, so that a call back into this controller from the first step
    // finds this tour as the current one.
    state->current = procedure;
    auto& tour = TourFor(id);
    tour.shown = true;
    tour.skipped = false;
    tour.skipReason.clear();
    procedure->StartProcedure(0);
    // Starting may already have ended or replaced the tour, and then no step is logged. The index
    // counts from 0 and the log from 1, so the first step is logged as 1.
    if (state->current == procedure)
      TourFor(id).stepsSeen.push_back(procedure->currentStepIndex() + 1);
  };
  auto onProgress = [stillWanted, id, record, onText](std::optional<float> progress) {
    if (!stillWanted()) return;
    // A failed or empty read counts as a tour never opened.
    const float value = progress.value_or(0.0f);
    // A stored 0.75 opens the tour again from its first step, while 1 skips it as finished unless
    // guides are forced on or edit mode is active.
    if (value < 1 || state->forceGuidesOn || state->adminEditMode) {
      if (!state->platform.getText) {
        onText(record->json_text);
        return;
      }
      state->platform.getText(record, onText);
    } else {
      Skip(id, "finished");
    }
  };
  // Authors get the tour whatever progress is stored, so the read is left out and 0 stands in for
  // it.
  if (state->adminEditMode || !state->platform.getProgress) {
    onProgress(0.0f);
  } else {
    state->platform.getProgress(id, onProgress);
  }
}

// Drops the back entry and processes the next. The current tour is not touched here, so hiding one
// goes through HideHelperProcedure.
void InteractionHelperController::SkipProcedure() {
  if (!state->queue.empty()) state->queue.pop_back();
  StartInteractionHelperProcedure();
}

// Edit mode writes and logs nothing, so an author's stepping does not count as progress. Otherwise
// the value is logged even without a platform callback to store it.
void InteractionHelperController::UpdateProgress(const std::string& id, float progress) {
  if (state->adminEditMode) return;
  TourFor(id).progressWritten.push_back(progress);
  if (state->platform.putProgress) state->platform.putProgress(id, progress);
}

namespace {
// Logs the step just reached and writes the share of steps before it: at index 1 of 4 the log gets
// 2 and the progress is 0.25. The cast avoids an integer division, which would give 0. Both
// callers turn away tours without steps first.
void AfterStep() {
  auto tour = state->current;
  if (!tour) return;
  // A tour without an id has no record to write progress for.
  if (!tour->id.empty()) {
    TourFor(tour->id).stepsSeen.push_back(tour->currentStepIndex() + 1);
    InteractionHelperController::UpdateProgress(
        tour->id, static_cast<float>(tour->currentStepIndex()) / tour->totalSteps());
  }
}
}  // namespace

void InteractionHelperController::NextStep() {
  auto tour = state->current;
  if (!tour || tour->steps.empty()) return;
  tour->NextStep();
  // The step may have ended this tour and started another. AfterStep reads the current tour, so
  // without this check it would log a step for the wrong one.
  if (state->current == tour) AfterStep();
}

// Going back also writes progress, so the stored value can fall: from index 2 to 1 of 4 it drops
// from 0.5 to 0.25.
void InteractionHelperController::PreviousStep() {
  auto tour = state->current;
  if (!tour || tour->steps.empty()) return;
  tour->PreviousStep();
  if (state->current == tour) AfterStep();
}

void InteractionHelperController::CompleteHelperProcedure() {
  auto tour = state->current;
  if (!tour) return;
  auto& q = state->queue;
  // The entry is searched for by id, not popped from the back, since the tour on show need not be
  // the one being processed.
  auto it = std::find(q.begin(), q.end(), tour->id);
  if (it != q.end()) q.erase(it);
  if (!tour->id.empty()) UpdateProgress(tour->id, 1);
  // The queue is processed once, below, not by the hide as well.
  state->completing = true;
  HideHelperProcedure();
  state->completing = false;
  StartInteractionHelperProcedure();
}

void InteractionHelperController::HideHelperProcedure() {
  auto tour = state->current;
  if (tour) {
    tour->Leave();
    // Hiding releases the tour's queue entry, so later requests are processed.
    auto& q = state->queue;
    // Pops the back entry just when it belongs to this tour; hiding an authored tour must not
    // discard another tour's request.
    if (!q.empty() && q.back() == tour->id) q.pop_back();
  }
  state->current.reset();
  if (state->highlight.active) HideHighlight();
  if (state->scene.hideSlide) state->scene.hideSlide();
  // Hiding a tour without an id leaves the queue waiting, and CompleteHelperProcedure starts the
  // next tour itself.
  if (!state->completing && tour && !tour->id.empty() && !state->queue.empty())
    StartInteractionHelperProcedure();
  if (state->queue.empty()) state->running = false;
}

// Without a lookup callback or a match, the miss is logged as an empty entry and the old highlight
// fades out, so it does not keep pointing at the previous step's element.
void InteractionHelperController::HighlightUIElement(const std::string& path) {
  auto& find = state->scene.findUIElement;
  auto target = find ? find(path) : std::nullopt;
  if (!target) {
    if (state->current && !state->current->id.empty()) {
      TourFor(state->current->id).highlights.push_back(std::nullopt);
    }
    HideHighlight();
    return;
  }
  HighlightUIElement(*target);
}

void InteractionHelperController::HighlightUIElement(const HighlightTarget& target) {
  HighlightRoot root = state->scene.root ? state->scene.root() : HighlightRoot{};
  HighlightLayout layout;
  // When no layout can be computed, the highlight on screen and the log stay as they were.
  if (!ComputeHighlight(target, root, state->isVR, state->limits, layout)) return;
  auto& h = state->highlight;
  h.inited = true;
  // A highlight asked during a hide fade keeps the objects up.
  h.fadingOut = false;
  const bool circle = layout.shape == HighlightShape::Circle;
  // A highlight that is fading out still counts as active until FinishHideFade, so a new target in
  // that time takes this sliding branch.
  if (h.active) {
    // Already up: everything slides to its new place, without fading.
    h.tweens = {{"circle position", 0.5f, 0, "ease-in-out cubic"},
                {"shade position", 0.5f, 0, "ease-in-out cubic"},
                {"circle size", 0.5f, 0, "ease-in-out cubic"},
                {"rectangle size", 0.5f, 0, "ease-in-out cubic"}};
  } else {
    h.active = true;
    h.visible = true;
    // Comes up: the cut-out grows after half a second while the whole fades in.
    if (circle) {
      h.tweens = {{"circle size", 0.6f, 0.5f, "ease-out cubic"}};
    } else {
      h.tweens = {{"circle size", 0.3f, 0.5f, "ease-out cubic"},
                  {"rectangle size", 0.5f, 0.5f, "ease-out cubic"}};
    }
    h.tweens.push_back({"alpha", 0.5f, 0, "ease-out cubic"});
  }
  h.layout = layout;
  h.alpha = 1;
  if (state->current && !state->current->id.empty()) {
    TourFor(state->current->id).highlights.push_back(layout);
  }
}

// Starts the fade alone. The highlight stays active and visible until FinishHideFade, and one that
// was never set up is left untouched.
void InteractionHelperController::HideHighlight() {
  auto& h = state->highlight;
  if (!h.inited) return;
  h.fadingOut = true;
  h.alpha = 0;
  h.tweens = {{"alpha", 0.5f, 0, "ease-in quintic"}};
}

void InteractionHelperController::FinishHideFade() {
  auto& h = state->highlight;
  // A new highlight clears the flag, so the end of a cancelled fade does not switch off the
  // objects now in use.
  if (!h.fadingOut) return;
  h.fadingOut = false;
  h.active = false;
  h.visible = false;
}

// ---- authoring

void InteractionHelperController::AddInteractionHelper(const std::string& title) {
  if (!state->userIsAdmin || title.empty()) return;
  // The old tour has to leave its step before it is replaced, as nothing here refers to it
  // afterwards.
  if (state->current) state->current->Leave();
  state->current = std::make_shared<InteractionHelperProcedure>(title);
  if (state->scene.prompt) state->scene.prompt("Add Step");
}

void InteractionHelperController::CloneInteractionHelper() {
  if (!state->userIsAdmin || !state->current) return;
  auto source = state->current;
  source->Leave();
  state->current = source->Clone();
  // Steps the clone directly, not through the controller's NextStep, so no step is logged and no
  // progress is written.
  state->current->NextStep();
  if (state->scene.toast)
    state->scene.toast("Procedure cloned! You are now editing the cloned procedure.");
}

void InteractionHelperController::UpdateInteractionHelper() {
  if (!state->current) return;
  // Only a member of the tours' app may write a tour; a refused save says so.
  if (!state->userIsAdmin) {
    engine::Log::Warning("Save Interaction Helper refused: the user is not an administrator");
    return;
  }
  auto tour = state->current;
  auto& dialog = state->scene.saveDialog;
  if (dialog) dialog("Saving...", "");
  std::weak_ptr<int> life = state->life;
  auto onError = [life](std::string error) {
    if (life.expired() || error.empty()) return;
    if (state->scene.saveDialog) state->scene.saveDialog("Try Again", error);
  };
  // An id that is not in the loaded list gives null as well, and such a tour is saved as a new
  // record.
  RecordPtr loaded = tour->id.empty() ? nullptr : GetInteractionHelper(tour->id);
  // The loaded record changes only with the platform's reply: a failed save keeps it.
  auto record = loaded ? std::make_shared<WebPlatform::ResourceData>(*loaded)
                       : std::make_shared<WebPlatform::ResourceData>();
  record->name = tour->RecordName();
  record->json_text = InteractionHelperFormat::Write(*tour);
  if (loaded) {
    // The id is copied because the reply can come after the current tour has changed; it finds the
    // list entry to replace.
    const std::string id = tour->id;
    auto onReply = [life, id](RecordPtr reply) {
      if (life.expired() || !reply) return;
      for (auto& r : state->records) {
        if (r && r->id == id) r = reply;
      }
      if (state->scene.saveDialog) state->scene.saveDialog("Saved", "");
      // Queues the saved tour for showing. If its id is still in the queue, this call does
      // nothing.
      StartInteractionHelperProcedure(reply->id);
    };
    if (state->platform.updateRecord) state->platform.updateRecord(record, onReply, onError);
    return;
  }
  // An updated record keeps these from its copy, but a new one needs them set: Start drops records
  // of another type when it loads the list.
  record->resource_type = kResourceType;
  record->app_id = state->tourAppId;
  auto onReply = [life](RecordPtr reply) {
    if (life.expired() || !reply) return;
    state->records.push_back(reply);
    if (state->scene.saveDialog) state->scene.saveDialog("Saved", "");
    StartInteractionHelperProcedure(reply->id);
  };
  if (state->platform.createRecord) state->platform.createRecord(record, onReply, onError);
}

void InteractionHelperController::DeleteInteractionHelper() {
  if (!state->userIsAdmin || !state->current) return;
  // Looked up before hiding, which clears the current tour and with it the id.
  RecordPtr record = GetInteractionHelper(state->current->id);
  HideHelperProcedure();
  if (!record || !state->platform.deleteRecord) return;
  std::weak_ptr<int> life = state->life;
  const std::string id = record->id;
  state->platform.deleteRecord(
      record,
      [life, id] {
        if (life.expired()) return;
        // The entry leaves the local list after the platform confirms the deletion, so a failed
        // one keeps the tour available.
        std::erase_if(state->records, [&](const RecordPtr& r) { return r && r->id == id; });
      },
      [life](std::string error) {
        if (life.expired() || error.empty()) return;
        if (state->scene.toast) state->scene.toast(error);
      });
}

}  // namespace Quorvanta
