// CBattlefieldInfo: clearing, the battlefield file's blocks by version, and the terrain name table.
#include "MainCode/Battlefield/BattlefieldInfo.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "System/File.h"
#include "System/Log.h"

// Holds the contents of a battlefield file and reads and writes them as a row of blocks. A version
// number selects the blocks and their order; Read then hands them one by one to ReadBlock, and
// Write does the same with WriteBlock for the newest version only. Clear runs before reading, so a
// block the version lacks keeps its default, and again after a failure, so a broken file leaves no
// half-read data. Numbers that are merely out of range are mostly replaced and logged, while a
// block cut short fails the whole file.
enum class CBattlefieldInfo::EBlock {
    Objects,          // terrain object records
    DetailTextures,
    WaterBoxes,
    PathMap,          // version 14: the path map alone, the nodes built after it
    PathController,
    SecondPathController,
    TextMap,
    Meshes,
    AltitudeMap,
    Scenery,
    SkyBox,
    PointLists127,
    Points,
    Lighting,
    Value4,
    Views,
    Structures,
    Value5,
    TerrainId,
    RectList1,
    RectList1Plus,    // rectangle list 1 and one more list that is dropped
    RectLists5,
    GroupPointLists,
    Options,
    PointLists356,
    PointLists3564,
    Materials4,
    Materials6,
    Ground,           // version 35: the ground kind and the fog's density and start
};

