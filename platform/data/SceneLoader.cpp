/*
 * Builds game objects from scene and template JSON in two stages. The parse calls read a file and
 * collect the templates it names into a SceneDocument, without touching a World. The instantiate
 * calls then let a Builder create the objects depth first and resolve references once the ids are
 * known. Problems are appended to the caller's DataErrors, and success is judged by whether that
 * list grew during the call, so older errors in it do not count. Parsed templates are kept in a
 * cache shared by all loads under a mutex.
 */
#include "platform/data/SceneLoader.h"

#include <cmath>
#include <mutex>
#include <set>

#include <spdlog/spdlog.h>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"
#include "platform/data/LayerNames.h"

namespace platform {

using nlohmann::json;

namespace {

// Parsed templates by name, guarded by gTemplateMutex. Entries are immutable and shared, so a
// document keeps its templates after the cache is cleared. Only successful parses are stored, and
// a stored one is served without looking at the file again, so an edit shows only after
// ClearTemplateCache.
std::mutex gTemplateMutex;
std::unordered_map<std::string, std::shared_ptr<const json>> gTemplateCache;

// The keys ApplyCommon accepts in an object entry; any other is an error. A new field must be
// added here as well as read in Builder.
const std::set<std::string> kObjectKeys = {"id",       "name",       "active",   "tag",
                                           "layer",    "position",   "rotation", "scale",
                                           "template", "components", "children", "note"};

// Returns null after adding an error. A bad or missing name is reported at `pointer`, the place
// that used it.
std::shared_ptr<const json> LoadTemplate(const std::string& name, DataErrors& errors, const std::string& file,
                                         const std::string& pointer) {
    {
        std::lock_guard lock(gTemplateMutex);
        if (auto it = gTemplateCache.find(name); it != gTemplateCache.end()) return it->second;
    }
    auto path = DataPaths::File("templates", name);
    if (!path) {
        errors.push_back({file, pointer, "expected a template name, got \"" + name + "\""});
        return nullptr;
    }
    if (!std::filesystem::exists(*path)) {
        errors.push_back(
            {file, pointer,
             "no template named \"" + name + "\" (looked for " + DataPaths::Relative(*path) + ")"});
        return nullptr;
    }
    json j;
    if (!ReadJsonFile(path->string(), j, errors)) return nullptr;
    auto shared = std::make_shared<const json>(std::move(j));
    // The lock was not held while reading, so two threads may parse the same template at once. The
    // later store wins and both pointers stay valid.
    std::lock_guard lock(gTemplateMutex);
    gTemplateCache[name] = shared;
    return shared;
}

// Finds every template an entry tree names, loading each once (templates may name templates).
void GatherTemplates(const json& entry, SceneDocument& doc, DataErrors& errors, const std::string& file,
                     const std::string& pointer, int depth) {
    // Malformed entries are passed over here because Build reports them.
    if (!entry.is_object()) return;
    ++doc.objectCount;
    // Depth counts templates inside templates, not children: an entry at depth 16 is still walked,
    // one at 17 is refused.
    if (depth > 16) {
        errors.push_back({file, pointer, "templates nest more than 16 deep"});
        return;
    }
    if (auto t = entry.find("template"); t != entry.end() && t->is_string()) {
        std::string name = t->get<std::string>();
        if (!doc.templates.count(name)) {
            auto tj = LoadTemplate(name, errors, file, pointer + "/template");
            if (tj) {
                // Stored before the walk goes into it, so a name met again is found here and not
                // walked a second time.
                doc.templates[name] = tj;
                auto path = DataPaths::File("templates", name);
                // Errors inside the template belong to its own file, so the pointer starts again
                // from the root.
                GatherTemplates(*tj, doc, errors, DataPaths::Relative(*path), "", depth + 1);
            }
        }
    }
    if (auto c = entry.find("children"); c != entry.end() && c->is_array())
        for (size_t i = 0; i < c->size(); ++i)
            GatherTemplates((*c)[i], doc, errors, file, pointer + "/children/" + std::to_string(i), depth);
}

// The ids defined by one use of a file. Each template instance gets its own scope, with the scope
// of the entry that placed it as parent, so two copies of a template can both contain an id "door"
// without a clash.
struct Scope {
    std::unordered_map<std::string, GameObject*> ids;
    Scope* parent = nullptr;
};

// The state of one build. refs and refScopes run in parallel: the search for refs[i] starts at
// refScopes[i], so they must grow together. The struct is filled by brace lists, so member order
// matters: those lists cover the first eight members, and currentScope and layerNames take their
// defaults.
struct Builder {
    World& world;
    const SceneDocument& doc;
    DataErrors& errors;
    const InstantiateOptions& options;
    std::vector<PendingReference> refs;
    std::vector<Scope*> refScopes;
    std::vector<std::unique_ptr<Scope>> scopes;
    size_t built = 0;

