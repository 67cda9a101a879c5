// CDDModeBattle3D: the battle's image sets and billboards in their nation colours, loaded once per battle.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "DataStructures/ColorConversion.h"
#include "DataStructures/ColorConversionDB.h"
#include "Engine/DDImageSet.h"
#include "Engine/ImageShrinkData.h"
#include "Engine3D/3DScrollScene.h"
#include "Engine3D/Billboard.h"
#include "Graphics/Image.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "OpenGL/GLRenderer.h"
#include "System/File.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Loads the pictures a battle shows, both image sets and billboards, and recolours them for each
// nation. InitImageSets drives the work: it goes through the army slots, portraits, weather,
// effects, markers, structures and units, and hands file ids to LoadImageSet and LoadBillboard.
// These two look up how the file is laid out, return at once if the scene already holds its id,
// and otherwise load the picture and swap its colours. The colour pairs come from
// FindColourConversion, which shares one table, read on first use and kept in m_pColourTable.
constexpr const char* FLAG_DOT_PICTURE = "images\\bttl\\interface\\bttl_anim_IfcFlagDotGeneric.bmp";
constexpr int FILEID_SNOW = 9653;
constexpr int FILEID_RAIN = 9654;
constexpr int IMAGE_SET_ARMY_SLOTS = 4;

// The effect and marker billboards every battle loads, in their order.
constexpr int EFFECT_FILE_RUNS[][2] = {{9662, 9677}, {9686, 9686}, {9699, 9702}};
constexpr int MARKER_FILE_IDS[] = {9707, 9708, 9709, 9710, 9711, 9712, 9713, 9714, 9774, 9775, 9776, 9786, 9723, 9724};

// A negative id gives an empty name, so a layout's -1 for "no such file" can be passed straight
// in.
std::string BillboardFileName(int nFileId)
{
    return nFileId >= 0 ? FILE_GetFileName(nFileId) : std::string();
}

// Each pair is its own call in list order, so a pair whose source equals an earlier pair's target
// works on the picture as that earlier call left it. If the two lists differ in length, the
// surplus entries are ignored.
void ApplyInFileOrder(const CColorConversion& conversion, CMyImage& picture)
{
    const auto& from = conversion.GetFromColors();
    const auto& to = conversion.GetToColors();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        picture.ReplaceColour(static_cast<uint32_t>(from[i]) & 0xFFFFFF, static_cast<uint32_t>(to[i]) & 0xFFFFFF);
}

// A later pair with the same source overrides an earlier one; the pairs go in ascending source order.
void ApplyBySource(const CColorConversion& conversion, CMyImage& picture)
{
    std::map<uint32_t, uint32_t> colours;
    const auto& from = conversion.GetFromColors();
    const auto& to = conversion.GetToColors();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        colours[static_cast<uint32_t>(from[i]) & 0xFFFFFF] = static_cast<uint32_t>(to[i]) & 0xFFFFFF;
    // The whole map goes over in one call, unlike the pair-by-pair calls of ApplyInFileOrder.
    picture.ReplaceColours(colours);
}

// Null when there is no renderer or it is not the OpenGL one; LoadBillboard then makes no
// textures.
CGLRenderer* GLRenderer()
{
    return dynamic_cast<CGLRenderer*>(GAME_GetRenderer());
}

// The frames of a sheet from its frame-data file and its picture, read once with the sheet.
void BuildSheetFrames(CBillboard& sheet, int nFrameDataFileId, const CMyImage& picture)
{
    const std::string path = BillboardFileName(nFrameDataFileId);
    CImageShrinkData cells;
    CFile file;
    // The steps run left to right and stop at the first failure, so the sheet is given no frames
    // from a file that did not open or read. A failure is only logged.
    if (!file.Open(FILE_MapFileName(path).c_str(), "rb") || !cells.Read(file) || !sheet.BuildFromImageSet(cells, picture))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::LoadBillboard - no frames from \"%s\"\n", path.c_str());
}

} // namespace

const CColorConversionDB& CDDModeBattle3D::GetColourTable()
{
    if (m_pColourTable) return *m_pColourTable;
    // The table is stored before it is read, so a failed read leaves an empty table that later
    // calls return without trying the file again.
    m_pColourTable = std::make_shared<CColorConversionDB>();
    CFile file;
    if (!file.Open(FILE_MapFileName(GAME_AddDataPrefix(COLORCONV_FILE_NAME)).c_str(), "rb") ||
        !m_pColourTable->Read(file)) {
        // Drops whatever a partial read put in, so that no lookup works from half a table.
        m_pColourTable->Clear();
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D - the colour table \"%s\" does not read: no nation colours\n",
                  COLORCONV_FILE_NAME);
    }
    return *m_pColourTable;
}

// Null means that no conversion applies, and the callers then leave the picture in its own
// colours. A colour without a name ends here before the table is touched.
const CColorConversion* CDDModeBattle3D::FindColourConversion(int nColour)
{
    const char* pszName = GAME_GetColourName(nColour);
    if (pszName == nullptr || *pszName == '\0') return nullptr;
    char szKey[64];
    // A colour named Red gives the key "Purple to Red". The prefix takes 10 characters, so up to
    // 53 characters of the name fit before the key is cut.
    std::snprintf(szKey, sizeof szKey, "Purple to %s", pszName);
    const CColorConversionDB& table = GetColourTable();
    return table.GetAt(table.FindByName(szKey));
}

