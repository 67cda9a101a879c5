// CBattlefieldInfo: the content of one battlefield file (".ted"): scenery, path controllers, placements.
#pragma once

#include <cstdint>
#include <string>

#include "DataStructures/IntToStrMap.h"
#include "Engine3D/AltitudeMap3D.h"
#include "Engine3D/DetailTextureObjList.h"
#include "Engine3D/Material.h"
#include "Engine3D/MeshList.h"
#include "Engine3D/SkyBoxInfo.h"
#include "Engine3D/WaterBoxList.h"
#include "MainCode/Battlefield/BattlePathController.h"
#include "MainCode/Battlefield/TerrainList.h"
#include "MainCode/Battlefield/TerrainObjRecordList.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/RectList.h"

class CFile;

class CBattlefieldInfo {
public:
    static constexpr int OLDEST_VERSION = 14;
    static constexpr int VERSION = 35;
    // The terrain id of a battlefield name that the name table does not list.
    static constexpr int UNLISTED_TERRAIN_ID = 100;
    static constexpr int VIEW_COUNT = 8;
    static constexpr int MATERIAL_COUNT = 6;
    // A deployment direction is -1 (none) or a compass eighth; weather 5 is drawn when the battle starts.
    static constexpr int MAX_DEPLOY_DIRECTION = 7;
    static constexpr int MAX_WEATHER = 5;
    // The ground kind of files older than version 35; the fog of such files is 0 (no fog).
    static constexpr int DEFAULT_GROUND_KIND = 2;
    // Visibility 1 - (density - 0.00002) x 2000 reaches 0 at 0.00052; a denser fog than this is refused.
    static constexpr float MAX_FOG_DENSITY = 0.001f;

    // The blocks of the file; each version stores a sequence of them.
    enum class EBlock;

    CBattlefieldInfo();
    virtual ~CBattlefieldInfo();
    CBattlefieldInfo(const CBattlefieldInfo&) = delete;
    CBattlefieldInfo& operator=(const CBattlefieldInfo&) = delete;

    void Clear();
    // Versions 14 to 35. Stops at the first block that fails (the rest would be read out of step):
    // the info is then cleared, the file marked as failed and the block named in the log.
    bool Read(CFile& file);
    // Version 35.
    bool Write(CFile& file) const;
    // With -1 the id comes from the battlefield's name (UNLISTED_TERRAIN_ID for a name not listed);
    // any other id is stored as given.
    void SetTerrainId(int nId, const char* pszName);

    // The companion files' tables, read into the first path controller.
    bool ReadNodeFindingTable(CFile& file);
    bool ReadLineIsFreeTable(CFile& file);
    bool ReadVicinityTable(CFile& file);

    // Never stored in the file; the second names the height-map file of CBattlefield::InitAltitudeMap.
    std::string m_strFirstName;
    std::string m_strAltitudeMapName;
    std::string m_strThirdName;
    int m_nVersion;
    int m_nTerrainId;
    CWaterBoxList m_WaterBoxes;
    CTerrainObjRecordList m_TerrainObjRecords;
    CDetailTextureObjList m_DetailTextures;
    CBattlePathController m_PathController;
    // Stored from version 27 on; not used by the battle.
    CBattlePathController m_SecondPathController;
    bool m_bLoaded;
    CIntToStrMap m_TextMap;
    CMeshList m_Meshes{true};
    CAltitudeMap3D m_AltitudeMap;
    int m_nSceneryValue;
    CSkyBoxInfo m_SkyBox;
    // Index 0 holds list 1 and so on; the battle copies lists 1, 2, 3, 5 and 6.
    CPt2iList m_PointLists[7];
    CPt2i m_ptFirst;
    CPt2i m_ptSecond;
    // Lighting: colours are 0x00RRGGBB.
    int32_t m_nFirstColour;
    int32_t m_nLightingInt;
    int32_t m_nSecondColour;
    float m_afLightDirection[3];
    float m_fFarDistance;
    int32_t m_nLightingInt2;
    int32_t m_nLightingInt3;
    // The compass eighth (0, 2, 4, 6) of the side from which side 1 deploys; -1 when the map sets none.
    int32_t m_nDefaultDeployDirection;
    uint8_t m_nFlag1;
    uint8_t m_nFlag2;
    // 0 to 4, or 5 for weather drawn when the battle starts.
    int32_t m_nWeather;
    // The ground: 1, 2, 4 or 8 (bits 1 and 2 raise dust; ground 1 never gets a random weather other than
    // 0); and the battlefield's fog density and start, which the battle's weather starts from.
    int32_t m_nGroundKind;
    float m_fFogDensity;
    float m_fFogStart;
    CTerrainList m_Structures;
    float m_afViewValues[VIEW_COUNT];
    COrientation m_ViewFacings[VIEW_COUNT];
    int32_t m_anViewInts1[VIEW_COUNT];
    int32_t m_anViewInts2[VIEW_COUNT];
    CPt2i m_aptViewPoints[VIEW_COUNT];
    CRectList m_RectLists[5];
    CPt2iList m_SparePointList;
    // Point lists 8 and 9.
    CPt2iList m_GroupPointLists[2];
    uint8_t m_abFirstOptions[4];
    int32_t m_nFirstOptionValue;
    uint8_t m_abSecondOptions[4];
    int32_t m_nSecondOptionValue;
    CMaterial m_Materials[MATERIAL_COUNT];

private:
    bool ReadBlock(CFile& file, EBlock block);
    bool WriteBlock(CFile& file, EBlock block) const;
    bool ReadPathMapBlock(CFile& file);
    bool ReadLighting(CFile& file);
    void WriteLighting(CFile& file) const;
    bool ReadValue4(CFile& file);
    bool ReadValue5(CFile& file);
    bool ReadGround(CFile& file);
    bool ReadViews(CFile& file);
    void WriteViews(CFile& file) const;
    bool ReadPointLists(CFile& file, const int* pnLists, int nCount);
    bool WritePointLists(CFile& file, const int* pnLists, int nCount) const;
    bool ReadRectLists(CFile& file, int nCount);
    bool ReadOptions(CFile& file);
    bool ReadMaterials(CFile& file, int nCount);
};
