/*
 * Tests ObjectSerializer from whole records to text and back, including shared and cyclic
 * references, type names, error handling and limits. Most tests build a serializer from
 * SceneSettings(), change one setting where needed, write or read Node graphs, and then check both
 * the value and the list of errors. A result can be ok and still carry errors, because a handled
 * error drops only the member or element it belongs to. Records are held by shared pointers, so
 * tests that read or build cycles must break them before they end. Counted shows that a failed
 * read frees what it made.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeInfo.h"
#include "engine/serial/ObjectSerializer.h"
#include "engine/serial/RecordGraph.h"
#include "engine/serial/ValueConverters.h"
#include "tests/engine/serial/SerialTestTypes.h"

namespace serialtest {
namespace {

using engine::Json;
using engine::ObjectSerializer;
using engine::SerializerSettings;

// Nodes are held by shared pointer because links between them are shared pointers too, and the
// reference tests depend on the same instance being reachable by several paths.
std::shared_ptr<Node> MakeNode(std::string name) {
  auto n = std::make_shared<Node>();
  n->name = std::move(name);
  return n;
}

// Lets a test look at keys and values without depending on whitespace or member order. Malformed
// text throws here, which fails the test.
Json Parse(const std::string& text) {
  return Json::parse(text);
}

// Fixes the scene form exactly. The record has an $id and a $type, while the nested pair has only
// a $type. Lists of records or floats are wrapped in an object with $values, yet counts is a bare
// array. Vectors and colours are plain components without type names. The null next, the absent
// maybe and the ignored secret do not appear at all.
TEST(ObjectSerializerWrite, SceneFormOfOneRecord) {
  auto node = MakeNode("a");
  // As a double this float would print as 0.10000000149011612, so the expected 0.1 shows that the
  // writer works from the float's own precision.
  node->weight = 0.1f;
  const ObjectSerializer serializer(SceneSettings());
  engine::JsonWriteResult result = serializer.Serialize(node);
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.text,
            R"({"$id":"1","$type":"Quorvanta.Test.Node, Assembly-CSharp","name":"a","value":7,)"
            R"("weight":0.1,"ratio":0.25,"on":true,"level":1,"children":{"$type":)"
            R"("engine.List`1[[Quorvanta.Test.Node, Assembly-CSharp]], engine","$values":[]},)"
            R"("pair":{"$type":"Quorvanta.Test.Pair, Assembly-CSharp","a":1,"b":"x"},)"
            R"("position":{"x":0.0,"y":0.0,"z":0.0},"color":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
            R"("counts":[],"named":{"$type":"engine.Dictionary`2[[string],[int32]], engine"},)"
            R"("samples":{"$type":"engine.List`1[[float]], engine","$values":[]},"old":3})");
}

// The shortest text must still be long enough to read back as the identical float: one third needs
// 0.33333334. Whole numbers keep a ".0", so they still read as floating point.
TEST(ObjectSerializerWrite, FloatsAreWrittenAsTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.1f, "0.1"},
                        {1.0f, "1.0"},
                        {-2.5f, "-2.5"},
                        {1e-7f, "1e-07"},
                        {3.4028235e38f, "3.4028235e+38"},
                        {16777216.0f, "16777216.0"},
                        {0.3f, "0.3"},
                        {1.0f / 3.0f, "0.33333334"}};
  // Plain settings with only a registry, so a list is written as a bare array and the number's
  // text can be compared directly.
  auto settings = std::make_shared<SerializerSettings>();
  settings->registry = &Types();
  const ObjectSerializer serializer(settings);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<float> values{c.value};
    engine::JsonWriteResult result = serializer.Serialize(values);
    EXPECT_EQ(result.text, std::string("[") + c.text + "]");
    engine::JsonReadResult<std::vector<float>> back =
        serializer.Deserialize<std::vector<float>>(result.text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value->at(0), c.value);
  }
  // JSON has no number for these values, so they travel as quoted texts. NaN does not equal
  // itself, hence the isnan check after reading.
  std::vector<float> special{std::numeric_limits<float>::quiet_NaN(),
                             -std::numeric_limits<float>::infinity()};
  EXPECT_EQ(serializer.Serialize(special).text, R"(["NaN","-Infinity"])");
  auto back = serializer.Deserialize<std::vector<float>>(R"(["NaN","-Infinity"])");
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(std::isnan(back.value->at(0)));
  EXPECT_EQ(back.value->at(1), -std::numeric_limits<float>::infinity());
}

// Every member set here gets a value that differs from its initial one, so a member that was
// silently skipped would not pass by accident.
TEST(ObjectSerializerRoundTrip, EveryKindOfMemberComesBack) {
  auto node = MakeNode("root");
  node->value = -42;
  node->weight = 1.5f;
  // Far below what a float can hold, so the value would turn into zero if a double were passed
  // through a float on the way.
  node->ratio = 1e-300;
  node->on = false;
  node->level = Level::High;
  node->pair = {5, "five"};
  node->position = {1.0f, -2.0f, 3.25f};
  node->color = {0.5f, 0.25f, 0.125f, 1.0f};
  node->maybe = 9;
  // Keys go in out of alphabetical order, here and in named below, so that sorting anywhere on the
  // way would be noticed.
  node->counts = {{"b", 2}, {"a", 1}};
  node->named.insert_or_assign("z", 26);
  node->named.insert_or_assign("y", 25);
  node->samples = {0.1f, 0.2f};
  // The second child is a SpecialNode held through a Node pointer. It can only come back as a
  // SpecialNode if its $type is written and then used by the reader.
  node->children = {MakeNode("c1"), std::make_shared<SpecialNode>()};
  node->old = 11;
  node->secret = "not written";

  const ObjectSerializer serializer(SceneSettings());
  engine::JsonWriteResult written = serializer.Serialize(node);
  ASSERT_TRUE(written.ok);
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(written.text);
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.errors.empty());
  // The first star opens the result and the second follows the shared pointer inside it.
  const Node& back = **read.value;
  EXPECT_EQ(back.name, "root");
  EXPECT_EQ(back.value, -42);
  EXPECT_EQ(back.weight, 1.5f);
  EXPECT_EQ(back.ratio, 1e-300);
  EXPECT_FALSE(back.on);
  EXPECT_EQ(back.level, Level::High);
  EXPECT_EQ(back.pair.a, 5);
  EXPECT_EQ(back.pair.b, "five");
  EXPECT_TRUE(back.position.Equals({1.0f, -2.0f, 3.25f}));
  EXPECT_EQ(back.color.b, 0.125f);
  EXPECT_EQ(back.maybe, 9);
  ASSERT_EQ(back.counts.size(), 2u);
  EXPECT_EQ(back.counts.begin()->first, "b");  // insertion order survives
  ASSERT_EQ(back.named.size(), 2u);
  EXPECT_EQ(back.named.begin()->first, "z");
  EXPECT_EQ(back.samples, (std::vector<float>{0.1f, 0.2f}));
  ASSERT_EQ(back.children.size(), 2u);
  EXPECT_EQ(back.children[0]->name, "c1");
  auto* special = dynamic_cast<SpecialNode*>(back.children[1].get());
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->extra, "special");
  EXPECT_EQ(back.old, 11);
  EXPECT_EQ(back.secret, "hidden");  // ignored member keeps its initial value
}

TEST(ObjectSerializerRoundTrip, TypeHooksRunAroundWritingAndReading) {
  // A record that keeps a derived form (a dictionary keeping its lists) relies on them.
  auto action = std::make_shared<Action>();
  action->locale1 = {1, 2};
  const ObjectSerializer serializer(SceneSettings());
  engine::JsonWriteResult written = serializer.Serialize(action);
  ASSERT_TRUE(written.ok);
  // The hook before writing runs on the source record itself, while the one after reading runs on
  // the newly made record, so each counter is checked on a different object.
  EXPECT_EQ(action->beforeCount, 1);
  auto read = serializer.Deserialize<std::shared_ptr<Action>>(written.text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ((*read.value)->afterCount, 1);
  EXPECT_EQ((*read.value)->locale1, (std::vector<int32_t>{1, 2}));
}

// Ids are given in the order records are first met: root is 1, shared is 2 through next, and
// "other" is 3. The writer reaches next before children, so both uses of shared in the list become
// references to 2.
TEST(ObjectSerializerReferences, SharedInstanceIsWrittenOnceAndReadAsOne) {
  auto shared = MakeNode("shared");
  auto root = MakeNode("root");
  root->next = shared;
  root->children = {shared, MakeNode("other"), shared};
  const ObjectSerializer serializer(SceneSettings());
  engine::JsonWriteResult written = serializer.Serialize(root);
  ASSERT_TRUE(written.ok);
  const Json json = Parse(written.text);
  EXPECT_EQ(json["next"]["$id"], "2");
  const Json& values = json["children"]["$values"];
  EXPECT_EQ(values[0], Json::parse(R"({"$ref":"2"})"));
  EXPECT_EQ(values[1]["$id"], "3");
  EXPECT_EQ(values[2], Json::parse(R"({"$ref":"2"})"));

  auto read = serializer.Deserialize<std::shared_ptr<Node>>(written.text);
  ASSERT_TRUE(read.ok());
  const Node& back = **read.value;
  ASSERT_EQ(back.children.size(), 3u);
  // These compare pointers, not contents: two equal copies of the shared node would fail here.
  EXPECT_EQ(back.children[0], back.next);
  EXPECT_EQ(back.children[2], back.next);
  EXPECT_NE(back.children[1], back.next);
}

// The graph has two loops: a leads to b and back, and b is in its own list of children. References
// let both be written and rebuilt; without them, a loop must be cut or reported.
TEST(ObjectSerializerReferences, CyclesRoundTripWithReferencesAndAreCutWithout) {
  auto a = MakeNode("a");
  auto b = MakeNode("b");
  a->next = b;
  b->next = a;
  b->children = {b};

  const ObjectSerializer withRefs(SceneSettings());
  engine::JsonWriteResult written = withRefs.Serialize(a);
  ASSERT_TRUE(written.ok);
  auto read = withRefs.Deserialize<std::shared_ptr<Node>>(written.text);
  ASSERT_TRUE(read.ok());
  std::shared_ptr<Node> a2 = *read.value;
  ASSERT_NE(a2->next, nullptr);
  EXPECT_EQ(a2->next->next, a2);
  ASSERT_EQ(a2->next->children.size(), 1u);
  EXPECT_EQ(a2->next->children[0], a2->next);
  a2->next->children.clear();  // break the cycles read, so that nothing leaks
  a2->next->next.reset();
  // Drops b's hold on itself, which would otherwise keep it alive, and leaves one loop, a to b to
  // a, for the two writes below.
  b->children.clear();

  auto settings = SceneSettings();
  settings->preserveReferences = false;
  engine::JsonWriteResult cut = ObjectSerializer(settings).Serialize(a);
  ASSERT_TRUE(cut.ok);
  const Json json = Parse(cut.text);
  EXPECT_EQ(json["next"]["name"], "b");
  EXPECT_FALSE(json["next"].contains("next"));  // leads back into "a": omitted

  // Now the loop is an error rather than an omission. Its path is next.next because a.next is b
  // and b.next is the point where a is met again.
  settings->referenceLoopHandling = engine::ReferenceLoopHandling::Error;
  engine::JsonWriteResult failed = ObjectSerializer(settings).Serialize(a);
  ASSERT_FALSE(failed.errors.empty());
  EXPECT_NE(failed.errors[0].message.find("loop"), std::string::npos);
  EXPECT_EQ(failed.errors[0].path, "next.next");
  // Breaks the last loop, so that both nodes are freed when the local pointers go.
  b->next.reset();
}

TEST(ObjectSerializerRead, AbsentMembersKeepValuesUnknownKeysAreIgnored) {
  const ObjectSerializer serializer(SceneSettings());
  // The $type need not come first: here it follows three other keys. The null for maybe, like the
  // unknown key with its nested list, passes without an error.
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"NAME":"upper","unknownKey":{"deep":[1,2,3]},"Value":3,"$type":)"
      R"("Quorvanta.Test.Node, Assembly-CSharp","maybe":null})");
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.errors.empty());
  const Node& n = **read.value;
  EXPECT_EQ(n.name, "upper");  // case-insensitive match when nothing matches exactly
  EXPECT_EQ(n.value, 3);
  EXPECT_EQ(n.weight, 0.5f);
  EXPECT_EQ(n.pair.b, "x");
  EXPECT_FALSE(n.maybe.has_value());

  // With case folding off, "NAME" is just an unknown key, so name keeps its initial "node" and the
  // read still succeeds.
  auto strictCase = SceneSettings();
  strictCase->matchMembersIgnoringCase = false;
  auto exact = ObjectSerializer(strictCase).Deserialize<std::shared_ptr<Node>>(R"({"NAME":"u"})");
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ((*exact.value)->name, "node");
}

// The type named in the text wins over the declared one as long as it derives from it. The derived
// member stands before the inherited one here, so key order does not matter either.
TEST(ObjectSerializerRead, MemberDeclaredWithBaseTypeReadsTheNamedDerivedType) {
  const ObjectSerializer serializer(SceneSettings());
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"next":{"$type":"Quorvanta.Test.Node+Special, Assembly-CSharp","extra":"e","name":"n"}})");
  ASSERT_TRUE(read.ok());
  auto* special = dynamic_cast<SpecialNode*>((*read.value)->next.get());
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(special->extra, "e");
  EXPECT_EQ(special->name, "n");
}

TEST(ObjectSerializerRead, BadTypeNamesFailOnlyTheirElement) {
  struct Case {
    const char* next;
    const char* reason;
  };
  // A type name is refused for different reasons: nobody registered it, it is registered under
  // another module, or it is known but is not a Node. An array or a text where a record belongs
  // fails as well.
  const Case cases[] = {
      {R"({"$type":"Quorvanta.Test.Missing, Assembly-CSharp"})", "not registered"},
      {R"({"$type":"Quorvanta.Test.Unrelated, Assembly-CSharp"})", "is not a"},
      {R"({"$type":"Quorvanta.Test.Node, OtherModule"})", "not registered"},
      {R"({"$type":"Quorvanta.Test.Level, Assembly-CSharp"})", "is not a"},
      {R"({"$type":12})", "must be a text"},
      {R"([1,2])", "expected an object"},
      {R"("text")", "expected an object"},
  };
  const ObjectSerializer serializer(SceneSettings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    // Good members stand on both sides of the bad one, so the checks show that reading went on
    // after the failure and did not merely keep what came before it.
    auto read = serializer.Deserialize<std::shared_ptr<Node>>(
        std::string(R"({"name":"kept","next":)") + c.next + R"(,"value":1})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ((*read.value)->name, "kept");
    EXPECT_EQ((*read.value)->value, 1);
    EXPECT_EQ((*read.value)->next, nullptr);
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].path, "next");
    EXPECT_EQ(read.errors[0].member, "next");
    EXPECT_TRUE(read.errors[0].handled);
    EXPECT_NE(read.errors[0].message.find(c.reason), std::string::npos) << read.errors[0].message;
  }
}

// A bad member keeps its initial value, such as 7 for value and 0.5 for weight, since 1e39 does
// not fit a float. A bad list element is left out instead, so samples [1,"x",3] reads as [1,3].
TEST(ObjectSerializerRead, ErrorHandlerSkipsOneBadMemberOrElement) {
  const ObjectSerializer serializer(SceneSettings());
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"value":"abc","name":"ok","weight":1e39,"samples":[1,"x",3],"level":"Nope",)"
      R"("children":[{"name":"c"},{"$type":"Bad.Type"},{"name":"d"}],"on":false})");
  ASSERT_TRUE(read.ok());
  const Node& n = **read.value;
  EXPECT_EQ(n.name, "ok");
  EXPECT_EQ(n.value, 7);
  EXPECT_EQ(n.weight, 0.5f);
  EXPECT_EQ(n.samples, (std::vector<float>{1.0f, 3.0f}));
  EXPECT_EQ(n.level, Level::Mid);
  ASSERT_EQ(n.children.size(), 2u);
  // The third child in the text has moved to index 1 because the one before it was dropped. Error
  // paths still use positions in the text, so the dropped one is reported as children[1].
  EXPECT_EQ(n.children[1]->name, "d");
  EXPECT_FALSE(n.on);
  std::vector<std::string> paths;
  for (const auto& e : read.errors)
    paths.push_back(e.path);
  EXPECT_EQ(paths,
            (std::vector<std::string>{"value", "weight", "samples[1]", "level", "children[1]"}));

  // A handler that refuses gives up the whole read.
  auto strict = SceneSettings();
  int calls = 0;
  // Returning false means the error is not handled. The read stops at samples[1], so the bad value
  // after it is never reached: one call, one error and no result.
  strict->errorHandler = [&](const engine::SerialError&) {
    ++calls;
    return false;
  };
  auto failed = ObjectSerializer(strict).Deserialize<std::shared_ptr<Node>>(
      R"({"name":"ok","samples":[1,"x",3],"value":"abc"})");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(failed.errors.size(), 1u);
  EXPECT_FALSE(failed.errors[0].handled);
}

// Checks both ends of the signed 32-bit range and the first number past the upper end.
// 18446744073709551615 has all 64 bits set and would become -1 if it were simply cut down to 32
// bits, so it must be refused before any narrowing.
TEST(ObjectSerializerRead, ValuesOfAWrongKindOrRangeAreErrors) {
  struct Case {
    const char* json;
    bool ok;
  };
  // Read into "value" (int32): numbers in range, integral floats and numeric texts only.
  const Case cases[] = {
      {"12", true},
      {"12.0", true},
      {"\"12\"", true},
      {"1e3", true},
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"1.5", false},
      {"true", false},
      {"\"12x\"", false},
      {"[12]", false},
      {"{}", false},
      {"null", true},  // nulls are ignored under these settings
      {"123456789012345678901234567890", false},
      {"18446744073709551615", false},
  };
  const ObjectSerializer serializer(SceneSettings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto read =
        serializer.Deserialize<std::shared_ptr<Node>>(std::string(R"({"value":)") + c.json + "}");
    // A refused value costs only its member, so the read itself succeeds in all these cases.
    // Whether the value was accepted shows only in the list of errors.
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.errors.empty(), c.ok);
  }
}

TEST(ObjectSerializerRead, ReferencesToNothingAndDuplicateIds) {
  const ObjectSerializer serializer(SceneSettings());
  // An id that no record carries gives a null link, and the read as a whole still succeeds.
  auto dangling =
      serializer.Deserialize<std::shared_ptr<Node>>(R"({"$id":"1","next":{"$ref":"99"}})");
  ASSERT_TRUE(dangling.ok());
  EXPECT_EQ((*dangling.value)->next, nullptr);

  // The root is referred to from inside itself, so its id must be known before its members are
  // read. A numeric $ref of 1 finds the same record as the text "1".
  auto self = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"$id":"1","next":{"$ref":"1"},"children":[{"$ref":"1"},{"$ref":1}]})");
  ASSERT_TRUE(self.ok());
  std::shared_ptr<Node> n = *self.value;
  EXPECT_EQ(n->next, n);
  ASSERT_EQ(n->children.size(), 2u);
  EXPECT_EQ(n->children[1], n);
  // The node now owns itself through next and twice through children. Both must be emptied, or it
  // would never be freed.
  n->next.reset();
  n->children.clear();

  // The first record keeps the id, and the second one to claim it is dropped with an error. The
  // root's name, which comes after the bad member, is still read.
  auto twice = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"$id":"1","next":{"$id":"1","name":"dup"},"name":"first"})");
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ((*twice.value)->next, nullptr);
  EXPECT_EQ((*twice.value)->name, "first");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_NE(twice.errors[0].message.find("used twice"), std::string::npos);

  // A reference to a record where a value of another kind is expected.
  auto mismatch = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"$id":"1","pair":{"$ref":"1"},"samples":{"$ref":"1"}})");
  ASSERT_TRUE(mismatch.ok());
  EXPECT_EQ(mismatch.errors.size(), 1u);  // "samples"; the struct just ignores the key
}

TEST(ObjectSerializerRead, DepthLimitIsAnErrorNotAStackOverflow) {
  auto settings = SceneSettings();
  settings->maxDepth = 5;
  const ObjectSerializer serializer(settings);
  // Level 1 root, 2 next, 3 next, 4 next, 5 next: allowed; 6 is too deep.
  auto ok = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"next":{"next":{"next":{"next":{"name":"five"}}}}})");
  ASSERT_TRUE(ok.ok());
  EXPECT_TRUE(ok.errors.empty());
  EXPECT_EQ((*ok.value)->next->next->next->next->name, "five");
  auto deep = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"next":{"next":{"next":{"next":{"name":"five","next":{"name":"six"}}}}},"name":"r"})");
  ASSERT_TRUE(deep.ok());
  EXPECT_EQ((*deep.value)->name, "r");
  // The fifth record is kept and only its link to the sixth is lost, which is what the single
  // error's path of five steps says.
  EXPECT_EQ((*deep.value)->next->next->next->next->next, nullptr);
  ASSERT_EQ(deep.errors.size(), 1u);
  EXPECT_EQ(deep.errors[0].path, "next.next.next.next.next");
  EXPECT_NE(deep.errors[0].message.find("deeper than 5"), std::string::npos);

  // Far deeper than any stack: refused quickly.
  const std::string brackets = std::string(100000, '[') + std::string(100000, ']');
  // The nesting has to be refused before any recursion follows it, as 100000 levels could exhaust
  // the stack. The limit is 5 under these settings.
  auto huge = serializer.Deserialize<std::vector<std::vector<float>>>(brackets);
  EXPECT_FALSE(huge.errors.empty());

  // Writing a chain deeper than the limit fails instead of recursing without end.
  auto chain = MakeNode("0");
  Node* tail = chain.get();
  // Together with the root this makes 20000 nodes. The raw tail pointer only walks the chain; each
  // node is owned by the one before it.
  for (int i = 1; i < 20000; ++i) {
    tail->next = MakeNode(std::to_string(i));
    tail = tail->next.get();
  }
  engine::JsonWriteResult written = serializer.Serialize(chain);
  EXPECT_FALSE(written.errors.empty());
  EXPECT_NE(written.errors[0].message.find("deeper than 5"), std::string::npos);
  // Unlink iteratively: the default destructor chain would recurse 100000 deep.
  while (chain)
    chain = std::move(chain->next);
}

// Broken text leaves no member to skip, so there is no value, and exactly one error. The list
// includes a number too large for a double, a byte that cannot occur in UTF-8 and a two-byte
// character cut off after its first byte.
TEST(ObjectSerializerRead, MalformedTextReadsAsNothing) {
  const ObjectSerializer serializer(SceneSettings());
  const char* texts[] = {
      "",         "{",      R"({"name":)", R"({"name":"x")", "nul",
      "\"\xff\"", "[1,2,]", "{\"a\":1}}",  "1e999",          "{\"name\":\"\xc3\"}"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto read = serializer.Deserialize<std::shared_ptr<Node>>(text);
    EXPECT_FALSE(read.ok());
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].message.find("not valid JSON"), std::string::npos);
  }
  // A root of the wrong kind reads as nothing too.
  auto wrong = serializer.Deserialize<std::shared_ptr<Node>>("[1]");
  // The text is valid JSON here, but a Node needs an object. The root has no enclosing member that
  // could be skipped, so the whole result is empty.
  EXPECT_FALSE(wrong.ok());
}

TEST(ObjectSerializerContract, ExclusionHooksApplyToWritingAndReading) {
  // Five rules are combined, and a member is left out as soon as one of them matches. The same
  // contract then serves both directions through the settings.
  auto contract = std::make_shared<engine::MemberFilterContract>();
  // Names are matched without regard to case unless told otherwise, so "SAMPLES" removes samples,
  // while the case-sensitive "Ratio" leaves ratio alone. The rule on the declaring type removes
  // extra, the attribute rule removes old, and the last one removes pair.
  contract->ExcludeName("SAMPLES")
      .ExcludeName("Ratio", /*ignoreCase=*/false)
      .ExcludeDeclaringType("Quorvanta.Test.Node+Special")
      .ExcludeAttribute(std::string(engine::attributes::kObsolete))
      .ExcludeWhere(
          [](const engine::MemberInfo& m, const engine::TypeInfo&) { return m.name() == "pair"; });
  auto settings = SceneSettings();
  settings->contract = contract;
  const ObjectSerializer serializer(settings);

  auto special = std::make_shared<SpecialNode>();
  special->samples = {1.0f};
  special->old = 99;
  // Converted to a Node pointer first, so the writer meets a derived record behind a base pointer,
  // as it would in a member.
  const Json json = Parse(serializer.Serialize(std::shared_ptr<Node>(special)).text);
  for (const char* absent : {"samples", "extra", "old", "pair", "secret"}) {
    EXPECT_FALSE(json.contains(absent)) << absent;
  }
  EXPECT_TRUE(json.contains("ratio"));  // case-sensitive rule: "Ratio" is another name
  EXPECT_TRUE(json.contains("name"));

  // The text supplies values for excluded members on purpose. They must be passed over like
  // unknown keys, leaving samples empty, old at 3 and pair.a at 1, while name is read as usual.
  auto read = serializer.Deserialize<std::shared_ptr<Node>>(
      R"({"$type":"Quorvanta.Test.Node+Special, Assembly-CSharp","samples":[5],"extra":"x",)"
      R"("old":1,"pair":{"a":9},"name":"n"})");
  ASSERT_TRUE(read.ok());
  const auto& n = dynamic_cast<const SpecialNode&>(**read.value);
  EXPECT_TRUE(n.samples.empty());
  EXPECT_EQ(n.extra, "special");
  EXPECT_EQ(n.old, 3);
  EXPECT_EQ(n.pair.a, 1);
  EXPECT_EQ(n.name, "n");
}

