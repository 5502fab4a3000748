#include "tests/core/format/scene/SceneFuzzDriver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/format/SerializeDeserialize.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/Json.h"

namespace scenetest {

namespace {

using SD = Quorvanta::SerializeDeserialize;

// The scene read at once, in a fresh world, and written again; empty when it does not read.
std::string ReadAtOnceAndWrite(std::string_view text) {
  engine::Engine::Reset();
  if (!SD::DeserializeScene(text, /*loadAsync=*/false)) return {};
  engine::Player::Run(2);
  return SD::SerializeScene(engine::SceneManager::GetActiveScene());
}

// True when the text was read to its end.
bool ReadTimeSliced(std::string_view text) {
  engine::Engine::Reset();
  if (!SD::DeserializeScene(text, /*loadAsync=*/true)) return false;
  return engine::Player::RunUntil([] { return !SD::IsLoading(); }, 16);
}

// Equal documents, numbers within single-precision drift: world poses pass through the
// parents' inverse on reading, so a child's position may move in its last digits.
bool SameDocument(const engine::Json& a, const engine::Json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>();
    const double y = b.get<double>();
    if (x == y || (std::isnan(x) && std::isnan(y))) return true;
    return std::abs(x - y) <= 1e-5 * std::max({1.0, std::abs(x), std::abs(y)});
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end(); ++i, ++j) {
      if (i.key() != j.key() || !SameDocument(*i, *j)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (size_t k = 0; k < a.size(); ++k) {
      if (!SameDocument(a[k], b[k])) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

std::string FuzzSceneReader(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture quiet;
  const std::string written = ReadAtOnceAndWrite(text);
  ReadTimeSliced(text);
  std::string failure;
  if (!written.empty()) {
    // Read the same way as the first time, the written text gives the same document.
    const std::string rewritten = ReadAtOnceAndWrite(written);
    const engine::Json first = engine::Json::parse(written, nullptr, false);
    const engine::Json second = engine::Json::parse(rewritten, nullptr, false);
    if (rewritten.empty()) {
      failure = "the written scene does not read: " + written;
    } else if (first.is_discarded() || second.is_discarded() || !SameDocument(first, second)) {
      failure = "the written scene reads back as another: " + written + " became " + rewritten;
    } else if (!ReadTimeSliced(written)) {
      failure = "the written scene does not read time-sliced: " + written;
    }
  }
  engine::Engine::Reset();
  SD::CleanStaticVars();
  SD::IsLoading(false);
  return failure;
}

}  // namespace scenetest