namespace {

using EBlock = CBattlefieldInfo::EBlock;

const char* BlockName(EBlock block)
{
    switch (block) {
    case EBlock::Objects: return "terrain object records";
    case EBlock::DetailTextures: return "detail textures";
    case EBlock::WaterBoxes: return "water boxes";
    case EBlock::PathMap: return "path map";
    case EBlock::PathController: return "path controller";
    case EBlock::SecondPathController: return "second path controller";
    case EBlock::TextMap: return "text map";
    case EBlock::Meshes: return "meshes";
    case EBlock::AltitudeMap: return "height map";
    case EBlock::Scenery: return "scenery value";
    case EBlock::SkyBox: return "sky box";
    case EBlock::PointLists127: return "point lists 1, 2 and 7";
    case EBlock::Points: return "points";
    case EBlock::Lighting: return "lighting";
    case EBlock::Value4: return "deployment direction";
    case EBlock::Views: return "views";
    case EBlock::Structures: return "structures";
    case EBlock::Value5: return "weather";
    case EBlock::TerrainId: return "terrain id";
    case EBlock::RectList1: return "rectangle list";
    case EBlock::RectList1Plus: return "rectangle lists";
    case EBlock::RectLists5: return "rectangle lists";
    case EBlock::GroupPointLists: return "point lists 8 and 9";
    case EBlock::Options: return "options";
    case EBlock::PointLists356: return "point lists 3, 5 and 6";
    case EBlock::PointLists3564: return "point lists 3, 5, 6 and 4";
    case EBlock::Materials4: return "materials";
    case EBlock::Materials6: return "materials";
    case EBlock::Ground: return "ground and fog";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new block gets no name.
    return "block";
}

// Versions 15 to 26: the blocks grew at the end, one version at a time.
void AddBlocksUpTo26(std::vector<EBlock>& blocks, int nVersion)
{
    // These nine blocks are all of version 15. Later versions append to them: version 18 goes on
    // with PointLists127, Points, Lighting and Value4.
    blocks.insert(blocks.end(), {EBlock::Objects, EBlock::DetailTextures, EBlock::WaterBoxes, EBlock::PathController,
                                 EBlock::TextMap, EBlock::Meshes, EBlock::AltitudeMap, EBlock::Scenery, EBlock::SkyBox});
    if (nVersion >= 16) blocks.insert(blocks.end(), {EBlock::PointLists127, EBlock::Points});
    if (nVersion >= 17) blocks.push_back(EBlock::Lighting);
    if (nVersion >= 18) blocks.push_back(EBlock::Value4);
    // Version 19 has structures but no views; from 20 on the views stand before the structures, so
    // the two cases cannot share a line.
    if (nVersion == 19) blocks.push_back(EBlock::Structures);
    if (nVersion >= 20) blocks.insert(blocks.end(), {EBlock::Views, EBlock::Structures});
    if (nVersion >= 21) blocks.push_back(EBlock::Value5);
    if (nVersion >= 22) blocks.push_back(EBlock::TerrainId);
    // The tests here are for equality because the versions replace each other's form: 23 and 25
    // store one rectangle list, 24 stores two and 26 stores five.
    if (nVersion == 23 || nVersion == 25) blocks.push_back(EBlock::RectList1);
    if (nVersion == 24) blocks.push_back(EBlock::RectList1Plus);
    if (nVersion == 26) blocks.push_back(EBlock::RectLists5);
}

// Versions 27 to 33: both path controllers, then the later blocks.
void AddBlocksUpTo33(std::vector<EBlock>& blocks, int nVersion)
{
    blocks.insert(blocks.end(), {EBlock::Objects, EBlock::DetailTextures, EBlock::WaterBoxes, EBlock::PathController,
                                 EBlock::SecondPathController, EBlock::TextMap, EBlock::Meshes, EBlock::AltitudeMap,
                                 EBlock::Scenery, EBlock::SkyBox, EBlock::PointLists127, EBlock::Points,
                                 EBlock::Lighting, EBlock::Value4, EBlock::Views, EBlock::Structures, EBlock::Value5,
                                 EBlock::TerrainId, EBlock::RectLists5});
    // The order of these lines is the order in the file, not the age of the blocks: the group
    // point lists came with version 31 but stand before the options of version 28.
    if (nVersion >= 31) blocks.push_back(EBlock::GroupPointLists);
    if (nVersion >= 28) blocks.push_back(EBlock::Options);
    // Version 29 stores three of the point lists, later ones a fourth behind them; a file has one
    // form or the other, never both.
    if (nVersion == 29) blocks.push_back(EBlock::PointLists356);
    if (nVersion >= 30) blocks.push_back(EBlock::PointLists3564);
    // Version 32 stores four materials and version 33 six, each as the last block.
    if (nVersion == 32) blocks.push_back(EBlock::Materials4);
    if (nVersion == 33) blocks.push_back(EBlock::Materials6);
}

// The blocks of a known version in file order.
std::vector<EBlock> BlocksOfVersion(int nVersion)
{
    // The version must have passed the range check in Read: a number below 14 would be taken for
    // one of the versions up to 26, and one above 35 for version 35.
    std::vector<EBlock> blocks;
    if (nVersion == 14)
        blocks = {EBlock::Objects, EBlock::DetailTextures, EBlock::WaterBoxes, EBlock::PathMap, EBlock::TextMap,
                  EBlock::Meshes, EBlock::AltitudeMap, EBlock::Scenery, EBlock::SkyBox};
    else if (nVersion <= 26)
        AddBlocksUpTo26(blocks, nVersion);
    else if (nVersion <= 33)
        AddBlocksUpTo33(blocks, nVersion);
    else {
        // Version 34 puts the scenery and lighting first and the big blocks last; 35 adds the ground.
        blocks = {EBlock::Lighting, EBlock::Materials6, EBlock::Scenery, EBlock::SkyBox, EBlock::PointLists127,
                  EBlock::Points, EBlock::Value4, EBlock::Views, EBlock::Structures, EBlock::Value5,
                  EBlock::TerrainId, EBlock::RectLists5, EBlock::GroupPointLists, EBlock::Options,
                  EBlock::PointLists3564, EBlock::Objects, EBlock::DetailTextures, EBlock::WaterBoxes,
                  EBlock::PathController, EBlock::SecondPathController, EBlock::TextMap, EBlock::Meshes,
                  EBlock::AltitudeMap};
        // The ground is appended at the very end, so versions 34 and 35 share the list above
        // unchanged.
        if (nVersion >= 35) blocks.push_back(EBlock::Ground);
    }
    return blocks;
}

// These are indexes from 0 into m_PointLists, while the names count from 1: lists 1, 2 and 7 are
// at 0, 1 and 6. The order is the order in the file.
constexpr int POINT_LISTS_127[] = {0, 1, 6};
constexpr int POINT_LISTS_356[] = {2, 4, 5};
// List 4, at index 3, comes last because it follows the three that version 29 already had.
constexpr int POINT_LISTS_3564[] = {2, 4, 5, 3};

struct STerrainName {
    const char* pszName;
    int nId;
};

const STerrainName s_terrainNames[] = {
    {"bttl_data_TerrainData_VRS_Castle_Genetic1", 1},
    {"bttl_data_TerrainData_VRS_Castle_Genetic2", 2},
    {"bttl_data_TerrainData_VRS_CastleOdawara", 23},
    {"bttl_data_TerrainData_VRS_CastleAzuchi", 42},
    {"bttl_data_TerrainData_VRS_CastleTsutsujigasakiyakata", 25},
    {"bttl_data_TerrainData_VRS_nagashino", 43},
    {"bttl_data_TerrainData_VRS_CastleKasugayama", 33},
    {"bttl_data_TerrainData_VRS_CastleKanoji", 10},
    {"bttl_data_TerrainData_VRS_CastleKiyosu", 17},
    {"bttl_data_TerrainData_VRS_CastleSunpu", 22},
    {"bttl_data_TerrainData_VRS_CastleMimowa", 36},
    {"bttl_data_TerrainData_VRS_CastleOkazaki", 18},
};

// The facing and point of a view are stored as images of objects whose first 4 bytes carry nothing.
constexpr unsigned IMAGE_HEAD_BYTES = 4;

} // namespace

CBattlefieldInfo::CBattlefieldInfo()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CBattlefieldInfo::CBattlefieldInfo()\n");
    Clear();
}

