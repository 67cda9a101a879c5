// Benchmarks of the drawn battle over the battle scenario (BenchBattleScenario.h) with its scene: the simulation
// frame, the rendered frame's passes without OpenGL, and whole drawn frames through CGLRenderer on an X display
// (run under xvfb-run; Mesa's LP_NUM_THREADS as wanted). The mode's scene steps run over the demo data when
// TORVASK_DEMO_DATA names it; while the mode places no billboard of its own, the benchmark gives every soldier one
// (a sheet of eight facings a side, the fallen faded) and places them in the passes, and lays a flat ground
// when the mode laid no terrain.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchAllocations.h"
#include "BenchBattleScenario.h"
#include "Engine3D/3DScrollScene.h"
#include "DataStructures/IntToStrMap.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/IntList.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageQueue.h"

namespace {

constexpr int DRAWN_FRAMES = 32;
constexpr int WARM_UP_DRAWN_FRAMES = 8;
// The benchmark's own sheets (one a side), their first tiles and instance ids.
constexpr int OWN_SHEET_ID = 9000;
constexpr int OWN_FIRST_TILE = 60000;
constexpr int OWN_INSTANCE_BASE = 1000000;
constexpr int OWN_GROUND_MESH_ID = 9000;
constexpr int FACINGS = 8;
constexpr int TILE_WIDTH = 16;
constexpr int TILE_HEIGHT = 32;

// Eight facings of a soldier in the side's colour (0x00BBGGRR): a body on a transparent ground.
CMyImage SoldierSheetPicture(uint32_t uColour)
{
    CMyImage picture;
    picture.Create(TILE_HEIGHT, FACINGS * TILE_WIDTH, FACINGS * TILE_WIDTH * 4, IMAGE_FORMAT_BGRA32);
    for (int y = 0; y < TILE_HEIGHT; ++y)
        for (int x = 0; x < FACINGS * TILE_WIDTH; ++x) {
            const int nFacing = x / TILE_WIDTH, u = x % TILE_WIDTH;
            const bool bBody = u >= 4 && u < 12 && y >= 2 && (y >= 8 || (u >= 6 && u < 10));
            const uint32_t uShade = uColour - uint32_t(nFacing) * 0x080808u;
            picture.SetPixel(x, y, bBody ? 0xff000000u | uShade : 0u);
        }
    return picture;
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

// The soldiers' billboards placed by the benchmark while the mode makes none.
class CSoldierBillboards {
public:
    // One instance per unit of the field; the sheets' textures through the renderer when there is one.
    void Build(C3DScrollScene& scene, CGLRenderer* pRenderer, const CBattlefield& field)
    {
        for (int nSide = 0; nSide < 2; ++nSide) {
            CBillboard* pSheet = scene.NewBillboard(OWN_SHEET_ID + nSide, OWN_FIRST_TILE + FACINGS * nSide, false);
            const CMyImage picture = SoldierSheetPicture(nSide == 0 ? 0xd04030u : 0x3040d0u);
            pSheet->BuildGrid(FACINGS, 1, picture);
            pSheet->m_offset = CPt2i(-TILE_WIDTH / 2, 0);
            if (pRenderer) pRenderer->CreateBillboardTextures(pSheet, picture);
        }
        int nId = OWN_INSTANCE_BASE;
        for (CUnit* pUnit : field.GetUnits()) {
            CBillboardInst* pInstance = scene.NewBillboardInst(nId++, OWN_SHEET_ID + (pUnit->m_nArmySlot < 2 ? 0 : 1), false);
            pInstance->m_fScale = 1.5f;
            m_Soldiers.push_back({pUnit, pInstance});
        }
        Place();
    }
    // Every soldier at its unit's place and facing; the fallen faded.
    void Place()
    {
        for (const SSoldier& soldier : m_Soldiers) {
            const CUnit& unit = *soldier.pUnit;
            CBillboardInst& instance = *soldier.pInstance;
            instance.m_vPosition = CVec3f(float(unit.m_ptPosition.x), 0.0f, float(unit.m_ptPosition.y));
            instance.m_nColumn = unit.m_Facing.GetCompass8();
            instance.m_material.m_afDiffuse[3] = unit.m_bAlive ? 1.0f : 0.5f;
        }
    }
    bool IsActive() const { return !m_Soldiers.empty(); }

private:
    struct SSoldier {
        const CUnit* pUnit;
        CBillboardInst* pInstance;
    };
    std::vector<SSoldier> m_Soldiers;
};

// The battle scenario with its scene on the renderer (null: none), built as the battle mode builds it once the
// armies stand; the benchmark's own soldiers when the mode placed none. The camera looks at the field's middle.
class CSceneBench {
public:
    CSceneBench(int nSoldiersPerSide, CGLRenderer* pRenderer)
        : m_Battle(nSoldiersPerSide, [pRenderer](CDDModeBattle3D& mode) {
              if (const char* pszFolder = std::getenv("TORVASK_DEMO_DATA")) {
                  std::error_code error;
                  std::filesystem::current_path(pszFolder, error);
              }
              mode.AdoptScene(std::make_unique<C3DScrollScene>(pRenderer));
              mode.InitScene();
              mode.InitImageSets();
              mode.InitSprites();
          })
    {
        C3DScrollScene& scene = Scene();
        if (scene.GetFieldRect().GetWidth() <= 0 || scene.GetFieldRect().GetHeight() <= 0) LayGround(scene, m_Battle.Side());
        if (scene.GetBillboardInsts().GetCount() == 0) m_Own.Build(scene, pRenderer, m_Battle.Field());
        // Seen from high up and steeply, so that nearly every soldier is in view.
        scene.SetCameraPreset(true);
        scene.SetZoom(0, false);
        scene.PitchBy(30.0f);
        scene.CentreOnPoint(CPt2i(m_Battle.Side() / 2, m_Battle.Side() / 2));
    }

    CDDModeBattle3D& Mode() { return m_Battle.Mode(); }
    C3DScrollScene& Scene() { return *m_Battle.Mode().GetScrollScene(); }
    // The passes of a rendered frame: the mode's, then the benchmark's own soldiers when it has them.
    void RunPasses()
    {
        Mode().RunDrawPasses();
        if (m_Own.IsActive()) m_Own.Place();
    }
    bool HasOwnSoldiers() const { return m_Own.IsActive(); }

private:
    CBattleBench m_Battle;
    CSoldierBillboards m_Own;
};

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
    long nAllocations = 0;
    for (auto _ : state) {
        bench.Mode().ProcessFrame();
        const long nBefore = BENCH_GetAllocations();
        const auto start = std::chrono::steady_clock::now();
        bench.RunPasses();
        state.SetIterationTime(Seconds(start));
        nAllocations += BENCH_GetAllocations() - nBefore;
    }
    SetAllocationCounter(state, nAllocations);
    state.counters["own_soldiers"] = bench.HasOwnSoldiers() ? 1 : 0;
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
    CGLRenderer* pOpened = pRenderer.get();
    GAME_SetRenderer(std::move(pRenderer));
    return pOpened;
}

// A whole frame: the simulation frame, the passes, the scene drawn by CGLRenderer, presented and finished.
void BM_DrawnFrame(benchmark::State& state)
{
    CGLRenderer* pRenderer = OpenRenderer();
    if (pRenderer == nullptr) {
        state.SkipWithError("no OpenGL display (run under xvfb-run)");
        return;
    }
    {
        CSceneBench bench(int(state.range(0)), pRenderer);
        C3DScrollScene& scene = bench.Scene();
        const auto drawFrame = [&] {
            bench.Mode().ProcessFrame();
            bench.RunPasses();
            scene.PrepareForRendering();
            pRenderer->Render(&scene);
            pRenderer->Present();
            glFinish();
        };
        // The first frames make the display lists and grow the frame's lists to the soldiers in view.
        for (int i = 0; i < WARM_UP_DRAWN_FRAMES; ++i) drawFrame();
        const long nBefore = BENCH_GetAllocations();
        for (auto _ : state) drawFrame();
        SetAllocationCounter(state, BENCH_GetAllocations() - nBefore);
        state.counters["draw_calls"] = pRenderer->GetDrawCallCount();
        state.counters["billboard_draw_calls"] = pRenderer->GetBillboardDrawCallCount();
        state.counters["visible_instances"] = scene.GetVisibleCount();
        state.counters["own_soldiers"] = bench.HasOwnSoldiers() ? 1 : 0;
    }
    pRenderer->Close();
    GAME_SetRenderer(nullptr);
    PLAT_ClearMessages();
}

} // namespace

BENCHMARK(BM_SimFrame)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPasses)->Arg(3000)->Iterations(CBattleBench::MEASURED_FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnFrame)->Arg(1000)->Arg(3000)->Iterations(DRAWN_FRAMES)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
