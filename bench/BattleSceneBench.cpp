// Benchmarks of the drawn battle over the battle scenario (BenchBattleScenario.h) with its scene: the simulation
// frame, the rendered frame's passes without OpenGL, and whole drawn frames through CGLRenderer on an X display
// (run under xvfb-run; Mesa's LP_NUM_THREADS as wanted). TORVASK_DEMO_DATA names the demo data folder, whose
// unit sheets, markers and flags the mode's scene steps load; a flat ground is laid when the mode laid no terrain.
// The drawn frames run on a clock of their own, a fixed step a frame, so that the same picture comes out each run:
// the label gives the CRC of a frame drawn after the measured ones. TORVASK_BENCH_FRAME_FOLDER, when set, names a
// folder the frame is also written to, as a binary PPM named after the benchmark (to look at it). The demo field's
// frames are the demo battle's on the demo data's plain, its terrain and sky box, as the battle mode opens it.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "BenchAllocations.h"
#include "BenchBattleScenario.h"
#include "Engine3D/3DScrollScene.h"
#include "DataStructures/IntToStrMap.h"
#include "MainCode/Battle3D/BattleSceneIds.h"
#include "MainCode/Campaign/Player.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/IntList.h"
#include "Math/RandStream.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"
#include "Platform/Window.h"
#include "battlescenario/BattleScenario.h"
#include "battlescenario/HeadlessBattle.h"

namespace {

constexpr int DRAWN_FRAMES = 32;
constexpr int WARM_UP_DRAWN_FRAMES = 40;
constexpr int OWN_GROUND_MESH_ID = 9000;
constexpr int WEST_COLOUR = 0;
constexpr int EAST_COLOUR = 4;
// The drawn frames' clock steps a game frame's time a frame (the flags wave and the markers turn by it).
constexpr uint32_t DRAWN_FRAME_MILLISECONDS = 40;
uint32_t g_nDrawnFrameClock = 0;

uint32_t DrawnFrameClock()
{
    return g_nDrawnFrameClock;
}

// A flat green ground over the square field, for a scene whose mode laid no terrain: it also gives the camera
// the field to move over.
void LayGround(C3DScrollScene& scene, int nSide)
{
    const float f = float(nSide);
    CMeshList terrain(true);
    auto pGround = std::make_unique<CMesh>();
    pGround->InitFrames(1);
    auto pFrame = std::make_unique<CFrameData>(4, 1);
    pFrame->m_vertices = {{0, 0, 0}, {f, 0, 0}, {0, 0, f}, {f, 0, f}};
    pFrame->m_normals[0] = CVec3f(0, 1, 0);
    pGround->SetFrame(0, std::move(pFrame));
    pGround->SetVertexCount(4);
    pGround->SetNormalCount(1);
    // Counter-clockwise seen from above (x east, z south).
    for (const auto& f3 : {std::array<int, 3>{0, 2, 3}, std::array<int, 3>{0, 3, 1}}) {
        CFace face;
        for (int i = 0; i < 3; ++i) face.m_anVertex[i] = f3[size_t(i)];
        pGround->GetFaces().push_back(face);
    }
    pGround->GetMaterials().assign(1, CMaterial());
    for (float* pColour : {pGround->GetMaterials()[0].m_afAmbient, pGround->GetMaterials()[0].m_afDiffuse}) {
        pColour[0] = 0.3f;
        pColour[1] = 0.6f;
        pColour[2] = 0.2f;
    }
    pGround->GetFaceGroups() = {{{0, 1}, 0}};
    pGround->SetId(OWN_GROUND_MESH_ID);
    terrain.Append(std::move(pGround));
    scene.CreateTerrainObjects(terrain, CIntToStrMap(), 0, 0, 0);
}

// The views measured: the game's standard camera at its highest (zoom 80, the farthest out the standard limits
// allow) with its default pitch, which is what the player sees at the most; the free camera over the whole
// field from high up and steeply (nearly every soldier in view); and the view a battle starts with, behind the
// west army (slot 0) as the player's (the standard camera zoomed fully in, at its flattest pitch).
enum EView { VIEW_STANDARD, VIEW_WHOLE_FIELD, VIEW_START };

// The battle scenario with its scene on the renderer (null: none), built by the mode's own steps in its Init's
// order once the armies stand (the scenario has begun the battle and filled the effect ids already). The camera
// looks at the field's middle, where the fronts meet.
class CSceneBench {
public:
    CSceneBench(int nSoldiersPerSide, CGLRenderer* pRenderer, EView view = VIEW_STANDARD)
        : m_Battle(nSoldiersPerSide, [pRenderer](CDDModeBattle3D& mode) {
              if (const char* pszFolder = std::getenv("TORVASK_DEMO_DATA")) {
                  std::error_code error;
                  std::filesystem::current_path(pszFolder, error);
              }
              // The two sides in two nation colours of the colour table (red west, blue east).
              for (int nSlot = 0; nSlot < CBattleBench::ARMIES; ++nSlot)
                  mode.m_BattleInfo.m_Sides[nSlot].m_nNationColor = nSlot < 2 ? WEST_COLOUR : EAST_COLOUR;
              if (!mode.LoadTerrainObjectDB()) return;
              mode.MoveSceneStructuresToField();
              mode.AdoptScene(std::make_unique<C3DScrollScene>(pRenderer));
              mode.InitScene();
              mode.InitImageSets();
              mode.InitSprites();
              mode.InitStructureDressing();
              mode.InitFlags();
              mode.InitCamps();
          })
    {
        if (Mode().GetScrollScene() == nullptr) return;
        C3DScrollScene& scene = Scene();
        const CRect field = scene.GetFieldRect();
        if (field.GetWidth() <= 0 || field.GetHeight() <= 0) LayGround(scene, m_Battle.Side());
        if (view == VIEW_WHOLE_FIELD) {
            scene.SetCameraPreset(true);
            scene.SetZoom(0, false);
            scene.PitchBy(30.0f);
        } else {
            scene.SetCameraPreset(false);
            scene.SetZoom(80, false);
        }
        scene.CentreOnPoint(CPt2i(m_Battle.Side() / 2, m_Battle.Side() / 2));
        if (view == VIEW_START) {
            scene.SetZoom(81, false);
            Mode().m_nLocalArmySlot = 0;
            Mode().ViewFromBehindArmy();
        }
    }

