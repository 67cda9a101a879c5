// CDDModeWrld: clouds drifting with the wind, the season picture and the date and turn texts.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/DDImageSet.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/WrldAnimatedObj.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/RandStream.h"
#include "Math/Vector2D.h"
#include "System/Log.h"

namespace {

constexpr int CLOUD_SET_FIRST = 152957;
constexpr int CLOUD_SET_LAST = 152962;
// The position in this array is tied to the image set id: entry i belongs to CLOUD_SET_FIRST + i,
// so 152959 is the third picture. Reordering would change the pictures of existing clouds.
const std::array<const char*, 5> CLOUD_FILES = {
    "images\\wrld\\wrld_icon_cloud1.BMP", "images\\wrld\\wrld_icon_cloud2.BMP", "images\\wrld\\wrld_icon_cloud3.BMP",
    "images\\wrld\\wrld_icon_cloud4.BMP", "images\\wrld\\wrld_icon_cloud5.BMP"};
// Clouds float above the map's sprites and under the panels when there is no status area to go by.
constexpr int CLOUD_LAYER_FALLBACK = 32600;
// Below this zoom clouds count as invisible: SpawnClouds makes none and UpdateClouds removes those
// that exist.
constexpr float CLOUD_SCALE_VISIBLE = 0.05f;
constexpr int CLOUDS_KEPT = 35;
// In thousandths of a map unit per update, so 700 moves a cloud by 0.7.
constexpr int WIND_SPEED = 700;

// The fixed zones a new campaign's first 31 clouds are placed in: x range, y range, last index.
struct SCloudZone {
    // nLast is the last cloud index of the zone, inclusive. The three zones take clouds 0 to 10,
    // 11 to 20 and 21 to 30, and must stay in rising order for the search in StartClouds.
    int nX0, nX1, nY0, nY1, nLast;
};
const SCloudZone CLOUD_ZONES[] = {{77, 1481, 125, 791, 10}, {2452, 3831, 1786, 2331, 20}, {3921, 5079, 527, 1013, 30}};

// Clouds draw from a stream of their own, so their number and movement don't shift the results of
// draws from the main stream.
int EffectDraw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_EFFECTS);
}

// The cloud picture of a draw of 1 to 20.
int CloudSetOfDraw(int k)
{
    // The five pictures get 4, 3, 4, 4 and 5 of the 20 possible draws.
    if (k <= 4) return CLOUD_SET_FIRST;
    if (k <= 7) return CLOUD_SET_FIRST + 1;
    if (k <= 11) return CLOUD_SET_FIRST + 2;
    if (k <= 15) return CLOUD_SET_FIRST + 3;
    return CLOUD_SET_FIRST + 4;
}

// Degrees clockwise from north (y grows downwards), 0 to under 360.
double WindHeading(const CPt2i& wind)
{
    // Swapping the arguments and negating y turns the usual angle into a compass heading: wind
    // (700, 0) gives 90, (0, 700) gives 180, and (-700, 0) gives -90, which becomes 270.
    double d = std::atan2(double(wind.x), double(-wind.y)) * 180.0 / M_PI;
    if (d < 0.0) d += 360.0;
    return d;
}

// Cuts toward zero, 3.7 to 3 and -3.7 to -3. Clouds keep their exact place in m_fX and m_fY; if
// the cut value were stored back, steps of 0.7 would be lost.
int Trunc(float f)
{
    return static_cast<int>(std::trunc(f));
}

} // namespace

const char* CDDModeWrld::GetCloudImageFile(int nImageSetId)
{
    if (nImageSetId < CLOUD_SET_FIRST || nImageSetId >= CLOUD_SET_FIRST + static_cast<int>(CLOUD_FILES.size()))
        return CLOUD_FILES[0];
    return CLOUD_FILES[static_cast<size_t>(nImageSetId - CLOUD_SET_FIRST)];
}

int CDDModeWrld::GetCloudImageSetId(const char* pszPath)
{
    // The reverse of GetCloudImageFile. Clouds carry the path, not the id, so the text must match
    // an entry exactly, including upper and lower case; anything else, null included, falls back
    // to the first picture.
    for (size_t i = 0; i < CLOUD_FILES.size(); ++i)
        if (pszPath && std::strcmp(pszPath, CLOUD_FILES[i]) == 0) return CLOUD_SET_FIRST + static_cast<int>(i);
    return CLOUD_SET_FIRST;
}

