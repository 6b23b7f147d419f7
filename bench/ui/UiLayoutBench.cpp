// Laying out a menu-sized canvas every frame: buttons with labels, what one layout costs and how
// many heap allocations a steady-state layout makes (the target is none).
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

void BM_CanvasLayout(benchmark::State& state) {
    using namespace Engine;
    const int buttons = static_cast<int>(state.range(0));
    Runtime runtime;
    UISystem ui;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = GameObject::Create("Button");
        b->transform()->SetParent(canvas->transform(), false);
        auto* rt = b->AddComponent<RectTransform>();
        // Ten buttons to a row, 180 apart across and 60 apart in height. Button 23 lands at x =
        // -360, y = -380. At 170 by 50 each, a gap of 10 remains between neighbours.
        rt->anchoredPosition = {static_cast<float>((i % 10) * 180 - 900),
                                static_cast<float>((i / 10) * 60 - 500)};
        rt->sizeDelta = {170, 50};
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* l = GameObject::Create("Label");
        l->transform()->SetParent(b->transform(), false);
        auto* lr = l->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size make the label cover its whole button, so
        // the centred text sits in the button's middle.
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {0, 0};
        auto* text = l->AddComponent<Text>();
        // The number makes each label different, so no two buttons lay out the same string.
        text->text = "Level " + std::to_string(i + 1);
        text->fontSize = 28;
        text->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 10; ++i)
        ui.Layout();  // atlases bake and storage grows here

    long long allocations = 0;
    for (auto _ : state) {
        // The counter is read right before and after the layout, so allocations made by the
        // benchmark loop itself are not charged to it.
        const long long before = Bench::AllocationCount();
        ui.Layout();
        allocations += Bench::AllocationCount() - before;
    }
    // The quads of the last layout, not a sum over the iterations.
    state.counters["quads"] = ui.drawList().quadCount();
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CanvasLayout)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
