// The app's start-up as a player meets it: what it says about a profile it could not use.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/App.h"
#include "platform/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

// The lines logged while it lives.
class LogLines {
public:
    // The sink joins the default logger's list directly and keeps the last 256 messages; older
    // ones are overwritten.
    LogLines() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    // Takes this sink out again, so later tests do not go on logging into it. Other sinks stay as
    // they were.
    ~LogLines() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    int Containing(const std::string& part) const {
        auto lines = sink_->last_formatted();
        // Counts lines that hold the text, so a line with two matches still counts once.
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.find(part) != l.npos; }));
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace

TEST(AppStart, AnUnreadableProfileDatabaseIsReportedOnceWhenItIsMovedAside) {
    testsupport::TempDir profile("orvane-app-profile"), data("orvane-app-data");
    std::filesystem::create_directories(data / "scenes");
    std::ofstream(data / "scenes" / "index.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(data / "scenes" / "Empty.json") << R"({"objects": []})";
    // Five thousand '#' characters make a file that exists and has content but cannot be read as a
    // database.
    std::ofstream(profile / "profile.db") << std::string(5000, '#');

    platform::AppConfig config;
    config.headless = true;
    config.profile = profile.path().string();
    config.dataDir = data.path().string();
    // Declared before the app so that it hears everything from construction on, and is destroyed
    // after it.
    LogLines log;
    platform::App app(config);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(log.Containing(".corrupt-"), 1) << "one move, one warning";
    // The store must still answer queries after the move, as an empty one.
    EXPECT_FALSE(app.store().HasKey("anything"));
    app.Shutdown();
}