TEST(ObjectSerializerSettings, TypeNamesNullsAndIndentation) {
  auto ui = std::make_shared<UIData>();
  ui->id = "r1";
  auto f = std::make_shared<FloatPropertyData>();
  f->key = "size";
  f->data = 12.5f;
  // Its data is never set, so it stands for the null case. This serializer writes it as null.
  auto s = std::make_shared<StringPropertyData>();
  s->key = "label";
  auto c = std::make_shared<ColorPropertyData>();
  c->key = "tint";
  c->data = {0.25f, 0.5f, 0.75f, 1.0f};
  ui->propertyData = {f, s, c};

  // The authored UI form: "$type" first on objects, none on arrays, nulls written, colours
  // "a" first, no whitespace.
  auto settings = std::make_shared<SerializerSettings>();
  settings->registry = &Types();
  settings->typeNameHandling = engine::TypeNameHandling::Objects;
  // The converters decide the layout of the value types: the colour set as 0.25, 0.5, 0.75, 1 is
  // written as a, r, g, b and carries no $type. Reading finds the components by name, so g is 0.5
  // again.
  settings->converters = {engine::MakeColorConverter(engine::ColorOrder::ARGB),
                          engine::MakeVector2Converter()};
  const ObjectSerializer serializer(settings);
  std::vector<std::shared_ptr<UIData>> list{ui};
  engine::JsonWriteResult written = serializer.Serialize(list);
  EXPECT_EQ(
      written.text,
      R"([{"$type":"Quorvanta.UI.ResourceUI.UIData, Assembly-CSharp","id":"r1","childrenIDs":[],)"
      R"("propertyData":[{"$type":"Quorvanta.UI.ResourceUI.FloatPropertyData, Assembly-CSharp",)"
      R"("key":"size","data":12.5},{"$type":"Quorvanta.UI.ResourceUI.StringPropertyData, )"
      R"(Assembly-CSharp","key":"label","data":null},{"$type":"Quorvanta.UI.ResourceUI.)"
      R"(ColorPropertyData, Assembly-CSharp","key":"tint","data":{"a":1.0,"r":0.25,"g":0.5,)"
      R"("b":0.75}}]}])");
  auto read = serializer.Deserialize<std::vector<std::shared_ptr<UIData>>>(written.text);
  ASSERT_TRUE(read.ok());
  const UIData& back = *read.value->at(0);
  ASSERT_EQ(back.propertyData.size(), 3u);
  // A cast to a reference throws if the element has another type, so each of these lines also
  // checks the element's dynamic type.
  EXPECT_EQ(dynamic_cast<FloatPropertyData&>(*back.propertyData[0]).data, 12.5f);
  EXPECT_FALSE(dynamic_cast<StringPropertyData&>(*back.propertyData[1]).data.has_value());
  EXPECT_EQ(dynamic_cast<ColorPropertyData&>(*back.propertyData[2]).data.g, 0.5f);

  // Auto: "$type" only where the type differs from the declared one.
  settings->typeNameHandling = engine::TypeNameHandling::Auto;
  // The serializer is not rebuilt: it shares this settings object, so changes made here apply from
  // its next call on.
  settings->indent = 2;
  const Json autoJson = Parse(serializer.Serialize(ui).text);
  EXPECT_FALSE(autoJson.contains("$type"));
  EXPECT_TRUE(autoJson["propertyData"][0].contains("$type"));
  // Indentation is lost by parsing, so this looks at the raw text: each member starts on its own
  // line, two spaces in.
  EXPECT_NE(serializer.Serialize(ui).text.find("\n  \"id\": \"r1\""), std::string::npos);

  // None: "$type" is not written, and a text carrying one is read as the declared type.
  settings->typeNameHandling = engine::TypeNameHandling::None;
  settings->indent = -1;
  EXPECT_EQ(serializer.Serialize(ui).text.find("$type"), std::string::npos);
  auto plain = serializer.Deserialize<std::shared_ptr<PropertyData>>(
      R"({"$type":"Quorvanta.UI.ResourceUI.FloatPropertyData, Assembly-CSharp","key":"k"})");
  ASSERT_TRUE(plain.ok());
  // The key was read but the named type was not used: the record is a plain PropertyData, not the
  // FloatPropertyData the text asks for.
  EXPECT_EQ(dynamic_cast<FloatPropertyData*>(plain.value->get()), nullptr);
  EXPECT_EQ((*plain.value)->key, "k");
}

