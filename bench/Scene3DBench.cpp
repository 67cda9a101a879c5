// Benchmark of the CPU side of one 3D frame: frustum from the camera, billboard culling and sort,
// mesh object sorts, culling and draw lists (no OpenGL calls).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "Engine3D/3DScrollScene.h"
#include "Engine3D/CameraProjection.h"

namespace {

// A square field of 4 km, taking a world unit as a metre, centred on the origin.
constexpr float FIELD_HALF = 2000.0f;

// A small box mesh standing for a tree or a house.
void FillBox(CMesh& mesh, float fSize)
{
    mesh.InitFrames(1);
    auto pFrame = std::make_unique<CFrameData>(8, 8);
    for (int i = 0; i < 8; ++i)
        pFrame->m_vertices[size_t(i)] = CVec3f(i & 1 ? fSize : -fSize, i & 2 ? 2.0f * fSize : 0.0f, i & 4 ? fSize : -fSize);
    mesh.SetFrame(0, std::move(pFrame));
    mesh.SetVertexCount(8);
    mesh.SetNormalCount(8);
    static const int s_faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                       {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    for (const auto& f : s_faces) {
        CFace face;
        for (int c = 0; c < 3; ++c) face.m_anVertex[c] = face.m_anNormal[c] = f[c];
        mesh.GetFaces().push_back(face);
    }
    mesh.MakeSingleGroup();
}

// N billboard instances of four sheets and N / 10 mesh objects of eight meshes over the field.
std::unique_ptr<C3DScrollScene> MakeScene(int nInstances)
{
    auto pScene = std::make_unique<C3DScrollScene>(nullptr);
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> place(-FIELD_HALF, FIELD_HALF);
    for (int m = 0; m < 8; ++m) {
        CMesh* pMesh = pScene->NewMesh(m);
        FillBox(*pMesh, 10.0f + float(m));
        pMesh->SetMaterialTexture(m % 3, 0);
    }
    for (int i = 0; i < nInstances / 10; ++i) {
        CMeshObject* pObject = pScene->NewObject(i, i % 8, i % 2 == 0, i % 5 == 0);
        pObject->m_vPosition = CVec3f(place(random), 0.0f, place(random));
    }
    for (int b = 0; b < 4; ++b) pScene->NewBillboard(b, 100 + 64 * b, false);
    for (int i = 0; i < nInstances; ++i) {
        CBillboardInst* pInstance = pScene->NewBillboardInst(i, i % 4, false);
        pInstance->m_vPosition = CVec3f(place(random), 0.0f, place(random));
        pInstance->m_nColumn = i % 8;
        pInstance->m_nRow = (i / 8) % 8;
        pInstance->m_nGroup = i % 3 == 0 ? 1 : 0;
    }
    pScene->SetZoom(80, false);
    pScene->CentreOnPoint(CPt2i(0, 0));
    return pScene;
}

void BM_ScenePrepare(benchmark::State& state)
{
    const std::unique_ptr<C3DScrollScene> pScene = MakeScene(int(state.range(0)));
    int nHeading = 0;
    for (auto _ : state) {
        // The view turns a little every frame, as it does while the player plays.
        pScene->SetHeading(COrientation(360, nHeading));
        nHeading = (nHeading + 1) % 360;
        CPlane3f planes[6];
        CCameraProjection(pScene->GetCamera(), 45.0, 1024, 768).ExtractFrustum(planes);
        pScene->PrepareForRendering();
        pScene->BuildDrawLists(planes);
        pScene->BuildVisibleInstanceList(planes);
        pScene->SortVisibleBillboards();
        benchmark::DoNotOptimize(pScene->GetVisibleCount());
        benchmark::DoNotOptimize(pScene->GetDrawList().size());
    }
    state.counters["visible"] = double(pScene->GetVisibleCount());
    state.counters["drawn"] = double(pScene->GetDrawList().size() + pScene->GetSecondLayerDrawList().size());
}

// The parts of the frame, for finding where the time goes.
void BM_ScenePart(benchmark::State& state)
{
    const std::unique_ptr<C3DScrollScene> pScene = MakeScene(int(state.range(0)));
    const int nPart = int(state.range(1));
    int nHeading = 0;
    long nVisible = 0;
    for (auto _ : state) {
        pScene->SetHeading(COrientation(360, nHeading));
        nHeading = (nHeading + 1) % 360;
        CPlane3f planes[6];
        CCameraProjection(pScene->GetCamera(), 45.0, 1024, 768).ExtractFrustum(planes);
        if (nPart == 0) pScene->PrepareForRendering();
        if (nPart == 1) pScene->BuildDrawLists(planes);
        if (nPart >= 2) pScene->BuildVisibleInstanceList(planes);
        if (nPart == 3) pScene->SortVisibleBillboards();
        nVisible += pScene->GetVisibleCount();
    }
    state.counters["visible"] = double(nVisible) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ScenePart)->ArgsProduct({{2000, 20000}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScenePrepare)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
