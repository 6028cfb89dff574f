#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SlotMap.h"

using platform::SlotId;
using platform::SlotMap;

namespace {

struct BodyTag;
struct VoiceTag;

// Ids of two pools are different types, and neither is a number.
static_assert(!std::is_convertible_v<SlotId<BodyTag>, SlotId<VoiceTag>>);
static_assert(!std::is_convertible_v<SlotId<BodyTag>, uint64_t>);
static_assert(!std::is_convertible_v<int, SlotId<BodyTag>>);

}  // namespace

TEST(SlotMap, AnIdOfARemovedValueNeverReachesTheValueThatReusedItsSlot) {
    SlotMap<std::string, BodyTag> map;
    const auto first = map.Insert("crate");
    EXPECT_TRUE(map.Remove(first));
    const auto second = map.Insert("barrel");
    EXPECT_EQ(second.index, first.index);  // the slot is reused ...
    EXPECT_NE(second, first);              // ... under a new generation
    EXPECT_EQ(map.Get(first), nullptr);
    EXPECT_FALSE(map.Contains(first));
    EXPECT_FALSE(map.Remove(first));  // a stale remove leaves the new value alone
    ASSERT_NE(map.Get(second), nullptr);
    EXPECT_EQ(*map.Get(second), "barrel");
    EXPECT_EQ(map.size(), 1u);

    EXPECT_EQ(map.Get({}), nullptr);  // the empty id reads nothing
    EXPECT_FALSE(map.Remove({}));
    EXPECT_EQ(map.Get({99, 1}), nullptr);  // nor does one past the end
}

TEST(SlotMap, IdsStayValidWhileThePoolGrowsAndOthersComeAndGo) {
    SlotMap<int, BodyTag> map;
    const auto kept = map.Insert(7);
    std::vector<SlotId<BodyTag>> others;
    for (int i = 0; i < 1000; ++i) others.push_back(map.Insert(i));
    for (size_t i = 0; i < others.size(); i += 2) map.Remove(others[i]);
    for (int i = 0; i < 300; ++i) map.Insert(-i);
    ASSERT_NE(map.Get(kept), nullptr);
    EXPECT_EQ(*map.Get(kept), 7);
    EXPECT_EQ(map.size(), 1u + 500 + 300);
    EXPECT_EQ(map.slotCount(), 1001u);  // freed slots were reused before the pool grew
}

TEST(SlotMap, ASlotWhoseGenerationRunsOutIsRetiredNotReused) {
    // A limit of 3 stands for the full 32-bit range, which a test cannot wear out.
    SlotMap<int, BodyTag, 3> map;
    std::vector<SlotId<BodyTag>> ids;
    for (int use = 0; use < 3; ++use) {
        ids.push_back(map.Insert(use));
        EXPECT_EQ(ids.back().index, 1u);
        EXPECT_EQ(ids.back().generation, static_cast<uint32_t>(use + 1));
        map.Remove(ids.back());
    }
    EXPECT_EQ(map.retiredCount(), 1u);
    const auto fresh = map.Insert(42);
    EXPECT_EQ(fresh.index, 2u);  // a new slot, not a wrapped generation in the old one
    EXPECT_EQ(fresh.generation, 1u);
    for (const auto& old : ids) EXPECT_EQ(map.Get(old), nullptr);
    EXPECT_EQ(*map.Get(fresh), 42);
    EXPECT_EQ(map.size(), 1u);
}

TEST(SlotMap, IterationVisitsLiveValuesInSlotOrderAndSurvivesRemovingTheCurrentOne) {
    SlotMap<int, BodyTag> map;
    std::vector<SlotId<BodyTag>> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(map.Insert(i * 10));
    map.Remove(ids[1]);
    map.Remove(ids[4]);
    std::vector<int> seen;
    for (auto [id, value] : map) {
        seen.push_back(value);
        EXPECT_EQ(map.Get(id), &value);
        if (value == 20) map.Remove(id);  // as the mixer drops a finished one-shot mid-mix
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 30, 50}));
    EXPECT_EQ(map.size(), 3u);
    const SlotMap<int, BodyTag>& view = map;
    int sum = 0;
    for (auto entry : view) sum += entry.value;
    EXPECT_EQ(sum, 0 + 30 + 50);
}

