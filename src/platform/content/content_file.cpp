#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "platform/content/content_file.h"

namespace vk {
namespace {

// Builds the document with nlohmann's own DOM builder while tracking where the parser is, so a
// key written twice and nesting past the limit are reported with their JSON path. (The parser's
// callback interface would do the tracking too, but it rescans the enclosing container at the
// end of every object, which makes a long list of objects quadratic.)
class CheckedDomBuilder {
  public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    CheckedDomBuilder(Json& result, const std::string& file) : dom_(result, true), file_(file) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return Value() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }

    bool start_object(std::size_t n) {
        Open(false);
        return dom_.start_object(n);
    }
    bool key(Json::string_t& k) {
        OnKey(k);
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        Open(true);
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        return dom_.parse_error(position, token, e);
    }

  private:
    struct Frame {
        bool array;
        std::size_t count = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    bool Value() {
        NoteElement();
        return true;
    }

    void NoteElement() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    }

    // The JSON path of the value the parser is at, from the open containers.
    std::string PathOfFrames(std::size_t frames) const {
        std::string path;
        for (std::size_t i = 0; i < frames; ++i) {
            const Frame& f = frames_[i];
            path = f.array ? JsonPointerChild(path, f.count - 1) : JsonPointerChild(path, f.key);
        }
        return path;
    }

    void Open(bool array) {
        NoteElement();
        // Readers walk content recursively; a hand-made file must not exhaust the stack.
        if (frames_.size() >= kMaxContentDepth) {
            throw ContentError(file_, PathOfFrames(frames_.size()),
                               "nested deeper than " + std::to_string(kMaxContentDepth) +
                                   " levels of objects and arrays");
        }
        frames_.push_back(Frame{array, 0, {}, {}});
    }

    void OnKey(const std::string& key) {
        Frame& top = frames_.back();
        if (!top.keys.insert(key).second) {
            throw ContentError(file_, JsonPointerChild(PathOfFrames(frames_.size() - 1), key),
                               "\"" + key + "\" is written twice in this object");
        }
        top.key = key;
    }

    Dom dom_;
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
    Json result;
    CheckedDomBuilder builder(result, displayName);
    try {
        Json::sax_parse(text, &builder, Json::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw ContentError(
            displayName, "",
            "invalid JSON at " + LineAndColumn(text, e.byte) + ": " + ParserDetail(e.what()));
    }
    return result;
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
