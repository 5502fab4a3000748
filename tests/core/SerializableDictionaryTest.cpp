/*
 * Round-trips dictionaries through FieldJson text, in which a dictionary is two parallel lists,
 * "keys" and "values", and exercises the map operations directly. The registration block gives the
 * two named dictionaries, and the record that holds one, their reflected types. The serialization
 * tests then write with ToJson or start from literal text, and read with FromJsonOverwrite. Most
 * targets already hold entries, so a load that merged instead of replacing would show up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/SerializableDictionary.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/FieldJson.h"

namespace Quorvanta::Tests {

// Named dictionaries, as the records that hold them declare them.
class TextDictionary : public SerializableDictionary<std::string, std::string> {};
class NumberDictionary : public SerializableDictionary<int32_t, float> {};
struct DictionaryHolder {
  std::string name;
  NumberDictionary numbers;
};

}  // namespace Quorvanta::Tests

QV_REGISTER_TYPES(SerializableDictionaryTestTypes) {
  using namespace Quorvanta::Tests;
  Quorvanta::RegisterSerializableDictionary<TextDictionary>("Quorvanta.Tests.TextDictionary",
                                                            Quorvanta::kSystemModule, registry);
  Quorvanta::RegisterSerializableDictionary<NumberDictionary>("Quorvanta.Tests.NumberDictionary",
                                                              Quorvanta::kSystemModule, registry);
  engine::RegisterStruct<DictionaryHolder>("Quorvanta.Tests.DictionaryHolder",
                                           Quorvanta::kSystemModule, registry)
      .Field("name", &DictionaryHolder::name)
      .Field("numbers", &DictionaryHolder::numbers);
}

namespace Quorvanta::Tests {
namespace {

using engine::FieldJson;

// Copies the pairs in enumeration order, so comparing two results checks the order as well as the
// content.
std::vector<std::pair<std::string, std::string>> Entries(const TextDictionary& d) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : d)
    entries.emplace_back(key, value);
  return entries;
}

TEST(SerializableDictionaryTest, SaveThenLoadRestoresTheEntriesInEnumerationOrder) {
  TextDictionary saved;
  saved.Add("voltage", "120");
  saved.Add("amperage", "15");
  saved.Add("phase", "single");

  std::string error;
  const std::string json = FieldJson::ToJson(saved, {}, &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(json, R"({"keys":["voltage","amperage","phase"],"values":["120","15","single"]})");
  // Saving leaves the dictionary's own keys list filled, in the order of the Add calls and not
  // sorted.
  EXPECT_EQ(saved.keys, (std::vector<std::string>{"voltage", "amperage", "phase"}));

  TextDictionary loaded;
  // The text has no such key: loading has to drop this entry, or the comparison with the saved
  // pairs fails.
  loaded.Add("stale", "gone");
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(json, loaded, {}, &error)) << error;
  EXPECT_EQ(Entries(loaded), Entries(saved));
}

TEST(SerializableDictionaryTest, ListsOfDifferentLengthsFailAndLeaveTheDictionaryEmpty) {
  TextDictionary loaded;
  loaded.Add("old", "entry");
  std::string error;
  // Two keys stand against three values. The pairs that would match, a-1 and b-2, are not kept
  // either, and the old entry is gone although the load failed.
  EXPECT_FALSE(FieldJson::FromJsonOverwrite(R"({"keys":["a","b"],"values":["1","2","3"]})", loaded,
                                            {}, &error));
  EXPECT_EQ(error,
            "there are 2 keys and 3 values after deserialization. Make sure that both key and "
            "value types are serializable.");
  EXPECT_EQ(loaded.Count(), 0u);
}

TEST(SerializableDictionaryTest, RepeatedKeyFailsKeepingThePairsBeforeIt) {
  TextDictionary loaded;
  std::string error;
  // Pairs are added in list order until the third one repeats "a". By then a-1 and b-2 are in, and
  // the "3" does not replace the "1". Unlike a length mismatch, this failure leaves a partly
  // filled dictionary.
  EXPECT_FALSE(FieldJson::FromJsonOverwrite(R"({"keys":["a","b","a"],"values":["1","2","3"]})",
                                            loaded, {}, &error));
  EXPECT_EQ(error, "An item with the same key has already been added.");
  EXPECT_EQ(Entries(loaded),
            (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
}

TEST(SerializableDictionaryTest, EmptyDictionaryInsideARecordRoundTrips) {
  DictionaryHolder holder;
  holder.name = "empty";
  const std::string json = FieldJson::ToJson(holder);
  EXPECT_EQ(json, R"({"name":"empty","numbers":{"keys":[],"values":[]}})");

  DictionaryHolder loaded;
  // Empty lists are still data: they must overwrite this entry and not be taken as nothing to
  // load.
  loaded.numbers.Add(1, 2.5f);
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(json, loaded));
  EXPECT_EQ(loaded.numbers.Count(), 0u);

  // The text leaves out "name", so the record keeps the "empty" it got from the load before. Key 3
  // is listed ahead of 1 to tell list order from sorted order.
  ASSERT_TRUE(
      FieldJson::FromJsonOverwrite(R"({"numbers":{"keys":[3,1],"values":[0.5,1.5]}})", loaded));
  EXPECT_EQ(loaded.name, "empty");
  EXPECT_FLOAT_EQ(loaded.numbers.at(3), 0.5f);
  EXPECT_FLOAT_EQ(loaded.numbers.at(1), 1.5f);
  EXPECT_EQ(loaded.numbers.begin()->first, 3) << "list order is the new enumeration order";
}

TEST(SerializableDictionaryTest, DictionaryOperations) {
  TextDictionary d;
  d.Add("a", "1");
  EXPECT_THROW(d.Add("a", "2"), ArgumentError);
  // Indexing inserts a missing key, while Add above throws on one that is present.
  d["b"] = "2";
  std::string value;
  EXPECT_TRUE(d.TryGetValue("b", value));
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(d.TryGetValue("c", value));
  EXPECT_TRUE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a"));
  EXPECT_FALSE(d.ContainsKey("a"));
  EXPECT_THROW(static_cast<void>(d.at("a")), std::out_of_range);
  d.Clear();
  EXPECT_EQ(d.Count(), 0u);
}

}  // namespace
}  // namespace Quorvanta::Tests
