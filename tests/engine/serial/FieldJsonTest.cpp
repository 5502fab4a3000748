/*
 * Checks that FieldJson writes registered records to text and reads that text back without losing
 * or inventing values. The tests share one registry, which Options() passes to each call, and most
 * start from the record built by SampleAction(). Writing goes through ToJson and is compared with
 * exact text. Reading goes either through FromJson, which gives a new record or nothing, or
 * through FromJsonOverwrite, which fills an existing record and must leave it untouched when the
 * text is refused. Hook counters in Action show when the calls before writing and after reading
 * took place.
 */
#include <gtest/gtest.h>

#include "engine/serial/FieldJson.h"
#include "tests/engine/serial/SerialTestTypes.h"

namespace serialtest {
namespace {

using engine::FieldJson;
using engine::FieldJsonOptions;

// Returned by value, so a test can set pretty or maxDepth on its own copy without changing what
// the other tests get.
FieldJsonOptions Options() {
  FieldJsonOptions o;
  o.registry = &Types();
  return o;
}

// The keys of names go in as 10 then 2, so a writer that sorted them would be caught by the
// expected text. Fields not set here, such as created_at and extra, show how initial values are
// written.
Action SampleAction() {
  Action a;
  a.id = "a1";
  a.type = 1;
  a.locale1 = {0, 2};
  a._locale1Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
  a.state = Level::High;
  a.value = 2.5f;
  a.pair = {3, "three"};
  a.names = {{10, "ten"}, {2, "two"}};
  a.pairs = {{1, "p"}};
  return a;
}

// The expected text fixes several forms at once: an enum is its number (Level::High is 2), a null
// record is null, and a keyed map becomes two parallel lists, so {10:"ten", 2:"two"} is keys
// [10,2] beside values ["ten","two"].
TEST(FieldJsonWrite, FieldsInDeclarationOrderBaseFirstCompactAndPretty) {
  Action a = SampleAction();
  std::string error;
  EXPECT_EQ(FieldJson::ToJson(a, Options(), &error),
            R"({"id":"a1","created_at":"","type":1,"locale1":[0,2],)"
            R"("_locale1Guid":"0f8fad5b-d9cb-469f-a165-70867728950e","state":2,"value":2.5,)"
            R"("extra":null,"pair":{"a":3,"b":"three"},"names":{"keys":[10,2],"values":)"
            R"(["ten","two"]},"pairs":[{"a":1,"b":"p"}],"hiddenCount":4})")
      << error;
  FieldJsonOptions pretty = Options();
  pretty.pretty = true;
  const std::string text = FieldJson::ToJson(a, pretty);
  // Searching backwards from position 0 can only match at the very start, so this tests the prefix
  // and leaves the rest of the indented text open.
  EXPECT_EQ(text.rfind("{\n    \"id\": \"a1\",\n    \"created_at\": \"\",", 0), 0u);
  EXPECT_EQ(a.beforeCount, 2);  // the hook ran before each write
}

// The two kinds of optional differ when written: an absent data text comes out as "", while an
// absent maybe comes out as null. In reading, null gives back an absent data.
TEST(FieldJsonWrite, AbsentOptionalsAndNullRecords) {
  StringPropertyData text;
  text.key = "k";
  EXPECT_EQ(FieldJson::ToJson(text, Options()), R"({"key":"k","data":""})");
  text.data = "v";
  EXPECT_EQ(FieldJson::ToJson(text, Options()), R"({"key":"k","data":"v"})");
  std::optional<StringPropertyData> back =
      FieldJson::FromJson<StringPropertyData>(R"({"data":null})", Options());
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->data.has_value());
  Node node;
  node.maybe = 4;
  const std::string written = FieldJson::ToJson(node, Options());
  EXPECT_NE(written.find(R"("next":null)"), std::string::npos);
  EXPECT_NE(written.find(R"("maybe":4)"), std::string::npos);
  node.maybe.reset();
  EXPECT_NE(FieldJson::ToJson(node, Options()).find(R"("maybe":null)"), std::string::npos);
}

TEST(FieldJsonWrite, WrappedListFramingIsByteExact) {
  // The stored form of an action list: the record's text without its first 12 and last 2
  // characters.
  ActionList list;
  // A full record followed by a nearly empty one puts a separating comma inside the stored part,
  // so cutting and rewrapping is tried on more than a single element.
  auto first = std::make_shared<Action>(SampleAction());
  auto second = std::make_shared<Action>();
  second->type = 3;
  list.actions = {first, second};
  const std::string text = FieldJson::ToJson(list, Options());
  ASSERT_EQ(text.substr(0, 12), "{\"actions\":[");
  ASSERT_EQ(text.substr(text.size() - 2), "]}");
  // The length drops 14 characters because 12 go from the front and 2 from the back. An empty
  // list, {"actions":[]}, is exactly 14 characters long, so its stored form is the empty string,
  // the case read at the end of this test.
  const std::string stored = text.substr(12, text.size() - 14);
  EXPECT_EQ(stored.front(), '{');
  EXPECT_EQ(stored.back(), '}');
  std::optional<ActionList> back =
      FieldJson::FromJson<ActionList>("{\"actions\":[" + stored + "]}", Options());
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->actions.size(), 2u);
  EXPECT_EQ(back->actions[0]->names.begin()->first, 10);
  EXPECT_EQ(back->actions[1]->type, 3);
  // Writing the reread list must give the same text again, which also covers the fields not
  // compared one by one.
  EXPECT_EQ(FieldJson::ToJson(*back, Options()), text);
  std::optional<ActionList> none = FieldJson::FromJson<ActionList>("{\"actions\":[]}", Options());
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->actions.empty());
}