    CDDModeBattle3D& Mode() { return m_Battle.Mode(); }
    C3DScrollScene& Scene() { return *m_Battle.Mode().GetScrollScene(); }
    // The mode's billboard instances; none without the demo data's pictures.
    bool HasInstances() { return Mode().GetScrollScene() != nullptr && Scene().GetBillboardInsts().GetCount() > 0; }

private:
    CBattleBench m_Battle;
};

constexpr const char* NO_INSTANCES = "the mode made no billboard instances: TORVASK_DEMO_DATA must name the demo data";

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetAllocationCounter(benchmark::State& state, long nAllocations)
{
    state.counters["allocations_per_frame"] = double(nAllocations) / double(state.iterations());
}

// The simulation frame alone.
void BM_SimFrame(benchmark::State& state)
{
    CSceneBench bench(int(state.range(0)), nullptr);
    const long nBefore = BENCH_GetAllocations();
    for (auto _ : state) bench.Mode().ProcessFrame();
    SetAllocationCounter(state, BENCH_GetAllocations() - nBefore);
}

// A rendered frame's passes after each simulation frame, timed alone, without OpenGL.
void BM_DrawPasses(benchmark::State& state)
{
    CSceneBench bench(int(state.range(0)), nullptr);
    if (!bench.HasInstances()) {
        state.SkipWithError(NO_INSTANCES);
        return;
    }
    long nAllocations = 0;
    for (auto _ : state) {
        bench.Mode().ProcessFrame();
        const long nBefore = BENCH_GetAllocations();
        const auto start = std::chrono::steady_clock::now();
        bench.Mode().RunDrawPasses();
        state.SetIterationTime(Seconds(start));
        nAllocations += BENCH_GetAllocations() - nBefore;
    }
    SetAllocationCounter(state, nAllocations);
}

// The CRC-32 (zlib's) of the frame drawn last, read back from the back buffer.
uint32_t FrameCrc(const CGLRenderer& renderer)
{
    std::vector<uint8_t> pixels;
    if (!renderer.GetWindow()->ReadPixels(pixels)) return 0;
    uint32_t uCrc = 0xFFFFFFFFu;
    for (const uint8_t b : pixels) {
        uCrc ^= b;
        for (int k = 0; k < 8; ++k) uCrc = (uCrc >> 1) ^ (0xEDB88320u & (0u - (uCrc & 1u)));
    }
    return ~uCrc;
}

// The frame drawn last, written to the folder as <name>.ppm (top row first, red, green, blue).
void WriteFrame(const CGLRenderer& renderer, const char* pszFolder, const std::string& name)
{
    std::vector<uint8_t> pixels;
    if (!renderer.GetWindow()->ReadPixels(pixels)) return;
    const int nWidth = renderer.GetWidth(), nHeight = renderer.GetHeight();
    if (nWidth <= 0 || nHeight <= 0 || pixels.size() != size_t(nWidth) * size_t(nHeight) * 3) return;
    std::FILE* pFile = std::fopen((std::filesystem::path(pszFolder) / (name + ".ppm")).string().c_str(), "wb");
    if (pFile == nullptr) return;
    std::fprintf(pFile, "P6\n%d %d\n255\n", nWidth, nHeight);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        const uint8_t rgb[3] = {pixels[i + 2], pixels[i + 1], pixels[i]};
        std::fwrite(rgb, 1, 3, pFile);
    }
    std::fclose(pFile);
}

