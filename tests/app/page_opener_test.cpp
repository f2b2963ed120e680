// Store pages go to the desktop's opener as one argument, never through a shell.

#include "app/logic/page_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// An opener that writes how many arguments it got and each one on a line.
void WriteRecordingOpener(const std::filesystem::path& dir) {
    // Carries the name the opener is looked up by, so a search of this folder finds the script.
    const auto file = dir / PageOpener::kOpener;
    // The output lands beside the script itself, whatever folder the test runs in.
    std::ofstream(file)
        << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
    // Sets the execute bit, without which the script could not be started.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PageOpener, TheAddressReachesTheOpenerAsOneArgumentWithNothingRun) {
    // The last two hold shell syntax, with ${IFS} in place of a space. A shell would split them up
    // and create a file called pwned.
    const char* addresses[] = {
        "https://play.google.com/store/apps/details?id=com.vaultkeeper.bank",
        "https://x.example/a;touch${IFS}pwned",
        "https://x.example/?a=1&b=$(touch${IFS}pwned)|tee${IFS}pwned",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        TempDir dir;
        WriteRecordingOpener(dir.path());
        Log log;
        // The second argument is the search path, here just the folder with the recording script.
        PageOpener opener(log, dir.path().string());
        ASSERT_TRUE(opener.Open(address));
        // The opener runs as its own process, so its output is read after it has ended.
        opener.WaitAll();
        EXPECT_EQ(ReadAll(dir / "args.txt"), std::string("1\n") + address + "\n");
        // A file made under a relative name would land in the working directory, so both places
        // are checked.
        EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
        EXPECT_FALSE(std::filesystem::exists("pwned"));
    }
}

TEST(PageOpener, RefusedAddressesAndAMissingOpenerStartNothingAndSaySoOnce) {
    TempDir dir;
    WriteRecordingOpener(dir.path());
    Log log;
    LogCapture lines(log);
    PageOpener opener(log, dir.path().string());
    // An empty address, two schemes that are not web pages, and web addresses with a blank or a
    // quote in them.
    for (const char* bad :
         {"", "javascript:alert(1)", "https://a b", "https://x\"y", "file:///etc"}) {
        SCOPED_TRACE(bad);
        // The capture is shared by the whole loop; clearing it makes the count below belong to
        // this address alone.
        lines.Clear();
        EXPECT_FALSE(opener.Open(bad));
        EXPECT_EQ(lines.Lines().size(), 1u);
    }
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));

    // The address is good this time and only the program is absent, so the message has to include
    // the page.
    TempDir empty;
    PageOpener none(log, empty.path().string());
    lines.Clear();
    EXPECT_FALSE(none.Open("https://example.com/"));
    ASSERT_EQ(lines.Lines().size(), 1u);
    EXPECT_TRUE(
        lines.Contains("vaultkeeper: no page opener (xdg-open) on this desktop; the page is "
                       "https://example.com/"));
}

TEST(PageOpener, OnlyAbsoluteFoldersOfThePathAreSearched) {
    TempDir dir;
    WriteRecordingOpener(dir.path());
    const std::string abs = dir.path().string();
    EXPECT_EQ(PageOpener::FindOnPath(PageOpener::kOpener, "/nowhere:" + abs),
              abs + "/" + PageOpener::kOpener);
    // An empty entry and a dot both mean the current folder in a search path, and neither may be
    // used.
    EXPECT_EQ(PageOpener::FindOnPath(PageOpener::kOpener, "/nowhere::."), "");
    EXPECT_EQ(PageOpener::FindOnPath(PageOpener::kOpener, ""), "");
    // Names the very folder that holds the opener, so being relative is what makes the search come
    // back empty.
    const auto rel = std::filesystem::relative(dir.path());
    EXPECT_EQ(PageOpener::FindOnPath(PageOpener::kOpener, rel.string()), "")
        << "a relative folder is never searched";
}

}  // namespace
}  // namespace vk
