#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/json.h"
#include "platform/content/content_error.h"
#include "platform/core/space.h"

namespace vk {

// How deep objects and arrays may nest in a content file: a scene's object in "children" of
// "children" counts two levels per generation, so objects nest about 125 deep at most.
inline constexpr std::size_t kMaxContentDepth = 256;

// Reads and parses a content file. `displayName` is how errors name the file (the path relative
// to the content root); empty means the path as given. Comments (// and /* */) are allowed, a
// key written twice in one object is an error (JSON would silently keep the last one), and
// syntax errors give line and column; nesting deeper than kMaxContentDepth is an error. Throws
// ContentError.
Json LoadJsonFile(const std::filesystem::path& file, std::string displayName = {});
// The same for text already in memory.
Json ParseJsonText(const std::string& text, const std::string& displayName);

// Walks a parsed file keeping its name and the JSON path, so every problem found while reading
// names its place. Readers point into the Json they were made from; keep it alive.
class ContentReader {
  public:
    ContentReader(const Json& json, std::string file, std::string path = "");

    // Members and elements; missing ones are errors.
    ContentReader operator[](std::string_view key) const;
    ContentReader at(std::size_t index) const;
    bool Has(std::string_view key) const;  // the value must be an object
    std::size_t size() const;              // elements of an array or members of an object
    std::vector<std::pair<std::string, ContentReader>> Members() const;

    bool IsNull() const { return json_->is_null(); }
    bool IsObject() const { return json_->is_object(); }
    bool IsArray() const { return json_->is_array(); }
    bool IsString() const { return json_->is_string(); }
    void ExpectObject() const;
    void ExpectArray() const;

    // Typed reads. Int rejects 1.5 and values outside int; Float takes any number that fits a
    // float; Vector is [x, y, z].
    int Int() const;
    std::int64_t Int64() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    Vec3 Vector() const;

    // Optional members: the default when the key is absent, an error when it has the wrong kind.
    int Int(std::string_view key, int def) const;
    std::int64_t Int64(std::string_view key, std::int64_t def) const;
    float Float(std::string_view key, float def) const;
    bool Bool(std::string_view key, bool def) const;
    std::string String(std::string_view key, const std::string& def) const;
    Vec3 Vector(std::string_view key, const Vec3& def) const;

    [[noreturn]] void Fail(const std::string& problem) const;
    // Unknown members are errors, so a typo ("postion") is not silently ignored.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    const Json& json() const { return *json_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    ContentLocation location() const { return {file_, path_}; }

  private:
    const Json* json_;
    std::string file_;
    std::string path_;
};

// "a string", "an array", ... for messages.
std::string JsonKindName(const Json& json);

}  // namespace vk