CBattlefieldInfo::~CBattlefieldInfo() = default;

// The values set here also stand for what older versions do not store: a version 16 file has no
// lighting block, so its far distance stays 800000. Changing a default therefore changes how such
// files load.
void CBattlefieldInfo::Clear()
{
    m_strFirstName.clear();
    m_strAltitudeMapName.clear();
    m_strThirdName.clear();
    // The version and the terrain id have -1 for nothing read yet; a valid file replaces the
    // version at once, the id only from version 22 on.
    m_nVersion = -1;
    m_nTerrainId = -1;
    m_WaterBoxes.DeleteAll();
    m_TerrainObjRecords.Clear();
    m_DetailTextures.DeleteAll();
    m_PathController.Clear();
    m_SecondPathController.Clear();
    m_bLoaded = false;
    m_TextMap.Clear();
    m_Meshes.DeleteAll();
    m_AltitudeMap.Clear();
    m_nSceneryValue = 2;
    m_SkyBox.Reset();
    for (CPt2iList& list : m_PointLists) list = CPt2iList();
    m_ptFirst = CPt2i(-1, -1);
    m_ptSecond = CPt2i(-1, -1);
    m_nFirstColour = 0xFFFFFF;
    m_nLightingInt = 0;
    m_nSecondColour = 0xFFFFFF;
    m_afLightDirection[0] = 0.0f;
    m_afLightDirection[1] = -1.0f;
    m_afLightDirection[2] = -0.5f;
    m_fFarDistance = 800000.0f;
    m_nLightingInt2 = 0;
    m_nLightingInt3 = 2;
    // The same -1 that ReadValue4 accepts from a file and falls back to for a bad direction.
    m_nDefaultDeployDirection = -1;
    m_nFlag1 = 0;
    m_nFlag2 = 1;
    // Also the value ReadValue5 puts in place of a weather out of range, so a bad number and a
    // missing one act alike.
    m_nWeather = MAX_WEATHER;
    // Files before version 35 store no ground or fog and keep these three values; ReadGround falls
    // back to the same ones.
    m_nGroundKind = DEFAULT_GROUND_KIND;
    m_fFogDensity = 0.0f;
    m_fFogStart = 0.0f;
    m_Structures.Clear();
    for (int i = 0; i < VIEW_COUNT; ++i) {
        m_afViewValues[i] = 45.0f;
        m_anViewInts1[i] = 50;
        m_anViewInts2[i] = 3500;
        m_aptViewPoints[i] = CPt2i(0, 0);
    }
    for (CRectList& list : m_RectLists) list.clear();
    for (CPt2iList& list : m_GroupPointLists) list = CPt2iList();
    // The bytes start at 1, not 0, and files before version 28, which have no options block, keep
    // them so.
    for (uint8_t* pabOptions : {m_abFirstOptions, m_abSecondOptions}) std::memset(pabOptions, 1, 4);
    m_nFirstOptionValue = 12;
    m_nSecondOptionValue = 12;
    for (CMaterial& material : m_Materials) material.Reset();
}

