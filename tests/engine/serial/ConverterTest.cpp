/*
 * Checks the JSON form of math values, dictionaries and engine object references, and the rules by
 * which a converter is chosen. Tests start from PlainSettings, adjust its converter list and pass
 * it to an ObjectSerializer. The list is searched in order and the first converter that accepts a
 * type is used, unless it hands the value back to the reader with itself excluded. Errors in
 * single members are collected while the rest is still read, so the tests check the error list as
 * well as the result.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/serial/ObjectSerializer.h"
#include "engine/serial/ValueConverters.h"
#include "tests/engine/serial/SerialTestTypes.h"

namespace serialtest {
namespace {

using engine::Json;
using engine::ObjectSerializer;
using engine::SerializerSettings;

// Returns a new object for each call, so a test can change its converters or flags without
// affecting another's settings.
std::shared_ptr<SerializerSettings> PlainSettings() {
  auto s = std::make_shared<SerializerSettings>();
  s->registry = &Types();
  s->converters = engine::ValueConverters();
  return s;
}

template <class T>
std::string Write(const T& value, std::shared_ptr<SerializerSettings> settings = PlainSettings()) {
  return ObjectSerializer(settings).Serialize(value).text;
}

TEST(ValueConverters, WriteTheDocumentForms) {
  engine::Matrix4x4 m;
  m.m01 = 1.0f;
  m.m30 = 2.0f;
  const std::string matrix = Write(m);
  // Calling `rfind` with position 0 can only match at the start, so this is a prefix test. It
  // fixes the member order: m00 to m03 come before m10.
  EXPECT_EQ(matrix.rfind(R"({"m00":0.0,"m01":1.0,"m02":0.0,"m03":0.0,"m10":0.0,)", 0), 0u);
  EXPECT_NE(matrix.find(R"("m30":2.0,"m31")"), std::string::npos);
  EXPECT_EQ(Write(engine::Vector2{1.5f, -2.0f}), R"({"x":1.5,"y":-2.0})");
  // The floats appear in short form: 0.1, not the longer digits that 0.1f shows when widened to
  // double.
  EXPECT_EQ(Write(engine::Vector3{0.1f, 0.2f, 0.3f}), R"({"x":0.1,"y":0.2,"z":0.3})");
  EXPECT_EQ(Write(engine::Vector4{1, 2, 3, 4}), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})");
  EXPECT_EQ(Write(engine::Quaternion{0, 0, 0, 1}), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
  EXPECT_EQ(Write(engine::Color{1, 0.5f, 0, 1}), R"({"r":1.0,"g":0.5,"b":0.0,"a":1.0})");
  EXPECT_EQ(Write(engine::Rect{1, 2, 3, 4}), R"({"x":1.0,"y":2.0,"width":3.0,"height":4.0})");
  // RectOffset holds whole numbers, so no ".0" is written.
  EXPECT_EQ(Write(engine::RectOffset{1, 2, 3, 4}), R"({"left":1,"right":2,"top":3,"bottom":4})");
  engine::Bounds bounds;
  bounds.center = {1, 2, 3};
  bounds.extents = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(Write(bounds),
            R"({"center":{"x":1.0,"y":2.0,"z":3.0},"extents":{"x":0.5,"y":0.5,"z":0.5}})");
  auto argb = PlainSettings();
  // Assigning replaces the whole list, so the standard colour converter cannot match first and
  // write the channels in its own order.
  argb->converters = {engine::MakeColorConverter(engine::ColorOrder::ARGB)};
  EXPECT_EQ(Write(engine::Color{1, 0.5f, 0, 0.25f}, argb), R"({"a":0.25,"r":1.0,"g":0.5,"b":0.0})");
  // No "$type" on converted values, whatever the settings say.
  auto all = PlainSettings();
  all->typeNameHandling = engine::TypeNameHandling::All;
  EXPECT_EQ(Write(engine::Vector2{1, 2}, all), R"({"x":1.0,"y":2.0})");
}

TEST(ValueConverters, ReadMembersInAnyOrderAbsentOnesKeepTheirValue) {
  const ObjectSerializer serializer(PlainSettings());
  auto node = std::make_shared<Node>();
  node->position = {7, 8, 9};
  std::vector<engine::SerialError> errors;
  // Members come out of order, and "1.5" is a text that is accepted as a number. y is absent and
  // keeps the 8 set above, which gives (1.5, 8, 3).
  ASSERT_TRUE(serializer.Populate(R"({"position":{"z":3,"x":"1.5"},"color":{"a":0.5,"g":0.25}})",
                                  *node, &errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(node->position.Equals({1.5f, 8, 3}));
  EXPECT_EQ(node->color.a, 0.5f);
  EXPECT_EQ(node->color.g, 0.25f);
  // The red channel is not in the text, so it keeps the value a new Node starts with.
  EXPECT_EQ(node->color.r, 1.0f);

  auto bounds =
      serializer.Deserialize<engine::Bounds>(R"({"extents":{"x":1,"y":1,"z":1},"center":{"y":2}})");
  ASSERT_TRUE(bounds.ok());
  EXPECT_TRUE(bounds.value->center.Equals({0, 2, 0}));
  EXPECT_TRUE(bounds.value->extents.Equals({1, 1, 1}));

  // A value of the wrong kind is an error of that member only.
  ASSERT_TRUE(serializer.Populate(R"({"position":[1,2,3],"name":"n","color":{"r":"red"}})", *node,
                                  &errors));
  // One error is for the array given as a position and one for the text given as a channel. The
  // name between them is still read, and the position stays as the first read left it.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(node->name, "n");
  EXPECT_TRUE(node->position.Equals({1.5f, 8, 3}));
}

TEST(ValueConverters, DictionariesAsEntriesOrAsObjects) {
  auto node = std::make_shared<Node>();
  node->counts = {{"one", 1}, {"two", 2}};
  node->named.insert_or_assign("k", 5);
  const ObjectSerializer serializer(PlainSettings());
  // Parsed again so that the two members can be compared by themselves, whatever else the node
  // writes.
  const Json json = Json::parse(serializer.Serialize(node).text);
  EXPECT_EQ(json["counts"], Json::parse(R"([{"Key":"one","Value":1},{"Key":"two","Value":2}])"));
  EXPECT_EQ(json["named"], Json::parse(R"({"k":5})"));
  auto back = serializer.Deserialize<std::shared_ptr<Node>>(json.dump());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ((*back.value)->counts.at("two"), 2);
  EXPECT_EQ((*back.value)->named.at("k"), 5);

  // Integer keys of an object-form dictionary are decimal texts.
  tsl::ordered_map<int32_t, std::string> byId{{10, "a"}, {-3, "b"}};
  auto objectForm = PlainSettings();
  // The entry-list form comes from a converter; with the list empty, the dictionary falls back to
  // the object form.
  objectForm->converters.clear();
  // The map keeps insertion order, so 10 is written before -3.
  EXPECT_EQ(Write(byId, objectForm), R"({"10":"a","-3":"b"})");
  auto ids =
      ObjectSerializer(objectForm)
          .Deserialize<tsl::ordered_map<int32_t, std::string>>(R"({"7":"x","bad":"y","8":"z"})");
  ASSERT_TRUE(ids.ok());
  // "bad" is no integer, so that entry is dropped with one error while 7 and 8 are kept and the
  // read as a whole still succeeds.
  EXPECT_EQ(ids.value->size(), 2u);
  EXPECT_EQ(ids.errors.size(), 1u);
  auto entries = serializer.Deserialize<tsl::ordered_map<int32_t, std::string>>(
      R"([{"Key":4,"Value":"four"},{"Value":"lost"},{"Key":"x","Value":"bad"},{"Key":5}])");
  ASSERT_TRUE(entries.ok());
  EXPECT_EQ(entries.value->at(4), "four");
  // A missing value is allowed and leaves an empty string. The two errors come from the entry
  // without a key and the one whose key "x" is no integer.
  EXPECT_EQ(entries.value->at(5), "");
  EXPECT_EQ(entries.errors.size(), 2u);
}

// Writes a node's name in upper case and reads "label" into its name: proves a converter
// replaces the default handling, and that the first matching converter wins.
class NodeConverter : public engine::JsonConverter {
 public:
  NodeConverter(std::string tag, bool handsOff) : tag_(std::move(tag)), handsOff_(handsOff) {}
  bool CanConvert(const engine::JsonType& type) const override {
    // Compares for the exact type, so a class derived from Node would not match. `info` is null
    // for types without a record description and has to be tested first.
    return type.info != nullptr && type.info->cppType() == std::type_index(typeid(Node));
  }
  void Read(engine::ObjectReader& reader, const Json& json, const engine::JsonType& type,
            void* storage) const override {
    // Passing `this` makes the reader look past this converter; without it the same converter
    // would be chosen again and the call would never end.
    if (handsOff_ && json.is_object() && json.contains("handOff")) {
      // Hand the object to the next converter that takes the type (or the defaults).
      reader.ReadValue(json, *type.desc, storage, this);
      return;
    }
    auto node = std::make_shared<Node>();
    node->name = tag_ + json.value("label", std::string());
    // The slot is filled through its type descriptor, which takes the record as an owning void
    // pointer together with its type, since the converter sees only raw storage.
    type.desc->SetRecord(storage, std::shared_ptr<void>(node, node.get()), *type.info);
  }
  Json Write(engine::ObjectWriter&, const void* storage,
             const engine::JsonType& type) const override {
    engine::DynamicRecord record = type.desc->GetRecord(storage);
    // The cast from a void pointer is valid because `CanConvert` accepted nothing but Node.
    return Json{{"label", tag_ + static_cast<Node*>(record.object.get())->name}};
  }

 private:
  std::string tag_;
  bool handsOff_;
};

TEST(Converters, FirstMatchWinsAndCanHandAnObjectOn) {
  auto settings = PlainSettings();
  // Both go in front of the value converters, "A:" first; only "A:" may hand an object on.
  settings->converters.insert(
      settings->converters.begin(),
      {std::make_shared<NodeConverter>("A:", true), std::make_shared<NodeConverter>("B:", false)});
  const ObjectSerializer serializer(settings);
  auto parent = std::make_shared<Node>();
  parent->next = std::make_shared<Node>();
  parent->next->name = "child";
  // The root is converted too; so is the child (its dynamic type is Node).
  EXPECT_EQ(serializer.Serialize(parent).text, R"({"label":"A:node"})");
  std::vector<std::shared_ptr<Node>> list{parent->next};
  EXPECT_EQ(serializer.Serialize(list).text, R"([{"label":"A:child"}])");

  // The first element is taken by "A:". The second has "handOff", so "A:" passes it on and "B:"
  // reads the label, giving "B:y".
  auto read = serializer.Deserialize<std::vector<std::shared_ptr<Node>>>(
      R"([{"label":"x"},{"handOff":true,"label":"y"}])");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value->at(0)->name, "A:x");
  EXPECT_EQ(read.value->at(1)->name, "B:y");

  // A converter found for the declared type can skip itself.
  engine::ObjectReader reader(*settings);
  const engine::TypeInfo* node = Types().Find<Node>();
  const engine::JsonConverter* first =
      reader.FindConverter({&engine::TypeOf<std::shared_ptr<Node>>(), node});
  ASSERT_NE(first, nullptr);
  // Giving `first` as the converter to skip continues the search behind it, the same step that
  // `Read` relies on when it passes `this`.
  const engine::JsonConverter* second =
      reader.FindConverter({&engine::TypeOf<std::shared_ptr<Node>>(), node}, first);
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
}

// Matches every Node but only writes: reading falls back to the defaults rather than to
// a later converter.
class WriteOnlyConverter : public engine::JsonConverter {
 public:
  bool CanConvert(const engine::JsonType& type) const override {
    return type.info != nullptr && type.info->cppType() == std::type_index(typeid(Node));
  }
  // The converter still counts as the match for reading; this answer only keeps it from being
  // called.
  bool CanRead() const override { return false; }
  Json Write(engine::ObjectWriter&, const void*, const engine::JsonType&) const override {
    return "node";
  }
};

TEST(Converters, AMatchingConverterThatCannotReadLeavesReadingToTheDefaults) {
  auto settings = PlainSettings();
  settings->converters = {std::make_shared<WriteOnlyConverter>(),
                          std::make_shared<NodeConverter>("later:", false)};
  const ObjectSerializer serializer(settings);
  EXPECT_EQ(serializer.Serialize(std::make_shared<Node>()).text, "\"node\"");
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(R"({"name":"plain","label":"z"})");
  ASSERT_TRUE(read.ok());
  // The text carries both members so the reader can be told apart: the later converter would have
  // produced "later:z".
  EXPECT_EQ((*read.value)->name, "plain");
}

// Creates assets for inline entries and registers them under their "$id"; leaves
// {"$ref"} entries to the default handling, which resolves them in the same id space.
class AssetConverter : public engine::JsonConverter {
 public:
  // The pool owns the created assets and is only pointed to, so it has to outlive the converter
  // and the objects read with it.
  explicit AssetConverter(std::vector<std::unique_ptr<Asset>>* pool) : pool_(pool) {}
  // Matches on the declared type, a reference to exactly Asset, so nulls and `$ref` entries arrive
  // here too.
  bool CanConvert(const engine::JsonType& type) const override {
    return type.desc->kind() == engine::TypeKind::ObjectRef &&
           type.desc->targetType() == std::type_index(typeid(Asset));
  }
  // Leaves writing to the default handling, which produces the `$id` and `$ref` forms that `Read`
  // takes in.
  bool CanWrite() const override { return false; }
  void Read(engine::ObjectReader& reader, const Json& json, const engine::JsonType& type,
            void* storage) const override {
    if (json.is_null() || json.contains("$ref")) {
      reader.ReadValue(json, *type.desc, storage, this);
      return;
    }
    // The pool stores pointers, so an asset keeps its address when the vector grows and the
    // references already handed out stay valid.
    pool_->push_back(std::make_unique<Asset>(json.value("label", std::string())));
    Asset* asset = pool_->back().get();
    // Registered while the inline entry is read, so a `$ref` later in the text can already find
    // the asset.
    reader.AddReference(reader.ReferenceText(json.at("$id")),
                        engine::JsonInstance::EngineObject(*asset, reader.registry()));
    type.desc->SetObject(storage, asset);
  }

 private:
  std::vector<std::unique_ptr<Asset>>* pool_;
};

TEST(Converters, EngineObjectReferencesShareTheIdSpace) {
  Asset lamp("lamp");
  Asset desk("desk");
  AssetUser user;
  user.title = "room";
  user.first = &lamp;
  user.second = &lamp;
  user.all = {&desk, &lamp, nullptr};
  auto settings = PlainSettings();
  // Without this setting the writer would not add the ids that the converter and the repeated
  // references depend on.
  settings->preserveReferences = true;
  std::vector<std::unique_ptr<Asset>> pool;
  settings->converters.push_back(std::make_shared<AssetConverter>(&pool));
  const ObjectSerializer serializer(settings);

  auto holder = std::make_shared<AssetUser>(user);
  engine::JsonWriteResult written = serializer.Serialize(holder);
  ASSERT_TRUE(written.ok);
  // Ids follow the order of writing: the holder is 1, lamp 2 and desk 3. The second and third uses
  // of lamp become references to 2, and the null entry stays null.
  EXPECT_EQ(written.text,
            R"({"$id":"1","title":"room","first":{"$id":"2","label":"lamp"},"second":)"
            R"({"$ref":"2"},"all":[{"$id":"3","label":"desk"},{"$ref":"2"},null]})");

  auto read = serializer.Deserialize<std::shared_ptr<AssetUser>>(written.text);
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.errors.empty());
  const AssetUser& back = **read.value;
  // The text names lamp three times but holds it inline once; with desk that makes two assets.
  // Lamp comes first and is `pool[0]`.
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(back.first.get(), pool[0].get());
  EXPECT_EQ(back.second.get(), pool[0].get());
  EXPECT_EQ(back.first->label, "lamp");
  ASSERT_EQ(back.all.size(), 3u);
  EXPECT_EQ(back.all[0]->label, "desk");
  EXPECT_EQ(back.all[1].get(), pool[0].get());
  EXPECT_EQ(back.all[2], nullptr);

  // A reference to a record where an engine object belongs is refused.
  auto wrong = serializer.Deserialize<std::shared_ptr<AssetUser>>(
      R"({"$id":"1","first":{"$ref":"1"},"title":"t"})");
  ASSERT_TRUE(wrong.ok());
  // Id 1 is the AssetUser itself, which is known but is no Asset. The member gets an error, and
  // the title after it is still read.
  EXPECT_EQ(wrong.errors.size(), 1u);
  EXPECT_EQ((*wrong.value)->title, "t");

  // Destroyed objects read as absent and are written as null.
  pool.clear();
  // `back` refers to the record still held by `read`; only the assets are gone, and the handle
  // compares as null instead of keeping the old address.
  EXPECT_EQ(back.first, nullptr);
}

}  // namespace
}  // namespace serialtest