TEST(SlotMap, ClearLeavesEveryEarlierIdStale) {
    SlotMap<std::unique_ptr<int>, BodyTag> map;
    const auto a = map.Insert(std::make_unique<int>(1));
    const auto b = map.Insert(std::make_unique<int>(2));
    map.Clear();
    EXPECT_TRUE(map.empty());
    const auto c = map.Insert(std::make_unique<int>(3));
    EXPECT_EQ(map.Get(a), nullptr);
    EXPECT_EQ(map.Get(b), nullptr);
    EXPECT_EQ(**map.Get(c), 3);
}

TEST(SlotMap, AValueMayTouchThePoolFromItsDestructor) {
    struct Owner {
        SlotMap<std::shared_ptr<int>, VoiceTag>* map = nullptr;
        SlotId<VoiceTag> partner;
        Owner() = default;
        Owner(Owner&& o) noexcept : map(std::exchange(o.map, nullptr)), partner(o.partner) {}
        ~Owner() {
            if (map) map->Remove(partner);  // a body that takes its joints with it
        }
    };
    SlotMap<std::shared_ptr<int>, VoiceTag> joints;
    const auto joint = joints.Insert(std::make_shared<int>(5));
    SlotMap<Owner, BodyTag> bodies;
    const auto body = bodies.Emplace();
    bodies.Get(body)->map = &joints;
    bodies.Get(body)->partner = joint;
    EXPECT_TRUE(bodies.Remove(body));
    EXPECT_FALSE(joints.Contains(joint));
    EXPECT_TRUE(bodies.empty());
}

namespace {

// Drives a slot map and a plain reference model with the same random inserts and removes, checking
// after every step that both agree on what every id ever issued reads.
template <uint32_t MaxGeneration>
void RunAgainstModel(uint32_t seed, int steps, int insertPercent) {
    SlotMap<int, BodyTag, MaxGeneration> map;
    std::map<std::pair<uint32_t, uint32_t>, int> model;  // live (index, generation) -> value
    std::vector<SlotId<BodyTag>> issued;
    std::mt19937 rng(seed);
    int next = 0;
    for (int step = 0; step < steps; ++step) {
        const bool insert = model.empty() || static_cast<int>(rng() % 100) < insertPercent;
        if (insert) {
            const auto id = map.Insert(next);
            ASSERT_TRUE(id.valid());
            for (const auto& old : issued) ASSERT_NE(old, id) << "an id was handed out twice";
            model[{id.index, id.generation}] = next++;
            issued.push_back(id);
        } else {
            const auto& pick = issued[rng() % issued.size()];  // live or long dead
            const bool live = model.count({pick.index, pick.generation}) > 0;
            ASSERT_EQ(map.Remove(pick), live);
            model.erase({pick.index, pick.generation});
        }
        ASSERT_EQ(map.size(), model.size());
        for (const auto& id : issued) {
            auto it = model.find({id.index, id.generation});
            const int* got = map.Get(id);
            if (it == model.end()) {
                ASSERT_EQ(got, nullptr) << "step " << step;
            } else {
                ASSERT_NE(got, nullptr) << "step " << step;
                ASSERT_EQ(*got, it->second);
            }
        }
        std::vector<int> iterated, expected;
        for (auto entry : map) iterated.push_back(entry.value);
        for (const auto& [key, value] : model) expected.push_back(value);  // sorted by slot index
        ASSERT_EQ(iterated, expected);
    }
    // Every slot gave out at most MaxGeneration ids.
    std::map<uint32_t, uint64_t> perSlot;
    for (const auto& id : issued) ++perSlot[id.index];
    for (const auto& [slot, uses] : perSlot) EXPECT_LE(uses, uint64_t{MaxGeneration});
}

struct ModelCase {
    uint32_t seed;
    int steps;
    int insertPercent;  // the rest are removes of a random id ever issued
};

}  // namespace

TEST(SlotMap, AgreesWithAReferenceModelOverRandomInsertsAndRemoves) {
    for (auto c : {ModelCase{1, 400, 50}, {2, 400, 70}, {3, 400, 30}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        RunAgainstModel<std::numeric_limits<uint32_t>::max()>(c.seed, c.steps, c.insertPercent);
        // A low limit makes slots retire during the run.
        RunAgainstModel<2>(c.seed, c.steps, c.insertPercent);
    }
}