bool CBattlefieldInfo::Read(CFile& file)
{
    Clear();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": cut short before its version\n", file.GetPath().c_str());
        return false;
    }
    // Nothing can be read without knowing the version, since the blocks carry no marks by which to
    // find the next one.
    if (nVersion < OLDEST_VERSION || nVersion > VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Error loading battlefieldinfo: version loaded = %d\n", nVersion);
        // The file is marked as failed too, so a caller that looks at the file rather than at the
        // result also learns of it.
        file.SetFailed();
        return false;
    }
    // Version and loaded flag are set before the blocks are read; the Clear in the failure branch
    // takes both back.
    m_nVersion = nVersion;
    m_bLoaded = true;
    for (EBlock block : BlocksOfVersion(nVersion)) {
        // Both tests are needed: ReadLighting, ReadViews and ReadOptions pass over the results of
        // single reads, and the state of the file tells of those.
        if (!ReadBlock(file, block) || !file.Ok()) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\" (version %d): the %s block is broken or cut short\n",
                      file.GetPath().c_str(), int(nVersion), BlockName(block));
            // The blocks read before the broken one are dropped as well, so the object is either
            // fully loaded or at its defaults.
            Clear();
            file.SetFailed();
            return false;
        }
    }
    return true;
}

bool CBattlefieldInfo::Write(CFile& file) const
{
    // The newest version is written whatever version was read, so saving an old file converts it.
    // Blocks the old file lacked are written with their defaults.
    file.WriteValue(int32_t(VERSION));
    for (EBlock block : BlocksOfVersion(VERSION))
        if (!WriteBlock(file, block)) return false;
    // Some block writers ignore the results of single writes; the state of the file is the final
    // answer for them.
    return file.Ok();
}

bool CBattlefieldInfo::ReadBlock(CFile& file, EBlock block)
{
    switch (block) {
    case EBlock::Objects: return m_TerrainObjRecords.Read(file);
    case EBlock::DetailTextures: return m_DetailTextures.Read(file);
    case EBlock::WaterBoxes: return m_WaterBoxes.Read(file);
    // Only version 14 comes here; the later ones store the whole path controller.
    case EBlock::PathMap: return ReadPathMapBlock(file);
    case EBlock::PathController: return m_PathController.Read(file);
    case EBlock::SecondPathController: return m_SecondPathController.Read(file);
    case EBlock::TextMap: return m_TextMap.Read(file);
    case EBlock::Meshes: return m_Meshes.Read(file);
    case EBlock::AltitudeMap: return m_AltitudeMap.Read(file);
    case EBlock::Scenery: return file.ReadValue(m_nSceneryValue);
    case EBlock::SkyBox: return m_SkyBox.Read(file);
    case EBlock::PointLists127: return ReadPointLists(file, POINT_LISTS_127, 3);
    case EBlock::Points: return m_ptFirst.Read(file) && m_ptSecond.Read(file);
    case EBlock::Lighting: return ReadLighting(file);
    case EBlock::Value4: return ReadValue4(file);
    case EBlock::Views: return ReadViews(file);
    case EBlock::Structures: return m_Structures.Read(file);
    case EBlock::Value5: return ReadValue5(file);
    case EBlock::TerrainId: return file.ReadValue(m_nTerrainId);
    case EBlock::RectList1: return ReadRectLists(file, 1);
    // The second list is read into a local one and thrown away. Reading it moves the file past it,
    // and a list cut short still fails the block.
    case EBlock::RectList1Plus: {
        CRectList dropped;
        return ReadRectLists(file, 1) && dropped.Read(file);
    }
    case EBlock::RectLists5: return ReadRectLists(file, 5);
    case EBlock::GroupPointLists: return m_GroupPointLists[0].Read(file) && m_GroupPointLists[1].Read(file);
    case EBlock::Options: return ReadOptions(file);
    case EBlock::PointLists356: return ReadPointLists(file, POINT_LISTS_356, 3);
    case EBlock::PointLists3564: return ReadPointLists(file, POINT_LISTS_3564, 4);
    case EBlock::Materials4: return ReadMaterials(file, 4);
    case EBlock::Materials6: return ReadMaterials(file, 6);
    case EBlock::Ground: return ReadGround(file);
    }
    // Reached only by a value outside the enum, which Read then treats as a broken block.
    return false;
}

