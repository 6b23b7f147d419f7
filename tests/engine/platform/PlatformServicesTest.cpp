/*
 * Checks the services that go through the host: permission requests, sharing and opening
 * addresses. The first two run against the recording Java classes, once with the default settings
 * and once with a method name the host lacks, which must fail without logging. Address tests need
 * no VM: a handler set by the fixture stands in for the system and collects what gets past the
 * filter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/RuntimePermissions.h"
#include "engine/platform/Share.h"
#include "engine/platform/UrlOpener.h"
#include "tests/engine/platform/HostRecord.h"
#include "tests/engine/platform/JniAudit.h"

namespace {

using Engine::JavaBridge;
using Engine::LogLevel;
using Engine::UrlOpener;

// The permissions class keeps its own notes, apart from those of the activity, so it needs a reset
// of its own.
class HostServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(JavaBridge::IsAvailable());
        PlatformTest::InstallActivity();
        Permissions().CallStaticVoid("reset");
    }
    void TearDown() override { PlatformTest::UninstallActivity(); }
    static Engine::JavaClass Permissions() { return JavaBridge::FindClass("com/quorvane/Permissions"); }
};

// Both names must arrive joined in one request. A count of 2 would mean they were sent one by one.
TEST_F(HostServicesTest, PermissionsGoToTheHostInOneRequest) {
    const std::vector<std::string> wanted = {"android.permission.WRITE_EXTERNAL_STORAGE",
                                             "android.permission.READ_PHONE_STATE"};
    EXPECT_TRUE(Engine::RuntimePermissions().Request(wanted));
    EXPECT_EQ(Permissions().GetStaticStringField("requested"),
              "android.permission.WRITE_EXTERNAL_STORAGE,android.permission.READ_PHONE_STATE");
    EXPECT_EQ(Permissions().GetStaticIntField("requests"), 1);

    Engine::RuntimePermissions::Settings missing;
    // The host has no method of this name. The request returns false, and the count stays at 1
    // from the successful one above.
    missing.requestMethod = "requestAll";
    Engine::Log::Capture log;
    PlatformTest::JniAudit audit;
    EXPECT_FALSE(Engine::RuntimePermissions(missing).Request(wanted));
    EXPECT_EQ(audit.Finish(), "");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Permissions().GetStaticIntField("requests"), 1);
}

// The three texts come back joined by "|", which shows their order as well as their content. The
// failed attempt at the end must not raise the count above 1.
TEST_F(HostServicesTest, ShareGoesToTheHostMethod) {
    const Engine::Share::Result shared =
        Engine::Share().Text("Quorvane", "https://example.com/q", "Share Via");
    EXPECT_TRUE(shared.delivered);
    EXPECT_EQ(shared.message, "");
    EXPECT_EQ(PlatformTest::RecordedString("lastArgument"), "Quorvane|https://example.com/q|Share Via");

    Engine::Share::Settings missing;
    missing.shareMethod = "ShareLink";
    Engine::Log::Capture log;
    EXPECT_FALSE(Engine::Share(missing).Text("Quorvane", "https://example.com/q", "Share Via").delivered);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(PlatformTest::RecordedCallCount(), 1);
}

// The handler captures this, so TearDown has to replace it before the fixture object is destroyed;
// otherwise a later Open could call into a dead object.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return handlerSucceeds;
        });
    }
    void TearDown() override { UrlOpener::SetHandler({}); }

    std::vector<std::string> opened;
    bool handlerSucceeds = true;
};

// Comparing the whole list checks order and exact text: the capital "HTTP" stays as written, and
// the space and the non-ASCII letter are not escaped. Among the refused are known schemes with
// nothing after them, a host-less address, a line break and a leading space.
TEST_F(UrlOpenerTest, OnlyWebAndMailAddressesReachTheSystemHandlerUnchanged) {
    const std::vector<std::string> allowed = {
        "https://play.example.com/store/apps/details?id=com.quorvane",
        "HTTP://example.com",
        "mailto:support@example.com?subject=Quorvane&body=",
        "mailto:a@b.c?subject=J\xC3\xA4ger day&body=two words",
    };
    const std::vector<std::string> refused = {
        "",
        "example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "intent://scan#Intent;end",
        "https://",
        "http:///path",
        "mailto:",
        "https://example.com/\nInjected: line",
        "ftp://example.com",
        " https://example.com",
    };
    for (const std::string& url : allowed)
        EXPECT_TRUE(UrlOpener::Open(url)) << url;
    EXPECT_EQ(opened, allowed);

    opened.clear();
    for (const std::string& url : refused) {
        // A new capture for each address, so that exactly one warning can be expected every time.
        Engine::Log::Capture log;
        EXPECT_FALSE(UrlOpener::Open(url)) << url;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << url;
        // One of the refused addresses contains a line break, which must not reach the log, where
        // it could look like a separate entry.
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "\n")) << url;
    }
    EXPECT_TRUE(opened.empty());
}

// Unlike a refused address, this one does reach the handler, as the count of 1 shows; the
// handler's false is then passed on to the caller.
TEST_F(UrlOpenerTest, AHandlerThatCannotOpenIsReported) {
    handlerSucceeds = false;
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
