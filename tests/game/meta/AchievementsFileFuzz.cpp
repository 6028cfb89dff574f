// libFuzzer entry for the achievements progress file reader: any bytes must be refused or read
// cleanly, and whatever is read must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/meta/AchievementsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Orvane::Achievements;
    std::string error;
    auto values = ProgressFile::Decode(std::span<const uint8_t>(data, size), error);
    if (!values) return 0;
    auto again = ProgressFile::Decode(ProgressFile::Encode(*values), error);
    if (!again || *again != *values) std::abort();
    return 0;
}