// A window of the game's size with its context, made the game's renderer (as the game makes it); null without a
// display.
CGLRenderer* OpenRenderer()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    if (pszDisplay == nullptr || *pszDisplay == '\0') return nullptr;
    PLAT_EnableMessageBoxes(false);
    auto pRenderer = std::make_unique<CGLRenderer>();
    CIntList depths;
    for (int n : {24, 32, 16}) depths.push_back(n);
    if (FAILED(pRenderer->CreateAppWindow("Torvask", false)) ||
        FAILED(pRenderer->Init(&depths, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, false)))
        return nullptr;
    pRenderer->Setup3DState();
    // Frames are measured as drawn, not held to the display's 60 a second.
    pRenderer->GetWindow()->SetFrameCapOn(false);
    CGLRenderer* pOpened = pRenderer.get();
    GAME_SetRenderer(std::move(pRenderer));
    return pOpened;
}

// The last frame's mesh draws as the renderer issued them (a batch of many objects is one) and of those the
// ones textured from the flag and camp range.
void CountMeshDraws(const CGLRenderer& renderer, int& nMesh, int& nFlagsAndCamps)
{
    nMesh = nFlagsAndCamps = 0;
    for (const int nTexture : renderer.GetMeshDrawTextureIds()) {
        ++nMesh;
        if (nTexture >= BATTLE_DRESSING_TEXTURE_ID_FIRST &&
            nTexture < BATTLE_DRESSING_TEXTURE_ID_FIRST + BATTLE_DRESSING_TEXTURE_ID_COUNT)
            ++nFlagsAndCamps;
    }
}

// The CPU time of the process, all its threads (the rasteriser's among them).
double ProcessCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

// The frames measured on the mode's scene: the simulation frame, the passes, the scene drawn by CGLRenderer,
// presented and finished. allocations_per_frame counts the drawing's (passes, render, present),
// sim_allocations_per_frame the simulation frame's, process_cpu_ms_per_frame the CPU time of all the process's
// threads (the main thread's and the rasteriser's); a frame drawn after them, not shown, gives the label's CRC
// (and the picture, written as NAME.ppm when asked).
void MeasureDrawnFrames(benchmark::State& state, CDDModeBattle3D& mode, C3DScrollScene& scene, CGLRenderer& renderer,
                        const std::string& name)
{
    long nDrawAllocations = 0, nSimAllocations = 0;
    const auto drawFrame = [&] {
        g_nDrawnFrameClock += DRAWN_FRAME_MILLISECONDS;
        const long nStart = BENCH_GetAllocations();
        mode.ProcessFrame();
        const long nSimulated = BENCH_GetAllocations();
        mode.RunDrawPasses();
        scene.PrepareForRendering();
        renderer.Render(&scene);
        renderer.Present();
        glFinish();
        nSimAllocations += nSimulated - nStart;
        nDrawAllocations += BENCH_GetAllocations() - nSimulated;
    };
    // The first frames make the display lists and grow the frame's lists to the soldiers in view.
    for (int i = 0; i < WARM_UP_DRAWN_FRAMES; ++i) drawFrame();
    nDrawAllocations = nSimAllocations = 0;
    const double dCpuStart = ProcessCpuSeconds();
    for (auto _ : state) drawFrame();
    state.counters["process_cpu_ms_per_frame"] = (ProcessCpuSeconds() - dCpuStart) * 1000.0 / double(state.iterations());
    SetAllocationCounter(state, nDrawAllocations);
    mode.ProcessFrame();
    mode.RunDrawPasses();
    scene.PrepareForRendering();
    renderer.Render(&scene);
    char szLabel[32];
    std::snprintf(szLabel, sizeof szLabel, "frame_crc=%08x", unsigned(FrameCrc(renderer)));
    state.SetLabel(szLabel);
    if (const char* pszFolder = std::getenv("TORVASK_BENCH_FRAME_FOLDER")) WriteFrame(renderer, pszFolder, name);
    state.counters["sim_allocations_per_frame"] = double(nSimAllocations) / double(state.iterations());
    state.counters["draw_calls"] = renderer.GetDrawCallCount();
    state.counters["billboard_draw_calls"] = renderer.GetBillboardDrawCallCount();
    int nMesh = 0, nFlagsAndCamps = 0;
    CountMeshDraws(renderer, nMesh, nFlagsAndCamps);
    state.counters["mesh_draws"] = nMesh;
    state.counters["flag_camp_draws"] = nFlagsAndCamps;
    // The rest: the overlay's (minimap dot runs, panels, texts).
    state.counters["overlay_draws"] = renderer.GetDrawCallCount() - renderer.GetBillboardDrawCallCount() - nMesh;
    state.counters["visible_instances"] = scene.GetVisibleCount();
}

