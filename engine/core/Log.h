#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  Ref<Object> context;
  std::string contextName;  // the context object's name when the line was written
};

// Where log lines go. The default sink writes to standard error through spdlog.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

namespace detail {
// One argument of a composite format, already turned into text (numbers keep their
// value so that a format item like "{0:F2}" can apply).
struct FormatArg {
  enum class Kind { Text, Integer, Float, Double } kind = Kind::Text;
  std::string text;
  int64_t integer = 0;
  double number = 0.0;
};

template <class T>
FormatArg MakeFormatArg(const T& value) {
  using D = std::decay_t<T>;
  FormatArg arg;
  if constexpr (std::is_same_v<D, bool>) {
    arg.text = value ? "True" : "False";
  } else if constexpr (std::is_same_v<D, char>) {
    arg.text = std::string(1, value);
  } else if constexpr (std::is_enum_v<D>) {
    arg.kind = FormatArg::Kind::Integer;
    arg.integer = static_cast<int64_t>(value);
  } else if constexpr (std::is_integral_v<D>) {
    arg.kind = FormatArg::Kind::Integer;
    arg.integer = static_cast<int64_t>(value);
  } else if constexpr (std::is_same_v<D, float>) {
    arg.kind = FormatArg::Kind::Float;
    arg.number = value;
  } else if constexpr (std::is_floating_point_v<D>) {
    arg.kind = FormatArg::Kind::Double;
    arg.number = static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
    arg.text = std::string(std::string_view(value));
  } else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
    arg.text = value && value->alive() ? value->name() : "null";
  } else if constexpr (requires { value.object(); }) {  // Ref<T>
    const Object* o = value.object();
    arg.text = o ? o->name() : "null";
  } else if constexpr (requires { value.ToString(); }) {
    arg.text = value.ToString();
  } else {
    static_assert(sizeof(D) == 0, "no text form for this log argument");
  }
  return arg;
}

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);
}  // namespace detail

// The engine's log: information, warnings, errors and exceptions, each with an optional
// context object. The *Format forms take a composite format: "{0}" is the first
// argument, "{1:F2}" the second with a number format, "{0,8}" right-aligned in 8
// characters, "{{" and "}}" are braces.
class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Exception(const std::exception& e, const Object* context = nullptr);
  static void Exception(std::exception_ptr e, const Object* context = nullptr);

  template <class... A>
  static std::string Format(std::string_view format, const A&... args) {
    return detail::FormatComposite(format, {detail::MakeFormatArg(args)...});
  }
  template <class... A>
  static void InfoFormat(std::string_view format, const A&... args) {
    Write(LogLevel::Info, Format(format, args...), nullptr);
  }
  template <class... A>
  static void InfoFormat(const Object* context, std::string_view format, const A&... args) {
    Write(LogLevel::Info, Format(format, args...), context);
  }
  template <class... A>
  static void WarningFormat(std::string_view format, const A&... args) {
    Write(LogLevel::Warning, Format(format, args...), nullptr);
  }
  template <class... A>
  static void WarningFormat(const Object* context, std::string_view format, const A&... args) {
    Write(LogLevel::Warning, Format(format, args...), context);
  }
  template <class... A>
  static void ErrorFormat(std::string_view format, const A&... args) {
    Write(LogLevel::Error, Format(format, args...), nullptr);
  }
  template <class... A>
  static void ErrorFormat(const Object* context, std::string_view format, const A&... args) {
    Write(LogLevel::Error, Format(format, args...), context);
  }

  static void Write(LogLevel level, std::string message, const Object* context);

  // Replaces the sink; returns the previous one. Null restores the default sink.
  static LogSink* SetSink(LogSink* sink);
  static LogSink& DefaultSink();
};

// Captures log lines while it lives (tests), instead of writing them out; restores the
// previous sink when destroyed. Thread-safe.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> entries() const;
  // Lines of the level whose message contains `text`.
  size_t Count(LogLevel level, std::string_view text = {}) const;
  bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  LogSink* previous_ = nullptr;
};

}  // namespace engine