    void Error(const std::string& file, const std::string& pointer, std::string message) {
        errors.push_back({file, pointer, std::move(message)});
    }

    // Each scope is allocated on its own and lives as long as the Builder, so the raw pointers in
    // refScopes and `parent` survive growth of the vector.
    Scope* NewScope(Scope* parent) {
        scopes.push_back(std::make_unique<Scope>());
        scopes.back()->parent = parent;
        return scopes.back().get();
    }

    // True only when `key` is present and valid. An absent key is no error and leaves the caller's
    // value alone. With allowScalar one number stands for all axes: "scale": 2 gives (2, 2, 2).
    bool ReadVec3(const json& j, const char* key, glm::vec3& out, const std::string& file,
                  const std::string& ptr, bool allowScalar) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        // Checked as the floats they become: 1e39 would be an infinite position.
        auto single = [](const json& n, float& f) {
            f = n.is_number() ? n.get<float>() : 0.0f;
            return n.is_number() && std::isfinite(f);
        };
        float f[3];
        if (allowScalar && it->is_number()) {
            if (!single(*it, f[0])) {
                Error(file, ptr + "/" + key, "expected a number that fits a float, got " + JsonPreview(*it));
                return false;
            }
            out = glm::vec3(f[0]);
            return true;
        }
        // The size is tested first, so the indexing after it stays in range.
        if (!it->is_array() || it->size() != 3 || !single((*it)[0], f[0]) || !single((*it)[1], f[1]) ||
            !single((*it)[2], f[2])) {
            Error(file, ptr + "/" + key, "expected an array of 3 numbers, got " + JsonPreview(*it));
            return false;
        }
        out = {f[0], f[1], f[2]};
        return true;
    }

