/*
 * Supplies the animation tests with clips whose pose is known in advance, a parser call that
 * reports its own failure, and a way to read a pose back as an angle. A test names the shared
 * clips in a controller's JSON, parses it, runs it and compares the pitch it gets. The library is
 * one static object common to the tests of a program, so changes to it last.
 */
#pragma once
// Small clips and a controller maker shared by the animation tests.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"

namespace platform::animtest {

// A clip that holds every bone at one pitch (degrees), so blends can be read back as angles.
inline AnimClip PitchClip(const std::string& name, float seconds, bool loop, float pitchDegrees) {
    AnimClip c;
    c.name = name;
    c.duration = seconds;
    c.loop = loop;
    const glm::quat q = glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    // One key at time 0 is enough: with nothing to interpolate towards, the bone keeps this
    // rotation for the whole clip.
    for (auto& track : c.rotationTracks) {
        track.push_back({0.0f, q});
    }
    return c;
}

inline ClipLibrary& TestClips() {
    static ClipLibrary lib = [] {
        ClipLibrary l;
        l.Add(PitchClip("one", 1.0f, true, 10.0f));
        l.Add(PitchClip("two", 2.0f, true, 20.0f));
        l.Add(PitchClip("once", 1.0f, false, 30.0f));
        l.Add(PitchClip("upper40", 1.0f, true, 40.0f));
        AnimClip busy = PitchClip("busy", 1.0f, true, 0.0f);
        busy.curves["Busy"] = FloatCurve::Constant(1.0f);
        busy.curves["Half"] = FloatCurve::Constant(0.5f);
        l.Add(busy);
        AnimClip stepper = PitchClip("stepper", 1.0f, true, 0.0f);
        // The events are added out of time order, 0.5 before 0.0, so a test using this clip also
        // covers unsorted input.
        stepper.events.push_back({"Step", 0.5f});
        AnimEvent start{"Begin", 0.0f, AnimEventArg::Int};
        start.intValue = 7;
        stepper.events.push_back(start);
        l.Add(stepper);
        AnimClip oneShot = PitchClip("oneshot", 1.0f, false, 0.0f);
        AnimEvent hit{"Hit", 0.5f, AnimEventArg::String};
        hit.stringValue = "left";
        oneShot.events.push_back(hit);
        AnimEvent amount{"Amount", 0.25f, AnimEventArg::Float};
        amount.floatValue = 2.5f;
        oneShot.events.push_back(amount);
        l.Add(oneShot);
        AnimClip mover = PitchClip("mover", 1.0f, true, 0.0f);
        mover.velocityZ = FloatCurve::Constant(2.0f);
        l.Add(mover);
        return l;
    }();
    return lib;
}

inline std::shared_ptr<const ControllerAsset> ParseOrFail(const std::string& json,
                                                          const ClipLibrary& clips = TestClips()) {
    std::string error;
    auto asset = ControllerAsset::Parse(json, "test.json", clips, error);
    // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value. After a
    // failure the caller receives null.
    EXPECT_TRUE(asset) << error;
    return asset;
}

// Reverses angleAxis for a turn about x alone: 40 degrees is stored as x = sin 20 and w = cos 20,
// and twice the angle between them is 40 again. With y or z in the quaternion the result is not
// the pitch.
inline float PitchOf(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

}  // namespace platform::animtest
