/*
 * Tests the two analytics sinks: one keeps events and ad revenue in memory for lookup, the other
 * appends each as a line of JSON to a file. Event and Revenue build the inputs, and the file tests
 * read the output back and parse it to prove that types, order and exact numbers survive. Each
 * file test works in its own temporary folder, made before it and removed after it. The last group
 * puts obstacles in the way of the file and expects one error report, no exception and a sink that
 * stays failed.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/base/analytics.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

AnalyticsEvent Event(std::string name, std::vector<AnalyticsParam> params = {}) {
    return AnalyticsEvent{std::move(name), std::move(params)};
}

// Only the amount and placement vary. The other values are fixed because the JSON test compares
// them literally.
AdRevenue Revenue(double amount, std::string placement) {
    AdRevenue r;
    r.source = "local";
    r.revenue = amount;
    r.currency = "USD";
    r.network = "SponsorNet";
    r.adUnit = "rewarded-1";
    r.placement = std::move(placement);
    r.country = "DE";
    r.adFormat = "REWARDED";
    return r;
}

TEST(AnalyticsValue, LiteralsKeepTheirType) {
    // A string literal must not decay to bool, nor a plain int to double.
    EXPECT_TRUE(std::holds_alternative<std::string>(AnalyticsValue("DayCount2")));
    // An int is widened to 64 bits and a float to double, so a reader has one integer and one
    // floating type to handle.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(AnalyticsValue(3)));
    EXPECT_TRUE(std::holds_alternative<double>(AnalyticsValue(0.25)));
    EXPECT_TRUE(std::holds_alternative<double>(AnalyticsValue(0.25f)));
    EXPECT_TRUE(std::holds_alternative<bool>(AnalyticsValue(true)));
}

TEST(MemoryAnalytics, CapturesEventsAndRevenueInOrder) {
    MemoryAnalytics analytics;
    AnalyticsSink& sink = analytics;
    sink.SendEvent(Event("DayCount1"));
    sink.SendEvent(Event("ad_impression", {{"value", 0.02}, {"ad_source", "SponsorNet"}}));
    sink.SendEvent(Event("ad_impression", {{"value", 0.05}}));
    sink.ReportAdRevenue(Revenue(0.02, "2000Cash_Reward"));

    // The size is asserted, not just expected, because the next lines index into the list and
    // would read past its end.
    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[0].name, "DayCount1");
    EXPECT_TRUE(analytics.HasEvent("ad_impression"));
    EXPECT_FALSE(analytics.HasEvent("DayCount2"));
    // Names match whole, so a prefix of a recorded name finds nothing.
    EXPECT_FALSE(analytics.HasEvent("ad_"));

    const AnalyticsEvent* first = analytics.Find("ad_impression");
    ASSERT_NE(first, nullptr);
    // Comparing addresses shows that Find points into the sink's own list rather than at a copy.
    // Such a pointer must not be used after Clear.
    EXPECT_EQ(first, &analytics.events()[1]) << "Find gives the earliest";
    const AnalyticsValue* value = FindParam(*first, "value");
    ASSERT_NE(value, nullptr);
    // The second ad_impression carries 0.05, so 0.02 also proves that the first one was found.
    EXPECT_EQ(std::get<double>(*value), 0.02);
    EXPECT_EQ(FindParam(*first, "currency"), nullptr);
    EXPECT_EQ(analytics.Find("nothing"), nullptr);

    ASSERT_EQ(analytics.revenues().size(), 1u);
    EXPECT_EQ(analytics.revenues()[0].placement, "2000Cash_Reward");

    analytics.Clear();
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(analytics.revenues().empty());
    EXPECT_FALSE(analytics.HasEvent("DayCount1"));
}

// Gives each test an empty folder named after the process and the test, so that parallel runs do
// not share files.
class JsonLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a slash, which makes dir_ two levels deep; that is why
        // create_directories is used below.
        dir_ = fs::temp_directory_path() /
               ("vk_analytics_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears what a crashed run with the same process id may have left, since the sink appends
        // and old lines would upset the counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A newline at the end of the file adds no empty entry, so the size is the number of records.
    // A missing file gives an empty list.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_F(JsonLinesTest, WritesOneTypedObjectPerLineInOrder) {
    const fs::path file = dir_ / "nested" / "deeper" / "analytics.jsonl";
    // Declared outside the block because the sink's callback holds a reference to it until the
    // sink is destroyed.
    std::vector<std::string> errors;
    {
        JsonLinesAnalytics analytics(file, [&](const std::string& e) { errors.push_back(e); });
        EXPECT_FALSE(fs::exists(file)) << "opened on the first line, not before";
        analytics.SendEvent(Event("LevelCounts3"));
        // The parameters probe one risk each: the integer limits do not fit a double exactly, 2.0
        // could be written as an integer, and the text holds a newline, quotes and a two-byte
        // character.
        analytics.SendEvent(Event("typed", {{"big", std::numeric_limits<std::int64_t>::max()},
                                            {"small", std::numeric_limits<std::int64_t>::min()},
                                            {"whole", 2.0},
                                            {"tenth", 0.1},
                                            {"flag", false},
                                            {"text", "line\nbreak \"quoted\" \xc3\xa9"},
                                            {"alpha", std::int64_t{-7}}}));
        analytics.ReportAdRevenue(Revenue(0.0123, "TimeBreak_Reward"));
        analytics.SendEvent(Event("last", {{"n", 1}}));
        // Flushed line by line, so a reader sees everything while the sink is still open.
        EXPECT_EQ(Lines(file).size(), 4u);
    }
    EXPECT_TRUE(errors.empty());

    // Read again after the sink is gone: closing it must neither add nor lose a line.
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<OrderedJson> parsed;
    // A malformed line makes parse throw, which fails the test here.
    for (const std::string& line : lines) parsed.push_back(OrderedJson::parse(line));

    // Compared as raw text to fix the key order and to show that an event without parameters still
    // writes an empty object.
    EXPECT_EQ(lines[0], R"({"type":"event","name":"LevelCounts3","params":{}})");

    const OrderedJson& typed = parsed[1];
    EXPECT_EQ(typed["type"], "event");
    EXPECT_EQ(typed["name"], "typed");
    const OrderedJson& params = typed["params"];
    // ordered_json keeps the order of the text. "alpha" was sent last and would come first if the
    // keys were sorted on the way out.
    std::vector<std::string> keys;
    for (const auto& item : params.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"big", "small", "whole", "tenth", "flag", "text",
                                              "alpha"}));
    EXPECT_TRUE(params["big"].is_number_integer());
    // Going through a double would round 9223372036854775807 up to 9223372036854775808, so
    // equality proves it stayed an integer.
    EXPECT_EQ(params["big"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(params["small"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(params["whole"].is_number_float()) << "a double stays a double even when whole";
    EXPECT_EQ(params["whole"].get<double>(), 2.0);
    EXPECT_EQ(params["tenth"].get<double>(), 0.1);
    EXPECT_TRUE(params["flag"].is_boolean());
    EXPECT_FALSE(params["flag"].get<bool>());
    // The newline has to be escaped in the file, or this record would be split and the line count
    // would not be 4.
    EXPECT_EQ(params["text"].get<std::string>(), "line\nbreak \"quoted\" \xc3\xa9");
    EXPECT_EQ(params["alpha"].get<std::int64_t>(), -7);

    const OrderedJson& revenue = parsed[2];
    EXPECT_EQ(revenue["type"], "revenue");
    EXPECT_EQ(revenue["source"], "local");
    EXPECT_EQ(revenue["revenue"].get<double>(), 0.0123);
    EXPECT_EQ(revenue["currency"], "USD");
    EXPECT_EQ(revenue["network"], "SponsorNet");
    EXPECT_EQ(revenue["adUnit"], "rewarded-1");
    EXPECT_EQ(revenue["placement"], "TimeBreak_Reward");
    EXPECT_EQ(revenue["country"], "DE");
    EXPECT_EQ(revenue["adFormat"], "REWARDED");

    EXPECT_EQ(parsed[3]["name"], "last");
    EXPECT_TRUE(parsed[3]["params"]["n"].is_number_integer());
}

// Each sink is a temporary that is destroyed at the end of its statement, so the second opens a
// file that already has a line and must not truncate it.
TEST_F(JsonLinesTest, AppendsToWhatEarlierRunsWrote) {
    const fs::path file = dir_ / "analytics.jsonl";
    JsonLinesAnalytics(file).SendEvent(Event("DayCount1"));
    JsonLinesAnalytics(file).SendEvent(Event("DayCount2"));
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(OrderedJson::parse(lines[0])["name"], "DayCount1");
    EXPECT_EQ(OrderedJson::parse(lines[1])["name"], "DayCount2");
}

TEST_F(JsonLinesTest, InvalidUtf8DoesNotThrowAndStillWritesAValidLine) {
    const fs::path file = dir_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(file);
    // None of these strings is valid UTF-8: 0xff and 0xfe never occur in it, 0xc3 lacks its second
    // byte and 0x80 cannot start a character.
    EXPECT_NO_THROW(analytics.SendEvent(Event("bad\xff\xfename", {{"\xc3", "\x80\x80"}})));
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    OrderedJson parsed;
    ASSERT_NO_THROW(parsed = OrderedJson::parse(lines[0]));
    // The parameter is kept although its key was invalid, and the readable start of the name
    // survives. What replaces the bad bytes is left open.
    EXPECT_EQ(parsed["params"].size(), 1u);
    EXPECT_EQ(parsed["name"].get<std::string>().rfind("bad", 0), 0u);
}

// make sets up the obstacle inside the given folder and returns the path to write to. An empty
// path means the machine cannot offer this case, and the test is skipped.
struct UnwritableCase {
    const char* label;
    fs::path (*make)(const fs::path& dir);
};

// GoogleTest finds this by overload and prints the label in failures instead of the raw bytes of
// the struct.
void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.label;
}

// JsonLinesTest is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class JsonLinesUnwritableTest : public JsonLinesTest,
                                public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(JsonLinesUnwritableTest, ReportsOnceThenDropsEverything) {
    const fs::path file = GetParam().make(dir_);
    if (file.empty()) GTEST_SKIP() << "not available here";
    std::vector<std::string> errors;
    JsonLinesAnalytics analytics(file, [&](const std::string& e) { errors.push_back(e); });
    // Ten sends hit the obstacle, five events and five revenues, yet the callback may run only
    // once.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NO_THROW(analytics.SendEvent(Event("DayCount1", {{"i", i}})));
        EXPECT_NO_THROW(analytics.ReportAdRevenue(Revenue(0.01, "x")));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics"), std::string::npos) << errors[0];
    EXPECT_TRUE(analytics.failed());

    JsonLinesAnalytics quiet(file);  // no error callback: still must not throw
    EXPECT_NO_THROW(quiet.SendEvent(Event("DayCount1")));
    EXPECT_TRUE(quiet.failed());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, JsonLinesUnwritableTest,
    ::testing::Values(UnwritableCase{"ParentIsAFile",
                                     [](const fs::path& dir) {
                                         // "plain" is a regular file, so no folder can be created
                                         // beneath it.
                                         std::ofstream(dir / "plain").put('x');
                                         return dir / "plain" / "sub" / "analytics.jsonl";
                                     }},
                      UnwritableCase{"PathIsADirectory",
                                     [](const fs::path& dir) {
                                         fs::create_directories(dir / "analytics.jsonl");
                                         return dir / "analytics.jsonl";
                                     }},
                      UnwritableCase{"DiskFull",
                                     [](const fs::path&) {
                                         // This Linux device opens normally and fails each write
                                         // as if the disk were full, so the error comes from
                                         // writing and not from opening.
                                         const fs::path full = "/dev/full";
                                         return fs::exists(full) ? full : fs::path();
                                     }}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vk