void CDDModeWrld::ReseedEffects() const
{
    const uint32_t uSeed = m_pCampaignData ? static_cast<uint32_t>(m_pCampaignData->GetRandomSeed()) : 0u;
    // The multiplication is unsigned and may wrap around, which is well defined. The same campaign
    // seed therefore leads to the same sequence of cloud draws.
    MATH_SeedRandom(RAND_STREAM_EFFECTS, (uSeed * 2654435761u) ^ 0x5bd1e995u);
}

int CDDModeWrld::GetCloudLayer() const
{
    const CDDScene* pScene = GetScene();
    const CDDSprite* pStatus = pScene ? pScene->GetSprite(STATUS_AREA_ID) : nullptr;
    const int nStatusLayer = pStatus ? pStatus->GetLayer() : CLOUD_LAYER_FALLBACK;
    // The army management panel lies lower than the status area; a cloud drifting over it would hide its rows.
    const bool bPanelPlace = pScene && pScene->GetSprite(MINIMAP_FRAME_SPRITE_ID);
    // The lower of the two layers wins, so clouds stay beneath both panels. Callers subtract 1 or
    // 2 from the result to lie below it.
    return bPanelPlace ? std::min(nStatusLayer, GetArmyPanelLayer(*pScene)) : nStatusLayer;
}

void CDDModeWrld::StartClouds()
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    if (!pScene || !m_pCampaignData) return;
    // Must precede the first EffectDraw, or the starting clouds would depend on whatever was drawn
    // from the stream before.
    ReseedEffects();
    CWrldAnimatedObjList& clouds = m_pCampaignData->m_AnimatedObjects;
    m_Wind = CPt2i(WIND_SPEED, 0);
    // The scale itself isn't kept apart from the clouds, so it is taken from the first one in the
    // list; a new campaign, or an empty list, starts at 1.
    m_fCloudScale = clouds.size() > 0 ? (*clouds.begin())->m_fZoom : 1.0f;
    if (m_StartInfo.m_nType == WRLD_START_NEW) m_fCloudScale = 1.0f;
    m_CloudIds.clear();
    // The pool of free sprite ids: creating a sprite takes one from the front, and UpdateClouds
    // returns it when the cloud is removed.
    for (int n = 0; n < CLOUD_SPRITE_COUNT; ++n) m_CloudIds.push_back(CLOUD_SPRITE_FIRST + n);
    if (m_StartInfo.m_nType == WRLD_START_NEW) {
        // SpawnClouds puts all clouds at the edge the wind comes from; the loop then moves the
        // first 31 into the zones, so the map doesn't begin with an empty sky.
        SpawnClouds(CLOUD_SPRITE_COUNT);
        int i = 0;
        for (CWrldAnimatedObj* pCloud : clouds) {
            if (i > CLOUD_ZONES[2].nLast) break;
            // A cloud without a sprite uses up no index, so the zones are still filled in order by
            // the clouds that follow.
            if (!pCloud->m_pSprite) continue;
            // Index 11 is past the first zone's last index, 10, and moves on to the second. The
            // break above stops at 31, before the pointer could leave the array.
            const SCloudZone* pZone = &CLOUD_ZONES[0];
            while (i > pZone->nLast) ++pZone;
            pCloud->m_fX = static_cast<float>(EffectDraw(pZone->nX0, pZone->nX1));
            pCloud->m_fY = static_cast<float>(EffectDraw(pZone->nY0, pZone->nY1));
            pCloud->m_pSprite->SetPosition(Trunc(pCloud->m_fX), Trunc(pCloud->m_fY));
            ++i;
        }
        return;
    }
    // Existing clouds keep their position and zoom and just get a new sprite, with the picture
    // found again from the stored path.
    for (CWrldAnimatedObj* pCloud : clouds) {
        const int nSet = GetCloudImageSetId(pCloud->m_sImageSet.GetText().c_str());
        CDDImageSet* pSet = pScene->GetImageSet(nSet);
        if (!pSet || m_CloudIds.empty()) continue;
        const int nId = m_CloudIds.PopFront();
        pCloud->m_pSprite =
            pScene->NewFieldSprite2(pSet, nId, Trunc(pCloud->m_fX), Trunc(pCloud->m_fY), GetCloudLayer() - 1);
        if (!pCloud->m_pSprite) continue;
        pCloud->m_pSprite->SetDisabled(true);
        pCloud->m_pSprite->SetZoom(pCloud->m_fZoom);
    }
}

