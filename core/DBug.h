#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/DBugController.h"
#include "core/Keys.h"
#include "core/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// Development builds carry the channel logger; in any other build every DBUG(...) call
// disappears at the call site together with its arguments. A build is a development
// build unless NDEBUG is set; QV_DBUG given on the command line decides otherwise.
#ifndef QV_DBUG
#ifdef NDEBUG
#define QV_DBUG 0
#else
#define QV_DBUG 1
#endif
#endif

// Calls a logging operation of DBug in development builds only:
//   DBUG(Log("Solved", Keys::EMS));
//   DBUG(LogErrorFormat("{0} failed", Keys::Web, url));
// Call sites must not rely on side effects of the arguments.
#if QV_DBUG
#define DBUG(...) ::Quorvanta::DBug::__VA_ARGS__
#else
// Type-checked but never evaluated, so variables used only in logging stay used.
#define DBUG(...) static_cast<void>(sizeof(decltype((::Quorvanta::DBug::__VA_ARGS__), 0)))
#endif

namespace Quorvanta {

// The channel logger of development builds. A message is written to the engine log with
// its channel in square brackets ("[EMS]message"), and only when the channel's switch is
// on; `None` messages are written bare, also only when switched on. Every message is also
// kept in `logs` of the live DBug component, if there is one. The logging operations are
// defined in development builds only; reach them through DBUG(...).
class DBug : public engine::Behaviour {
 public:
  QV_CLONEABLE(DBug)
  DBug() = default;
  DBug(const DBug& other) : engine::Behaviour(other) {}

  // A line drawn into the development view.
  struct Line {
    engine::Vector3 start;
    engine::Vector3 end;
    engine::Color color;
  };

  // The one live DBug component.
  static inline engine::Ref<DBug> instance;
  std::vector<::Quorvanta::Log> logs;

  static void Log(std::string_view message, Keys key = Keys::None);
  static void Log(std::string_view message, const engine::Object* context, Keys key = Keys::None);
  static void Log(std::string_view message, std::string_view keyStr);
  static void Log(std::string_view message, const engine::Object* context, std::string_view keyStr);
  static void LogError(std::string_view message, Keys key = Keys::None);
  static void LogError(std::string_view message, const engine::Object* context,
                       Keys key = Keys::None);
  static void LogError(std::string_view message, std::string_view keyStr);
  static void LogError(std::string_view message, const engine::Object* context,
                       std::string_view keyStr);
  static void LogWarning(std::string_view message, Keys key = Keys::None);
  static void LogWarning(std::string_view message, const engine::Object* context,
                         Keys key = Keys::None);
  static void LogWarning(std::string_view message, std::string_view keyStr);
  static void LogWarning(std::string_view message, const engine::Object* context,
                         std::string_view keyStr);

  // Composite formats ("{0}") over the arguments; the prefix goes before the format text.
  template <class... A>
  static void LogFormat(std::string_view format, const engine::Object* context, Keys key,
                        const A&... args) {
    WriteFormat(engine::LogLevel::Info, format, context, key, args...);
  }
  template <class... A>
  static void LogFormat(std::string_view format, const engine::Object* context,
                        std::string_view keyStr, const A&... args) {
    LogFormat(format, context, DBugController::GetKeyFromStr(keyStr), args...);
  }
  template <class... A>
  static void LogErrorFormat(std::string_view format, Keys key, const A&... args) {
    WriteFormat(engine::LogLevel::Error, format, nullptr, key, args...);
  }
  template <class... A>
  static void LogErrorFormat(std::string_view format, std::string_view keyStr, const A&... args) {
    LogErrorFormat(format, DBugController::GetKeyFromStr(keyStr), args...);
  }
  template <class... A>
  static void LogWarningFormat(std::string_view format, const engine::Object* context, Keys key,
                               const A&... args) {
    WriteFormat(engine::LogLevel::Warning, format, context, key, args...);
  }
  template <class... A>
  static void LogWarningFormat(std::string_view format, const engine::Object* context,
                               std::string_view keyStr, const A&... args) {
    LogWarningFormat(format, context, DBugController::GetKeyFromStr(keyStr), args...);
  }

  // Written for `None` or a switched-on key; no record, no prefix.
  static void LogException(const std::exception& exception, Keys key = Keys::None);
  static void LogException(const std::exception& exception, std::string_view keyStr);
  // Writes nothing; for a key other than `None` it only consults the key's switch.
  static void Assert(bool condition, std::string_view message = {}, Keys key = Keys::None);
  static void Assert(bool condition, std::string_view message, std::string_view keyStr);
  static void DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                       const engine::Color& color, Keys key = Keys::None);
  static void DrawLine(const engine::Vector3& start, const engine::Vector3& end,
                       const engine::Color& color, std::string_view keyStr);
  static void DrawRay(const engine::Vector3& start, const engine::Vector3& direction,
                      const engine::Color& color, float length, Keys key = Keys::None);
  static void DrawRay(const engine::Vector3& start, const engine::Vector3& direction,
                      const engine::Color& color, float length, std::string_view keyStr);
  // The lines drawn into the development view in this world.
  static std::vector<Line>& drawnLines();

  // A byte count as a size text: "500 B", "1.5 KB", "1 MB", "2.25 GB" (two decimals,
  // halves to even). Present in every build.
  static std::string RoundedBytes(int64_t bytes);

  // A second DBug destroys itself at the end of the frame; the first becomes `instance`.
  void Awake() override;

 private:
  // Keeps the message in the live component's `logs`.
  static void Record(std::string_view text, Keys key);
  // "[<key>]" and the text, or the bare text for `None`.
  static std::string Prefixed(std::string_view text, Keys key);
  static void Write(engine::LogLevel level, std::string_view message, const engine::Object* context,
                    Keys key);
  template <class... A>
  static void WriteFormat(engine::LogLevel level, std::string_view format,
                          const engine::Object* context, Keys key, const A&... args) {
    Record(engine::Log::Format(format, args...), key);
    if (!DBugController::CheckEnabled(key)) return;
    engine::Log::Write(level, engine::Log::Format(Prefixed(format, key), args...), context);
  }
};

}  // namespace Quorvanta
