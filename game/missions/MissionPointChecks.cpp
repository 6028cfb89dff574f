#include "game/missions/MissionPointChecks.h"

#include <fmt/format.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "game/missions/EnemyEscape.h"
#include "game/missions/HostageRescue.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/SceneLevel.h"
#include "game/missions/WaveObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavSystem.h"

namespace Orvane::Missions {

namespace {

using nlohmann::json;
using platform::Transform;
using WaveType = MissionHandler::WaveType;

constexpr float kSearchRadius = 0.5f;      // metres: how far above, below or aside the mesh may lie
constexpr float kHorizontalSlack = 0.25f;  // metres: this far aside of the mesh still counts as on it

bool NamesType(const json& j, const std::string& type) {
    if (j.is_object()) {
        if (auto it = j.find("type"); it != j.end() && *it == type) return true;
        for (const auto& [key, value] : j.items())
            if (NamesType(value, type)) return true;
    } else if (j.is_array()) {
        for (const json& v : j)
            if (NamesType(v, type)) return true;
    }
    return false;
}

// Where each scene entry with an id sits in the file, so a problem points at the entry to edit.
void CollectPointers(const json& entries, const std::string& at,
                     std::unordered_map<std::string, std::string>& out) {
    if (!entries.is_array()) return;
    for (size_t i = 0; i < entries.size(); ++i) {
        const json& e = entries[i];
        const std::string here = at + "/" + std::to_string(i);
        if (!e.is_object()) continue;
        if (auto id = e.find("id"); id != e.end() && id->is_string())
            out.emplace(id->get<std::string>(), here);
        if (auto c = e.find("children"); c != e.end()) CollectPointers(*c, here + "/children", out);
    }
}

std::string Where(glm::vec3 p) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z); }

// What the check needs of a handler, copied out before the handler is taken off its object (only
// the level wakes in the check's world).
struct WaveRecord {
    std::string name;
    WaveType type = WaveType::Simple;
    Transform* indicatorPoint = nullptr;
    Transform* wayPointParent = nullptr;
    std::vector<Transform*> spawnPoints;  // per enemy; null where it has none
    int placedEnemies = 0;                // enemies whose placed object is there
    std::vector<Transform*> objectives;   // the objects the wave wakes (bomb site, hostage, ...)
    // The points they go to: where a freed hostage runs, the escaping gangster's legs.
    std::vector<std::pair<std::string, Transform*>> routePoints;
};
struct HandlerRecord {
    platform::GameObject* object = nullptr;
    Transform* start = nullptr;
    std::vector<WaveRecord> waves;
};

HandlerRecord Record(MissionHandler& h) {
    HandlerRecord r;
    r.object = &h.gameObject();
    r.start = h.playerStartTransform.get();
    for (const MissionHandler::Wave& w : h.waves) {
        WaveRecord wave{w.name, w.currentType, w.indicatorPoint.get(), w.wayPointParent.get(), {}};
        for (const MissionHandler::WaveEnemy& e : w.waveEnemies) {
            wave.spawnPoints.push_back(e.spawnPoint.get());
            if (e.enemyObject) ++wave.placedEnemies;
        }
        r.waves.push_back(std::move(wave));
    }
    // The objects a WaveObjects beside the handler wakes at a wave's start must be where the commando
    // can get to them: a bomb site or a hostage off the mesh makes the mission unwinnable.
    for (WaveObjects* wo : h.gameObject().GetComponents<WaveObjects>())
        for (const WaveObjects::Entry& e : wo->entries) {
            if (e.wave < 0 || e.wave >= static_cast<int>(r.waves.size())) continue;
            WaveRecord& wave = r.waves[static_cast<size_t>(e.wave)];
            for (const auto& o : e.objects) {
                if (!o) continue;
                wave.objectives.push_back(&o->transform());
                if (auto* hostage = o->GetComponent<Mission::HostageRescue>();
                    hostage && hostage->targetPoint)
                    wave.routePoints.emplace_back("where the hostage \"" + o->name + "\" runs",
                                                  hostage->targetPoint.get());
                if (auto* escape = o->GetComponent<Mission::EnemyEscape>())
                    for (size_t leg = 0; leg < escape->routes.size(); ++leg)
                        if (escape->routes[leg].target)
                            wave.routePoints.emplace_back(
                                fmt::format("leg {} of \"{}\"'s escape", leg + 1, o->name),
                                escape->routes[leg].target.get());
            }
        }
    return r;
}