void CDDModeBattle3D::LoadImageSet(int nFileId)
{
    CDDScene* pScene = GetScene();
    SImageSetInfo info;
    GetImageSetInfo(nFileId, info);
    // A negative set id means there is nothing to load. A set already in the scene is kept as it
    // is, colours included, so repeated requests for one file cost only this lookup.
    if (pScene == nullptr || info.nSetId < 0 || pScene->GetImageSet(info.nSetId) != nullptr) return;
    PROFILER_StartTimer("CDDMB3D::Init-ImageSets - LoadImageSet", 0);
    const std::string path = BillboardFileName(nFileId);
    CDDImageSet* pSet = nullptr;
    if (info.nAlphaFileId == -1) {
        // A layout without a shrink file gives an empty name here, which is passed on as null and
        // not as an empty string.
        const std::string shrink = BillboardFileName(info.nShrinkFileId);
        pSet = pScene->NewImageSet(path.c_str(), info.nSetId, info.nRows, info.nColumns,
                                   shrink.empty() ? nullptr : shrink.c_str(), info.bColourKey);
    } else {
        // The variant with a separate alpha picture takes neither the shrink file nor the colour
        // key flag.
        pSet = pScene->NewAlphaImageSet(path.c_str(), BillboardFileName(info.nAlphaFileId).c_str(), info.nSetId, info.nRows,
                                        info.nColumns);
    }
    if (pSet != nullptr) {
        // A colour index of -1 keeps the picture's own colours. Otherwise the set's image is
        // changed in place.
        const CColorConversion* pConversion =
            info.nColourIndex != -1 ? FindColourConversion(info.nColourIndex) : nullptr;
        if (pConversion != nullptr && pSet->GetImage() != nullptr) ApplyInFileOrder(*pConversion, *pSet->GetImage());
    }
    PROFILER_StopTimer("CDDMB3D::Init-ImageSets - LoadImageSet");
}

void CDDModeBattle3D::LoadBillboard(int nFileId)
{
    LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D - LoadBillboard\n");
    C3DScene* pScene = Get3DScene();
    SBillboardInfo info;
    GetBillboardInfo(nFileId, info);
    // The same early exit as in LoadImageSet: units that share a file id cause one load between
    // them.
    if (pScene == nullptr || info.nBillboardId < 0 || pScene->GetBillboard(info.nBillboardId) != nullptr) return;
    PROFILER_StartTimer("CDDMB3D::Init-ImageSets - LoadBillboard(Total)", 0);
    PROFILER_StartTimer("CDDMB3D::Init-ImageSets-LoadBbrd(LdOrig)", 0);
    // The last argument is true for a sheet of a single cell: 1 row by 1 column gives true, 4 by 8
    // gives false.
    CBillboard* pSheet =
        pScene->NewBillboard(info.nBillboardId, info.nTextureBase, info.nRows * info.nColumns == 1);
    const std::string path = BillboardFileName(nFileId);
    auto pPicture = std::make_unique<CMyImage>();
    const bool bLoaded = info.nAlphaFileId == -1
                             ? SUCCEEDED(pPicture->LoadBmp(path.c_str()))
                             : SUCCEEDED(pPicture->LoadBmp(path.c_str(), BillboardFileName(info.nAlphaFileId).c_str()));
    // A picture that fails to load does not end the method; the recolouring and the texture step
    // below both test bLoaded and are skipped.
    if (!bLoaded) LOG_Write(LOG_LEVEL_WARNING, "CDDModeBattle3D::LoadBillboard - no picture \"%s\"\n", path.c_str());
    if (pSheet != nullptr) {
        pSheet->m_offset = info.anchor;
        // The frames are built before the colours change, so they are worked out from the picture
        // as loaded. Without a frame-data file the sheet is an even grid of columns and rows.
        if (info.nFrameDataFileId == -1) pSheet->BuildGrid(info.nColumns, info.nRows, *pPicture);
        else BuildSheetFrames(*pSheet, info.nFrameDataFileId, *pPicture);
    }
    PROFILER_StopTimer("CDDMB3D::Init-ImageSets-LoadBbrd(LdOrig)");
    // Recolouring has to come before the textures are made, because they are created from this
    // same picture.
    if (info.nColourIndex != -1 && bLoaded) {
        if (const CColorConversion* pConversion = FindColourConversion(info.nColourIndex)) {
            PROFILER_StartTimer("CDDMB3D::Init-ImageSets-LoadBbrd(RplcngClrs)", 0);
            ApplyBySource(*pConversion, *pPicture);
            PROFILER_StopTimer("CDDMB3D::Init-ImageSets-LoadBbrd(RplcngClrs)");
        }
    }
    PROFILER_StartTimer("CDDMB3D::Init-ImageSets-LoadBbrd(CrtTxtrs)", 0);
    // The picture is freed when the method returns, so its textures are made here while it still
    // exists.
    if (CGLRenderer* pRenderer = GLRenderer(); pRenderer != nullptr && pSheet != nullptr && bLoaded)
        pRenderer->CreateBillboardTextures(pSheet, *pPicture);
    PROFILER_StopTimer("CDDMB3D::Init-ImageSets-LoadBbrd(CrtTxtrs)");
    PROFILER_StopTimer("CDDMB3D::Init-ImageSets - LoadBillboard(Total)");
}

