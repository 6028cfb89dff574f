// icongen: paints every icon of the game as a 128×128 RGBA PNG under a textures folder
// (OUTPUT_DIR/icons/pistol.png for "icons/pistol"), plus icons.json listing them. Run by the build
// (target orvane_icons). `icongen --list` prints the names, `icongen DIR NAME...` paints only the
// named icons, and `icongen --sheet FILE` lays them all out on the interface's panel colour and on
// concrete grey, for looking them over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/icongen/IconBook.h"
#include "tools/icongen/IconCanvas.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kSize = icons::IconCanvas::kSize;

// A fresh canvas for each call keeps one recipe's drawing out of the next. Both callers take the
// result as kSize rows of kSize pixels, four bytes each, with no padding.
std::vector<uint8_t> Paint(const icons::IconRecipe& recipe) {
    icons::IconCanvas canvas;
    recipe.paint(canvas);
    return canvas.Render();
}

// Expects w * h * 4 bytes, rows packed from the top. On failure it prints the reason itself, so
// callers just turn false into an exit code.
bool WritePng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgba) {
    // Written beside and renamed, so an interrupted build never leaves half a picture behind.
    const std::filesystem::path temp = file.string() + ".tmp";
    if (!stbi_write_png(temp.string().c_str(), w, h, 4, rgba.data(), w * 4)) {
        std::fprintf(stderr, "icongen: %s: write failed\n", temp.string().c_str());
        return false;
    }
    // With the error code passed in, a failed rename is reported through ec instead of thrown.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::fprintf(stderr, "icongen: %s: %s\n", file.string().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Draws the same grid of icons twice, on panel colour above and on concrete below, and returns the
// process exit code. A cell is 144 pixels, so 20 icons take 3 rows on a sheet 1152 wide and 864
// high.
int Sheet(const std::filesystem::path& file, const std::vector<icons::IconRecipe>& recipes) {
    constexpr int kColumns = 8, kCell = kSize + 16;
    // Rounds up, so a part-filled last row still gets its space: 8 icons give 15 / 8 = 1 row, 9
    // give 16 / 8 = 2.
    const int rows = int((recipes.size() + kColumns - 1) / kColumns);
    const int w = kColumns * kCell, h = rows * kCell * 2;
    std::vector<uint8_t> sheet(size_t(w) * h * 4);
    const uint8_t panel[3] = {0x14, 0x18, 0x20}, concrete[3] = {0x9a, 0x9c, 0x9e};
    // Alpha is picked before the colour array is indexed, because those arrays hold three values
    // and i reaches 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 4; ++i)
                sheet[(size_t(y) * w + x) * 4 + i] = i == 3 ? 255 : (y < h / 2 ? panel : concrete)[i];
    for (size_t n = 0; n < recipes.size(); ++n) {
        const std::vector<uint8_t> icon = Paint(recipes[n]);
        for (int half = 0; half < 2; ++half) {
            // The 8 centres the icon in its cell's 16 spare pixels. Of 20 icons, number 10 falls
            // in column 2, row 1: ox = 296, oy = 152, and 584 in the lower half.
            const int ox = int(n % kColumns) * kCell + 8, oy = int(n / kColumns) * kCell + 8 + half * h / 2;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const uint8_t* s = &icon[(size_t(y) * kSize + x) * 4];
                    uint8_t* d = &sheet[(size_t(oy + y) * w + ox + x) * 4];
                    // Blends by the icon's own alpha: 255 replaces the background, 0 keeps it.
                    // White at alpha 128 over 0x14 gives (32640 + 2540) / 255 = 137. The sheet's
                    // alpha stays 255.
                    for (int i = 0; i < 3; ++i) d[i] = uint8_t((s[i] * s[3] + d[i] * (255 - s[3])) / 255);
                }
        }
    }
    return WritePng(file, w, h, sheet) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto recipes = icons::IconBook::All();
    if (argc >= 2 && std::string(argv[1]) == "--list") {
        for (const auto& r : recipes) std::printf("%s\n", r.name.c_str());
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--sheet") return Sheet(argv[2], recipes);
    // Must follow the two options above: whatever still starts with a dash here, such as --sheet
    // without its file, is a usage error and not a folder name.
    if (argc < 2 || std::string(argv[1]).rfind("-", 0) == 0) {
        std::fprintf(stderr, "usage: icongen OUTPUT_DIR [NAME...] | icongen --list | icongen --sheet FILE\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i) only.insert(argv[i]);
    // Checks the names before painting, so a mistyped one ends the run with nothing written.
    for (const auto& name : only) {
        bool known = false;
        for (const auto& r : recipes) known = known || r.name == name;
        if (!known) {
            std::fprintf(stderr, "icongen: unknown icon '%s' (see icongen --list)\n", name.c_str());
            return 2;
        }
    }
    nlohmann::json manifest = nlohmann::json::array();
    for (const auto& r : recipes) {
        if (!only.empty() && !only.count(r.name)) continue;
        // Names carry their own folder, as in icons/pistol, so the parent must exist before the
        // PNG is written.
        const std::filesystem::path file = dir / (r.name + ".png");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "icongen: %s: cannot create the folder: %s\n",
                         file.parent_path().string().c_str(), ec.message().c_str());
            return 1;
        }
        if (!WritePng(file, kSize, kSize, Paint(r))) return 1;
        manifest.push_back({{"name", r.name}, {"file", r.name + ".png"}, {"size", kSize}});
    }
    // A run for named icons leaves icons.json alone; writing it would cut the list down to those
    // few.
    if (only.empty()) {
        std::ofstream out(dir / "icons.json");
        out << manifest.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "icongen: %s: write failed\n", (dir / "icons.json").string().c_str());
            return 1;
        }
    }
    return 0;
}
