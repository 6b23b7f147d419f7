// The input step of one frame with the shipped mapping: keys pressed and released, mouse motion,
// a stick, a finger on the look pad and a scripted axis.
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace {

void BM_InputStep(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::InputSystem input;
    input.SetScreen(2340, 1080, 420.f);
    int frame = 0;
    for (auto _ : state) {
        input.PressKey(frame % 2 ? Engine::KeyCode::W : Engine::KeyCode::Space);
        input.ReleaseKey(frame % 2 ? Engine::KeyCode::Space : Engine::KeyCode::W);
        input.AddMouseMotion(3.f, -1.f);
        input.SetGamepadAxis(0, Engine::GamepadAxis::LeftX, 0.6f);
        input.FingerMove(1, 1500.f + static_cast<float>(frame % 50), 400.f);
        input.script().SetAxis(1, 0.5f);
        input.PollInput();
        benchmark::DoNotOptimize(Engine::Input::GetAxis(0));
        ++frame;
    }
}
BENCHMARK(BM_InputStep);

}  // namespace

BENCHMARK_MAIN();
