/*
 * Sends messages tagged with a channel key to the engine log and collects lines for the
 * development view. The text overloads turn a key name into a Keys value and hand over to the key
 * overloads; those for plain messages end in Write, which records first and then lets
 * DBugController's switch decide on output. Exceptions, assertions and drawn lines bypass Write
 * and leave no record. Records go to the component that Awake stored in `instance`, while drawn
 * lines are held per world.
 */
#include "core/DBug.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/NumberFormat.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"

namespace Quorvanta {

QV_REGISTER_TYPES(DBug) {
  engine::RegisterClass<DBug>("Quorvanta.DBug", kSystemModule, registry);
}

void DBug::Awake() {
  // A holder that is no longer alive does not block a newcomer, and the test against `this` keeps
  // a component from destroying itself if it is already the holder.
  DBug* current = instance.get();
  if (current != nullptr && current != this && current->alive()) {
    engine::Object::Destroy(this);
    return;
  }
  instance = this;
}

std::string DBug::RoundedBytes(int64_t bytes) {
  // Negative counts also take this branch and stay in bytes.
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024.0;
  const char* unit = " KB";
  // The unit is chosen before rounding: 1536 bytes become 1.5 KB, but 1048575 bytes stay in KB
  // although 1023.999 rounds to 1024. GB is the largest unit, so bigger counts just get larger
  // numbers.
  if (value >= 1024.0) {
    value /= 1024.0;
    unit = " MB";
    if (value >= 1024.0) {
      value /= 1024.0;
      unit = " GB";
    }
  }
  return engine::NumberFormat::General(engine::Mathf::Round(value, 2)) + unit;
}

#if QV_DBUG

namespace {
engine::PerWorld<std::vector<DBug::Line>> lines;

// Whether the operations that act for `None` by default act for this key.
bool ActsFor(Keys key) {
  // `None` passes without a look at its switch, unlike in Write, where `None` must be switched on
  // to be printed.
  return key == Keys::None || DBugController::CheckEnabled(key);
}
}  // namespace

std::vector<DBug::Line>& DBug::drawnLines() {
  return lines.Get();
}

void DBug::Record(std::string_view text, Keys key) {
  DBug* live = instance.get();
  // Without a live component the record is dropped, but Write still goes on to the engine log.
  if (live == nullptr || !live->alive()) return;
  live->logs.push_back(
      ::Quorvanta::Log{std::string(text), key, engine::Time::realtimeSinceStartup()});
}

std::string DBug::Prefixed(std::string_view text, Keys key) {
  if (key == Keys::None) return std::string(text);
  return "[" + std::string(KeyName(key)) + "]" + std::string(text);
}

void DBug::Write(engine::LogLevel level, std::string_view message, const engine::Object* context,
                 Keys key) {
  // Recording precedes the switch test, so messages of muted channels still reach `logs`. The
  // record holds the text without prefix because the key is stored beside it.
  Record(message, key);
  if (!DBugController::CheckEnabled(key)) return;
  engine::Log::Write(level, Prefixed(message, key), context);
}

void DBug::Log(std::string_view message, Keys key) {
  Write(engine::LogLevel::Info, message, nullptr, key);
}
void DBug::Log(std::string_view message, const engine::Object* context, Keys key) {
  Write(engine::LogLevel::Info, message, context, key);
}
void DBug::Log(std::string_view message, std::string_view keyStr) {
  // A name that matches no key becomes `Other`, so the message is still recorded and follows the
  // switch of that channel.
  Log(message, DBugController::GetKeyFromStr(keyStr));
}
void DBug::Log(std::string_view message, const engine::Object* context, std::string_view keyStr) {
  Log(message, context, DBugController::GetKeyFromStr(keyStr));
}

void DBug::LogError(std::string_view message, Keys key) {
  Write(engine::LogLevel::Error, message, nullptr, key);
}
void DBug::LogError(std::string_view message, const engine::Object* context, Keys key) {
  Write(engine::LogLevel::Error, message, context, key);
}
void DBug::LogError(std::string_view message, std::string_view keyStr) {
  LogError(message, DBugController::GetKeyFromStr(keyStr));
}
void DBug::LogError(std::string_view message, const engine::Object* context,
                    std::string_view keyStr) {
  LogError(message, context, DBugController::GetKeyFromStr(keyStr));
}

void DBug::LogWarning(std::string_view message, Keys key) {
  Write(engine::LogLevel::Warning, message, nullptr, key);
}
void DBug::LogWarning(std::string_view message, const engine::Object* context, Keys key) {
  Write(engine::LogLevel::Warning, message, context, key);
}
void DBug::LogWarning(std::string_view message, std::string_view keyStr) {
  LogWarning(message, DBugController::GetKeyFromStr(keyStr));
}
void DBug::LogWarning(std::string_view message, const engine::Object* context,
                      std::string_view keyStr) {
  LogWarning(message, context, DBugController::GetKeyFromStr(keyStr));
}

void DBug::LogException(const std::exception& exception, Keys key) {
  if (ActsFor(key)) engine::Log::Exception(exception);
}
void DBug::LogException(const std::exception& exception, std::string_view keyStr) {
  // When ParseKey yields no key the call is dropped, whereas the message overloads fall back to
  // `Other`.
  if (const auto key = ParseKey(keyStr)) LogException(exception, *key);
}

void DBug::Assert(bool condition, std::string_view message, Keys key) {
  (void)condition;
  (void)message;
  // The answer is discarded; the one lasting effect is that CheckEnabled fills an empty switch
  // table.
  if (key != Keys::None) (void)DBugController::CheckEnabled(key);
}
void DBug::Assert(bool condition, std::string_view message, std::string_view keyStr) {
  if (const auto key = ParseKey(keyStr)) Assert(condition, message, *key);
}

void DBug::DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                    const engine::Color& color, Keys key) {
  if (ActsFor(key)) drawnLines().push_back(Line{start, end, color});
}
void DBug::DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                    const engine::Color& color, std::string_view keyStr) {
  if (const auto key = ParseKey(keyStr)) DrawLine(start, end, color, *key);
}

void DBug::DrawRay(const engine::Vector3& start, const engine::Vector3& direction,
                   const engine::Color& color, float length, Keys key) {
  // The direction is scaled as given, not normalised: (2, 0, 0) with length 3 ends 6 units from
  // the start.
  if (ActsFor(key)) drawnLines().push_back(Line{start, start + direction * length, color});
}
void DBug::DrawRay(const engine::Vector3& start, const engine::Vector3& direction,
                   const engine::Color& color, float length, std::string_view keyStr) {
  if (const auto key = ParseKey(keyStr)) DrawRay(start, direction, color, length, *key);
}

#endif  // QV_DBUG

}  // namespace Quorvanta
