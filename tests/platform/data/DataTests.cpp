// Scene and template loading through the field list: values, references, templates, and refusing
// bad files with the file, the JSON pointer and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"
#include "platform/data/SceneLoader.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The numbers are stored values, not positions: 2 is unused, and a file that says 3 means Hostage.
enum class Kind { Simple = 0, BombPlant = 1, Hostage = 3 };

struct Wave {
    std::string name;
    Kind currentType = Kind::Simple;
    Ref<Transform> point;
    std::vector<int> counts;
    // The same list of fields serves JsonReader and JsonWriter, so a field added here is both
    // loaded and saved.
    void Describe(Fields& f) {
        f.Field("name", name);
        f.Field("currentType", currentType);
        f.Field("point", point);
        f.Field("counts", counts);
    }
};

struct Target : Component {
    int hits = 0;
    void Describe(Fields& f) override { f.Field("hits", hits); }
};

// Carries one field of each kind the loader has to fill, from plain numbers to references and a
// list of nested records.
struct Mission : Component {
    int number = 1;
    float speed = 2;
    bool flag = false;
    std::string title;
    glm::vec3 offset{0};
    glm::vec4 colour{1};
    Ref<GameObject> marker;
    Ref<Target> target;
    std::vector<Wave> waves;
    // Awake stores the number of waves it found. Starting at -1 separates "Awake never ran" from
    // "ran before the list was filled", which would give 0.
    int awakeSawWaves = -1;
    void Awake() override { awakeSawWaves = static_cast<int>(waves.size()); }
    void Describe(Fields& f) override {
        // These limits also shape the error text: both ends give "in [1, 40]", while a minimum
        // alone, as on speed, gives ">= 0".
        f.Field("number", number, {.min = 1, .max = 40, .required = true});
        f.Field("speed", speed, {.min = 0, .doc = "metres per second"});
        f.Field("flag", flag);
        f.Field("title", title);
        f.Field("offset", offset);
        f.Field("colour", colour);
        f.Field("marker", marker);
        f.Field("target", target);
        f.Field("waves", waves);
    }
};

struct DataFixture : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() / ("orvane-data-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // The data root and the template cache are static, so each test points the root at its own
        // folder and drops templates left by an earlier one.
        DataPaths::SetRoot(root);
        SceneLoader::ClearTemplateCache();
        // The registered text is what a file's "type" must match; "Missile" below fails because
        // nothing has that name.
        TypeRegistry::Get().Component<Mission>("Mission");
        TypeRegistry::Get().Component<Target>("Target");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // following Load reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::vector<GameObject*> Load(World& w, const std::string& scene, DataErrors& errors) {
        SceneDocument doc;
        // A scene that fails to parse never reaches Instantiate, so the world stays untouched.
        if (!SceneLoader::ParseScene(scene, doc, errors)) return {};
        return SceneLoader::Instantiate(w, doc, errors);
    }
};

}  // namespace

// "WaveType" is the name that error messages show for this enum, as in "expected a WaveType".
ORVANE_ENUM_NAMES(Kind, "WaveType", {{"Simple", 0}, {"BombPlant", 1}, {"Hostage", 3}});

TEST_F(DataFixture, SceneFillsFieldsAndReferencesBeforeAnythingWakes) {
    Write("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Target", "hits": 2}],
        "children": [{"id": "lid", "name": "Lid"}]})");
    // The controller refers to "#marker" and "#crate/Target", which come later in the file, so
    // references can only be resolved once all objects exist. The part after the slash picks a
    // component of the object.
    Write("scenes/Test.json", R"({"objects": [
      {"id": "controller", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Mission", "number": 7, "speed": 3.5, "flag": true, "title": "Go",
         "offset": [0, 1, 0], "colour": "#ff8000", "marker": "#marker", "target": "#crate/Target",
         "waves": [{"name": "w0", "currentType": "BombPlant", "point": "#marker", "counts": [3, 2]},
                   {"name": "w1", "currentType": 3}]}]},
      {"id": "marker", "active": false, "children": [{"name": "child"}]},
      {"id": "crate", "template": "Crate", "position": [5, 0, 0], "components": [{"type": "Target", "hits": 9}]}
    ]})");
    World w;
    DataErrors errors;
    auto roots = Load(w, "Test", errors);
    // Prints the loader's errors first, so that a failed count below comes with its cause.
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_EQ(roots.size(), 3u);
    Mission* m = roots[0]->GetComponent<Mission>();
    ASSERT_NE(m, nullptr);
    // Two waves seen by Awake prove that the fields were filled before it ran.
    EXPECT_EQ(m->awakeSawWaves, 2);
    EXPECT_EQ(m->number, 7);
    EXPECT_FLOAT_EQ(m->speed, 3.5f);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->title, "Go");
    // The green part of "#ff8000" is hex 80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(m->colour.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(m->marker.get(), roots[1]);
    EXPECT_FALSE(roots[1]->activeSelf());
    ASSERT_TRUE(m->target);
    EXPECT_EQ(m->target->hits, 9);  // the scene's value overrides the template's
    EXPECT_EQ(m->target->gameObject().name, "Crate");
    EXPECT_NE(roots[2]->transform().Find("Lid"), nullptr);
    EXPECT_EQ(m->waves[0].currentType, Kind::BombPlant);
    EXPECT_EQ(m->waves[0].point.get(), &roots[1]->transform());
    EXPECT_EQ(m->waves[0].counts, (std::vector<int>{3, 2}));
    EXPECT_EQ(m->waves[1].currentType, Kind::Hostage);
    EXPECT_NEAR(math::ToEuler(roots[0]->transform().rotation()).y, 90, 1e-3);
}