// Keys for scratch, cached and property are present in the text but change nothing: scratch stays
// 5 and cached stays 9. hiddenCount is a stored field and does take its 6. The hook after reading
// runs once for the whole record.
TEST(FieldJsonRead, MissingKeysKeepInitialValuesAndOnlyStoredFieldsAreRead) {
  std::optional<Action> a = FieldJson::FromJson<Action>(
      R"({"type":3,"unknown":[1,{"x":2}],"scratch":99,"cached":1,"property":8,"hiddenCount":6})",
      Options());
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->type, 3);
  EXPECT_EQ(a->value, 0.0f);
  EXPECT_EQ(a->pair.b, "x");
  EXPECT_EQ(a->scratch, 5);
  EXPECT_EQ(a->cached, 9.0f);
  EXPECT_EQ(a->hiddenCount, 6);
  EXPECT_EQ(a->afterCount, 1);
  EXPECT_EQ(a->extra, nullptr);
}

TEST(FieldJsonRead, OverwriteChangesOnlyThePresentFields) {
  Action a = SampleAction();
  a.extra = std::make_shared<Pair>(Pair{8, "eight"});
  // A second owner of the nested record, so that the comparisons below can tell the same instance
  // from an equal new one.
  std::shared_ptr<Pair> keep = a.extra;
  std::string error;
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(
      R"({"value":-1.25,"pair":{"b":"B"},"extra":{"b":"y"},"locale1":[7]})", a, Options(), &error))
      << error;
  EXPECT_EQ(a.id, "a1");
  EXPECT_EQ(a.value, -1.25f);
  EXPECT_EQ(a.pair.a, 3);
  EXPECT_EQ(a.pair.b, "B");
  EXPECT_EQ(a.extra, keep);  // an existing nested record is filled in place
  EXPECT_EQ(a.extra->a, 8);
  EXPECT_EQ(a.extra->b, "y");
  // A list is replaced as a whole, not merged: [0,2] overwritten with [7] is just [7]. Records
  // nested as fields are merged member by member instead.
  EXPECT_EQ(a.locale1, (std::vector<int32_t>{7}));
  EXPECT_EQ(a.names.size(), 2u);

  // Null keeps a record field; an absent one is created when the text has it.
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(R"({"extra":null})", a, Options()));
  EXPECT_EQ(a.extra, keep);
  a.extra.reset();
  ASSERT_TRUE(FieldJson::FromJsonOverwrite(R"({"extra":{"a":4}})", a, Options()));
  ASSERT_NE(a.extra, nullptr);
  EXPECT_EQ(a.extra->a, 4);
  // The newly created record starts from Pair's own initial values, so b is "x" though the text
  // gives only a.
  EXPECT_EQ(a.extra->b, "x");
}

