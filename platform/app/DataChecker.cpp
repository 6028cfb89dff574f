/*
 * Lists the data folder, sends the files one by one to a check chosen by their path relative to
 * the root, and gathers the problems in one list instead of stopping at the first. Scenes and
 * templates are parsed and built in a scratch World; other files go to a registered rule or are
 * just parsed as JSON. Rules live in two process-wide lists read while CheckAll runs, so they must
 * be registered before it. Run prints the result and turns it into an exit code.
 */
#include "platform/app/DataChecker.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"
#include "platform/data/SceneLoader.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// A static inside the function is built on first use, so registering works even from another
// file's static initialiser.
std::vector<std::pair<std::string, DataChecker::Check>>& Checks() {
    static std::vector<std::pair<std::string, DataChecker::Check>> checks;
    return checks;
}
std::vector<std::pair<std::string, DataChecker::SceneCheck>>& SceneChecks() {
    static std::vector<std::pair<std::string, DataChecker::SceneCheck>> checks;
    return checks;
}

// Checks the list of scene names. A wrong shape ends the check with one error, but a bad entry
// does not stop the loop: a bad third name is reported at /scenes/2 and the fourth is still looked
// at.
void CheckBuildList(const fs::path& file, DataErrors& errors) {
    nlohmann::json j;
    if (!ReadJsonFile(file.string(), j, errors)) return;
    std::string rel = DataPaths::Relative(file);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        errors.push_back({rel, "", "expected {\"scenes\": [names...]}"});
        return;
    }
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        auto path = s.is_string() ? DataPaths::File("scenes", s.get<std::string>()) : std::nullopt;
        if (!path || !fs::exists(*path))
            errors.push_back({rel, "/scenes/" + std::to_string(i),
                              "expected the name of a scene file, got " + JsonPreview(s)});
    }
}
}  // namespace

namespace {
// Files other than JSON are checked when a rule names them (an XML catalogue, say).
bool HasCheck(const fs::path& root, const fs::path& file) {
    // generic_string() gives forward slashes on every platform, which the registered prefixes rely
    // on.
    const std::string rel = fs::relative(file, root).generic_string();
    for (const auto& entry : Checks())
        if (rel.starts_with(entry.first)) return true;
    return false;
}
}  // namespace

void DataChecker::Register(std::string prefix, Check check) {
    Checks().emplace_back(std::move(prefix), std::move(check));
}

void DataChecker::RegisterSceneCheck(std::string prefix, SceneCheck check) {
    SceneChecks().emplace_back(std::move(prefix), std::move(check));
}

DataErrors DataChecker::CheckAll(size_t* filesChecked) {
    DataErrors errors;
    size_t count = 0;
    const fs::path root = DataPaths::Root();
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads end the walk on a listing error instead of throwing. The error is
    // reported below, and the files found up to then are still checked.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && (it->path().extension() == ".json" || HasCheck(root, it->path())))
            files.push_back(it->path());
    if (ec) errors.push_back({root.string(), "", "cannot list the data folder: " + ec.message()});
    // Directory order is unspecified; sorting makes the report come out in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    SceneLoader::ClearTemplateCache();
    for (const fs::path& file : files) {
        ++count;
        std::string rel = fs::relative(file, root).generic_string();
        if (rel == "scenes/index.json") {
            CheckBuildList(file, errors);
            continue;
        }
        if (rel.starts_with("scenes/") || rel.starts_with("templates/")) {
            // A fresh world per file, so objects built from one scene cannot affect the check of
            // the next.
            World scratch;
            SceneDocument doc;
            // A template is parsed by name, so the 10 characters of "templates/" and the 5 of
            // ".json" are cut off: "templates/props/crate.json" becomes "props/crate".
            bool parsed = rel.starts_with("templates/")
                              ? SceneLoader::ParseTemplate(rel.substr(10, rel.size() - 10 - 5), doc, errors)
                              : SceneLoader::ParseFile(file, doc, errors);
            if (!parsed) continue;
            InstantiateOptions options;
            options.awaken = false;
            // The list already holds problems from earlier files, so a clean build is recognised
            // by an unchanged count, not by an empty list.
            const size_t before = errors.size();
            SceneLoader::Instantiate(scratch, doc, errors, options);
            // A scene that does not build has had its say; its whole-scene checks would only repeat it.
            if (errors.size() == before && rel.starts_with("scenes/"))
                for (auto& [prefix, check] : SceneChecks())
                    if (rel.starts_with(prefix)) check(doc, errors);
            continue;
        }
        bool checked = false;
        // Registration order decides between overlapping prefixes: with "anim/" registered before
        // "anim/extra/", the second would not be reached.
        for (auto& [prefix, check] : Checks())
            if (rel.starts_with(prefix)) {
                check(file, errors);
                checked = true;
                break;
            }
        if (!checked) {
            nlohmann::json j;
            ReadJsonFile(file.string(), j, errors);
        }
    }
    // The count includes files that failed to parse or build. A caller that does not need it
    // passes null.
    if (filesChecked) *filesChecked = count;
    return errors;
}

int DataChecker::Run() {
    size_t files = 0;
    DataErrors errors = CheckAll(&files);
    for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
    std::printf("checked %zu data files: %zu problem%s\n", files, errors.size(),
                errors.size() == 1 ? "" : "s");
    // The same values as kExitSuccess and kExitStartFailed, so the result can serve as the
    // process's exit status.
    return errors.empty() ? 0 : 1;
}

}  // namespace platform
