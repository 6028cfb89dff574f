// Object model: lifecycle order, activation, destruction, weak handles, messages, singletons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Instance.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

// Small worlds are stepped by hand with Frame(), and the tests check which hooks ran and in what
// order. Recorder writes each hook and message it receives to this shared log, and Take() hands
// the log over and empties it, so a check covers only what happened since the last clear.
// Components declared inside tests act from within their own hooks, to show what the world allows
// in the middle of a frame. The later tests cover instance caching, look-ups, transforms and
// per-world state through return values and handles.
std::vector<std::string> gLog;

struct Recorder : Component {
    explicit Recorder(std::string tag = "r", int order = 0) : tag(std::move(tag)), order(order) {
        // Binds a message name to a method. Death takes no argument and Hit a float, so the sender
        // must pass the matching kind.
        Handles("Death", &Recorder::Death);
        Handles("Hit", &Recorder::Hit);
    }
    void Awake() override { gLog.push_back(tag + ".Awake"); }
    void OnEnable() override { gLog.push_back(tag + ".OnEnable"); }
    // The suffix shows whether the field was already set when Start ran.
    void Start() override { gLog.push_back(tag + ".Start" + (seenField ? "+field" : "")); }
    void Update() override { gLog.push_back(tag + ".Update"); }
    void OnDisable() override { gLog.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag + ".OnDestroy"); }
    int ExecutionOrder() const override { return order; }
    void Death() { gLog.push_back(tag + ".Death"); }
    void Hit(float amount) { gLog.push_back(tag + ".Hit" + std::to_string(static_cast<int>(amount))); }
    std::string tag;
    int order;
    bool seenField = false;
};

// Has no handlers and logs nothing, so it can sit among recorders as a component that messages
// pass by.
struct Quiet : Component {};

std::vector<std::string> Take() {
    auto out = gLog;
    gLog.clear();
    return out;
}

using Log = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, SceneBatchAwakesEverythingByPriorityBeforeAnyStart) {
    World w;
    // Worlds torn down in earlier tests also log their last hooks, so the log is not empty by
    // itself here.
    gLog.clear();
    // Until the batch closes no Awake runs, which lets the order follow ExecutionOrder instead of
    // creation: -100 goes before 0, though it was added second.
    w.BeginLoadBatch();
    w.Create("a").AddComponent<Recorder>("a");
    w.Create("controller").AddComponent<Recorder>("ctl", -100);
    GameObject& off = w.Create("off");
    off.AddComponent<Recorder>("off");
    // Inactive when the batch closes, so nothing tagged "off" may appear below.
    off.SetActive(false);
    w.EndLoadBatch();
    // Awake and OnEnable run as a pair for one component before the next gets its turn.
    EXPECT_EQ(Take(), (Log{"ctl.Awake", "ctl.OnEnable", "a.Awake", "a.OnEnable"}));
    w.Frame(0.02f);
    // Both Starts come before the first Update, so an Update can rely on what any Start in the
    // same frame set up.
    EXPECT_EQ(Take(), (Log{"ctl.Start", "a.Start", "ctl.Update", "a.Update"}));
}

