// Number text used by the save file and the save tool, and where the save lives by default.

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

#include "platform/store/save_path.h"
#include "platform/store/store_value.h"

namespace vk {
namespace {

TEST(FormatFloat, PrintsTheShortestTextThatReadsBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means just enough digits to get the same float back: the smallest denormal is about
    // 1.4e-45, yet "1e-45" already reads back as it. The sign of negative zero has to be kept.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {1234.5f, "1234.5"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.value), c.text);
    }
}

TEST(FormatFloat, RoundTripsEveryKindOfBitPattern) {
    // The fixed seed gives the same 200000 bit patterns on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        if (value != value) continue;  // NaN payloads are not kept, only NaN itself
        const std::string text = FormatFloat(value);
        std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Compares bits because == would accept 0 for -0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << text;
    }
    std::optional<float> nan = ParseFloat(FormatFloat(std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(nan.has_value());
    // NaN is the one value that differs from itself, so this passes only if the text was read back
    // as NaN.
    EXPECT_NE(*nan, *nan);
}

TEST(ParseNumbers, AcceptOnlyAWholeInRangeNumber) {
    EXPECT_EQ(ParseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseInt32("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ParseInt32("007"), 7);
    // The two long numbers lie one beyond each int32 limit, and the rest would pass a parser that
    // skips spaces, accepts a prefix or reads other notations.
    for (const char* bad :
         {"", "-", "2147483648", "-2147483649", "1e3", "0x10", " 1", "1 ", "+-1"}) {
        EXPECT_FALSE(ParseInt32(bad).has_value()) << "'" << bad << "'";
    }
    EXPECT_EQ(ParseFloat("2.5"), 2.5f);
    EXPECT_EQ(ParseFloat("-1e-3"), -1e-3f);
    // "1e39" exceeds the largest float, about 3.4e38, and must be refused rather than turned into
    // infinity. "1,5" and "1.5f" start with a valid number, so the whole text has to be used.
    for (const char* bad : {"", ".", "1e39", "-1e39", "1,5", "0x1p3", "1.5f", "e5"}) {
        EXPECT_FALSE(ParseFloat(bad).has_value()) << "'" << bad << "'";
    }
}

// Sets or unsets environment variables for one scope and restores them.
class EnvOverride {
  public:
    // A null value unsets the variable. The old value is copied, because setenv may invalidate the
    // pointer getenv returned. Only the name's pointer is kept, so the name must outlive this
    // object; string literals do.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to "": the destructor
    // unsets it in the first case and restores "" in the second.
    std::optional<std::string> old_;
};

TEST(DefaultSavePath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so the last three cases all fall back to
    // the same path under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/vaultkeeper/save.sqlite3"},
        {nullptr, "/home/ann", "/home/ann/.local/share/vaultkeeper/save.sqlite3"},
        {"", "/home/ann", "/home/ann/.local/share/vaultkeeper/save.sqlite3"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/vaultkeeper/save.sqlite3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both overrides end with the loop body, so each case starts from the real environment and
        // nothing leaks into later tests.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultSavePath(), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace vk
