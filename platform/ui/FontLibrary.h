#pragma once
// The fonts of the game by name ("DejaVuSans", "DejaVuSans-Bold"), read from data/fonts/<name>.ttf
// on first use and kept for the life of the process. An unknown or unreadable font falls back to
// DejaVuSans with one log line, so a typo in a screen file never blanks its texts.
#include <string>

namespace platform {

class Font;

class FontLibrary {
public:
    static constexpr const char* kRegular = "DejaVuSans";
    static constexpr const char* kBold = "DejaVuSans-Bold";
    // Null only when even the regular font cannot be read.
    static Font* Get(const std::string& name);
};

}  // namespace platform
