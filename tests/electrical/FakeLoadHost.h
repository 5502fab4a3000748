#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "electrical/build/EMSLoadHost.h"

namespace Quorvanta::Electrical::testing {

// The loader as the model's stages see it: records the stages and fatal errors, answers
// the definition fetch at once with a text or an error, and keeps initial-actions fetches
// waiting until the test answers them.
class FakeLoader : public IEMSLoadHost {
 public:
  struct Stage {
    std::string bucket;
    engine::Delegate<> run;
    std::function<float()> progress;
    float weight = 0.0f;
  };
  struct Fatal {
    std::string message;
    engine::Delegate<> retry;
  };
  struct Fetch {
    InitialActionsDocument document;
    engine::Delegate<const std::string&> onText;
    engine::Delegate<const std::string&> onError;
  };

  std::vector<Stage> stages;
  std::vector<Fatal> fatals;
  bool hasDocument = true;
  std::string text;
  std::string error;
  std::vector<InitialActionsDocument> initDocuments;
  std::string region = "us";
  // Initial-actions fetches not answered yet, in the order they were asked.
  std::vector<Fetch> fetches;
  std::vector<std::string> fetchedIds;

  void AddLoadingObject(const std::string& bucket, engine::Delegate<> run,
                        std::function<float()> progress, float weight) override {
    stages.push_back({bucket, std::move(run), std::move(progress), weight});
  }
  void HandleFatalError(const std::string& message, engine::Delegate<> retry) override {
    fatals.push_back({message, std::move(retry)});
  }
  bool FetchSystemDefinition(engine::Delegate<const std::string&> onText,
                             engine::Delegate<const std::string&> onError) override {
    if (!hasDocument) return false;
    if (!error.empty()) {
      onError(error);
    } else {
      onText(text);
      onError(std::string());  // the platform client's "no error" after a success
    }
    return true;
  }
  std::vector<InitialActionsDocument> InitialActionsDocuments() override { return initDocuments; }
  std::string ActivityRegion() override { return region; }
  void FetchInitialActions(const InitialActionsDocument& document,
                           engine::Delegate<const std::string&> onText,
                           engine::Delegate<const std::string&> onError) override {
    fetchedIds.push_back(document.id);
    fetches.push_back({document, std::move(onText), std::move(onError)});
  }

  // Answers the waiting fetch of document `id` with a text (and the "no error" after it)
  // or with an error.
  void AnswerText(const std::string& id, const std::string& answer) {
    Fetch fetch = Take(id);
    fetch.onText(answer);
    fetch.onError(std::string());
  }
  void AnswerError(const std::string& id, const std::string& failure) { Take(id).onError(failure); }
  std::vector<std::string> FatalMessages() const {
    std::vector<std::string> messages;
    for (const auto& f : fatals)
      messages.push_back(f.message);
    return messages;
  }
  const Stage* Find(const std::string& bucket) const {
    for (const auto& s : stages) {
      if (s.bucket == bucket) return &s;
    }
    return nullptr;
  }

 private:
  Fetch Take(const std::string& id) {
    for (auto it = fetches.begin(); it != fetches.end(); ++it) {
      if (it->document.id == id) {
        Fetch fetch = std::move(*it);
        fetches.erase(it);
        return fetch;
      }
    }
    return {};
  }
};

}  // namespace Quorvanta::Electrical::testing
