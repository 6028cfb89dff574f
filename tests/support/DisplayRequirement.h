#pragma once
// Whether a visual test may skip for want of a display. scripts/test exports
// ORVANE_REQUIRE_DISPLAY=1 whenever it has one for the run (the DISPLAY it was given, or the Xvfb it
// started): a visual test that then finds no display, or cannot open a window on it, fails, so a
// broken display never reads as a row of skipped tests. Run by hand without it, they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool DisplayRequired() {
    const char* v = std::getenv("ORVANE_REQUIRE_DISPLAY");
    return v && *v && std::string_view(v) != "0";
}

}  // namespace testsupport

// Leaves the current test (or its SetUp): failed when a display was promised, skipped otherwise.
#define ORVANE_SKIP_WITHOUT_DISPLAY(why)                                                      \
    do {                                                                                      \
        if (testsupport::DisplayRequired())                                                   \
            GTEST_FAIL() << why << ", though ORVANE_REQUIRE_DISPLAY says a display is there"; \
        GTEST_SKIP() << why;                                                                  \
    } while (0)