void CDDModeWrld::SpawnClouds(int nCount)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(GetScene());
    if (!pScene || !m_pCampaignData || m_fCloudScale < CLOUD_SCALE_VISIBLE) return;
    // All or nothing: with fewer free ids than requested no cloud is made, which keeps PopFront
    // from running on an empty pool.
    if (static_cast<int>(m_CloudIds.size()) < nCount) return;
    const CDDImageSet* pFirst = pScene->GetImageSet(CLOUD_SET_FIRST);
    // The first picture's size serves as the margin for all five.
    const int h = pFirst ? pFirst->GetCellHeight() : 0, w = pFirst ? pFirst->GetCellWidth() : 0;
    const int nLayer = GetCloudLayer() - 2;
    const double dHeading = WindHeading(m_Wind);
    for (int n = 0; n < nCount; ++n) {
        int bx = 0, by = 0;
        // Picks the side the wind blows from. The starting wind has heading 90, which fails this
        // test and takes the next branch, the left edge. A heading between two directions still
        // uses a single side.
        if (dHeading < 90.0) {
            bx = EffectDraw(0, m_nMapWidth);
            by = m_nMapHeight + h;
        } else if (dHeading < 180.0) {
            bx = -w;
            by = EffectDraw(0, m_nMapHeight);
        } else if (dHeading < 270.0) {
            bx = EffectDraw(0, m_nMapWidth);
            by = -h;
        } else {
            bx = m_nMapWidth + w;
            by = EffectDraw(0, m_nMapHeight);
        }
        const int nSet = CloudSetOfDraw(EffectDraw(1, 20));
        const int nId = m_CloudIds.PopFront();
        auto* pCloud = new CWrldAnimatedObj();
        pCloud->m_pSprite = pScene->NewFieldSprite1(nSet, nId, 0, 0, nLayer);
        // The path is what StartClouds later needs to find the image set again.
        pCloud->m_sImageSet = GetCloudImageFile(nSet);
        m_pCampaignData->m_AnimatedObjects.Add(pCloud);
        // Scatters the clouds by up to one picture size in both directions, so a group doesn't
        // enter in a straight line.
        pCloud->m_fX = static_cast<float>(bx + EffectDraw(-w, w));
        pCloud->m_fY = static_cast<float>(by + EffectDraw(-h, h));
        pCloud->m_fZoom = m_fCloudScale;
        if (!pCloud->m_pSprite) continue;
        pCloud->m_pSprite->SetPosition(Trunc(pCloud->m_fX), Trunc(pCloud->m_fY));
        pCloud->m_pSprite->SetDisabled(true);
        pCloud->m_pSprite->SetZoom(m_fCloudScale);
    }
}

void CDDModeWrld::UpdateClouds()
{
    CDDScene* pScene = GetScene();
    if (!pScene || !m_pCampaignData || !m_bScreenStarted) return;
    CWrldAnimatedObjList& clouds = m_pCampaignData->m_AnimatedObjects;
    const float dx = static_cast<float>(m_Wind.x) * 0.001f, dy = static_cast<float>(m_Wind.y) * 0.001f;
    const CRect map(0, 0, m_nMapWidth, m_nMapHeight);
    // Clouds to be dropped are gathered here and removed after the loop, since the list must not
    // change while it is walked.
    m_RemovedClouds.clear();
    for (CWrldAnimatedObj* pCloud : clouds) {
        pCloud->m_fX += dx;
        pCloud->m_fY += dy;
        // In 5 of 100 draws the cloud moves a second time, turned by up to 2 degrees either way.
        // Such a gust roughly doubles the step and makes the paths differ slightly.
        if (EffectDraw(1, 100) <= 5) {
            CVector2D gust(dx, dy);
            gust.RotateDegrees(EffectDraw(-2, 2));
            pCloud->m_fX += static_cast<float>(gust.x);
            pCloud->m_fY += static_cast<float>(gust.y);
        }
        CDDSprite* pSprite = pCloud->m_pSprite;
        if (!pSprite) continue;
        // A sprite without an image set gets -1 and is dropped like one showing a picture outside
        // the cloud range.
        const int nSet = pSprite->GetImageSet() ? pSprite->GetImageSet()->GetID() : -1;
        if (nSet < CLOUD_SET_FIRST || nSet > CLOUD_SET_LAST) {
            m_RemovedClouds.push_back(pCloud);
            continue;
        }
        pSprite->SetPosition(Trunc(pCloud->m_fX), Trunc(pCloud->m_fY));
        const bool bOutside = !pSprite->GetRect().IntersectsWith(map);
        if (bOutside) pCloud->m_bOutOfView = 1;
        pSprite->SetZoom(m_fCloudScale);
        pCloud->m_fZoom = m_fCloudScale;
        if (bOutside || pCloud->m_fZoom < CLOUD_SCALE_VISIBLE) m_RemovedClouds.push_back(pCloud);
    }
    for (CWrldAnimatedObj* pCloud : m_RemovedClouds) {
        if (pCloud->m_pSprite) {
            // The id is read before the sprite is deleted and goes to the back of the pool,
            // available again to SpawnClouds below.
            const int nId = pCloud->m_pSprite->GetID();
            m_CloudIds.push_back(nId);
            pScene->DeleteSprite(nId, true);
        }
        clouds.Remove(pCloud, true);
    }
    const int nLeft = static_cast<int>(clouds.size());
    // The upper end of the draw is the number of sprite ids the remaining clouds leave free, so
    // the request fits the pool.
    if (nLeft < CLOUDS_KEPT) SpawnClouds(EffectDraw(1, CLOUD_SPRITE_COUNT - nLeft));
}

