#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vk {

// A content file that cannot be used. what() reads "FILE: JSONPATH: PROBLEM", the JSON path in
// JSON-Pointer style ("/objects/3/components/0/fields/Limit"); a problem with the file as a whole
// (unreadable, bad syntax) has no path and reads "FILE: PROBLEM".
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string jsonPath, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string file_;
    std::string jsonPath_;
    std::string problem_;
};

// Where in which file a piece of content came from, kept with parsed content so problems found
// later (a reference that does not resolve) still name their place.
struct ContentLocation {
    std::string file;
    std::string path;

    [[noreturn]] void Fail(const std::string& problem) const;
    // "FILE: JSONPATH: PROBLEM" without throwing, for problems that are logged.
    std::string Describe(const std::string& problem) const;
};

// Appends one member name or index to a JSON pointer, escaping '~' and '/'.
std::string JsonPointerChild(const std::string& path, std::string_view key);
std::string JsonPointerChild(const std::string& path, std::size_t index);

}  // namespace vk
