// The built `orvane` program and its main menu from the command line: --screen refuses a name it
// does not know and says which names there are, and a bot started with --autoplay and no campaign
// starts in the menu and gets to a mission through its buttons, as a player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"

namespace {

constexpr unsigned kRunLimitSeconds = 400;  // the bot's mission 1 takes minutes in a debug build

testsupport::ChildResult RunOrvane(std::vector<std::string> args) {
    testsupport::TempDir profile("orvane-menu");
    args.insert(args.begin(), {ORVANE_BIN, "--profile", profile.path().string(), "--headless"});
    return testsupport::RunChildProgram(std::move(args), kRunLimitSeconds);
}

TEST(MenuProgram, ScreenRefusesAnUnknownNameAndListsTheNames) {
    testsupport::ChildResult r = RunOrvane({"--screen", "shop", "--frames", "1", "--log-level", "off"});
    EXPECT_EQ(r.code, 2) << r.output;
    testsupport::ChildResult help = RunOrvane({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* name : {"menu", "inventory", "settings", "store", "freespin", "assaultmission",
                             "snipermission", "stats", "modeselection"})
        EXPECT_NE(help.output.find(name), std::string::npos) << "--help names the screen " << name;
    EXPECT_NE(help.output.find("--screen NAME"), std::string::npos);
    testsupport::ChildResult known = RunOrvane({"--screen", "stats", "--frames", "30", "--log-level", "off"});
    EXPECT_EQ(known.code, 0) << known.output;
}

TEST(MenuProgram, AutoplayWithoutACampaignStartsInTheMenuAndPlaysTheMission) {
    testsupport::ChildResult r =
        RunOrvane({"--autoplay", "--until-end", "--frames", "40000", "--log-level", "off"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("mission 1 (assault, from the menu): completed"), std::string::npos) << r.output;
}

}  // namespace
