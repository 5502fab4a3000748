#pragma once

#include <string>
#include <vector>

#include "platform/WebPlatformDatum.h"

namespace Quorvanta::WebPlatform {

struct ProgressUpdate {
  std::string activity_item_id;
  bool locked = false;
  bool completed = false;
};

// The result of one learning resource.
class Attempt : public WebPlatformDatum {
 public:
  Attempt() = default;
  Attempt(std::string versionId, float percentComplete, float scoreValue, std::string answersJson)
      : learning_resource_version_id(std::move(versionId)),
        percent_complete(percentComplete),
        score(scoreValue),
        answers(std::move(answersJson)) {}

  std::string learning_resource_version_id;
  // Shares of 0 to 1.
  float percent_complete = 0.0f;
  float score = 0.0f;
  // JSON text of the answer attempts.
  std::string answers;
  bool in_progress = false;
  bool ignore = false;
  std::vector<ProgressUpdate> progress_updates;
};

// The per-user progress of a guided tour, kept by the platform.
class InteractionHelperProgress : public Datum {
 public:
  std::string resource_data_id;
  float percent_complete = 0.0f;
};

}  // namespace Quorvanta::WebPlatform