bool CBattlefieldInfo::WriteBlock(CFile& file, EBlock block) const
{
    switch (block) {
    case EBlock::Objects: return m_TerrainObjRecords.Write(file);
    case EBlock::DetailTextures: return m_DetailTextures.Write(file);
    case EBlock::WaterBoxes: return m_WaterBoxes.Write(file);
    case EBlock::PathController: return m_PathController.Write(file);
    case EBlock::SecondPathController: return m_SecondPathController.Write(file);
    case EBlock::TextMap: return m_TextMap.Write(file);
    case EBlock::Meshes: return m_Meshes.Write(file);
    case EBlock::AltitudeMap: return m_AltitudeMap.Write(file);
    // The cast fixes the width in the file, whatever the type of the member.
    case EBlock::Scenery: return file.WriteValue(int32_t(m_nSceneryValue));
    case EBlock::SkyBox: return m_SkyBox.Write(file);
    case EBlock::PointLists127: return WritePointLists(file, POINT_LISTS_127, 3);
    case EBlock::Points: return m_ptFirst.Write(file) && m_ptSecond.Write(file);
    // WriteLighting gives no result of its own, so the state of the file is asked after it.
    case EBlock::Lighting: WriteLighting(file); return file.Ok();
    case EBlock::Value4: return file.WriteValue(m_nDefaultDeployDirection) && file.WriteValue(m_nFlag1);
    case EBlock::Views: WriteViews(file); return file.Ok();
    case EBlock::Structures: return m_Structures.Write(file);
    case EBlock::Value5: return file.WriteValue(m_nFlag2) && file.WriteValue(m_nWeather);
    case EBlock::TerrainId: return file.WriteValue(int32_t(m_nTerrainId));
    // All lists of the array are written while ReadBlock asks for five, so the length of
    // m_RectLists and that number must stay equal.
    case EBlock::RectLists5:
        for (const CRectList& list : m_RectLists)
            if (!list.Write(file)) return false;
        return true;
    case EBlock::GroupPointLists: return m_GroupPointLists[0].Write(file) && m_GroupPointLists[1].Write(file);
    case EBlock::Options:
        // Must keep the order of ReadOptions. Only the last write is reported here; a failure of
        // the earlier ones is left to the file.Ok() at the end of Write.
        file.Write(m_abFirstOptions, 4);
        file.WriteValue(m_nFirstOptionValue);
        file.Write(m_abSecondOptions, 4);
        return file.WriteValue(m_nSecondOptionValue);
    case EBlock::PointLists3564: return WritePointLists(file, POINT_LISTS_3564, 4);
    // As with the rectangle lists, the array is written whole and must be as long as the six
    // materials ReadBlock asks for.
    case EBlock::Materials6:
        for (const CMaterial& material : m_Materials)
            if (!material.Write(file)) return false;
        return true;
    case EBlock::Ground:
        return file.WriteValue(m_nGroundKind) && file.WriteValue(m_fFogDensity) && file.WriteValue(m_fFogStart);
    default:
        // Blocks of older versions only: never written.
        return false;
    }
}

bool CBattlefieldInfo::ReadPathMapBlock(CFile& file)
{
    // The qualified call reads only the path map part of the controller, which is all a version 14
    // file holds; calling Read on the controller would expect more data.
    if (!m_PathController.CPathMapInformation::Read(file)) return false;
    // The nodes come from the map just read, so they can be built only after it.
    m_PathController.BuildNodes(false, nullptr, nullptr);
    return true;
}

// The fields have no marks in the file, so their order and widths must match WriteLighting
// exactly. The results of the first reads are ignored; Read asks the file's state after the block.
bool CBattlefieldInfo::ReadLighting(CFile& file)
{
    file.ReadValue(m_nFirstColour);
    file.ReadValue(m_nLightingInt);
    file.ReadValue(m_nSecondColour);
    for (float& f : m_afLightDirection) file.ReadValue(f);
    file.ReadValue(m_fFarDistance);
    file.ReadValue(m_nLightingInt2);
    return file.ReadValue(m_nLightingInt3);
}

