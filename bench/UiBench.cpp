#include <benchmark/benchmark.h>

#include "app/modules/Modules.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace ct;

namespace {

// A HUD the size of the gameplay one: a canvas with 12 panels of 12 nested
// buttons, each with an image and a label object.
void buildHud(Engine& e) {
    GameObject& canvas = e.createObject("Canvas");
    canvas.addComponent<Canvas>().referenceResolution = {1280, 720};
    for (int p = 0; p < 12; ++p) {
        GameObject& panel = e.createObject("Panel" + std::to_string(p), &canvas);
        auto& pr = panel.addComponent<RectTransform>();
        pr.anchorMin = {0, 0};
        pr.anchorMax = {1, 1};
        pr.sizeDelta = {-20, -20};
        for (int b = 0; b < 12; ++b) {
            GameObject& btn = e.createObject("Btn" + std::to_string(b), &panel);
            auto& br = btn.addComponent<RectTransform>();
            br.sizeDelta = {80, 40};
            br.anchoredPosition = {-500.0f + 90.0f * static_cast<float>(b),
                                   -300.0f + 50.0f * static_cast<float>(p)};
            btn.addComponent<Image>();
            btn.addComponent<Button>();
            e.createObject("Label", &btn).addComponent<RectTransform>();
        }
    }
}

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    registerAll();
    EngineConfig cfg;
    cfg.echoLog = false;
    Engine e(cfg);
    e.emptyScene();
    buildHud(e);
    e.frame(0.0);
    UiSystem& ui = UiSystem::get();
    // What the window does each frame: lay out to draw, then find the hovered button.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.layout({1920, 1080}));
        benchmark::DoNotOptimize(ui.hitTest({960, 540}, {1920, 1080}));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
