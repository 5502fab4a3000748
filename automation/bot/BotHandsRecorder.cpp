/*
 * Keeps a list of recorded bot actions and moves it to and from a file as JSON. Adding, saving and
 * loading all work on the list that emulationEvents() returns, one per world. Saving writes it as
 * a single line of text; loading parses that line and swaps the list in only when all of it was
 * readable. The reading helpers report bad input by throwing, which FromJson turns into an empty
 * result.
 */
#include "automation/bot/BotHandsRecorder.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/SystemModule.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::BotHands {

QV_REGISTER_TYPES(BotHandsRecorder) {
  engine::RegisterClass<BotHandsRecorder>("Quorvanta.BotHands.BotHandsRecorder", kSystemModule,
                                          registry);
}

namespace {
using Json = nlohmann::ordered_json;

engine::PerWorld<std::vector<BotHandsRecorderEvent>> events;

Json Point(const engine::Vector3& v) {
  return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

engine::Vector3 ReadPoint(const Json& value) {
  // at() throws on a missing key and get<float>() on a value such as text or null.
  return {value.at("x").get<float>(), value.at("y").get<float>(), value.at("z").get<float>()};
}

// A whole number that fits: a fraction or a number past the range (1.5, 1e20) does not
// convert to an integer safely, so the recording is refused.
int32_t ReadInt(const Json& value) {
  // The parser stores whole numbers without a minus sign as unsigned: 7 is read here, -7 in the
  // branch below. 2147483647 still passes; 2147483648 reaches the throw.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX))
      return static_cast<int32_t>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
  }
  throw std::out_of_range("not a whole number of 32 bits");
}
}  // namespace

// Copies the target's LocationName instead of keeping the pointer, so the event can outlive the
// target; a null target gives an empty itID.
BotHandsRecorderEvent::BotHandsRecorderEvent(EmulationType kind, float time,
                                             const ViewHandling::InspectionTarget* target,
                                             engine::Vector3 first, engine::Vector3 second,
                                             int32_t probe, std::string tool, float offset,
                                             std::string probeObjectName)
    : emType(kind),
      timeBeforeEvent(time),
      clickPtSS1(first),
      clickPtSS2(second),
      probeIndex(probe),
      itID(target ? target->LocationName : std::string()),
      toolID(std::move(tool)),
      topBarOffset(offset),
      probeName(std::move(probeObjectName)) {}

std::vector<BotHandsRecorderEvent>& BotHandsRecorder::emulationEvents() {
  return events.Get();
}

void BotHandsRecorder::AddEvent(const BotHandsRecorderEvent& event) {
  emulationEvents().push_back(event);
}

std::string BotHandsRecorder::ToJson(const std::vector<BotHandsRecorderEvent>& list) {
  // Started as an array so that an empty list gives "[]"; a default Json value would be null,
  // which FromJson refuses.
  Json array = Json::array();
  for (const BotHandsRecorderEvent& e : list) {
    // FromJson asks for each of these keys by name, so a key renamed or added there makes existing
    // recordings unreadable.
    array.push_back(Json{{"emType", static_cast<int32_t>(e.emType)},
                         {"timeBeforeEvent", e.timeBeforeEvent},
                         {"clickPtSS1", Point(e.clickPtSS1)},
                         {"clickPtSS2", Point(e.clickPtSS2)},
                         {"probeIndex", e.probeIndex},
                         {"itID", e.itID},
                         {"toolID", e.toolID},
                         {"topBarOffset", e.topBarOffset},
                         {"probeName", e.probeName}});
  }
  // Without an indent dump() gives one line and escapes line breaks inside strings; LoadFile
  // depends on this, as it reads a single line.
  return array.dump();
}

std::optional<std::vector<BotHandsRecorderEvent>> BotHandsRecorder::FromJson(
    const std::string& text) {
  try {
    const Json array = Json::parse(text);
    if (!array.is_array()) return std::nullopt;
    std::vector<BotHandsRecorderEvent> list;
    for (const Json& item : array) {
      BotHandsRecorderEvent e;
      e.emType = static_cast<EmulationType>(ReadInt(item.at("emType")));
      e.timeBeforeEvent = item.at("timeBeforeEvent").get<float>();
      e.clickPtSS1 = ReadPoint(item.at("clickPtSS1"));
      e.clickPtSS2 = ReadPoint(item.at("clickPtSS2"));
      e.probeIndex = ReadInt(item.at("probeIndex"));
      e.itID = item.at("itID").get<std::string>();
      e.toolID = item.at("toolID").get<std::string>();
      e.topBarOffset = item.at("topBarOffset").get<float>();
      e.probeName = item.at("probeName").get<std::string>();
      list.push_back(std::move(e));
    }
    return list;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool BotHandsRecorder::SaveFile(const std::filesystem::path& path) {
  std::string error;
  if (!engine::FileReplace::Write(path, ToJson(emulationEvents()) + "\n", &error)) {
    engine::Log::Error("The bot recording was not written: " + error);
    return false;
  }
  return true;
}

bool BotHandsRecorder::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  auto list = FromJson(line);
  if (!list) return false;
  // Reached only after a full parse, so a failed load leaves the current events in place; a
  // successful one replaces them.
  emulationEvents() = std::move(*list);
  return true;
}

float BotHandsRecorder::ClampWait(float seconds) {
  // NaN compares false with everything, so without isnan() it would pass both range tests and be
  // returned. -2 gives 0.
  if (std::isnan(seconds) || seconds < 0.0f) return 0.0f;
  return seconds > kLongestWait ? kLongestWait : seconds;
}

}  // namespace Quorvanta::BotHands
