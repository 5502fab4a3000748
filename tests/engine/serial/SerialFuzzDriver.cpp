/*
 * Takes a block of bytes as JSON text and checks that what two codecs write is stable: text that
 * reads is written, read again and written again, and both written texts must match. Input that
 * does not read the first time is not a failure. Both entry points look types up in the registry
 * from Types() and return the first mismatch as a message, or an empty string.
 */
#include "tests/engine/serial/SerialFuzzDriver.h"

#include <string_view>

#include "engine/serial/FieldJson.h"
#include "engine/serial/ObjectSerializer.h"
#include "engine/serial/RecordGraph.h"
#include "engine/serial/ValueConverters.h"
#include "tests/engine/serial/SerialTestTypes.h"

namespace serialtest {

namespace {

// What went wrong for the first failure only.
void Note(std::string& failures, const std::string& what) {
  if (failures.empty()) failures = what;
}

// Compares written texts, not values, so T needs no equality operator. A first write that reports
// failure is tolerated, but once a text has been written, failing to read it or to write it again
// counts.
template <class T>
void ReadWriteRead(const engine::ObjectSerializer& serializer, std::string_view text,
                   const char* kind, std::string& failures) {
  engine::JsonReadResult<T> read = serializer.Deserialize<T>(text);
  // Most inputs are not valid for T, so a failed read simply ends this round.
  if (!read.ok()) return;
  engine::JsonWriteResult written = serializer.Serialize(*read.value);
  if (written.ok) {
    engine::JsonReadResult<T> again = serializer.Deserialize<T>(written.text);
    if (!again.ok()) {
      Note(failures, std::string(kind) + ": the written text does not read: " + written.text);
    } else {
      const engine::JsonWriteResult rewritten = serializer.Serialize(*again.value);
      if (!rewritten.ok || rewritten.text != written.text) {
        Note(failures, std::string(kind) + ": read back as another value: " + written.text +
                           " became " + rewritten.text);
      }
      // Preserved references can make records point at each other through shared_ptr, and such a
      // ring would never be freed by itself.
      engine::BreakRecordCycles(Types(), *again.value);
    }
  }
  // Placed outside the check on the write, so the first value is unlinked even when it could not
  // be written.
  engine::BreakRecordCycles(Types(), *read.value);
}

const std::vector<engine::ObjectSerializer>& Serializers() {
  // Built on the first call and reused for later inputs, so settings must not change between runs.
  static const std::vector<engine::ObjectSerializer> serializers = [] {
    std::vector<engine::ObjectSerializer> list;
    auto scene = SceneSettings();
    // SceneSettings() returns a fresh object, so lowering its depth of 60 here affects no other
    // user.
    scene->maxDepth = 12;
    list.emplace_back(scene);
    auto ui = std::make_shared<engine::SerializerSettings>();
    ui->registry = &Types();
    ui->typeNameHandling = engine::TypeNameHandling::Objects;
    ui->converters = {engine::MakeColorConverter(engine::ColorOrder::ARGB),
                      engine::MakeVector2Converter()};
    ui->errorHandler = [](const engine::SerialError&) { return false; };
    list.emplace_back(ui);
    return list;
  }();
  return serializers;
}

}  // namespace

std::string FuzzObjectSerializer(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string failures;
  // Two serializers and four target types give eight rounds for each input.
  for (const engine::ObjectSerializer& serializer : Serializers()) {
    ReadWriteRead<std::shared_ptr<Node>>(serializer, text, "node", failures);
    ReadWriteRead<std::vector<std::shared_ptr<UIData>>>(serializer, text, "UI list", failures);
    ReadWriteRead<tsl::ordered_map<int32_t, std::shared_ptr<Node>>>(serializer, text, "node map",
                                                                    failures);
    ReadWriteRead<std::vector<engine::Color>>(serializer, text, "colours", failures);
  }
  return failures;
}

std::string FuzzFieldJson(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string failures;
  engine::FieldJsonOptions options;
  options.registry = &Types();
  options.maxDepth = 12;
  if (std::optional<ActionList> list = engine::FieldJson::FromJson<ActionList>(text, options)) {
    const std::string written = engine::FieldJson::ToJson(*list, options);
    const std::optional<ActionList> again =
        engine::FieldJson::FromJson<ActionList>(written, options);
    if (!again) {
      Note(failures, "action list: the written text does not read: " + written);
    } else if (const std::string rewritten = engine::FieldJson::ToJson(*again, options);
               rewritten != written) {
      Note(failures,
           "action list: read back as another value: " + written + " became " + rewritten);
    }
  }
  // The overwrite starts from an Action with its default values; the text written afterwards is
  // dropped, as this step only exercises the calls.
  Action action;
  if (engine::FieldJson::FromJsonOverwrite(text, action, options)) {
    engine::FieldJson::ToJson(action, options);
  }
  if (std::optional<Node> node = engine::FieldJson::FromJson<Node>(text, options)) {
    engine::FieldJson::ToJson(*node, options);
    // Unlink long chains iteratively.
    std::shared_ptr<Node> next = std::move(node->next);
    // Each pass moves the following link out first, so the node released has an empty next and its
    // destructor does not recurse down the chain.
    while (next)
      next = std::move(next->next);
  }
  return failures;
}

}  // namespace serialtest
