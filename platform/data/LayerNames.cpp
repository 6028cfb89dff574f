/*
 * Turns layer names from physics.json into layer numbers. Describe binds the list, Check adds
 * errors for repeats, and OfDataFolder runs both and caches the result, leaving the names empty if
 * either reports an error. Callers share that cache and its file stamp under one mutex.
 */
#include "platform/data/LayerNames.h"

#include <filesystem>
#include <mutex>

#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"

namespace platform {

void LayerNames::Describe(Fields& f) {
    f.Field("layers", names, {.required = true, .doc = "the 32 layer names, \"\" for an unused layer"});
}

void LayerNames::Check(const std::string& file, const std::string& pointer, DataErrors& errors) const {
    for (int i = 0; i < kCount; ++i)
        for (int j = 0; j < i; ++j)
            if (!names[i].empty() && names[j] == names[i]) {
                errors.push_back({file, pointer + "/layers/" + std::to_string(i),
                                  "layer name \"" + names[i] + "\" is used twice"});
                // One error per layer: a name at 1, 4 and 7 is reported at 4 and 7.
                break;
            }
}

int LayerNames::Find(std::string_view name) const {
    // Unused layers hold "", so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

LayerNames LayerNames::OfDataFolder() {
    static std::mutex mutex;
    static std::filesystem::path readFrom;
    static std::filesystem::file_time_type readAt;
    static LayerNames cached;
    const std::filesystem::path file = DataPaths::Root() / "physics.json";
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    std::lock_guard lock(mutex);
    if (file == readFrom && !ec && stamp == readAt) return cached;
    // Stored before parsing, so a bad file leaves empty names cached until its stamp changes.
    readFrom = file;
    readAt = stamp;
    cached = LayerNames();
    DataErrors errors;
    nlohmann::json doc;
    if (ec || !ReadJsonFile(file.string(), doc, errors)) return cached;
    // Only the names: the rest of the file is the physics module's to read and report.
    LayerNames read;
    // Finish is not called: it would report the file's other keys, and those errors would discard
    // the names.
    JsonReader reader(doc, file.string(), "", errors, nullptr);
    read.Describe(reader);
    read.Check(file.string(), "", errors);
    if (errors.empty()) cached = read;
    return cached;
}

}  // namespace platform