// The renderer closed and the clock given back after a drawn-frame benchmark.
void CloseRenderer(CGLRenderer* pRenderer)
{
    CDDModeBattle3D::SetMillisecondClock(nullptr);
    pRenderer->Close();
    GAME_SetRenderer(nullptr);
    PLAT_ClearMessages();
}

// Whole frames of the scenario in the view asked.
void DrawnFrame(benchmark::State& state, EView view)
{
    CGLRenderer* pRenderer = OpenRenderer();
    if (pRenderer == nullptr) {
        state.SkipWithError("no OpenGL display (run under xvfb-run)");
        return;
    }
    g_nDrawnFrameClock = 0;
    CDDModeBattle3D::SetMillisecondClock(DrawnFrameClock);
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 1);
    {
        CSceneBench bench(int(state.range(0)), pRenderer, view);
        if (!bench.HasInstances())
            state.SkipWithError(NO_INSTANCES);
        else
            MeasureDrawnFrames(state, bench.Mode(), bench.Scene(), *pRenderer,
                               std::string(view == VIEW_STANDARD  ? "DrawnFrame_"
                                           : view == VIEW_START ? "DrawnFrameStartView_"
                                                                : "DrawnFrameWholeField_") +
                                   std::to_string(state.range(0)));
    }
    CloseRenderer(pRenderer);
}

// Whole frames of the demo battle on the demo data's plain as the battle mode's Init opens it, as a campaign
// battle does: the field's terrain tiles, skirts, water, structures and sky box, the two armies of the demo
// battle, and the player's army (slot 0, led from here) seen from the start view. The game's own frame.
void BM_DrawnFrameDemoField(benchmark::State& state)
{
    const char* pszFolder = std::getenv("TORVASK_DEMO_DATA");
    std::error_code error;
    if (pszFolder == nullptr || (std::filesystem::current_path(pszFolder, error), error)) {
        state.SkipWithError("TORVASK_DEMO_DATA must name the demo data");
        return;
    }
    CGLRenderer* pRenderer = OpenRenderer();
    if (pRenderer == nullptr) {
        state.SkipWithError("no OpenGL display (run under xvfb-run)");
        return;
    }
    MATH_SeedRandom(RAND_STREAM_EFFECTS, 1);
    {
        std::string reason;
        std::unique_ptr<CBattleInfo> pInfo = CBattleScenario::MakeDemoBattleInfo(false, reason);
        CHeadlessBattle battle;
        if (pInfo) {
            CPlayer& player = pInfo->m_Sides[0].m_Player;
            player.m_nControllerKind = CPlayer::CONTROLLER_HUMAN;
            player.m_nPlayerId = PLAYER_GetLocalPlayerId();
            reason = battle.Start(std::move(pInfo), 7, false, std::make_unique<C3DScrollScene>(pRenderer));
        }
        C3DScrollScene* pScene = reason.empty() ? battle.GetMode().GetScrollScene() : nullptr;
        // The loading box closes in the frame steps after the loading (without options no help follows it).
        for (int i = 0; i < 8 && pScene != nullptr && pScene->GetDialog() != nullptr; ++i) battle.GetMode().Action();
        if (pScene == nullptr) {
            state.SkipWithError(("the demo battle did not start: " + reason).c_str());
        } else {
            g_nDrawnFrameClock = 0;
            CDDModeBattle3D::SetMillisecondClock(DrawnFrameClock);
            MeasureDrawnFrames(state, battle.GetMode(), *pScene, *pRenderer, "DrawnFrameDemoField");
        }
    }
    CloseRenderer(pRenderer);
}

void BM_DrawnFrame(benchmark::State& state)
{
    DrawnFrame(state, VIEW_STANDARD);
}

void BM_DrawnFrameWholeField(benchmark::State& state)
{
    DrawnFrame(state, VIEW_WHOLE_FIELD);
}

void BM_DrawnFrameStartView(benchmark::State& state)
{
    DrawnFrame(state, VIEW_START);
}

} // namespace

BENCHMARK(BM_SimFrame)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPasses)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrame)->Arg(1000)->Arg(3000)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameWholeField)->Arg(1000)->Arg(3000)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameStartView)->Arg(1000)->Arg(3000)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrameDemoField)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
