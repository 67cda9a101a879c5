// CFogObj: spawning, drifting and leaving of a fog bank.
#include "MainCode/Battlefield/FogObj.h"

#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/WeatherGlobals.h"
#include "MainCode/Battlefield/WeatherParams.h"
#include "Math/RandStream.h"
#include "Math/Rect.h"

namespace {

int CurrentWidth()
{
    const CWeatherParams* pWeather = WEATHER_GetGlobals().pCurrent;
    return pWeather != nullptr ? pWeather->GetWidth() : 0;
}

int CurrentHeight()
{
    const CWeatherParams* pWeather = WEATHER_GetGlobals().pCurrent;
    return pWeather != nullptr ? pWeather->GetHeight() : 0;
}

int Draw(int nLo, int nHi)
{
    return MATH_RandInt(nLo, nHi, RAND_STREAM_EFFECTS);
}

} // namespace

CFogObj::CFogObj(int nId, const CPt2i& position, int nStart, int nEndValue, int nStyle)
    : CWeatherFadeObj(nId, nStart, nEndValue, nStyle)
{
    m_nKind = 3;
    m_ptPosition = position;
    if (position == PT2I_NONE) {
        const int x = Draw(0, CurrentWidth());
        m_ptPosition = CPt2i(x, Draw(0, CurrentHeight()));
    }
}

void CFogObj::SetActive(bool bActive)
{
    const bool bWasActive = IsActive();
    CWeatherObj::SetActive(bActive);
    CWeatherParams* pWeather = WEATHER_GetGlobals().pCurrent;
    if (pWeather != nullptr && bWasActive != bActive) pWeather->AddFogBanksOut(bActive ? 1 : -1);
}

CPt2i CFogObj::GetSpawnPoint() const
{
    const int w = CurrentWidth();
    const int h = CurrentHeight();
    const int nEdge = Draw(0, 3);
    int y = 0;
    switch (nEdge) {
    case 0: y = Draw(-300, -100); return CPt2i(Draw(-300, w + 300), y);
    case 1: y = Draw(-300, h + 300); return CPt2i(Draw(w + 100, w + 300), y);
    case 2: y = Draw(h + 100, h + 300); return CPt2i(Draw(-300, w + 300), y);
    default: y = Draw(-300, h + 300); return CPt2i(Draw(-300, -100), y);
    }
}

void CFogObj::Update()
{
    UpdateIn(CurrentWidth(), CurrentHeight());
}

// A bank runs no fade: left with its fade factor of 0 it would end on the update in which it spawned or
// moved. It stays out at full intensity until its drift carries it beyond the widened area; in still air it
// stays where it is. The share of banks out is kept by spawning only while fewer are out than it allows.
void CFogObj::UpdateIn(int nWidth, int nHeight)
{
    SWeatherGlobals& globals = WEATHER_GetGlobals();
    if (IsActive()) {
        const CRect outer(-350, -350, nWidth + 350, nHeight + 350);
        if (!outer.Contains(m_ptPosition))
            SetActive(false);
        else
            m_ptPosition = m_ptPosition + CPt2i(globals.ptWind.x / 10, globals.ptWind.y / 10);
        return;
    }
    const int nTick = B3D_GetFrameCounter();
    if (globals.bFogAllowed && globals.nLastFogSpawnTick + 10 < nTick) {
        m_ptPosition = GetSpawnPoint();
        globals.nLastFogSpawnTick = nTick;
        SetActive(true);
    }
}
