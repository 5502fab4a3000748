/*
 * Gives scene-format tests a common fixture that resets the world and the static reader and writer
 * state around each test. SetUp prepares the engine before the scene state, and TearDown goes the
 * opposite way. The helpers parse text, load fixtures, read single entries and run frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/format/SerializeDeserialize.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/runtime/Player.h"
#include "engine/serial/Json.h"
#include "engine/serial/ObjectReader.h"
#include "tests/engine/core/EngineTest.h"

namespace scenetest {

// A fresh world and fresh scene-format state for every test.
class SceneTest : public engine::testing::EngineTest {
 protected:
  using SD = Quorvanta::SerializeDeserialize;

  void SetUp() override {
    EngineTest::SetUp();
    ResetSceneState();
  }
  void TearDown() override {
    ResetSceneState();
    EngineTest::TearDown();
  }

  static void ResetSceneState() {
    SD::CleanStaticVars();
    SD::IsLoading(false);
    // The set is static, so types that one test adds would otherwise be skipped in the next.
    SD::doNotSerializeTypes.clear();
  }

  static engine::Json Parse(const std::string& text) {
    engine::Json json;
    std::string error;
    // The expectation does not stop the test: after malformed text the caller still gets a value
    // back.
    EXPECT_TRUE(engine::ParseJson(text, 60, json, &error)) << error;
    return json;
  }

  static std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/scene/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    // Binary mode keeps the file's bytes unchanged; a missing file gives an empty string after the
    // recorded failure.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Reads one entry alone through the shared settings, as the time-sliced reader does.
  template <class T>
  static engine::Ref<T> ReadEntry(const engine::Json& entry) {
    // The settings are shared, but each call makes its own reader.
    engine::ObjectReader reader(*SD::settings());
    engine::Ref<T> result;
    reader.ReadRoot(entry, engine::TypeOf<engine::Ref<T>>(), &result);
    return result;
  }
  template <class T>
  static engine::Ref<T> ReadEntry(const std::string& text) {
    return ReadEntry<T>(Parse(text));
  }
  template <class T>
  static engine::Ref<T> ReadEntry(const char* text) {
    return ReadEntry<T>(Parse(text));
  }

  static void RunFrames(int frames) { engine::Player::Run(frames); }
};

}  // namespace scenetest
