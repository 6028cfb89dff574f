// Every kit template loads with no errors, and its pieces come out whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LevelTestWorld.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/render/MeshData.h"

using namespace platform;

namespace {

// Template names are the file stem with "kit/" in front, so Crate.json becomes "kit/Crate", the
// form that ParseTemplate and PlaceTemplate take. Files with another extension are passed over,
// and so are subfolders, because the iterator is not recursive.
std::vector<std::string> KitTemplates() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataPaths::Root() / "templates" / "kit"))
        if (entry.path().extension() == ".json") names.push_back("kit/" + entry.path().stem().string());
    // Directory iteration has no set order; sorting makes the templates run, and fail, in the same
    // order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(KitTemplates, EveryTemplateLoadsAndEveryPartIsUsable) {
    const std::vector<std::string> names = KitTemplates();
    // Without a lower bound an empty folder would pass, as the loop would check nothing.
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SceneDocument doc;
        DataErrors errors;
        // The template is parsed alone first, so faults in the document show apart from those that
        // PlaceTemplate reports when it builds the objects.
        EXPECT_TRUE(SceneLoader::ParseTemplate(name, doc, errors));
        for (const DataError& e : errors) ADD_FAILURE() << e.ToString();

        LevelTestWorld w;
        GameObject* o = w.PlaceTemplate(name);
        ASSERT_NE(o, nullptr);
        std::vector<LevelPiece*> pieces = o->GetComponentsInChildren<LevelPiece>();
        ASSERT_FALSE(pieces.empty());
        for (LevelPiece* piece : pieces) {
            EXPECT_EQ(piece->refusedParts(), 0);
            bool anyVisible = false;
            for (const PiecePart& p : piece->parts) anyVisible |= p.visible;
            // A mesh must exist exactly when something is drawn: one visible part is enough to
            // need it, and a piece made only of invisible volumes must have none.
            EXPECT_EQ(piece->mesh() != nullptr, anyVisible);
            if (piece->mesh()) {
                EXPECT_TRUE(piece->mesh()->Validate().empty());
            }
        }
    }
}

TEST(KitTemplates, AWrongFieldInAPartIsReportedWithItsPlace) {
    LevelTestWorld w;
    // The process id keeps test processes that run side by side out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("kit_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* part;
        const char* pointer;
    };
    for (const Case& c :
         {Case{R"({"shape": "Box", "bevel": -0.1})", "/objects/0/components/0/parts/0/bevel"},
          Case{R"({"shape": "Cylinder", "segments": 2})", "/objects/0/components/0/parts/0/segments"},
          Case{R"({"size": [1, 1]})", "/objects/0/components/0/parts/0/size"},
          Case{R"({"shape": "Cube"})", "/objects/0/components/0/parts/0/shape"},
          Case{R"({"nav": "Sometimes"})", "/objects/0/components/0/parts/0/nav"},
          Case{R"({"collider": "Solid", "sise": [1, 1, 1]})", "/objects/0/components/0/parts/0/sise"}}) {
        SCOPED_TRACE(c.part);
        const auto file = dir / "Bad.json";
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before ParseFile opens the file. Opening it also truncates what the previous case wrote.
        std::ofstream(file) << R"({"objects": [{"id": "p", "components": [{"type": "LevelPiece", "parts": [)"
                            << c.part << "]}]}]}";
        SceneDocument doc;
        DataErrors errors;
        bool parsed = SceneLoader::ParseFile(file, doc, errors);
        // A mistake inside a part may get past parsing and show only when the component is built.
        // A document that parsed is therefore instantiated too, unawakened, adding to the same
        // error list.
        if (parsed) {
            InstantiateOptions check;
            check.awaken = false;
            SceneLoader::Instantiate(w.world, doc, errors, check);
        }
        ASSERT_FALSE(errors.empty());
        // Only the first error is compared, so a case holds even if one mistake leads to further
        // reports.
        EXPECT_EQ(errors.front().pointer, c.pointer) << errors.front().ToString();
    }
    std::filesystem::remove_all(dir);
}
