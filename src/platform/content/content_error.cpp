/*
 * Words content problems and builds the JSON paths they name. Compose serves both the exception
 * and Describe, so thrown and logged problems read the same.
 */
#include "platform/content/content_error.h"

namespace vk {
namespace {

std::string Compose(const std::string& file, const std::string& path, const std::string& problem) {
    return path.empty() ? file + ": " + problem : file + ": " + path + ": " + problem;
}

}  // namespace

// The base class is initialised first, so Compose reads the strings before they are moved into the
// members.
ContentError::ContentError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(Compose(file, jsonPath, problem)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

void ContentLocation::Fail(const std::string& problem) const {
    throw ContentError(file, path, problem);
}

std::string ContentLocation::Describe(const std::string& problem) const {
    return Compose(file, path, problem);
}

std::string JsonPointerChild(const std::string& path, std::string_view key) {
    std::string out = path;
    out += '/';
    // A single pass keeps the '~' of an escape from being escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonPointerChild(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

}  // namespace vk