TEST(Lifecycle, ObjectActivatedLaterStartsBeforeItsFirstFrameAndSeesFieldsSetAfterActivation) {
    World w;
    GameObject& o = w.Create("late");
    // Deactivated before the component is added, which holds back its Awake.
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>("late");
    w.Frame(0.02f);
    gLog.clear();
    // Awake and OnEnable run inside this call, but Start waits for the next frame. That gap lets
    // the caller set fields Start will see.
    o.SetActive(true);
    r.seenField = true;  // set right after activation, before the next frame
    EXPECT_EQ(Take(), (Log{"late.Awake", "late.OnEnable"}));
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"late.Start+field", "late.Update"}));
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrameNotBefore) {
    // Adds a recorder in the middle of an Update, once only; without the flag the second frame
    // would log another one. The new component wakes inside AddComponent but gets neither Start
    // nor Update in that frame.
    struct Spawner : Component {
        void Update() override {
            if (!done) world().Create("spawned").AddComponent<Recorder>("s");
            done = true;
        }
        bool done = false;
    };
    World w;
    w.Create("spawner").AddComponent<Spawner>();
    gLog.clear();
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"s.Awake", "s.OnEnable"}));
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"s.Start", "s.Update"}));
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationEnablesThem) {
    World w;
    GameObject& parent = w.Create("p");
    GameObject& child = w.Create("c", &parent.transform());
    child.AddComponent<Recorder>("c");
    // Gets the first-time hooks out of the way, so the log below holds only what the switching
    // causes.
    w.Frame(0.02f);
    gLog.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays on while its parent is off, and that is how it knows to come
    // back.
    EXPECT_TRUE(child.activeSelf());
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"c.OnDisable"}));
    parent.SetActive(true);
    w.Frame(0.02f);
    // Awake and Start run once in a lifetime, so neither appears again.
    EXPECT_EQ(Take(), (Log{"c.OnEnable", "c.Update"}));
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    World w;
    gLog.clear();
    GameObject& o = w.Create("o");
    auto& r = o.AddComponent<Recorder>("r");
    // Comes after AddComponent has already enabled it, hence the OnEnable and OnDisable pair
    // below. Start is still owed and runs once the component is enabled again.
    r.SetEnabled(false);
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r.SetEnabled(true);
    w.Frame(0.02f);
    EXPECT_EQ(Take(), (Log{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST(Destruction, IsDeferredToTheEndOfTheFrameAndRefsReadMissingAfter) {
    // Destroys its victim from Update and notes whether the handle still holds right after the
    // call. In later frames get() returns null and nothing happens.
    struct Killer : Component {
        void Update() override {
            if (Recorder* r = victim.get()) {
                world().Destroy(r->gameObject());
                stillThere = static_cast<bool>(victim);
            }
        }
        Ref<Recorder> victim;
        bool stillThere = false;
    };
    World w;
    GameObject& v = w.Create("victim");
    Ref<Recorder> ref(&v.AddComponent<Recorder>("v"));
    GameObject& child = w.Create("child", &v.transform());
    Ref<GameObject> childRef(&child);
    auto& k = w.Create("killer").AddComponent<Killer>();
    k.victim = ref;
    gLog.clear();
    w.Frame(0.02f);
    EXPECT_TRUE(k.stillThere);  // within the frame the object still exists
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);  // children go with it
    EXPECT_EQ(w.Find("victim"), nullptr);
    Log log = Take();
    // Guards the size() - 2 index below. The victim may log other hooks earlier in the frame, so
    // only the last two entries are checked.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "v.OnDisable");
    EXPECT_EQ(log.back(), "v.OnDestroy");
}

TEST(Destruction, DelayedDestroyWaitsScaledTimeAndIsIdempotent) {
    World w;
    GameObject& o = w.Create("o");
    Ref<GameObject> ref(&o);
    w.Destroy(o, 1.0f);
    w.Destroy(o, 1.0f);
    for (int i = 0; i < 40; ++i) w.Frame(0.02f);  // 0.8 s
    EXPECT_TRUE(ref);
    // With the scale at zero these 40 frames add nothing to the 0.8 s waited so far.
    w.time().timeScale = 0;
    for (int i = 0; i < 40; ++i) w.Frame(0.02f);
    EXPECT_TRUE(ref);
    w.time().timeScale = 1;
    // Brings the wait to 0.8 + 0.22 = 1.02 s. Ten frames would land right on 1 s, where float
    // rounding could decide the result.
    for (int i = 0; i < 11; ++i) w.Frame(0.02f);
    EXPECT_FALSE(ref);
}

TEST(Destruction, SingleComponentCanBeDestroyed) {
    World w;
    GameObject& o = w.Create("o");
    Ref<Recorder> r(&o.AddComponent<Recorder>("r"));
    o.AddComponent<Quiet>();
    w.Frame(0.02f);
    w.Destroy(*r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);  // already gone for look-ups
    w.Frame(0.02f);
    EXPECT_FALSE(r);
    EXPECT_NE(o.GetComponent<Quiet>(), nullptr);
    // The count shows the component was really removed, not just hidden from look-ups.
    EXPECT_EQ(o.components().size(), 1u);
}

// The first one to wake claims a flag kept in the world's state and marks its object to survive
// scene unloading. Any later one in the same world finds the claim and destroys its own object.
struct Keeper : Component {
    struct Claim {
        bool claimed = false;
    };
    static inline int starts = 0;
    void Awake() override {
        // Must be a reference: the write below has to reach the state the next Keeper reads.
        bool& claimed = world().State<Claim>().claimed;
        if (claimed) {
            world().Destroy(gameObject());
            return;
        }
        claimed = true;
        world().DontDestroyOnLoad(gameObject());
    }
    void Start() override { ++starts; }
};

TEST(Destruction, KeptDuplicateDestroysItselfInAwakeAndNeverStarts) {
    World w;
    w.Create("first").AddComponent<Keeper>();
    w.Frame(0.02f);
    w.UnloadScene();
    EXPECT_NE(w.Find("first"), nullptr);
    // Held by a handle because the object is gone after the frame, when a plain reference would
    // dangle.
    Ref<GameObject> dup(&w.Create("second"));
    // Awake runs inside this call and already asks for the destruction, so the coming frame must
    // not give it a Start.
    dup->AddComponent<Keeper>();
    w.Frame(0.02f);
    EXPECT_FALSE(dup);
    EXPECT_EQ(Keeper::starts, 1);
}

TEST(Messages, SendMessageReachesEveryHandlingComponentInOrder) {
    World w;
    GameObject& o = w.Create("o");
    o.AddComponent<Recorder>("one");
    o.AddComponent<Quiet>();
    o.AddComponent<Recorder>("two");
    w.Frame(0.02f);
    gLog.clear();
    // The result tells whether any component handled the message; the Quiet one in between does
    // not stop it from reaching "two".
    EXPECT_TRUE(o.SendMessage("Death"));
    EXPECT_TRUE(o.SendMessage("Hit", 25.0f));
    EXPECT_FALSE(o.SendMessage("Nobody"));
    EXPECT_EQ(Take(), (Log{"one.Death", "two.Death", "one.Hit25", "two.Hit25"}));
}

TEST(Instance, CachedInstanceIsFoundAgainAfterTheOldOneDies) {
    struct Manager : Component {};
    World w;
    GameObject& first = w.Create("m1");
    first.AddComponent<Manager>();
    Manager* a = Instance<Manager>::Get();
    ASSERT_NE(a, nullptr);
    // Only marks the object, which lives until the frame ends, so the cached pointer still points
    // at a living component that must no longer be returned.
    w.Destroy(first);
    Manager* b = &w.Create("m2").AddComponent<Manager>();
    EXPECT_EQ(Instance<Manager>::Get(), b);  // the dying one is skipped at once
    w.Frame(0.02f);
    EXPECT_EQ(Instance<Manager>::Get(), b);
}

TEST(Instance, AMissIsRememberedUntilOneCouldHaveAppeared) {
    struct Manager : Component {};
    // One way for a Manager to become findable, run against a fresh world where a miss has just
    // been cached.
    struct Ways {
        const char* name;
        std::function<void(World&)> appear;
    };
    const std::vector<Ways> ways = {
        {"added to an object", [](World& w) { w.Create("m").AddComponent<Manager>(); }},
        {"its object activated",
         [](World& w) {
             for (GameObject* r : w.roots())
                 if (r->name == "sleeper") r->SetActive(true);
         }},
        {"moved out from under an inactive parent",
         [](World& w) {
             for (GameObject* r : w.roots())
                 if (r->name == "box")
                     for (Transform* c : r->transform().children()) c->SetParent(nullptr);
         }},
    };
    for (const Ways& way : ways) {
        SCOPED_TRACE(way.name);
        World w;
        w.MakeCurrent();
        GameObject& sleeper = w.Create("sleeper");
        sleeper.SetActive(false);
        sleeper.AddComponent<Manager>();
        GameObject& box = w.Create("box");
        box.SetActive(false);
        // Two Managers now exist and neither can be found: one sits on an inactive object, the
        // other on an active object below an inactive parent.
        w.Create("inside", &box.transform()).AddComponent<Manager>();
        // This miss is the one that gets remembered; each way must make the cache search again.
        EXPECT_EQ(Instance<Manager>::Get(), nullptr);
        w.Create("unrelated");
        EXPECT_EQ(Instance<Manager>::Get(), nullptr) << "an empty object changes nothing";
        way.appear(w);
        EXPECT_NE(Instance<Manager>::Get(), nullptr);
    }
    {
        // The rounds above ended with a Manager found, and that result must not carry over to
        // another world.
        World other;
        other.MakeCurrent();
        EXPECT_EQ(Instance<Manager>::Get(), nullptr) << "another world is searched afresh";
        other.Create("m").AddComponent<Manager>();
        EXPECT_NE(Instance<Manager>::Get(), nullptr);
    }
}

TEST(Lookups, SeeActiveObjectsOnly) {
    World w;
    GameObject& o = w.Create("thing");
    o.tag = "Player";
    o.AddComponent<Quiet>();
    EXPECT_EQ(w.FindWithTag("Player"), &o);
    EXPECT_NE(w.FindObjectOfType<Quiet>(), nullptr);
    o.SetActive(false);
    EXPECT_EQ(w.FindWithTag("Player"), nullptr);
    EXPECT_EQ(w.Find("thing"), nullptr);
    EXPECT_EQ(w.FindObjectOfType<Quiet>(), nullptr);
}

TEST(Transform, ReparentKeepsWorldPoseAndFindsChildrenByPath) {
    World w;
    GameObject& a = w.Create("a");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    GameObject& b = w.Create("b");
    b.transform().SetPosition({10, 0, 5});
    b.transform().SetParent(&a.transform());
    EXPECT_NEAR(glm::length(b.transform().position() - glm::vec3(10, 0, 5)), 0, 1e-4);
    // A turn of 90 degrees about Y takes local -X to world +Z, so the world offset (0, 0, 5) from
    // the parent reads as (-5, 0, 0) in its space.
    EXPECT_NEAR(glm::length(b.transform().localPosition() - glm::vec3(-5, 0, 0)), 0, 1e-4);
    GameObject& c = w.Create("c", &b.transform());
    EXPECT_EQ(a.transform().Find("b/c"), &c.transform());
    EXPECT_EQ(a.transform().Find("b/x"), nullptr);
    // Only a difference from this value counts, not by how much it grows.
    uint64_t v = c.transform().version();
    a.transform().Translate({0, 1, 0}, Space::World);
    EXPECT_NE(c.transform().version(), v);  // a parent move changes the child's pose version
}

// Per-world state: one T per world, made on first use, alive while the world's objects are torn
// down, destroyed after them in the reverse order of first use, and fresh in the next world.
struct StateLog {
    static inline std::vector<std::string> log;
};
// Logs its value as it dies, which shows both when it goes and that it is the instance that was
// written to.
struct FirstState {
    int value = 0;
    ~FirstState() { StateLog::log.push_back("first " + std::to_string(value)); }
};
struct SecondState {
    ~SecondState() { StateLog::log.push_back("second"); }
};
// Reads the state during teardown. If the state went before the objects, 7 could not appear in the
// log.
struct ReadsStateOnDestroy : Component {
    void OnDestroy() override {
        StateLog::log.push_back("object sees " + std::to_string(world().State<FirstState>().value));
    }
};

TEST(WorldState, OneStatePerWorldDestroyedAfterItsObjectsLastMadeFirst) {
    StateLog::log.clear();
    {
        // The inner scope ends the world before the log is read.
        World w;
        w.Create("o").AddComponent<ReadsStateOnDestroy>();
        w.State<FirstState>().value = 7;
        w.State<SecondState>();
        EXPECT_EQ(&w.State<FirstState>(), &CurrentState<FirstState>());
        EXPECT_EQ(CurrentState<FirstState>().value, 7);
    }
    EXPECT_EQ(StateLog::log, (std::vector<std::string>{"object sees 7", "second", "first 7"}));
    StateLog::log.clear();
    {
        World w;
        EXPECT_EQ(w.State<FirstState>().value, 0) << "a new world starts with a fresh state";
    }
    // No "second" here, since this world never asked for that state.
    EXPECT_EQ(StateLog::log, (std::vector<std::string>{"first 0"}));
}