bool PlacesItsEnemies(WaveType t) {
    return t == WaveType::Sniper || t == WaveType::RPG || t == WaveType::DestroyHeli;
}

// The index of the handler among the components its entry lists in the file.
int ComponentIndexInFile(const platform::SceneDocument& doc, const std::string& pointer) {
    if (!pointer.starts_with("/objects")) return 0;
    const json& entry = doc.root.at(json::json_pointer(pointer));
    if (auto c = entry.find("components"); c != entry.end() && c->is_array())
        for (size_t i = 0; i < c->size(); ++i)
            if ((*c)[i].is_object() && (*c)[i].value("type", "") == "MissionHandler")
                return static_cast<int>(i);
    return 0;
}

class Checker {
public:
    Checker(const platform::SceneDocument& doc, platform::DataErrors& errors, const platform::NavSystem& nav)
        : doc_(doc), errors_(errors), nav_(nav) {
        if (auto it = doc.root.find("objects"); it != doc.root.end())
            CollectPointers(*it, "/objects", pointers_);
    }

    void Check(const HandlerRecord& h) {
        const std::string mission = "mission \"" + h.object->name + "\"";
        std::optional<glm::vec3> start;
        if (!h.start)
            Problem(PointerOf(*h.object), mission + " has no start point");
        else
            start = OnMesh(*h.start, mission + "'s start point");
        for (size_t w = 0; w < h.waves.size(); ++w) {
            const WaveRecord& wave = h.waves[w];
            const std::string label = mission + ", wave " + std::to_string(w + 1);
            const std::string wavePointer = HandlerPointer(h) + "/waves/" + std::to_string(w);
            if (wave.indicatorPoint) Reach(start, *wave.indicatorPoint, label + ": the marker point");
            for (size_t i = 0; i < wave.spawnPoints.size(); ++i) {
                const std::string who = label + ": the spawn point of enemy " + std::to_string(i + 1);
                if (Transform* t = wave.spawnPoints[i])
                    Reach(start, *t, who);
                else
                    Problem(wavePointer + "/waveEnemies/" + std::to_string(i), who + " is missing");
            }
            const int enemies = static_cast<int>(wave.spawnPoints.size());
            // Waves of placed gunmen count as many kills as they list enemies; one missing from the scene
            // is skipped when the wave starts, and the kills the wave waits for never all come.
            if (PlacesItsEnemies(wave.type) && wave.placedEnemies < enemies)
                Problem(wavePointer,
                        fmt::format("{} counts {} enem{} but only {} {} placed in the scene (each "
                                    "needs its enemyObject)",
                                    label, enemies, enemies == 1 ? "y" : "ies", wave.placedEnemies,
                                    wave.placedEnemies == 1 ? "is" : "are"));
            for (Transform* t : wave.objectives)
                Reach(start, *t, label + ": the objective \"" + t->gameObject().name + "\"");
            for (const auto& [what, t] : wave.routePoints) Reach(start, *t, label + ": " + what);
            const int waypoints = wave.wayPointParent ? wave.wayPointParent->childCount() : 0;
            // Enemy i of a wave patrols from waypoint i; placed enemies only need them when the wave names
            // any.
            if (enemies > waypoints && (wave.type == WaveType::Simple || wave.wayPointParent))
                Problem(wavePointer,
                        fmt::format("{} has {} enem{} but {}: each enemy patrols from a waypoint of "
                                    "its own (a child of the wave's waypoint parent)",
                                    label, enemies, enemies == 1 ? "y" : "ies",
                                    wave.wayPointParent ? fmt::format("only {} waypoint{}", waypoints,
                                                                      waypoints == 1 ? "" : "s")
                                                        : std::string("no waypoint parent")));
            if (wave.wayPointParent)
                for (int i = 0; i < waypoints; ++i)
                    Reach(start, *wave.wayPointParent->GetChild(i),
                          label + ": waypoint " + std::to_string(i + 1));
        }
    }

private:
    // The point on the mesh below or beside `t`, or nothing (and a problem) when it is off the mesh.
    std::optional<glm::vec3> OnMesh(const Transform& t, const std::string& what) {
        const glm::vec3 p = t.position();
        const auto hit = nav_.SamplePosition(p, kSearchRadius);
        if (!hit) {
            Problem(PointerOf(t.gameObject()),
                    fmt::format("{} at {} is off the navigation mesh: no walkable ground within {:.2f} m",
                                what, Where(p), kSearchRadius));
            return std::nullopt;
        }
        const float aside = glm::distance(glm::vec2(hit->position.x, hit->position.z), glm::vec2(p.x, p.z));
        if (aside > kHorizontalSlack) {
            Problem(
                PointerOf(t.gameObject()),
                fmt::format("{} at {} is off the navigation mesh: the nearest walkable ground is {:.2f} m "
                            "aside (too close to a wall or an edge?)",
                            what, Where(p), aside));
            return std::nullopt;
        }
        return hit->position;
    }