    // Touches only the fields the entry has. On a template instance the object already carries the
    // template's values, so these act as overrides.
    void ApplyCommon(GameObject& o, const json& j, Scope* scope, const std::string& file,
                     const std::string& ptr) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key()))
                Error(file, ptr + "/" + it.key(), "unknown object field '" + it.key() + "'");
        if (auto it = j.find("id"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                Error(file, ptr + "/id", "expected a non-empty string");
            } else {
                std::string id = it->get<std::string>();
                if (scope->ids.count(id))
                    Error(file, ptr + "/id", "the id \"" + id + "\" is used twice in this file");
                // A duplicate still takes over the id, but the error just added makes the whole
                // build fail.
                scope->ids[id] = &o;
                o.id = id;
                // The id becomes the name only while the name is still the "Object" given at
                // creation, so a name set by a template is kept.
                if (j.find("name") == j.end() && o.name == "Object") o.name = id;
            }
        }
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                o.name = it->get<std::string>();
            else
                Error(file, ptr + "/name", "expected a string");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                o.tag = it->get<std::string>();
            else
                Error(file, ptr + "/tag", "expected a string");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < LayerNames::kCount) {
                o.layer = it->get<int>();
            } else if (it->is_string()) {
                int n = layerNames.Find(it->get<std::string>());
                if (n < 0)
                    Error(file, ptr + "/layer",
                          "no layer named \"" + it->get<std::string>() + "\" in data/physics.json");
                else
                    o.layer = n;
            } else {
                Error(file, ptr + "/layer", "expected a layer number 0..31 or a layer name");
            }
        }
        glm::vec3 v;
        if (ReadVec3(j, "position", v, file, ptr, false)) o.transform().SetLocalPosition(v);
        if (ReadVec3(j, "rotation", v, file, ptr, false)) o.transform().SetLocalRotation(math::Euler(v));
        if (ReadVec3(j, "scale", v, file, ptr, true)) o.transform().SetLocalScale(v);
    }

    // With `merge`, an entry whose type the object already has is read into that component instead
    // of a new one, which is how a template's components are overridden. Without it, each valid
    // entry makes a component of its own.
    void ApplyComponents(GameObject& o, const json& j, const std::string& file, const std::string& ptr,
                         bool merge) {
        auto it = j.find("components");
        if (it == j.end()) return;
        if (!it->is_array()) {
            Error(file, ptr + "/components", "expected a list of components");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& cj = (*it)[i];
            std::string cptr = ptr + "/components/" + std::to_string(i);
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                Error(file, cptr, "expected a component object with a \"type\" name");
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            Component* target = merge ? o.GetComponentByName(type) : nullptr;
            if (!target) {
                auto made = TypeRegistry::Get().Make(type);
                if (!made) {
                    Error(file, cptr + "/type", "unknown component type \"" + type + "\"");
                    continue;
                }
                target = &o.AddComponent(std::move(made));
            }
            JsonReader reader(cj, file, cptr, errors, &refs, {"type"});
            // References are only collected here, since their targets may come later in the file.
            // If Describe takes refs from 3 to 5, two copies of the current scope are added to
            // keep the lists in step.
            size_t before = refs.size();
            target->Describe(reader);
            reader.Finish();
            for (size_t k = before; k < refs.size(); ++k) refScopes.push_back(currentScope);
        }
    }

    Scope* currentScope = nullptr;
    // Fetched once per Builder, so all entries of a build see the same names.
    LayerNames layerNames = LayerNames::OfDataFolder();

    // Creates an entry with its subtree and returns its object. Null means no object was made:
    // each null return comes before creation or passes on a null from the template's own Build.
    // Later errors still return the object, and the caller must destroy it.
    GameObject* Build(const json& j, Transform* parent, Scope* scope, const std::string& file,
                      const std::string& ptr) {
        if (!j.is_object()) {
            Error(file, ptr, "expected an object entry");
            return nullptr;
        }
        GameObject* o = nullptr;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Error(file, ptr + "/template", "expected a template name");
                return nullptr;
            }
            std::string name = t->get<std::string>();
            auto tit = doc.templates.find(name);
            if (tit == doc.templates.end()) {
                Error(file, ptr + "/template", "no template named \"" + name + "\"");
                return nullptr;
            }
            auto tpath = DataPaths::File("templates", name);
            // The template's root is built first in a scope of its own; this entry's fields are
            // then applied on top of it.
            Scope* inner = NewScope(scope);
            o = Build(*tit->second, parent, inner, DataPaths::Relative(*tpath), "");
            if (!o) return nullptr;
            // References inside the template still find its root through the inner scope. The
            // object's own id is left to the placing entry, which may give none.
            o->id.clear();
        } else {
            o = &world.Create("Object", parent);
        }
        // Set once the template part is done, so references written in this entry start in this
        // file's scope while the template's own start in the inner one.
        Scope* saved = currentScope;
        currentScope = scope;
        ApplyCommon(*o, j, scope, file, ptr);
        ApplyComponents(*o, j, file, ptr, j.contains("template"));
        if (auto c = j.find("children"); c != j.end()) {
            if (!c->is_array()) {
                Error(file, ptr + "/children", "expected a list of objects");
            } else {
                for (size_t i = 0; i < c->size(); ++i)
                    Build((*c)[i], &o->transform(), scope, file, ptr + "/children/" + std::to_string(i));
            }
        }
        currentScope = saved;
        // True is applied too, since an entry may switch on a template whose root is inactive. An
        // absent key leaves the state as it is.
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean())
                Error(file, ptr + "/active", "expected true or false");
            else if (!a->get<bool>())
                o->SetActive(false);
            else
                o->SetActive(true);
        }
        // Counted after the children. A template instance passes here twice, for the template's
        // root and for the entry placing it, so this counts entries rather than objects.
        ++built;
        if (options.progress) options.progress(built, doc.objectCount);
        return o;
    }

    // Must run after the last Build, when the ids are known; that is what lets an entry refer to a
    // later one.
    void ResolveReferences() {
        for (size_t i = 0; i < refs.size(); ++i) {
            PendingReference& r = refs[i];
            // Drops the "#". "#door/Light" then splits into the id "door" and the type "Light";
            // "#door" leaves the type empty.
            std::string target = r.target.substr(1);
            std::string type;
            if (auto slash = target.find('/'); slash != std::string::npos) {
                type = target.substr(slash + 1);
                target = target.substr(0, slash);
            }
            GameObject* o = nullptr;
            // The nearest scope wins, so an id in a template hides the same id in the file that
            // placed it. The walk only goes outward: a scene cannot reach ids inside its
            // templates.
            for (Scope* s = refScopes[i]; s && !o; s = s->parent)
                if (auto it = s->ids.find(target); it != s->ids.end()) o = it->second;
            const std::string& file = doc.file;
            if (!o) {
                Error(file, r.pointer,
                      "dangling reference \"" + r.target + "\": no object with id \"" + target +
                          "\" in this file");
                continue;
            }
            bool objectSlot = r.slot.targetType == "GameObject" || r.slot.targetType == "Transform";
            if (!type.empty() && objectSlot) {
                Error(file, r.pointer,
                      "expected a reference to an object (\"#" + target + "\"), got a component");
                continue;
            }
            if (!type.empty() && !o->GetComponentByName(type)) {
                Error(file, r.pointer, "object \"#" + target + "\" has no component \"" + type + "\"");
                continue;
            }
            // The slot is handed the object in both forms; a type written in the reference serves
            // only for the checks above.
            if (!r.slot.set(o))
                Error(file, r.pointer,
                      "object \"#" + target + "\" has no " + r.slot.targetType + " component");
        }
    }
};

}  // namespace

