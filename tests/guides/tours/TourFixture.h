/*
 * Runs the static tour controller against a platform and a scene made of lambdas, so tests can
 * feed it tours and look at what it asks for. A test usually adds records first and then calls
 * StartController, which hands both sets of callbacks over. The callbacks read the fixture's
 * members at the moment they are called, so texts, elements, deferred and failWrites may still be
 * changed after the start. Saves, progress writes, prompts and messages are logged in vectors for
 * the test to compare.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "guides/tours/InteractionHelperController.h"
#include "guides/tours/InteractionHelperProcedure.h"
#include "guides/tours/InteractionHelperSlideView.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::test {

namespace Tours = UI::ResourceUI::InteractionHelper;

// A platform held in memory: records, per-id progress (absent: the read fails), texts
// (absent: the fetch fails). Replies wait in `pending` when `deferred` is set.
class TourFixture : public engine::testing::EngineTest {
 protected:
  using Controller = InteractionHelperController;

  void SetUp() override {
    EngineTest::SetUp();
    // The controller is static and outlives a single test, so whatever an earlier test left
    // running is stopped first.
    Controller::Stop();
  }
  void TearDown() override {
    // The callbacks capture this fixture, so the controller is stopped while the members they use
    // still exist.
    Controller::Stop();
    EngineTest::TearDown();
  }

  // A tour of `steps` slide steps, for every platform and mode unless told.
  static std::string TourText(int steps, std::vector<int> platforms = {1, 2, 3, 4, 0},
                              std::vector<int> modes = {0, 1, 2, 3}) {
    Tours::InteractionHelperProcedure tour("Tour");
    for (int i = 0; i < steps; ++i) {
      tour.steps.push_back(
          std::make_shared<Tours::InteractionHelperSlideStep>("step " + std::to_string(i), ""));
    }
    // A new tour already lists every platform and mode. Without clearing, the given numbers would
    // be appended to those defaults.
    tour.supportedPlatforms.clear();
    for (int p : platforms)
      tour.supportedPlatforms.push_back(static_cast<Tours::Platform>(p));
    tour.supportedModes.clear();
    for (int m : modes)
      tour.supportedModes.push_back(static_cast<Tours::LevelMode>(m));
    return Tours::InteractionHelperFormat::Write(tour);
  }

  // An id without a text or progress value stays out of that map, and the matching read then
  // answers with nothing. Adding the same id twice lists two records that share one text and one
  // progress value.
  void AddRecord(const std::string& id, std::optional<std::string> text,
                 std::optional<float> progressValue = 0.0f) {
    auto record = std::make_shared<WebPlatform::ResourceData>();
    record->id = id;
    record->name = "Tour " + id;
    record->resource_type = Controller::kResourceType;
    records.push_back(record);
    if (text) texts[id] = *text;
    if (progressValue) progress[id] = *progressValue;
  }

  void StartController(bool admin = false) {
    member = admin;
    Controller::Platform p;
    p.getMembership = [this](std::function<void(bool)> done) { done(member); };
    p.listRecords = [this](const std::string&, auto done) {
      // A copy, so the extra UIData record is part of each reply without piling up in `records`.
      auto list = records;
      auto other = std::make_shared<WebPlatform::ResourceData>();
      other->id = "other";
      other->resource_type = "UIData";
      list.push_back(other);
      done(list);
    };
    p.getProgress = [this](const std::string& id, std::function<void(std::optional<float>)> done) {
      ++progressReads;
      auto it = progress.find(id);
      std::optional<float> value;
      if (it != progress.end()) value = it->second;
      // The value was looked up at the time of the request, so a reply run later from `pending`
      // carries it even if `progress` has changed since.
      if (deferred) {
        pending.push_back([done, value] { done(value); });
      } else {
        done(value);
      }
    };
    p.putProgress = [this](const std::string& id, float value) { writes.push_back({id, value}); };
    p.getText = [this](const Controller::RecordPtr& r,
                       std::function<void(std::optional<std::string>)> done) {
      auto it = texts.find(r->id);
      done(it == texts.end() ? std::nullopt : std::optional<std::string>(it->second));
    };
    p.updateRecord = [this](const Controller::RecordPtr& r, auto reply, auto error) {
      // Logged before the outcome is decided, so refused writes are in `sent` too.
      sent.push_back(r);
      if (failWrites) {
        error("server said no");
      } else {
        // The reply is a separate object, as one parsed from a server's answer would be, not the
        // pointer that was sent.
        reply(std::make_shared<WebPlatform::ResourceData>(*r));
      }
    };
    p.createRecord = [this](const Controller::RecordPtr& r, auto reply, auto error) {
      sent.push_back(r);
      if (failWrites) {
        error("server said no");
        return;
      }
      auto copy = std::make_shared<WebPlatform::ResourceData>(*r);
      // Only the reply gets the new id; the record in `sent` keeps the one it arrived with.
      copy->id = "new";
      reply(copy);
    };
    p.deleteRecord = [this](const Controller::RecordPtr& r, auto done, auto error) {
      sent.push_back(r);
      if (failWrites) {
        error("server said no");
      } else {
        done();
      }
    };
    Controller::Scene s;
    s.showSlide = [this] {
      view.ShowSlideStep();
      view.SetLayout();
    };
    s.hideSlide = [this] { view.HideSlideView(); };
    s.prompt = [this](const std::string& name) { prompts.push_back(name); };
    s.toast = [this](const std::string& text) { toasts.push_back(text); };
    s.saveDialog = [this](const std::string& st, const std::string& text) {
      dialog.push_back(st + (text.empty() ? "" : ": " + text));
    };
    s.findUIElement = [this](const std::string& path) -> std::optional<Tours::HighlightTarget> {
      auto it = elements.find(path);
      if (it == elements.end()) return std::nullopt;
      return it->second;
    };
    s.root = [] {
      Tours::HighlightRoot root;
      root.width = 1920;
      root.height = 1080;
      return root;
    };
    Controller::Start(std::move(p), std::move(s), "tour-app");
  }

  // -100 means no tour at all, which keeps it apart from -1, the index of a tour that has no
  // current step.
  int Index() const {
    auto tour = Controller::currentProcedure();
    return tour ? tour->currentStepIndex() : -100;
  }
  std::string CurrentId() const {
    auto tour = Controller::currentProcedure();
    return tour ? tour->id : std::string("<none>");
  }

  static Tours::HighlightTarget Target(float w, float h, float x = 500, float y = 400) {
    Tours::HighlightTarget t;
    t.width = w;
    t.height = h;
    // x and y are the centre, and the corners run bottom left, top left, top right, bottom right
    // with y pointing up. Target(100, 60) spans 450 to 550 across and 370 to 430 up.
    t.corners = {engine::Vector3{x - w / 2, y - h / 2, 0}, engine::Vector3{x - w / 2, y + h / 2, 0},
                 engine::Vector3{x + w / 2, y + h / 2, 0},
                 engine::Vector3{x + w / 2, y - h / 2, 0}};
    return t;
  }

  std::vector<Controller::RecordPtr> records;
  std::map<std::string, std::string> texts;
  std::map<std::string, float> progress;
  std::map<std::string, Tours::HighlightTarget> elements;
  std::vector<std::pair<std::string, float>> writes;
  std::vector<Controller::RecordPtr> sent;
  std::vector<std::string> prompts, toasts, dialog;
  std::vector<std::function<void()>> pending;
  Tours::InteractionHelperSlideView view;
  // The answer to getMembership. StartController overwrites it from its argument.
  bool member = false;
  bool deferred = false;
  bool failWrites = false;
  int progressReads = 0;
};

}  // namespace Quorvanta::test
