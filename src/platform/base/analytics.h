#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

// A string literal becomes std::string here, not bool: C++20 variant conversion rules.
using AnalyticsValue = std::variant<std::int64_t, double, bool, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;  // in the order they are sent
};

// One paid advert impression, as the attribution service receives it.
struct AdRevenue {
    std::string source;  // the mediation platform
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
    std::string country;
    std::string adFormat;
};

// The first parameter of event called name, or null.
const AnalyticsValue* FindParam(const AnalyticsEvent& event, std::string_view name);

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink();
    // Never throw and never stop the game: analytics is best effort.
    virtual void SendEvent(const AnalyticsEvent& event) = 0;
    virtual void ReportAdRevenue(const AdRevenue& revenue) = 0;
};

// Keeps everything it receives, for tests and scenario checks.
class MemoryAnalytics final : public AnalyticsSink {
  public:
    void SendEvent(const AnalyticsEvent& event) override;
    void ReportAdRevenue(const AdRevenue& revenue) override;

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    const std::vector<AdRevenue>& revenues() const { return revenues_; }
    bool HasEvent(std::string_view name) const { return Find(name) != nullptr; }
    // The earliest event called name, or null.
    const AnalyticsEvent* Find(std::string_view name) const;
    void Clear();

  private:
    std::vector<AnalyticsEvent> events_;
    std::vector<AdRevenue> revenues_;
};

// The desktop game's sink: one compact JSON object per line, appended to a local file.
//   {"type":"event","name":"LevelCounts3","params":{"value":2.5}}
//   {"type":"revenue","source":...,"revenue":0.01,"currency":"USD",...}
// The file is opened on the first line (parent folders created). If it cannot be opened or
// written, onError hears about it once and every later line is dropped.
class JsonLinesAnalytics final : public AnalyticsSink {
  public:
    using ErrorCallback = std::function<void(const std::string&)>;

    explicit JsonLinesAnalytics(std::filesystem::path path, ErrorCallback onError = {});

    void SendEvent(const AnalyticsEvent& event) override;
    void ReportAdRevenue(const AdRevenue& revenue) override;

    const std::filesystem::path& path() const { return path_; }
    bool failed() const { return failed_; }

  private:
    void WriteLine(const std::string& line);
    bool EnsureOpen();
    void Fail(const std::string& message);

    std::filesystem::path path_;
    ErrorCallback onError_;
    std::ofstream out_;
    bool failed_ = false;
};

// Swallows everything; for runs that want no analytics at all.
class NullAnalytics final : public AnalyticsSink {
  public:
    void SendEvent(const AnalyticsEvent&) override {}
    void ReportAdRevenue(const AdRevenue&) override {}
};

}  // namespace vk