void CBattlefieldInfo::WriteLighting(CFile& file) const
{
    file.WriteValue(m_nFirstColour);
    file.WriteValue(m_nLightingInt);
    file.WriteValue(m_nSecondColour);
    for (float f : m_afLightDirection) file.WriteValue(f);
    file.WriteValue(m_fFarDistance);
    file.WriteValue(m_nLightingInt2);
    file.WriteValue(m_nLightingInt3);
}

// Values 4 and 5 are plain numbers in the file; one the battle could not use is logged and replaced
// by its default, and the rest of the file is read.
bool CBattlefieldInfo::ReadValue4(CFile& file)
{
    // Both numbers are read before the first is judged, so a replaced direction leaves the file at
    // the start of the next block.
    if (!file.ReadValue(m_nDefaultDeployDirection) || !file.ReadValue(m_nFlag1)) return false;
    if (m_nDefaultDeployDirection >= -1 && m_nDefaultDeployDirection <= MAX_DEPLOY_DIRECTION) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT,
              "Battlefield file \"%s\": deployment direction %d is not -1 or a compass eighth; -1 is used\n",
              file.GetPath().c_str(), int(m_nDefaultDeployDirection));
    m_nDefaultDeployDirection = -1;
    return true;
}

bool CBattlefieldInfo::ReadValue5(CFile& file)
{
    if (!file.ReadValue(m_nFlag2) || !file.ReadValue(m_nWeather)) return false;
    // Both ends of the range are valid weathers; only numbers outside it are replaced.
    if (m_nWeather >= 0 && m_nWeather <= MAX_WEATHER) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": weather %d is not 0 to %d; %d is used\n",
              file.GetPath().c_str(), int(m_nWeather), MAX_WEATHER, MAX_WEATHER);
    m_nWeather = MAX_WEATHER;
    return true;
}

// The ground kind and the fog are plain numbers too: a value the battle cannot use is logged and replaced
// by the value of the files that store none.
bool CBattlefieldInfo::ReadGround(CFile& file)
{
    if (!file.ReadValue(m_nGroundKind) || !file.ReadValue(m_fFogDensity) || !file.ReadValue(m_fFogStart))
        return false;
    const char* pszPath = file.GetPath().c_str();
    // Only the four single bits are accepted: a combination such as 3 counts as bad and is
    // replaced, and so does 0.
    if (m_nGroundKind != 1 && m_nGroundKind != 2 && m_nGroundKind != 4 && m_nGroundKind != 8) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": ground kind %d is not 1, 2, 4 or 8; %d is used\n",
                  pszPath, int(m_nGroundKind), DEFAULT_GROUND_KIND);
        m_nGroundKind = DEFAULT_GROUND_KIND;
    }
    // The condition is written as the negation of the good range because comparisons with NaN are
    // false. A NaN thus lands in this branch, which a test for below 0 or above the maximum would
    // let pass.
    if (!(m_fFogDensity >= 0.0f && m_fFogDensity <= MAX_FOG_DENSITY)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": fog density %g is not 0 to %g; 0 is used\n", pszPath,
                  double(m_fFogDensity), double(MAX_FOG_DENSITY));
        m_fFogDensity = 0.0f;
    }
    // There is no upper limit here, so infinity would pass the comparison and needs the second
    // test.
    if (!(m_fFogStart >= 0.0f && std::isfinite(m_fFogStart))) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": fog start %g is no distance; 0 is used\n", pszPath,
                  double(m_fFogStart));
        m_fFogStart = 0.0f;
    }
    // A replaced value is no failure: only a block cut short makes this method return false.
    return true;
}

bool CBattlefieldInfo::ReadViews(CFile& file)
{
    for (int i = 0; i < VIEW_COUNT; ++i) {
        uint8_t head[IMAGE_HEAD_BYTES];
        // Starts at 0 so that the tests below have a defined value to look at.
        float fAngle = 0.0f;
        file.ReadValue(m_afViewValues[i]);
        // The head bytes are read only to step over them, here before the angle and again before
        // the point.
        file.Read(head, sizeof head);
        file.ReadValue(fAngle);
        file.ReadValue(m_anViewInts1[i]);
        file.ReadValue(m_anViewInts2[i]);
        file.Read(head, sizeof head);
        file.ReadValue(m_aptViewPoints[i].x);
        // Only the last read of a view is tested here, before the angle is used.
        if (!file.ReadValue(m_aptViewPoints[i].y)) return false;
        // Unlike a bad fog or weather value, a facing that is NaN or infinite fails the whole
        // file. The test stands before SetAngle, so such an angle never reaches the facing.
        if (!std::isfinite(fAngle)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Battlefield file \"%s\": view %d has a facing that is no number\n",
                      file.GetPath().c_str(), i);
            return false;
        }
        m_ViewFacings[i].SetAngle(fAngle);
    }
    return true;
}

