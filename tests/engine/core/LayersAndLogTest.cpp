/*
 * Checks the layer name table, layer masks, the range check on an object's layer, and the log's
 * formatting and entries. The layer and log-entry tests run on the EngineTest fixture and read its
 * log, while the format cases need no world and use a plain TEST. Names given through SetLayerName
 * end at Engine::Reset; those given through SetProjectLayer outlive it, except where a built-in
 * name already holds the layer.
 */
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

class LayersAndLogTest : public EngineTest {};

TEST_F(LayersAndLogTest, LayersHaveBuiltInNamesAndSettableOnes) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("Scratch"), -1);
  EXPECT_TRUE(Layers::SetLayerName(30, "Scratch"));
  EXPECT_FALSE(Layers::SetLayerName(5, "Other"));
  EXPECT_FALSE(Layers::SetLayerName(32, "Out"));
  EXPECT_EQ(Layers::NameToLayer("Scratch"), 30);
  EXPECT_EQ(Layers::LayerToName(30), "Scratch");
  EXPECT_EQ(Layers::LayerToName(40), "");
  // Default is layer 0 and UI layer 5, hence bits 0 and 5; the unknown name adds no bit and does
  // not fail the call.
  EXPECT_EQ(Layers::GetMask({"Default", "UI", "Unknown"}).value, 0b100001);
  EXPECT_EQ(Layers::GetMaskExcept({"UI"}).value, ~0b100000);
  // 768 is 512 + 256, that is bits 9 and 8.
  EXPECT_TRUE(LayerMask(768).Contains(9));
  Engine::Reset();  // a fresh world has only the built-in and the program's names
  EXPECT_EQ(Layers::NameToLayer("Scratch"), -1);
  Layers::SetProjectLayer(31, "Program layer");
  Layers::SetProjectLayer(5, "Not over UI");
  Engine::Reset();
  EXPECT_EQ(Layers::NameToLayer("Program layer"), 31);
  EXPECT_EQ(Layers::LayerToName(5), "UI");
  Layers::SetProjectLayer(31, "");
}

TEST_F(LayersAndLogTest, ObjectLayerIsChecked) {
  SceneObject* a = SceneObject::Create("a");
  a->layer(Layers::NameToLayer("Water"));
  EXPECT_EQ(a->layer(), 4);
  // An out-of-range layer is refused with an error, and the object keeps layer 4.
  a->layer(32);
  EXPECT_EQ(a->layer(), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "between 0 and 31"));
}

TEST(LogFormat, CompositeFormatsFillPlaceholders) {
  // Without a format, 2/3 prints with 7 digits as a float and 15 as a double. A positive width
  // pads on the left, a negative one on the right.
  const struct {
    std::string expected, actual;
  } cases[] = {
      {"a 1 b", Log::Format("a {0} b", 1)},
      {"x=2, y=hello", Log::Format("x={1}, y={0}", "hello", 2)},
      {"0.6666667", Log::Format("{0}", 2.0f / 3.0f)},
      {"0.666666666666667", Log::Format("{0}", 2.0 / 3.0)},
      {"2.50", Log::Format("{0:F2}", 2.5f)},
      {"1,234.50", Log::Format("{0:N2}", 1234.5)},
      {"007", Log::Format("{0:D3}", 7)},
      {"True False", Log::Format("{0} {1}", true, false)},
      {"[   ab|cd  ]", Log::Format("[{0,5}|{1,-4}]", "ab", "cd")},
      {"{0} {x}", Log::Format("{{0}} {x}", 1)},
      {"{5}", Log::Format("{5}", 1)},  // a missing argument stays as written
      {"unclosed {0", Log::Format("unclosed {0", 1)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

TEST_F(LayersAndLogTest, LogLinesCarryLevelAndContext) {
  SceneObject* a = SceneObject::Create("context");
  Log::WarningFormat(a, "value {0}", 3);
  Log::Exception(std::runtime_error("boom"));
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].message, "value 3");
  EXPECT_EQ(entries[0].context.get(), a);
  EXPECT_EQ(entries[0].contextName, "context");
  EXPECT_EQ(entries[1].level, LogLevel::Exception);
  EXPECT_EQ(entries[1].message, "boom");
}

}  // namespace
}  // namespace engine::testing