TEST_F(DataFixture, BadFilesAreRefusedWithPathPointerAndExpectation) {
    struct Case {
        const char* components;
        const char* pointer;
        const char* message;
    };
    // Pointers count from zero and name the exact place, even for a field that is absent. "#self"
    // does exist but carries only a Mission, so a reference to a Target is refused.
    const Case cases[] = {
        {R"([{"type": "Mission"}])", "/objects/0/components/0/number", "missing required field"},
        {R"([{"type": "Mission", "number": "seven"}])", "/objects/0/components/0/number",
         "expected an integer"},
        {R"([{"type": "Mission", "number": 99}])", "/objects/0/components/0/number", "in [1, 40]"},
        {R"([{"type": "Mission", "number": 1, "speed": -1}])", "/objects/0/components/0/speed", ">= 0"},
        {R"([{"type": "Missile"}])", "/objects/0/components/0/type", "unknown component type \"Missile\""},
        {R"([{"type": "Mission", "number": 1, "marker": "#nowhere"}])", "/objects/0/components/0/marker",
         "dangling reference"},
        {R"([{"type": "Mission", "number": 1, "target": "#self"}])", "/objects/0/components/0/target",
         "has no Target"},
        {R"([{"type": "Mission", "number": 1, "numbr": 2}])", "/objects/0/components/0/numbr",
         "unknown field"},
        {R"([{"type": "Mission", "number": 1, "waves": [{"currentType": "Escape"}]}])",
         "/objects/0/components/0/waves/0/currentType", "expected a WaveType"},
    };
    for (const Case& c : cases) {
        Write("scenes/Bad.json",
              std::string(R"({"objects": [{"id": "self", "components": )") + c.components + "}]}");
        // A new world and error list for each case make sure that the object count and errors[0]
        // belong to this file alone.
        World w;
        DataErrors errors;
        auto roots = Load(w, "Bad", errors);
        EXPECT_TRUE(roots.empty()) << c.components;
        EXPECT_EQ(w.objectCount(), 0u) << "nothing of a refused file stays alive";
        // Has to stop the test here, because errors[0] is read next.
        ASSERT_FALSE(errors.empty()) << c.components;
        EXPECT_EQ(errors[0].pointer, c.pointer) << c.components;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
        EXPECT_NE(errors[0].file.find("Bad.json"), std::string::npos);
    }
}

TEST_F(DataFixture, BrokenJsonMissingTemplateAndUnsafeNamesAreReported) {
    Write("scenes/Broken.json", "{\"objects\": [ {\"id\": 1 ");
    World w;
    DataErrors errors;
    EXPECT_TRUE(Load(w, "Broken", errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);

    Write("scenes/NoTemplate.json", R"({"objects": [{"template": "Ghost"}]})");
    // Load appends to the list it is given, so errors from the previous scene must be removed
    // before errors[0] is checked.
    errors.clear();
    EXPECT_TRUE(Load(w, "NoTemplate", errors).empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message.find("no template named \"Ghost\""), std::string::npos);

    errors.clear();
    EXPECT_TRUE(Load(w, "../etc/passwd", errors).empty());
    EXPECT_FALSE(errors.empty());
    // A slash alone is allowed, since names may have folders, but a ".." step is refused even in
    // the middle.
    EXPECT_FALSE(DataPaths::IsSafeName("a/../b"));
    EXPECT_TRUE(DataPaths::IsSafeName("templates/Enemy"));
}

TEST_F(DataFixture, TemplatesInstantiateByNameWithTheirOwnIds) {
    Write("templates/Enemy.json", R"({"id": "root", "name": "Enemy", "components": [
        {"type": "Mission", "number": 2, "marker": "#eyes"}], "children": [{"id": "eyes"}]})");
    World w;
    DataErrors errors;
    GameObject* a = SceneLoader::InstantiateTemplate(w, "Enemy", nullptr, errors);
    GameObject* b = SceneLoader::InstantiateTemplate(w, "Enemy", nullptr, errors);
    // Both pointers are dereferenced below, so a failed load must end the test here.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(errors.empty());
    // "#eyes" has to resolve to the first child of this very copy.
    EXPECT_EQ(a->GetComponent<Mission>()->marker.get(),
              a->transform().GetChild(0) ? &a->transform().GetChild(0)->gameObject() : nullptr);
    // Two copies share the id "eyes" in their file, yet each marker points into its own copy.
    EXPECT_NE(a->GetComponent<Mission>()->marker.get(), b->GetComponent<Mission>()->marker.get());
}

TEST_F(DataFixture, WriterRoundTripsARecord) {
    // The point reference stays unset, so the round trip also covers an empty reference.
    Wave w0;
    w0.name = "first";
    w0.currentType = Kind::Hostage;
    w0.counts = {4, 5};
    JsonWriter writer;
    w0.Describe(writer);
    // Enums are written by name and not as the number 3.
    EXPECT_EQ(writer.result()["currentType"], "Hostage");
    DataErrors errors;
    JsonReader reader(writer.result(), "mem", "", errors, nullptr);
    Wave w1;
    w1.Describe(reader);
    reader.Finish();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(w1.counts, w0.counts);
    EXPECT_EQ(w1.currentType, Kind::Hostage);
}