void CBattlefieldInfo::WriteViews(CFile& file) const
{
    // Zeros take the place of the head bytes, which ReadViews skips; leaving them out would shift
    // the rest of the file.
    const uint8_t head[IMAGE_HEAD_BYTES] = {};
    for (int i = 0; i < VIEW_COUNT; ++i) {
        // The order of the fields must stay that of ReadViews.
        file.WriteValue(m_afViewValues[i]);
        file.Write(head, sizeof head);
        file.WriteValue(m_ViewFacings[i].GetAngle());
        file.WriteValue(m_anViewInts1[i]);
        file.WriteValue(m_anViewInts2[i]);
        file.Write(head, sizeof head);
        file.WriteValue(m_aptViewPoints[i].x);
        file.WriteValue(m_aptViewPoints[i].y);
    }
}

// Reads the lists at the given indexes one after another and stops at the first failure. What was
// read up to then stays in the object until Read clears it.
bool CBattlefieldInfo::ReadPointLists(CFile& file, const int* pnLists, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!m_PointLists[pnLists[i]].Read(file)) return false;
    return true;
}

bool CBattlefieldInfo::WritePointLists(CFile& file, const int* pnLists, int nCount) const
{
    // Takes the same index table as the reader, so both sides agree on the order of the lists.
    for (int i = 0; i < nCount; ++i)
        if (!m_PointLists[pnLists[i]].Write(file)) return false;
    return true;
}

// Fills the first nCount lists, which must not be more than the array holds; with a count of 1 the
// others keep the empty state Clear gave them.
bool CBattlefieldInfo::ReadRectLists(CFile& file, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!m_RectLists[i].Read(file)) return false;
    return true;
}

bool CBattlefieldInfo::ReadOptions(CFile& file)
{
    // Two groups of the same form, four single bytes followed by a number; the bytes are read raw,
    // without a check of their values.
    file.Read(m_abFirstOptions, 4);
    file.ReadValue(m_nFirstOptionValue);
    file.Read(m_abSecondOptions, 4);
    return file.ReadValue(m_nSecondOptionValue);
}

// A version 32 file fills the first four materials; those after them stay as Clear has reset them.
bool CBattlefieldInfo::ReadMaterials(CFile& file, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!m_Materials[i].Read(file)) return false;
    return true;
}

// A given id wins and the name is then not looked at. With -1 the id is looked up by name:
// bttl_data_TerrainData_VRS_CastleKiyosu gives 17.
void CBattlefieldInfo::SetTerrainId(int nId, const char* pszName)
{
    if (nId != -1) {
        m_nTerrainId = nId;
        return;
    }
    // Set before the search, so a null name and a name not in the table both end with this id.
    m_nTerrainId = UNLISTED_TERRAIN_ID;
    if (!pszName) return;
    // Names must match in full and in upper and lower case. No two entries share a name, so going
    // on after a match changes nothing.
    for (const STerrainName& entry : s_terrainNames)
        if (std::strcmp(entry.pszName, pszName) == 0) m_nTerrainId = entry.nId;
}

// This and the two readers below are not part of Read: each takes its own table from the file it
// is given. The tables go to the first path controller only, and a failure is returned without
// clearing what Read has loaded.
bool CBattlefieldInfo::ReadNodeFindingTable(CFile& file)
{
    return m_PathController.ReadNodeFindingTable(file, true);
}

bool CBattlefieldInfo::ReadLineIsFreeTable(CFile& file)
{
    return m_PathController.ReadLineIsFreeTable(file, true);
}

bool CBattlefieldInfo::ReadVicinityTable(CFile& file)
{
    return m_PathController.ReadVicinityTable(file, true);
}
