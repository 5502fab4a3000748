#pragma once

#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Tests {

// The platform fixture with a journal of the web callbacks of the requests under test.
class PlatformCallbackTest : public PlatformFixture {
 protected:
  // Every callback in the order it came; progress reports that are not done are left out
  // unless `withRunning` is set.
  std::vector<std::string> outcome;
  bool withRunning = false;

  engine::Delegate<float, bool> Progress() {
    return [this](float p, bool done) {
      if (!done && !withRunning) return;
      outcome.push_back("progress " + std::to_string(p) + (done ? " done" : ""));
    };
  }
  engine::Delegate<std::string> Error() {
    return [this](std::string e) { outcome.push_back("error '" + e + "'"); };
  }
  engine::Delegate<std::string> Finished() {
    return [this](std::string text) { outcome.push_back("finished '" + text + "'"); };
  }
};

}  // namespace Quorvanta::Tests