// Overwriting is all or nothing. Most texts begin with a good id, so a reader that stored fields
// as it met them would leave "new" behind when a later field fails.
TEST(FieldJsonRead, AFailedReadLeavesTheRecordExactlyAsItWas) {
  // Covers broken text, roots that are not objects, and single fields of a wrong kind or range:
  // 2147483648 is one past the largest signed 32-bit number, 1e40 is beyond a float, and a map
  // with one key and no value has lists of unequal length.
  const char* texts[] = {
      "",
      "not json",
      R"({"id":"new","type":1)",
      "[]",
      "\"text\"",
      R"({"id":"new","type":"3"})",
      R"({"id":"new","type":1.5})",
      R"({"id":"new","type":true})",
      R"({"id":5})",
      R"({"id":"new","locale1":[1,"x"]})",
      R"({"id":"new","locale1":{"a":1}})",
      R"({"id":"new","pair":{"a":1,"b":2}})",
      R"({"id":"new","pair":[1]})",
      R"({"id":"new","pairs":[{"a":1},{"a":true}]})",
      R"({"id":"new","state":2147483648})",
      R"({"id":"new","state":"High"})",
      R"({"id":"new","value":1e40})",
      R"({"id":"new","value":"1.5"})",
      R"({"id":"new","names":{"keys":[1],"values":[]}})",
      R"({"id":"new","names":{"keys":["k"],"values":["v"]}})",
      R"({"id":"new","names":[1]})",
      R"({"id":"new","extra":{"a":[1]}})",
      R"({"id":"new","extra":{"b":"ok"},"hiddenCount":null})",
      R"({"id":"new","pairs":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
      "{\"id\":\"\xff\"}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Action a = SampleAction();
    // With extra already present, a text that fills its b and then fails on hiddenCount would show
    // up if the nested record had been changed in place before the failure.
    a.extra = std::make_shared<Pair>(Pair{8, "eight"});
    const std::string before = FieldJson::ToJson(a, Options());
    std::string error;
    EXPECT_FALSE(FieldJson::FromJsonOverwrite(text, a, Options(), &error));
    EXPECT_FALSE(error.empty());
    // Comparing the written text checks all the written fields together. The counter on the next
    // line shows that the hook after reading does not run for a refused text.
    EXPECT_EQ(FieldJson::ToJson(a, Options()), before);
    EXPECT_EQ(a.afterCount, 0);
    EXPECT_FALSE(FieldJson::FromJson<Action>(text, Options()).has_value());
  }
  // The error names the place.
  Action a;
  std::string error;
  // Elements are counted from zero, so the boolean in the second pair is reported at pairs[1].a.
  FieldJson::FromJsonOverwrite(R"({"pairs":[{"a":1},{"a":true}]})", a, Options(), &error);
  EXPECT_NE(error.find("pairs[1].a"), std::string::npos) << error;
}

TEST(FieldJsonRead, NumbersAndTextsOfTheRightKind) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {R"({"type":-2147483648})", true}, {R"({"type":2.0})", true},
      {R"({"value":3})", true},          {R"({"value":"NaN"})", true},
      {R"({"value":-3.4e38})", true},    {R"({"id":null})", true},
      {R"({"locale1":null})", true},     {R"({"type":null})", false},
      {R"({"value":null})", false},      {R"({"state":-1})", true},
      {R"({"_locale1Guid":"x"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Action a;
    EXPECT_EQ(FieldJson::FromJsonOverwrite(c.text, a, Options()), c.ok);
  }
}

// The local struct is never put in the registry, and Level is an enum, so the two failures must
// give different reasons. A failed ToJson returns the empty string and puts its reason in error.
TEST(FieldJsonWrite, UnregisteredAndNonRecordTypesAreErrors) {
  struct NotRegistered {
    int32_t x = 0;
  };
  std::string error;
  EXPECT_EQ(FieldJson::ToJson(NotRegistered{}, Options(), &error), "");
  EXPECT_NE(error.find("not registered"), std::string::npos);
  NotRegistered n;
  EXPECT_FALSE(FieldJson::FromJsonOverwrite("{}", n, Options(), &error));
  Level level = Level::Low;
  EXPECT_FALSE(FieldJson::FromJsonOverwrite("{}", level, Options(), &error));
  EXPECT_NE(error.find("not a record"), std::string::npos);

  // A record chain deeper than the limit is refused, not recursed without end.
  Node deep;
  FieldJsonOptions shallow = Options();
  shallow.maxDepth = 3;
  // Points at the empty next slot at the end of the chain. Each round fills that slot and moves to
  // the new node's own, so ten rounds give eleven records with the root, well past the limit of 3.
  std::shared_ptr<Node>* tail = &deep.next;
  for (int i = 0; i < 10; ++i) {
    *tail = std::make_shared<Node>();
    tail = &(*tail)->next;
  }
  EXPECT_EQ(FieldJson::ToJson(deep, shallow, &error), "");
  EXPECT_NE(error.find("deeper than 3"), std::string::npos);
}

}  // namespace
}  // namespace serialtest
