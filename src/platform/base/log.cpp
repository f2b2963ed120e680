/*
 * Passes each line to the echo stream, then to the sinks in the order they were added. The echo
 * threshold applies to the stream alone; sinks get every level. LogCapture is a sink from
 * construction to destruction, so its Log must outlive it.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <ostream>

namespace vk {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    if (echo_ && level >= echoMin_) {
        *echo_ << "[" << LogLevelName(level) << "] " << line.text << '\n';
    }
    // A sink may remove itself while being called; iterate over a copy of the ids.
    std::vector<std::size_t> ids;
    ids.reserve(sinks_.size());
    // A sink added during this loop is not in the copy and first hears a later Write.
    for (const auto& e : sinks_) ids.push_back(e.id);
    for (std::size_t id : ids) {
        auto it =
            std::find_if(sinks_.begin(), sinks_.end(), [id](const Entry& e) { return e.id == id; });
        if (it != sinks_.end()) {
            // Called through a copy, because the sink may remove itself or add another, which
            // would destroy or move the stored function while it runs.
            Sink sink = it->sink;
            sink(line);
        }
    }
}

std::size_t Log::AddSink(Sink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    // Ids count up and are not handed out again after a removal, so removing a stale id does
    // nothing.
    return nextId_++;
}

void Log::RemoveSink(std::size_t id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::SetEcho(std::ostream* out, LogLevel min) {
    echo_ = out;
    echoMin_ = min;
}

LogCapture::LogCapture(Log& log)
    : log_(log), id_(log.AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}

LogCapture::~LogCapture() {
    log_.RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view text) const {
    // Matches a whole line's text, not a part of it.
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

}  // namespace vk
