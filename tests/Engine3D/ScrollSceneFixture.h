// A 3D scroll scene over a flat terrain for the camera, picking, mini-map and dressing tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DataStructures/IntToStrMap.h"
#include "Engine/MemoryRenderer.h"
#include "Engine3D/3DScrollScene.h"
#include "MeshFixture.h"

// A 1024 x 768 renderer without a display that notes the textures it is asked to load.
class CTextureRecorder : public CMemoryRenderer {
public:
    CTextureRecorder() { Init(nullptr, 1024, 768, false); }
    bool LoadTexture(const char* pszPath, int nTextureId, const char*, bool) override
    {
        m_loaded.emplace_back(pszPath, nTextureId);
        return true;
    }
    std::vector<std::pair<std::string, int>> m_loaded;
};

class CScrollSceneTest : public ::testing::Test {
protected:
    // The terrain: one flat grid of 9 x 9 vertices from (-4000, -4000) to (4000, 4000) at height y.
    void MakeTerrain(float y = 0.0f)
    {
        CMeshList meshes(true);
        auto pMesh = std::make_unique<CMesh>();
        FillGrid(*pMesh, -4000, -4000, 4000, 4000, 9, y);
        pMesh->SetId(0);
        meshes.Append(std::move(pMesh));
        m_scene.CreateTerrainObjects(meshes, CIntToStrMap(), 100, 200, 0);
    }
    C3DScrollScene::SRay CentreRay() const { return m_scene.ScreenToRay(CPt2i(512, 383)); }

    CTextureRecorder m_renderer;
    C3DScrollScene m_scene{&m_renderer};
};
