/*
 * Turns log calls into entries and passes them one at a time to a single process-wide sink: the
 * one installed through SetSink, or a spdlog logger when there is none. The level calls and the
 * header's formatting templates all end in Log::Write, which builds the entry first and then holds
 * one mutex while the sink writes. FormatComposite expands format items against arguments that
 * carry their kind and value. LogCapture is a sink that installs itself on construction and puts
 * the former sink back on destruction.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>

#include "engine/core/CompositeFormat.h"
#include "engine/math/NumberFormat.h"

namespace engine {

namespace {

class SpdlogSink final : public LogSink {
 public:
  SpdlogSink() {
    // Creating a logger under a name spdlog already has registered throws, so an existing one is
    // reused.
    logger_ = spdlog::get("engine");
    if (!logger_) logger_ = spdlog::stderr_color_mt("engine");
  }
  void Write(const LogEntry& entry) override {
    std::string line = entry.message;
    if (!entry.contextName.empty()) line += " [" + entry.contextName + "]";
    switch (entry.level) {
      case LogLevel::Info:
        // The line goes in as an argument, so braces inside a message are not parsed as a spdlog
        // format.
        logger_->info("{}", line);
        break;
      case LogLevel::Warning:
        logger_->warn("{}", line);
        break;
      case LogLevel::Error:
      case LogLevel::Exception:
        logger_->error("{}", line);
        break;
    }
  }

 private:
  std::shared_ptr<spdlog::logger> logger_;
};

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
LogSink*& CurrentSink() {
  static LogSink* sink = nullptr;
  return sink;
}

std::string ExceptionText(std::exception_ptr e) {
  // Rethrowing a null exception_ptr is undefined, so it is answered before the try.
  if (!e) return "unknown exception";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Applies a format item's number format ("F2", "N0", "D3", "0.##"; none: general).
std::string FormatArgument(const detail::FormatArg& arg, std::string_view spec) {
  using Kind = detail::FormatArg::Kind;
  switch (arg.kind) {
    case Kind::Text:
      return arg.text;
    case Kind::Integer:
      return NumberFormat::Format(arg.integer, spec);
    case Kind::Float:
      // The value was widened from a float, so narrowing restores it exactly and picks the float
      // overload.
      return NumberFormat::Format(static_cast<float>(arg.number), spec);
    case Kind::Double:
      return NumberFormat::Format(arg.number, spec);
  }
  return arg.text;
}

}  // namespace

namespace detail {

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  auto onText = [&out](std::string_view piece) { out.append(piece); };
  auto onItem = [&out, &args](std::string_view item, std::string_view whole) {
    std::string_view spec;
    // The colon is split off before the comma, so a comma inside the number format is not taken
    // for a width: "0,8:#,0" gives spec "#,0", width 8 and index 0.
    if (auto colon = item.find(':'); colon != std::string_view::npos) {
      spec = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int width = 0;
    if (auto comma = item.find(','); comma != std::string_view::npos) {
      std::string_view w = item.substr(comma + 1);
      while (!w.empty() && w.front() == ' ')
        w.remove_prefix(1);
      // On text that is not a number, from_chars leaves width at 0, which means no padding.
      std::from_chars(w.data(), w.data() + w.size(), width);
      item = item.substr(0, comma);
    }
    size_t index = 0;
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
    // The index must use up the whole item: with two arguments, "1" passes while "1x", "-1" and
    // "2" do not.
    if (ec != std::errc() || ptr != item.data() + item.size() || index >= args.size()) {
      // Not a valid item: keep the text as written rather than fail the log line.
      out.append(whole);
      return true;
    }
    std::string text = FormatArgument(args[index], spec);
    const size_t pad = static_cast<size_t>(std::abs(width));
    // Width is a minimum and never cuts text. "3.14" with width 8 gets four spaces in front, with
    // -8 four behind.
    if (text.size() < pad) {
      if (width > 0) {
        text.insert(0, pad - text.size(), ' ');
      } else {
        text.append(pad - text.size(), ' ');
      }
    }
    out += text;
    return true;
  };
  ScanCompositeFormat(format, /*lenient=*/true, onText, onItem);
  return out;
}

}  // namespace detail

void Log::Info(std::string_view message, const Object* context) {
  Write(LogLevel::Info, std::string(message), context);
}
void Log::Warning(std::string_view message, const Object* context) {
  Write(LogLevel::Warning, std::string(message), context);
}
void Log::Error(std::string_view message, const Object* context) {
  Write(LogLevel::Error, std::string(message), context);
}
void Log::Exception(const std::exception& e, const Object* context) {
  Write(LogLevel::Exception, e.what(), context);
}
void Log::Exception(std::exception_ptr e, const Object* context) {
  Write(LogLevel::Exception, ExceptionText(e), context);
}

void Log::Write(LogLevel level, std::string message, const Object* context) {
  LogEntry entry;
  entry.level = level;
  entry.message = std::move(message);
  if (context) {
    entry.context = Ref<Object>(const_cast<Object*>(context));
    entry.contextName = context->name();
  }
  // Held through the sink's Write, and not recursive: a sink that logs or calls SetSink from its
  // own Write would deadlock.
  std::lock_guard lock(SinkMutex());
  LogSink* sink = CurrentSink();
  (sink ? *sink : DefaultSink()).Write(entry);
}

LogSink* Log::SetSink(LogSink* sink) {
  std::lock_guard lock(SinkMutex());
  LogSink* previous = CurrentSink();
  CurrentSink() = sink;
  return previous;
}

LogSink& Log::DefaultSink() {
  static SpdlogSink sink;
  return sink;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink(this);
}

// Once SetSink returns, no other thread is still inside this capture's Write through the log.
// Nested captures must end in reverse order, as each restores the sink it found.
LogCapture::~LogCapture() {
  Log::SetSink(previous_);
}

void LogCapture::Write(const LogEntry& entry) {
  // Readers do not take the sink mutex, so the entries need a lock of their own.
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

size_t LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
      }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
