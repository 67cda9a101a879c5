// Benchmark: one composed 2D frame presented through OpenGL (one pixel transfer of the 1024 x 768
// image buffer and the buffer swap); needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "Engine/DDStaticScene.h"
#include "Math/IntList.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"

namespace {

void FillFrame(CMyImage& buffer)
{
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        uint8_t* pRow = buffer.GetRow(y);
        for (int x = 0; x < buffer.GetWidth() * 3; ++x) pRow[x] = uint8_t(x * 7 + y * 3);
    }
}

// Each iteration presents one frame; the median frame time is reported as "median_ms".
void BM_Present2DFrame(benchmark::State& state)
{
    const char* pszDisplay = std::getenv("DISPLAY");
    if (pszDisplay == nullptr || *pszDisplay == '\0') {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    PLAT_EnableMessageBoxes(false);
    CGLRenderer renderer;
    CIntList depths;
    for (int n : {24, 32, 16}) depths.push_back(n);
    if (FAILED(renderer.CreateAppWindow("Torvask", false)) || FAILED(renderer.Init(&depths, 1024, 768, false))) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    CDDStaticScene scene;
    renderer.Render(static_cast<CDDScene*>(&scene));
    FillFrame(*renderer.GetImageBuffer());
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Present();
        glFinish();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    renderer.Close();
    PLAT_ClearMessages();
}
BENCHMARK(BM_Present2DFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
