// sfxgen: writes every sound of the game as a 16-bit 44.1 kHz mono WAV file into a folder, plus a
// manifest.json listing them. Run by the build (target orvane_sounds); `sfxgen --list` prints the
// names, `sfxgen DIR NAME...` writes only the named sounds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"
#include "tools/sfxgen/SoundBank.h"

int main(int argc, char** argv) {
    const auto recipes = sfx::SoundBank::All();
    if (argc >= 2 && std::string(argv[1]) == "--list") {
        for (const auto& r : recipes)
            std::printf("%s\t%s%s\n", r.name.c_str(), r.category.c_str(), r.loop ? "\tloop" : "");
        return 0;
    }
    if (argc < 2 || std::string(argv[1]).rfind("-", 0) == 0) {
        std::fprintf(stderr, "usage: sfxgen OUTPUT_DIR [NAME...] | sfxgen --list\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i) only.insert(argv[i]);
    for (const auto& name : only) {
        bool known = false;
        for (const auto& r : recipes) known = known || r.name == name;
        if (!known) {
            std::fprintf(stderr, "sfxgen: unknown sound '%s' (see sfxgen --list)\n", name.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: %s: cannot create the folder: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    nlohmann::json manifest = nlohmann::json::array();
    for (const auto& r : recipes) {
        if (!only.empty() && !only.count(r.name)) continue;
        sfx::Buffer b = r.make();
        const std::filesystem::path file = dir / (r.name + ".wav");
        // Written beside and renamed, so an interrupted build never leaves half a file behind.
        const std::filesystem::path temp = dir / (r.name + ".wav.tmp");
        std::string error;
        if (!platform::WavFile::Write16(temp.string(), b, sfx::kRate, 1, error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            std::fprintf(stderr, "sfxgen: %s: %s\n", file.string().c_str(), ec.message().c_str());
            return 1;
        }
        manifest.push_back({{"name", r.name},
                            {"file", r.name + ".wav"},
                            {"category", r.category},
                            {"loop", r.loop},
                            {"seconds", static_cast<double>(b.size()) / sfx::kRate}});
    }
    if (only.empty()) {
        std::ofstream out(dir / "manifest.json");
        out << manifest.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "sfxgen: %s: write failed\n", (dir / "manifest.json").string().c_str());
            return 1;
        }
    }
    return 0;
}