void SceneLoader::ClearTemplateCache() {
    std::lock_guard lock(gTemplateMutex);
    gTemplateCache.clear();
}

// Returns early only when the root or its "objects" list is unusable; unknown keys and template
// problems are gathered and reported together. Pass a fresh document, as templates and objectCount
// are added to, not reset.
bool SceneLoader::ParseFile(const std::filesystem::path& file, SceneDocument& doc, DataErrors& errors) {
    size_t before = errors.size();
    doc.file = DataPaths::Relative(file);
    if (!ReadJsonFile(file.string(), doc.root, errors)) return false;
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array()) {
        errors.push_back({doc.file, "", "expected an object with an \"objects\" list"});
        return false;
    }
    for (auto it = doc.root.begin(); it != doc.root.end(); ++it)
        if (it.key() != "objects" && it.key() != "note" && it.key() != "scene")
            errors.push_back({doc.file, "/" + it.key(), "unknown scene field '" + it.key() + "'"});
    const json& objects = doc.root["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        GatherTemplates(objects[i], doc, errors, doc.file, "/objects/" + std::to_string(i), 0);
    return errors.size() == before;
}

bool SceneLoader::ParseScene(const std::string& name, SceneDocument& doc, DataErrors& errors) {
    doc.name = name;
    auto path = DataPaths::File("scenes", name);
    if (!path) {
        errors.push_back({"data/scenes", "", "\"" + name + "\" is not a valid scene name"});
        return false;
    }
    return ParseFile(*path, doc, errors);
}

// All or nothing: any new error discards every object. With `awaken` off this is a trial build,
// which creates the objects, checks the references and discards the lot, so the result is empty
// even on success and the caller must look at `errors`. The document must come from a successful
// parse, since its "objects" list is used unchecked.
std::vector<GameObject*> SceneLoader::Instantiate(World& world, const SceneDocument& doc, DataErrors& errors,
                                                  const InstantiateOptions& options) {
    size_t before = errors.size();
    Builder b{world, doc, errors, options, {}, {}, {}, 0};
    Scope* root = b.NewScope(nullptr);
    world.BeginLoadBatch();
    std::vector<GameObject*> roots;
    const json& objects = doc.root["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* o = b.Build(objects[i], nullptr, root, doc.file, "/objects/" + std::to_string(i)))
            roots.push_back(o);
    b.ResolveReferences();
    bool failed = errors.size() != before;
    // Destruction is requested while the batch is open and flushed after it closes, so nothing is
    // left pending on return.
    if (failed || !options.awaken)
        for (GameObject* o : roots) world.Destroy(*o);
    world.EndLoadBatch();
    if (failed || !options.awaken) {
        world.FlushDestroys();
        return {};
    }
    return roots;
}

// Makes a one-entry scene in memory, {"objects": [{"template": name}]}, so scenes and single
// templates share the same gathering and building code.
bool SceneLoader::ParseTemplate(const std::string& name, SceneDocument& doc, DataErrors& errors) {
    doc.name = name;
    doc.file = "data/templates/" + name + ".json";
    doc.root = json{{"objects", json::array({json{{"template", name}}})}};
    size_t before = errors.size();
    GatherTemplates(doc.root["objects"][0], doc, errors, doc.file, "/objects/0", 0);
    return errors.size() == before;
}

// The returned root has an empty id, because Build clears the template's and the made-up entry
// gives none. New errors are logged as well as returned, including those from resolving
// references.
GameObject* SceneLoader::InstantiateTemplate(World& world, const std::string& name, Transform* parent,
                                             DataErrors& errors) {
    SceneDocument doc;
    size_t before = errors.size();
    if (!ParseTemplate(name, doc, errors)) return nullptr;
    InstantiateOptions none;
    Builder builder{world, doc, errors, none, {}, {}, {}, 0};
    Scope* root = builder.NewScope(nullptr);
    world.BeginLoadBatch();
    GameObject* o = builder.Build(doc.root["objects"][0], parent, root, doc.file, "/objects/0");
    builder.ResolveReferences();
    // Build can return an object despite errors, such as a "tag" that is not a string, so the
    // error list decides and not the pointer.
    bool failed = errors.size() != before;
    if (failed && o) world.Destroy(*o);
    world.EndLoadBatch();
    if (failed) {
        spdlog::error("template \"{}\" could not be built", name);
        for (size_t i = before; i < errors.size(); ++i) spdlog::error("  {}", errors[i].ToString());
        return nullptr;
    }
    return o;
}

}  // namespace platform