void CDDModeWrld::ForgetCloudSprites()
{
    if (!m_pCampaignData) return;
    // The clouds belong to the campaign data and can outlast the scene's sprites. The pointers are
    // just cleared; no sprite is deleted here.
    for (CWrldAnimatedObj* pCloud : m_pCampaignData->m_AnimatedObjects) pCloud->m_pSprite = nullptr;
}

void CDDModeWrld::UpdateDateDisplay()
{
    CDDScene* pScene = GetScene();
    if (!pScene || !m_pCampaignData) return;
    const CDate date = GetCurrentDate();
    const int nMonth = date.GetMonth();
    const int nSeason = nMonth / 3;   // 0 winter, 1 spring, 2 summer, 3 autumn
    // Season sprites by season: winter, spring, summer, autumn.
    const int seasonSprites[4] = {SEASON_SPRITE_FIRST + 1, SEASON_SPRITE_FIRST + 2, SEASON_SPRITE_FIRST + 3,
                                  SEASON_SPRITE_FIRST};
    // All four are hidden first, so the previous season's picture can't remain beside the new one.
    for (int nId : seasonSprites)
        if (CDDSprite* pSeason = pScene->GetSprite(nId)) pSeason->SetVisible(false);
    if (CDDSprite* pSeason = pScene->GetSprite(seasonSprites[nSeason])) pSeason->SetVisible(true);
    // The terrain grid has a winter and a summer picture: it is read again only when they switch.
    const int nTerrain = nSeason == 0 ? 0 : 1;
    // Despite its name, m_nLastSeason holds the terrain value, 0 or 1. Going from month 2 to 3 or
    // from 11 to 0 reloads the grid; spring to summer doesn't. While it is negative, as before a
    // first run, nothing is reloaded.
    if (m_nLastSeason >= 0 && m_nLastSeason != nTerrain) {
        CWrldGeography::InitTerrainMapData(m_pCampaignData->m_TerrainMapInfo, nMonth);
        ++m_nTerrainReloads;
    }
    m_nLastSeason = nTerrain;
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // Yields an empty text when the manager, the block or its text is missing, so the strings
    // built from it never receive a null pointer.
    const auto textOf = [pTexts](const char* pszKey) -> const char16_t* {
        const CTextBlock* pBlock = pTexts ? pTexts->GetTextBlockByTag(pszKey) : nullptr;
        return pBlock && pBlock->GetText() ? pBlock->GetText() : u"";
    };
    // The date, era and year, is one text at x 88, before the turn text at x 155: the year in the wide numeral
    // font of text 10 at x 123 would run into the turn text.
    if (CTextBlock* pYearSlot = pScene->GetText(10)) {
        pYearSlot->SetFont(28);
        pYearSlot->SetText(u"");
    }
    if (CTextBlock* pDate = pScene->GetText(11)) {
        // The sign of the year goes into the prefix and abs drops it from the number: year -50
        // shows the BCE prefix, a space and 50. Without a prefix the space is left out too.
        std::u16string shown = textOf(date.GetYear() < 0 ? "LOCALTEXT_VRS_WRLD_GAMEMENU_BCE_PREFIX"
                                                           : "LOCALTEXT_VRS_WRLD_GAMEMENU_AD_PREFIX");
        char szYear[16];
        std::snprintf(szYear, sizeof szYear, "%s%d", shown.empty() ? "" : " ", std::abs(date.GetYear()));
        // The buffer holds just a space and digits, so widening it character by character is
        // enough.
        for (const char* p = szYear; *p; ++p) shown.push_back(static_cast<char16_t>(*p));
        pDate->SetText(shown.c_str());
    }
    // Reads m_bComputerTurnStarted at the time of the call, so the text changes sides when this
    // method runs again after the flag does.
    if (CTextBlock* pTurn = pScene->GetText(1250172))
        pTurn->SetText(textOf(m_bComputerTurnStarted ? "LOCALTEXT_VRS_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN"
                                                : "LOCALTEXT_VRS_WRLD_GAMEMENU_PLAYERS_TURN"));
}
