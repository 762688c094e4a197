// Which addresses reach the browser: only plain http(s) ones; the rest are refused with a log
// line and never reach the opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

struct PlatformUrlFixture : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override {
        Platform::clearOpenedUrls();
        Platform::setUrlOpener([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        Platform::clearOpenedUrls();
    }
};

TEST_F(PlatformUrlFixture, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opens;
    };
    // An address is judged character by character as well as by its scheme: %20 passes, while %zz
    // and the cut-off %2 do not. The entry with a NUL gives its length, 21 (19 characters up to
    // the slash, then NUL and x), because without it the string would end at the NUL and be an
    // acceptable address.
    const Case cases[] = {
        {"https://ok.example/path?q=1", true},
        {"HTTPS://ok.example", true},
        {"Http://ok.example/a-b_c.d~e/%20x#top", true},
        {"https://user@ok.example:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x.com/$(rm -rf ~)", false},
        {"http://a b", false},
        {"ftp://ok.example/", false},
        {"mailto:someone@ok.example", false},
        {"https://", false},
        {"https:///path", false},
        {"http:ok.example", false},
        {" https://ok.example", false},
        {"https://ok.example/`id`", false},
        {"https://ok.example/a;b", false},
        {"https://ok.example/a|b", false},
        {"https://ok.example/?a=1&b=2", false},
        {"https://ok.example/>out", false},
        {"https://ok.example/<in", false},
        {"https://ok.example/\"q\"", false},
        {"https://ok.example/'q'", false},
        {"https://ok.example/a\\b", false},
        {"https://ok.example/\n", false},
        {"https://ok.example/\t", false},
        {std::string("https://ok.example/\0x", 21), false},
        {"https://ok.example/\x7f", false},
        {"https://ok.example/caf\xc3\xa9", false},
        {"https://ok.example/%zz", false},
        {"https://ok.example/%2", false},
        {"https://ok.example/" + std::string(3000, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The opener appends, so the list is emptied for each case; the comparison below then also
        // proves a single call with the address unaltered.
        opened.clear();
        test::LogRecorder log;
        EXPECT_EQ(Platform::openUrl(c.url), c.opens) << c.url;
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
            EXPECT_EQ(log.count(LogLevel::Warning), 0) << c.url;
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_TRUE(log.contains("refused to open")) << c.url;
        }
        // urlRefusal gives an empty reason for exactly the addresses that openUrl lets through.
        EXPECT_EQ(Platform::urlRefusal(c.url).empty(), c.opens) << c.url;
    }
}

TEST_F(PlatformUrlFixture, RefusalLogLineCarriesNoControlCharacters) {
    test::LogRecorder log;
    Platform::openUrl("file:///x\x1b[31m\r\nforged line");
    ASSERT_EQ(log.lines().size(), 1u);
    // The cast matters where char is signed: a byte from 0x80 up would be negative and fail the
    // comparison.
    for (char c : log.lines()[0].text) EXPECT_GE((unsigned char)c, 0x20);
}

// Runs without the fixture, so it sets and clears the static state itself.
TEST(PlatformUrl, WithoutAnOpenerAddressesAreOnlyRecorded) {
    Platform::setUrlOpener(nullptr);
    Platform::clearOpenedUrls();
    EXPECT_TRUE(Platform::openUrl("https://ok.example/privacy"));
    EXPECT_FALSE(Platform::openUrl("file:///etc/passwd"));
    EXPECT_EQ(Platform::openedUrls(), std::vector<std::string>{"https://ok.example/privacy"});
    Platform::clearOpenedUrls();
}

TEST_F(PlatformUrlFixture, FailingOpenerIsReported) {
    Platform::setUrlOpener([](const std::string&) { return false; });
    // The address is acceptable, so the false comes from the opener's own result.
    EXPECT_FALSE(Platform::openUrl("https://ok.example"));
}

} // namespace
} // namespace nh
