#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// One log for the whole program. Game code writes lines; sinks (console echo, test
// capture, scenario checks) receive every line as it is written.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    void Write(LogLevel level, std::string text);
    void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    std::size_t AddSink(Sink sink);
    void RemoveSink(std::size_t id);

    // Echo lines at or above `min` to a stream (the programs' console output).
    void SetEcho(std::ostream* out, LogLevel min = LogLevel::Info);

  private:
    struct Entry {
        std::size_t id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    std::size_t nextId_ = 1;
    std::ostream* echo_ = nullptr;
    LogLevel echoMin_ = LogLevel::Info;
};

// Records every line while it lives; tests and scenarios assert on what was logged.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    Log& log_;
    std::size_t id_;
    std::vector<LogLine> lines_;
};

}  // namespace vk
