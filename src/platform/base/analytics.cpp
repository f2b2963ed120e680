/*
 * Delivers analytics either to vectors in memory or to a file as JSON lines. In JsonLinesAnalytics
 * both entry points build a line and hand it to WriteLine, which opens the file when needed,
 * appends and flushes. Every open or write failure ends in Fail, and failed_ then stops both entry
 * points before they build another line, so nothing is retried.
 */
#include "platform/base/analytics.h"

#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace vk {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Visiting the variant keeps the JSON type of the held alternative: a bool is written as true or
// false, a string in quotes.
OrderedJson ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return OrderedJson(v); }, value);
}

// Invalid UTF-8 in a name must not throw out of dump(); it is replaced instead.
std::string Dump(const OrderedJson& json) {
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string EventLine(const AnalyticsEvent& event) {
    OrderedJson params = OrderedJson::object();
    // Assigning by name means a repeated name keeps its first position but takes the last value:
    // "value" 1 then "value" 2 is written as {"value":2}, while FindParam returns the 1.
    for (const AnalyticsParam& param : event.params) params[param.name] = ToJson(param.value);
    OrderedJson line = OrderedJson::object();
    // Members appear in the output in the order they are assigned here.
    line["type"] = "event";
    line["name"] = event.name;
    line["params"] = std::move(params);
    return Dump(line);
}

std::string RevenueLine(const AdRevenue& revenue) {
    OrderedJson line = OrderedJson::object();
    line["type"] = "revenue";
    line["source"] = revenue.source;
    line["revenue"] = revenue.revenue;
    line["currency"] = revenue.currency;
    line["network"] = revenue.network;
    line["adUnit"] = revenue.adUnit;
    line["placement"] = revenue.placement;
    line["country"] = revenue.country;
    line["adFormat"] = revenue.adFormat;
    return Dump(line);
}

}  // namespace

// The result points into event, so it must not outlive the event or a change to its params.
const AnalyticsValue* FindParam(const AnalyticsEvent& event, std::string_view name) {
    for (const AnalyticsParam& param : event.params) {
        if (param.name == name) return &param.value;
    }
    return nullptr;
}

AnalyticsSink::~AnalyticsSink() = default;

void MemoryAnalytics::SendEvent(const AnalyticsEvent& event) {
    events_.push_back(event);
}

void MemoryAnalytics::ReportAdRevenue(const AdRevenue& revenue) {
    revenues_.push_back(revenue);
}

// The pointer refers to an element of events_; a later SendEvent may reallocate the vector and
// Clear empties it, so use the result before either.
const AnalyticsEvent* MemoryAnalytics::Find(std::string_view name) const {
    for (const AnalyticsEvent& event : events_) {
        if (event.name == name) return &event;
    }
    return nullptr;
}

void MemoryAnalytics::Clear() {
    events_.clear();
    revenues_.clear();
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, ErrorCallback onError)
    : path_(std::move(path)), onError_(std::move(onError)) {}

void JsonLinesAnalytics::SendEvent(const AnalyticsEvent& event) {
    if (!failed_) WriteLine(EventLine(event));
}

void JsonLinesAnalytics::ReportAdRevenue(const AdRevenue& revenue) {
    if (!failed_) WriteLine(RevenueLine(revenue));
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
    if (!EnsureOpen()) return;
    out_ << line << '\n';
    out_.flush();  // a crash or a kill must not lose what was already sent
    // Tested after the flush, since a failure such as a full disk may show only when the buffered
    // bytes leave the stream.
    if (!out_) Fail("analytics: cannot write to " + path_.string() + "; analytics are off");
}

bool JsonLinesAnalytics::EnsureOpen() {
    if (out_.is_open()) return true;
    const std::filesystem::path parent = path_.parent_path();
    // A bare file name has an empty parent and needs no folder.
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error) {
            Fail("analytics: cannot create " + parent.string() + " (" + error.message() +
                 "); analytics are off");
            return false;
        }
    }
    // Append mode keeps the lines of earlier runs.
    out_.open(path_, std::ios::out | std::ios::app);
    if (!out_.is_open()) {
        Fail("analytics: cannot open " + path_.string() + "; analytics are off");
        return false;
    }
    return true;
}

// failed_ is set before the callback runs, so a callback that itself sends analytics is dropped at
// the entry point instead of coming back here.
void JsonLinesAnalytics::Fail(const std::string& message) {
    failed_ = true;
    if (out_.is_open()) out_.close();
    if (onError_) onError_(message);
}

}  // namespace vk
