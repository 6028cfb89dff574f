/*
 * Loads each font once into a process-wide table and answers later requests from it, turning to
 * the regular font when the requested one has no usable entry.
 */
#include "platform/ui/FontLibrary.h"

#include <memory>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "platform/data/DataPaths.h"
#include "platform/ui/Font.h"

namespace platform {

Font* FontLibrary::Get(const std::string& name) {
    static std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    const std::string& key = name.empty() ? std::string(kRegular) : name;
    if (auto it = fonts.find(key); it != fonts.end()) {
        if (it->second) return it->second.get();
        return key == kRegular ? nullptr : Get(kRegular);
    }
    std::unique_ptr<Font> font;
    if (DataPaths::IsSafeName(key))
        font = Font::Load((DataPaths::Root() / "fonts" / (key + ".ttf")).string());
    else
        spdlog::warn("ui: '{}' is not a valid font name", key);
    Font* raw = font.get();
    // A failed load is stored as null too, so the file is not tried or logged again.
    fonts[key] = std::move(font);
    if (raw) return raw;
    return key == kRegular ? nullptr : Get(kRegular);
}

}  // namespace platform