// Populating merges the text into live objects: members without a key keep their value, at the top
// and in the nested record alike. A root of the wrong kind makes the call return false.
TEST(ObjectSerializerRead, PopulatesAnExistingObjectInPlace) {
  Node node;
  node.name = "before";
  node.value = 1;
  auto existing = MakeNode("child");
  // The child has a second owner in this test, so the pointer comparison below can show that it
  // was filled rather than swapped for a new one.
  node.next = existing;
  const ObjectSerializer serializer(SceneSettings());
  std::vector<engine::SerialError> errors;
  ASSERT_TRUE(serializer.Populate(R"({"value":2,"next":{"value":3}})", node, &errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(node.name, "before");
  EXPECT_EQ(node.value, 2);
  EXPECT_EQ(node.next, existing);  // the existing child is filled, not replaced
  EXPECT_EQ(existing->value, 3);
  EXPECT_EQ(existing->name, "child");
  EXPECT_FALSE(serializer.Populate("[]", node, &errors));
}

TEST(ObjectSerializerRead, RecordsOfAFailedReadAreFreedEvenInCycles) {
  // Record 1 points to 2, 2 points back to 1 and lists itself, and 3 points to itself. The bad
  // value comes last, so all three records exist and are linked when the read fails.
  const char* cyclic = R"({"$id":"1","name":"a","other":{"$id":"2","other":{"$ref":"1"},)"
                       R"("items":[{"$ref":"2"},{"$id":"3","other":{"$ref":"3"}}]},"value":"bad"})";
  auto strict = SceneSettings();
  strict->errorHandler = [](const engine::SerialError&) { return false; };
  ASSERT_EQ(Counted::live, 0);
  {
    // Shared pointers alone would never release these loops, so the reader has to undo the links
    // of what it made. The count returning to zero shows that it does.
    auto failed = ObjectSerializer(strict).Deserialize<std::shared_ptr<Counted>>(cyclic);
    EXPECT_FALSE(failed.ok());
  }
  EXPECT_EQ(Counted::live, 0);

  // Read whole, the cycles are the caller's: BreakRecordCycles lets them go.
  {
    auto read = ObjectSerializer(SceneSettings()).Deserialize<std::shared_ptr<Counted>>(cyclic);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(Counted::live, 3);
    EXPECT_EQ((*read.value)->other->other, *read.value);
    // Clears the links between records but leaves their other contents, so the name survives while
    // other becomes null. Without this call the three records would outlive the result.
    engine::BreakRecordCycles(Types(), *read.value);
    EXPECT_EQ((*read.value)->name, "a");
    EXPECT_EQ((*read.value)->other, nullptr);
  }
  EXPECT_EQ(Counted::live, 0);

  // A failed populate keeps what it placed in the existing object and frees the rest.
  {
    Counted target;
    // Here other is finished and placed before the bad value turns up, so it stays. The list
    // element refers to itself and fails, so it must be both left out and freed: the count of 2 is
    // target plus the kept record.
    EXPECT_FALSE(ObjectSerializer(strict).Populate(
        R"({"other":{"$id":"1","name":"kept"},)"
        R"("items":[{"$id":"2","other":{"$ref":"2"},"value":"bad"}]})",
        target));
    ASSERT_NE(target.other, nullptr);
    EXPECT_EQ(target.other->name, "kept");
    EXPECT_TRUE(target.items.empty());
    EXPECT_EQ(Counted::live, 2);
  }
  EXPECT_EQ(Counted::live, 0);
}

// Uses the reader directly, one value at a time, with the type given at run time and the target as
// a bare pointer. A value that fails as a whole returns false and leaves the target as it was.
TEST(ObjectSerializerRead, AnElementReadOnItsOwnReadsAsNothingWhenItFails) {
  auto settings = SceneSettings();
  engine::ObjectReader reader(*settings);
  Pair pair{4, "four"};
  EXPECT_FALSE(reader.TryReadValue(Json::parse("[1]"), engine::TypeOf<Pair>(), &pair));
  EXPECT_EQ(pair.a, 4);
  std::shared_ptr<Node> node = MakeNode("old");
  EXPECT_FALSE(reader.TryReadValue(Json::parse(R"({"$type":"No.Such, Assembly-CSharp"})"),
                                   engine::TypeOf<std::shared_ptr<Node>>(), &node));
  EXPECT_EQ(node->name, "old");
  // The reader collects errors across calls, so the counts here and at the end are running totals:
  // one for each failed value, then a third for the bad member.
  ASSERT_EQ(reader.errors().size(), 2u);
  EXPECT_TRUE(reader.errors()[1].handled);
  // A member failing inside is skipped; the element itself still reads.
  EXPECT_TRUE(
      reader.TryReadValue(Json::parse(R"({"b":"new","a":"x"})"), engine::TypeOf<Pair>(), &pair));
  EXPECT_EQ(pair.b, "new");
  EXPECT_EQ(pair.a, 4);
  EXPECT_EQ(reader.errors().size(), 3u);
}

TEST(ObjectSerializerWrite, UnregisteredDynamicTypeSkipsOnlyItsMember) {
  // Derived from Node but never registered, so the writer has no type name to give it.
  class Stranger : public Node {};
  auto root = MakeNode("r");
  root->next = std::make_shared<Stranger>();
  const ObjectSerializer serializer(SceneSettings());
  engine::JsonWriteResult written = serializer.Serialize(root);
  // Only next is left out and reported. The write still succeeds, and the text holds the rest of
  // the root.
  ASSERT_TRUE(written.ok);
  ASSERT_EQ(written.errors.size(), 1u);
  EXPECT_EQ(written.errors[0].path, "next");
  EXPECT_FALSE(Parse(written.text).contains("next"));
}

}  // namespace
}  // namespace serialtest
