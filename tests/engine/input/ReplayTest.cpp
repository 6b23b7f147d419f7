/*
 * Checks that a recorded run of input replays to exactly the same end state. RecordedRun drives a
 * Walker with scripted and device input while the InputSystem writes a file; ReplayedRun builds a
 * fresh world, feeds it from that file and steps the same number of frames. Walker folds the input
 * of the whole run into its position, rotation and counters, so a difference in one frame carries
 * through to the end. The last test feeds damaged recordings and unusable paths and checks that
 * each is refused with a usable message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/RandomGenerator.h"

using namespace Engine;

namespace {

// Walks by the move axes, turns by the look axis and counts jumps: its end state sums up the input.
class Walker : public Behaviour {
public:
    // Axes are looked up once by name and read by index from then on. Until this has run, the
    // indices hold -1.
    void Start() override {
        horizontal = Input::FindAxis("Horizontal");
        vertical = Input::FindAxis("Vertical");
        lookX = Input::FindAxis("Mouse X");
    }
    void Update() override {
        const float dt = Time::deltaTime;
        // Movement is scaled by the frame time and comes before this frame's turn. Both runs need
        // the same steps and the same order, since the end states are compared exactly.
        transform()->Translate(Vector3(Input::GetAxis(horizontal), 0, Input::GetAxis(vertical)) * dt * 4.f);
        transform()->Rotate(Vector3(0, Input::GetAxis(lookX), 0));
        if (Input::GetKeyDown(KeyCode::Space))
            ++jumps;
        if (Input::GetKeyUp(KeyCode::Space))
            ++landings;
        // Counts frames in which the button is held, not presses, so a hold that is one frame too
        // long or too short shows up.
        if (Input::GetKey(KeyCode::Mouse0))
            ++shotFrames;
    }
    int horizontal = -1, vertical = -1, lookX = -1;
    int jumps = 0, landings = 0, shotFrames = 0;
};

struct EndState {
    Vector3 position;
    Quaternion rotation;
    int jumps, landings, shotFrames;
};

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("quorvane_") + name + "_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
        .string();
}

// A bot-like script and raw device input drive the walker for `frames` frames.
EndState RecordedRun(const std::string& path, int frames) {
    Runtime runtime;
    InputSystem input;
    runtime.AddModule(&input);
    std::string error;
    // Recording starts before the first frame, so the file covers the run from its beginning.
    EXPECT_TRUE(input.StartRecording(path, error)) << error;
    auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
    // The fixed seed makes the generated input the same on each run of the test.
    RandomGenerator rng(42);
    for (int f = 0; f < frames; ++f) {
        input.script().SetAxis("Vertical", rng.Range(-1.f, 1.f));
        // Over 150 frames this taps at 0, 17 and so on up to 136, which makes 9 taps.
        if (f % 17 == 0)
            input.script().TapKey(KeyCode::Space);
        // Two frames out of five hold the button, 60 of 150. The gaps between them also exercise
        // its release.
        if (f % 5 < 2)
            input.script().HoldKey(KeyCode::Mouse0);
        if (f % 3 == 0)
            input.AddMouseMotion(rng.Range(-30.f, 30.f), 0.f);
        // D stays down from frame 40 until its release before frame 90, so the recording includes
        // a device key held over many frames, with the axis ramp it causes.
        if (f == 40)
            input.PressKey(KeyCode::D);
        if (f == 90)
            input.ReleaseKey(KeyCode::D);
        runtime.Frame(1 / 60.f);
    }
    return {walker->transform()->position(), walker->transform()->rotation(), walker->jumps, walker->landings,
            walker->shotFrames};
}

EndState ReplayedRun(const std::string& path, int frames) {
    Runtime runtime;
    InputSystem input;
    runtime.AddModule(&input);
    std::string error;
    EXPECT_TRUE(input.StartReplay(path, error)) << error;
    auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
    for (int f = 0; f < frames; ++f) {
        input.PressKey(KeyCode::A);  // Live input does not leak into a replay.
        runtime.Frame(1 / 60.f);
    }
    // The replay must be used up after as many frames as were recorded; a leftover frame would
    // make this fail.
    EXPECT_TRUE(input.replayFinished());
    return {walker->transform()->position(), walker->transform()->rotation(), walker->jumps, walker->landings,
            walker->shotFrames};
}

TEST(ReplayTest, RecordedHeadlessRunReplaysToTheSameEndState) {
    const std::string path = TempFile("replay.txt");
    const EndState recorded = RecordedRun(path, 150);
    const EndState replayed = ReplayedRun(path, 150);
    std::filesystem::remove(path);
    // These checks guard the comparison itself. Two runs in which no input arrived would also
    // match, so the recorded run must have jumped, fired and moved sideways.
    ASSERT_GT(recorded.jumps, 5);
    ASSERT_GT(recorded.shotFrames, 20);
    ASSERT_NE(recorded.position.x, 0.f);
    // Bit for bit, not nearly.
    EXPECT_EQ(replayed.position, recorded.position);
    EXPECT_EQ(replayed.rotation, recorded.rotation);
    EXPECT_EQ(replayed.jumps, recorded.jumps);
    EXPECT_EQ(replayed.landings, recorded.landings);
    EXPECT_EQ(replayed.shotFrames, recorded.shotFrames);
}

TEST(ReplayTest, BrokenRecordingIsRefusedWithItsLine) {
    const std::string path = TempFile("broken.txt");
    struct Case {
        const char* text;
        const char* error;
    };
    // Each expected text follows directly after the path and begins with the line number.
    // Infinite, not-a-number and oversized axis values get the same message as an absent one, so
    // they are turned away while the file is read and never reach an axis.
    const Case cases[] = {
        {"not a recording\n", ":1: not an input recording"},
        {"quorvane-input 1\naxis Horizontal\nframe 1 mouse 0x0p+0 0x0p+0 axes 0x1p-1\n",
         ":3: an axis value is missing"},
        {"quorvane-input 1\nframe 1 mouse 0x0p+0 0x0p+0 axes keys Spacebar:h\n", ":2: \"Spacebar:h\" is not"},
        // Values that would send the player out of the world.
        {"quorvane-input 1\naxis Horizontal\nframe 1 mouse 0 0 axes nan 0 keys\n",
         ":3: an axis value is missing"},
        {"quorvane-input 1\naxis Horizontal\nframe 1 mouse 0 0 axes inf 0 keys\n",
         ":3: an axis value is missing"},
        {"quorvane-input 1\naxis Horizontal\nframe 1 mouse 0 0 axes 1e30 1e30 keys\n",
         ":3: an axis value is missing"},
        {"quorvane-input 1\nframe 1 mouse -inf 0 axes keys\n", ":2: expected \"mouse <x> <y>\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // each case replaces the one before and is complete when it is read.
        std::ofstream(path) << c.text;
        Runtime runtime;
        InputSystem input;
        std::string error;
        EXPECT_FALSE(input.StartReplay(path, error));
        EXPECT_NE(error.find(path + c.error), std::string::npos) << error;
        // A refused replay counts as finished, so a caller that waits for the end does not wait
        // for ever.
        EXPECT_TRUE(input.replayFinished());
    }
    std::filesystem::remove(path);
    Runtime runtime;
    InputSystem input;
    std::string error;
    EXPECT_FALSE(input.StartReplay("/dev/zero", error)) << "a device is never read for ever";
    EXPECT_NE(error.find("/dev/zero: not a regular file"), std::string::npos) << error;
    // The parent directory does not exist, so the file cannot be opened. The failure comes back
    // from StartRecording itself and not later, during a frame.
    EXPECT_FALSE(input.StartRecording("/nonexistent-dir/x/rec.txt", error));
    EXPECT_NE(error.find("/nonexistent-dir/x/rec.txt: cannot be written"), std::string::npos);
}

}  // namespace
