#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/content/content_file.h"

namespace vk {
namespace {

// Tracks where the parser is, so a key written twice can be reported with its JSON path.
class DuplicateKeyCheck {
  public:
    explicit DuplicateKeyCheck(const std::string& file) : file_(file) {}

    bool operator()(int /*depth*/, Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                NoteElement();
                frames_.push_back(Frame{false, 0, {}, {}});
                break;
            case Json::parse_event_t::array_start:
                NoteElement();
                frames_.push_back(Frame{true, 0, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Json::parse_event_t::key:
                OnKey(parsed.get<std::string>());
                break;
            case Json::parse_event_t::value:
                NoteElement();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool array;
        std::size_t count;
        std::string key;
        std::vector<std::string> keys;
    };

    void NoteElement() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    void OnKey(const std::string& key) {
        Frame& top = frames_.back();
        for (const std::string& k : top.keys) {
            if (k == key) {
                std::string path;
                for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
                    const Frame& f = frames_[i];
                    path = f.array ? JsonPointerChild(path, f.count - 1)
                                   : JsonPointerChild(path, f.key);
                }
                throw ContentError(file_, JsonPointerChild(path, key),
                                   "\"" + key + "\" is written twice in this object");
            }
        }
        top.keys.push_back(key);
        top.key = key;
    }

    const std::string& file_;
    std::vector<Frame> frames_;
};

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    // The parser counts bytes from 1 and points at the last character it read.
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// nlohmann's text, without its "[json.exception...] parse error at line L, column C:" prefix.
std::string ParserDetail(const std::string& what) {
    const std::size_t column = what.find("column ");
    const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

Json ParseJsonText(const std::string& text, const std::string& displayName) {
    DuplicateKeyCheck check(displayName);
    try {
        return Json::parse(
            text,
            [&check](int depth, Json::parse_event_t event, Json& parsed) {
                return check(depth, event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw ContentError(
            displayName, "",
            "invalid JSON at " + LineAndColumn(text, e.byte) + ": " + ParserDetail(e.what()));
    }
}

Json LoadJsonFile(const std::filesystem::path& file, std::string displayName) {
    if (displayName.empty()) displayName = file.generic_string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        throw ContentError(displayName, "", "file cannot be read: " + ec.message());
    }
    if (!std::filesystem::exists(status)) throw ContentError(displayName, "", "file not found");
    if (std::filesystem::is_directory(status))
        throw ContentError(displayName, "", "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "file cannot be opened for reading");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw ContentError(displayName, "", "file cannot be read");
    return ParseJsonText(buffer.str(), displayName);
}

}  // namespace vk