    void Reach(const std::optional<glm::vec3>& start, const Transform& t, const std::string& what) {
        const std::optional<glm::vec3> at = OnMesh(t, what);
        if (!at || !start) return;
        const platform::NavPath path = nav_.CalculatePath(*start, *at);
        if (path.status == platform::NavPathStatus::Complete) return;
        std::string why = "no path at all";
        if (!path.corners.empty())
            why = fmt::format("the nearest a path comes is {:.1f} m away",
                              glm::distance(path.corners.back(), *at));
        Problem(PointerOf(t.gameObject()),
                fmt::format("{} at {} cannot be reached on foot from the mission's start: {}", what,
                            Where(t.position()), why));
    }

    std::string PointerOf(const platform::GameObject& o) const {
        if (auto it = pointers_.find(o.id); !o.id.empty() && it != pointers_.end()) return it->second;
        // Not an entry of the scene file itself (built by a template): the object's path by names.
        std::string path;
        for (const Transform* t = &o.transform(); t; t = t->parent())
            path = "/" + t->gameObject().name + path;
        return "object " + path;
    }
    std::string HandlerPointer(const HandlerRecord& h) const {
        const std::string object = PointerOf(*h.object);
        if (!object.starts_with("/objects")) return object;
        return object + "/components/" + std::to_string(ComponentIndexInFile(doc_, object));
    }
    void Problem(std::string pointer, std::string message) {
        errors_.push_back({doc_.file, std::move(pointer), std::move(message)});
    }

    const platform::SceneDocument& doc_;
    platform::DataErrors& errors_;
    const platform::NavSystem& nav_;
    std::unordered_map<std::string, std::string> pointers_;
};

}  // namespace

void CheckMissionPoints(const platform::SceneDocument& doc, platform::DataErrors& errors) {
    bool hasHandlers = NamesType(doc.root, "MissionHandler");
    for (const auto& [name, t] : doc.templates)
        hasHandlers = hasHandlers || (t && NamesType(*t, "MissionHandler"));
    if (!hasHandlers) return;

    std::vector<HandlerRecord> handlers;
    platform::DataErrors buildErrors;  // the checker's own pass over the scene reports these
    SceneLevel level(doc, buildErrors, [&handlers](platform::GameObject& o) {
        for (MissionHandler* h : o.GetComponents<MissionHandler>()) handlers.push_back(Record(*h));
    });
    if (!buildErrors.empty()) return;
    if (!level.ready()) {
        errors.push_back({doc.file, "",
                          "the scene's level builds no navigation mesh, so its missions' points "
                          "cannot be walked to"});
        return;
    }
    Checker checker(doc, errors, level.nav());
    for (const HandlerRecord& h : handlers) checker.Check(h);
}

}  // namespace Orvane::Missions