void CDDModeBattle3D::LoadPortraitSets()
{
    CDDScene* pScene = GetScene();
    const CArmy* pLocal = m_pBattlefield->GetLocalArmy();
    if (pScene == nullptr || pLocal == nullptr) return;
    for (const auto& pDivision : pLocal->GetDivisions()) {
        if (pDivision->m_pCommander == nullptr) continue;
        const std::string path = pDivision->m_pCommander->GetPortraitFileName(true);
        const int nIndex = GetPortraitIndex(path.c_str());
        // Keeps the set id within the PORTRAIT_COUNT ids that start at PORTRAIT_SET_FIRST; a
        // portrait outside that range is skipped.
        if (nIndex < 0 || nIndex >= PORTRAIT_COUNT) continue;
        // The scene build made the portraits it shows under the same ids: one set serves every division.
        if (pScene->GetImageSet(PORTRAIT_SET_FIRST + nIndex) == nullptr)
            pScene->NewImageSet(path.c_str(), PORTRAIT_SET_FIRST + nIndex, 1, 1, nullptr, true);
    }
}

bool CDDModeBattle3D::InitImageSets()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDModeBattle3D::InitImageSets()\n");
    CDDScene* pScene = GetScene();
    // Having no scene or no battlefield counts as success, since there is nothing to load into or
    // from.
    if (pScene == nullptr || !m_pBattlefield) return true;
    GetColourTable();
    // The armies' colours: a replay or a tool has no local army, so the colours come from the army list.
    for (int nSlot = 0; nSlot < IMAGE_SET_ARMY_SLOTS; ++nSlot) {
        if (m_pBattlefield->GetArmies().FindBySlot(nSlot) == nullptr) continue;
        const int c = GetArmyColour(nSlot);
        // The colour is added to the base file id, so colour 3 loads the file three after
        // FILEID_UNIT_DOT.
        LoadImageSet(FILEID_UNIT_DOT + c);
        // Colours 0 to 18 have a flag dot set. Two armies of the same colour share one set, and
        // the second finds it already made.
        if (c < 0 || c > 18 || pScene->GetImageSet(FLAG_DOT_SET_FIRST + c) != nullptr) continue;
        CDDImageSet* pSet =
            pScene->NewImageSet(GAME_AddDataPrefix(FLAG_DOT_PICTURE), FLAG_DOT_SET_FIRST + c, 1, 2, nullptr, false);
        const CColorConversion* pConversion = FindColourConversion(c);
        if (pSet != nullptr && pSet->GetImage() != nullptr && pConversion != nullptr)
            ApplyInFileOrder(*pConversion, *pSet->GetImage());
    }
    // The loading bar moves from 40 to 70 in this method, by 5 after each group of files.
    SetLoadingProgress(40);
    LoadPortraitSets();
    // The particles' picture: snow for snow particles, else rain (the particles' own choice, so that they always
    // find their billboard).
    const bool bSnow = m_pBattlefield->GetWeatherParams().GetPrecipitationType() == CWeatherParams::PRECIPITATION_SNOW;
    LoadBillboard(bSnow ? FILEID_SNOW : FILEID_RAIN);
    SetLoadingProgress(45);
    // Both ends of a run are included: the three runs give 16, 1 and 4 files, 21 in all.
    for (const auto& run : EFFECT_FILE_RUNS)
        for (int f = run[0]; f <= run[1]; ++f) LoadBillboard(f);
    SetLoadingProgress(50);
    for (int f : MARKER_FILE_IDS) LoadBillboard(f);
    for (int f = FILEID_DETACHMENT_BUTTONS; f < FILEID_DETACHMENT_BUTTONS + 4; ++f) LoadImageSet(f);
    LoadDetailTextures();
    SetLoadingProgress(55);
    LoadWaterBoxes();
    SetLoadingProgress(60);
    for (const CTerrain* pStructure : m_pBattlefield->GetStructures()) LoadTerrainIcon(*pStructure);
    SetLoadingProgress(65);
    for (const CUnit* pUnit : m_pBattlefield->GetUnits()) {
        // Both ids start at -1, and a second billboard is loaded only if the lookup sets one.
        int nFileId = -1, nSecond = -1;
        GetUnitBillboardFileIds(*pUnit, nFileId, nSecond);
        LoadBillboard(nFileId);
        if (nSecond != -1) LoadBillboard(nSecond);
    }
    SetLoadingProgress(70);
    LOG_Write(LOG_LEVEL_TRACE, "Exiting CDDModeBattle3D::InitImageSets()\n");
    return true;
}
