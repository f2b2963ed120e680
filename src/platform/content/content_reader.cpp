/*
 * Turns a position in parsed JSON into checked C++ values, or throws ContentError with the file
 * name and the JSON path of that position. A reader is a pointer to a node plus those two strings,
 * and stepping into a member or element yields a new reader with a longer path, so the place is
 * already known when something fails. Typed reads check the node's kind before asking the JSON
 * library for the value, because the library's own type exceptions lack this context. The reads
 * that take a key combine the presence test, the step and the plain read.
 */
#include <cmath>
#include <limits>

#include "platform/content/content_file.h"

namespace vk {

// Booleans give their actual value, so a message can read "expected a string, got true". Numbers
// follow the way they are stored: 2 is an integer, while 2.0 is floating point and is therefore
// refused by Int().
std::string JsonKindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return json.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unsupported value";
    }
}

ContentReader::ContentReader(const Json& json, std::string file, std::string path)
    : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

void ContentReader::Fail(const std::string& problem) const {
    throw ContentError(file_, path_, problem);
}

void ContentReader::ExpectObject() const {
    if (!json_->is_object()) Fail("expected an object, got " + JsonKindName(*json_));
}

void ContentReader::ExpectArray() const {
    if (!json_->is_array()) Fail("expected an array, got " + JsonKindName(*json_));
}

ContentReader ContentReader::operator[](std::string_view key) const {
    // Without this check an array or a string would be reported as missing the key, since find()
    // on a non-object just returns end().
    ExpectObject();
    auto it = json_->find(key);
    if (it == json_->end()) Fail("missing \"" + std::string(key) + "\"");
    return ContentReader(*it, file_, JsonPointerChild(path_, key));
}

ContentReader ContentReader::at(std::size_t index) const {
    ExpectArray();
    // The library's const operator[] does not check array bounds, so the index has to be tested
    // first.
    if (index >= json_->size()) {
        Fail("needs an element " + std::to_string(index) + " but has " +
             std::to_string(json_->size()));
    }
    return ContentReader((*json_)[index], file_, JsonPointerChild(path_, index));
}

bool ContentReader::Has(std::string_view key) const {
    // contains() is false for a non-object, so without this check the optional reads would quietly
    // return their defaults for a value of the wrong kind.
    ExpectObject();
    return json_->contains(key);
}

std::size_t ContentReader::size() const {
    // The library's size() is 0 for null and 1 for a string or number, which would pass for a real
    // count.
    if (!json_->is_array() && !json_->is_object()) {
        Fail("expected an array or an object, got " + JsonKindName(*json_));
    }
    return json_->size();
}

std::vector<std::pair<std::string, ContentReader>> ContentReader::Members() const {
    ExpectObject();
    std::vector<std::pair<std::string, ContentReader>> out;
    out.reserve(json_->size());
    for (auto it = json_->begin(); it != json_->end(); ++it) {
        out.emplace_back(it.key(),
                         ContentReader(it.value(), file_, JsonPointerChild(path_, it.key())));
    }
    return out;
}

void ContentReader::AllowOnly(std::initializer_list<std::string_view> keys) const {
    ExpectObject();
    for (auto it = json_->begin(); it != json_->end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == it.key();
        if (known) continue;
        std::string list;
        for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        // Built directly instead of through Fail so that the path ends at the unknown key and not
        // at the object holding it.
        throw ContentError(file_, JsonPointerChild(path_, it.key()),
                           "unknown key \"" + it.key() + "\" (allowed here: " + list + ")");
    }
}

std::int64_t ContentReader::Int64() const {
    // is_number_integer() is also true for unsigned values. Those are handled apart because
    // 9223372036854775808 and up would turn negative when read as signed.
    if (json_->is_number_integer() && !json_->is_number_unsigned())
        return json_->get<std::int64_t>();
    if (json_->is_number_unsigned()) {
        const auto u = json_->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail("integer " + json_->dump() + " is too large");
        }
        return static_cast<std::int64_t>(u);
    }
    Fail("expected an integer, got " + JsonKindName(*json_) +
         (json_->is_number() ? " (" + json_->dump() + ")" : std::string()));
}

int ContentReader::Int() const {
    const std::int64_t v = Int64();
    // 3000000000 passes Int64() but is refused here where int has 32 bits, instead of being cut
    // down by the cast.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Fail("integer " + std::to_string(v) + " is out of range (" +
             std::to_string(std::numeric_limits<int>::min()) + " to " +
             std::to_string(std::numeric_limits<int>::max()) + ")");
    }
    return static_cast<int>(v);
}

float ContentReader::Float() const {
    if (!json_->is_number()) Fail("expected a number, got " + JsonKindName(*json_));
    // Read as double so the range can be tested before narrowing: 1e39 is finite here but above
    // the float maximum of about 3.4e38.
    const double d = json_->get<double>();
    // A huge number would become infinity and poison every sum it enters.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number " + json_->dump() + " is too large for a float");
    }
    return static_cast<float>(d);
}

bool ContentReader::Bool() const {
    if (!json_->is_boolean()) Fail("expected true or false, got " + JsonKindName(*json_));
    return json_->get<bool>();
}

std::string ContentReader::String() const {
    if (!json_->is_string()) Fail("expected a string, got " + JsonKindName(*json_));
    return json_->get<std::string>();
}

Vec3 ContentReader::Vector() const {
    // With the length settled first, at() cannot run out of elements, and a bad one is reported
    // under its own index: [1, "a", 3] fails at element 1.
    if (!json_->is_array() || json_->size() != 3) {
        Fail("expected a vector [x, y, z], got " +
             (json_->is_array() ? "an array of " + std::to_string(json_->size())
                                : JsonKindName(*json_)));
    }
    return Vec3(at(0).Float(), at(1).Float(), at(2).Float());
}

// Presence alone selects the default: a key set to null counts as present and fails in Int(). The
// keyed overloads below work the same way.
int ContentReader::Int(std::string_view key, int def) const {
    return Has(key) ? (*this)[key].Int() : def;
}

std::int64_t ContentReader::Int64(std::string_view key, std::int64_t def) const {
    return Has(key) ? (*this)[key].Int64() : def;
}

float ContentReader::Float(std::string_view key, float def) const {
    return Has(key) ? (*this)[key].Float() : def;
}

bool ContentReader::Bool(std::string_view key, bool def) const {
    return Has(key) ? (*this)[key].Bool() : def;
}

std::string ContentReader::String(std::string_view key, const std::string& def) const {
    return Has(key) ? (*this)[key].String() : def;
}

Vec3 ContentReader::Vector(std::string_view key, const Vec3& def) const {
    return Has(key) ? (*this)[key].Vector() : def;
}

}  // namespace vk
