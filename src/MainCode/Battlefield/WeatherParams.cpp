// CWeatherParams: set-up, the timeline of parameter sets, the gust and the per-frame update.
#include "MainCode/Battlefield/WeatherParams.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Battle3D/BattleFrame.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Effects are few compared with the particles; this room is kept across battles.
constexpr size_t EFFECT_ROOM = 256;

// Moves one axis of the gust a unit toward the wind and never past it: gust 3 with wind 5 gives 4,
// while gust 8 with wind 5 drops to 5 at once. Without wind on the axis the gust stays.
int WeatherParamsStepToward(int nGust, int nWind)
{
    if (nWind > 0) return std::min(nGust + 1, nWind);
    if (nWind < 0) return std::max(nGust - 1, nWind);
    return nGust;
}

// Moves a value of either sign one unit nearer to zero, where it stays.
int StepToZero(int n)
{
    return n > 0 ? n - 1 : n < 0 ? n + 1 : 0;
}

} // namespace

SWeatherGlobals& WEATHER_GetGlobals()
{
    static SWeatherGlobals s_Globals;
    return s_Globals;
}

CWeatherParams::CWeatherParams()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CWeatherParams::CWeatherParams()\n");
    Reset();
    LOG_Write(LOG_LEVEL_ERROR, "Exiting CWeatherParams::CWeatherParams()\n");
}

// The members free what the weather owns; only the published pointer needs clearing.
CWeatherParams::~CWeatherParams()
{
    // Another weather may have published itself since, and its pointer must survive this one's
    // end.
    if (WEATHER_GetGlobals().pCurrent == this) WEATHER_GetGlobals().pCurrent = nullptr;
}

// Leaves the bounds, the rain phase and the published globals alone. Effect pointers handed out
// earlier dangle afterwards.
void CWeatherParams::Reset()
{
    LOG_Write(LOG_LEVEL_ERROR, "Entering CWeatherParams::Reset()\n");
    m_nPrecipitationType = PRECIPITATION_RAIN;
    m_nActiveParticles = 0;
    m_nFogBanksOut = 0;
    // These pointers lead into the two pools, so they go before the particles do.
    m_apParticles.clear();
    m_RainPool.clear();
    m_SnowPool.clear();
    m_FogBanks.clear();
    m_nParticleCount = 0;
    m_nFogBankCount = 0;
    m_CurrentSet.SetDefaults();
    m_FromSet.SetDefaults();
    m_ToSet.SetDefaults();
    m_QueuedSets.clear();
    m_ActiveEffects.clear();
    m_FinishedEffects.clear();
}

void CWeatherParams::CreateParticles(int nPrecipitationType)
{
    m_nPrecipitationType = nPrecipitationType;
    m_nActiveParticles = 0;
    m_bWrapGroupsBuilt = false;
    m_apParticles.clear();
    m_RainPool.clear();
    m_SnowPool.clear();
    m_apParticles.reserve(PARTICLE_COUNT);
    if (nPrecipitationType == PRECIPITATION_SNOW) {
        // The pool needs its full room before the first particle is made: a reallocation while
        // filling would leave the pointers already stored in m_apParticles dangling. The rain pool
        // below relies on the same.
        m_SnowPool.reserve(PARTICLE_COUNT);
        for (int i = 0; i < PARTICLE_COUNT; ++i) m_apParticles.push_back(&m_SnowPool.emplace_back(i, PT2I_NONE));
    } else {
        m_RainPool.reserve(PARTICLE_COUNT);
        // BuildWrapGroups writes into this array by index, so it must already have a slot for each
        // particle.
        m_anWrapOrder.resize(PARTICLE_COUNT);
        for (int i = 0; i < PARTICLE_COUNT; ++i) m_apParticles.push_back(&m_RainPool.emplace_back(i, PT2I_NONE));
    }
    m_nParticleCount = PARTICLE_COUNT;
}

// Queued sets and existing effects are kept; Reset is what clears them.
void CWeatherParams::Init(int nPrecipitationType, const CWeatherParamSet& initial, const CRect& bounds)
{
    m_rcBounds = bounds;
    CreateParticles(nPrecipitationType);
    m_FromSet.CopyFrom(initial);
    m_ToSet.CopyFrom(initial);
    m_CurrentSet.CopyFrom(initial);

    // A battle starts with a fresh fog-spawn interval, whatever the last battle left published.
    SWeatherGlobals& globals = WEATHER_GetGlobals();
    globals.pCurrent = this;
    globals.bFogAllowed = true;
    globals.nLastFogSpawnTick = -1000;
    m_FogBanks.clear();
    m_nFogBanksOut = 0;
    m_nFogBankCount = FOG_BANK_COUNT;
    m_FogBanks.reserve(FOG_BANK_COUNT);
    for (int i = 0; i < FOG_BANK_COUNT; ++i) m_FogBanks.emplace_back(i, PT2I_NONE, 0, 0x7fffffff, 1);
    m_ActiveEffects.reserve(EFFECT_ROOM);
    m_FinishedEffects.reserve(EFFECT_ROOM);

    // The product is cut to a whole number: a share of 0.25 gives 12.5, so 12 banks. The clamp
    // keeps a share outside 0 to 1 within the array.
    const int nBanks = std::clamp(static_cast<int>(FOG_BANK_COUNT * initial.m_fFogBankShare), 0, FOG_BANK_COUNT);
    for (int i = 0; i < nBanks; ++i) {
        // x is drawn in its own statement because C++ leaves the order of argument evaluation
        // open; two draws in one call could swap x and y between builds and break the shared
        // stream.
        const int x = MATH_RandInt(m_rcBounds.left, m_rcBounds.right, RAND_STREAM_MAIN);
        m_FogBanks[static_cast<size_t>(i)].SetPosition(CPt2i(x, MATH_RandInt(m_rcBounds.top, m_rcBounds.bottom,
                                                                              RAND_STREAM_MAIN)));
        m_FogBanks[static_cast<size_t>(i)].SetActive(true);
    }
    const int nEnd = std::clamp(static_cast<int>(PARTICLE_COUNT * initial.m_fPrecipitationShare), 0, PARTICLE_COUNT);
    for (int i = m_nActiveParticles; i < nEnd; ++i) {
        CPrecipitationObj& particle = *m_apParticles[static_cast<size_t>(i)];
        particle.SetActive(true);
        // Height and point are written after SetActive, so the drawn values are the ones that
        // stand. The draw order per particle is height, x, y.
        particle.m_nHeight = MATH_RandInt(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF,
                                          RAND_STREAM_MAIN);
        const int x = MATH_RandInt(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF, RAND_STREAM_MAIN);
        particle.m_ptPosition = CPt2i(x, MATH_RandInt(-CPrecipitationObj::SQUARE_HALF, CPrecipitationObj::SQUARE_HALF,
                                                      RAND_STREAM_MAIN));
    }
    m_nActiveParticles = std::max(m_nActiveParticles, nEnd);
    m_bWrapGroupsBuilt = false;
}

void CWeatherParams::QueueParameterSet(std::unique_ptr<CWeatherParamSet> pSet)
{
    if (!pSet) return;
    const int nStart = pSet->m_nStartTick;
    // Among equal start ticks the newcomer goes first, so the set queued earlier is reached last
    // and is the one the next fade starts from.
    const auto at = std::find_if(m_QueuedSets.begin(), m_QueuedSets.end(),
                                 [nStart](const auto& pQueued) { return pQueued->m_nStartTick >= nStart; });
    m_QueuedSets.insert(at, std::move(pSet));
}

int CWeatherParams::GetWidth() const
{
    // The absolute value keeps the size positive even if the bounds' edges are swapped.
    return std::abs(m_rcBounds.right - m_rcBounds.left);
}

int CWeatherParams::GetHeight() const
{
    return std::abs(m_rcBounds.bottom - m_rcBounds.top);
}

float CWeatherParams::GetWindDirection() const
{
    COrientation direction;
    direction.SetFromVector(m_CurrentSet.m_ptWind);
    return direction.GetAngle();
}

// Each round either returns or takes one set off the queue, so the loop ends. Every copy into the
// current set keeps its gust, which therefore runs on across set changes.
void CWeatherParams::UpdateParameterSets()
{
    const int nNow = B3D_GetFrameCounter();
    for (;;) {
        if (m_FromSet.m_nStartTick >= nNow) {
            m_CurrentSet.CopyFrom(m_FromSet);
            return;
        }
        if (m_ToSet.m_nStartTick >= nNow) {
            // Interpolate works in place, so the current set must start again from the from set;
            // otherwise each frame would blend on top of the last frame's result.
            m_CurrentSet.CopyFrom(m_FromSet);
            // Here the from tick is before now and the to tick is not, so the divisor is at least
            // 1 and t lies above 0 and up to 1. From 100, to 200 and now 150 give 0.5.
            const float t = static_cast<float>(nNow - m_FromSet.m_nStartTick) /
                            static_cast<float>(m_ToSet.m_nStartTick - m_FromSet.m_nStartTick);
            m_CurrentSet.Interpolate(m_ToSet, t);
            return;
        }
        // Past the last set the weather holds it until another is queued.
        if (m_QueuedSets.empty()) {
            m_CurrentSet.CopyFrom(m_ToSet);
            return;
        }
        // The fade runs from the old set's start tick, not from now: with the to set at 200, a set
        // for 500 queued at tick 400 starts at t = 200/300, already two thirds of the way.
        m_FromSet.CopyFrom(m_ToSet);
        m_ToSet.CopyFrom(*m_QueuedSets.front());
        m_QueuedSets.erase(m_QueuedSets.begin());
    }
}

void CWeatherParams::UpdateWind()
{
    // Drawn before the wind is looked at, so the main stream advances by one even in still air.
    const int r = MATH_RandInt(1, 1000, RAND_STREAM_MAIN);
    const CPt2i ptWind = m_CurrentSet.m_ptWind;
    const double dx = ptWind.x;
    const double dy = ptWind.y;
    const int nLength = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    CPt2i& ptGust = m_CurrentSet.m_ptGust;
    // Stronger wind makes a step toward it likelier: wind (30, 40) has length 50, so draws 1 to 49
    // follow the wind and the rest let the gust fall. The cap of 75 limits this to draws 1 to 74.
    if (r < std::min(nLength, 75))
        ptGust = CPt2i(WeatherParamsStepToward(ptGust.x, ptWind.x), WeatherParamsStepToward(ptGust.y, ptWind.y));
    else
        ptGust = CPt2i(StepToZero(ptGust.x), StepToZero(ptGust.y));
}

void CWeatherParams::Update(bool bFull)
{
    // The sets come first because the gust and everything below read the current set.
    UpdateParameterSets();
    UpdateWind();
    if (!bFull) return;
    // The count is zero until CreateParticles has run, which keeps the activation within the
    // pointer array.
    ActivateParticles(std::clamp(static_cast<int>(PARTICLE_COUNT * m_CurrentSet.m_fPrecipitationShare), 0,
                                 m_nParticleCount));
    SWeatherGlobals& globals = WEATHER_GetGlobals();
    // Flag and wind are published before the passes that read them, such as Drift. A share of 0.5
    // allows 25 banks: with 24 out another may spawn, with 25 none.
    globals.bFogAllowed = m_nFogBanksOut < static_cast<int>(FOG_BANK_COUNT * m_CurrentSet.m_fFogBankShare);
    globals.ptWind = m_CurrentSet.m_ptWind;
    UpdateParticles();
    // The size comes from the published weather, which need not be this one, and is 0 by 0 when
    // none is published.
    const CWeatherParams* pCurrent = globals.pCurrent;
    const int nWidth = pCurrent != nullptr ? pCurrent->GetWidth() : 0;
    const int nHeight = pCurrent != nullptr ? pCurrent->GetHeight() : 0;
    for (CFogObj& bank : m_FogBanks) bank.UpdateIn(nWidth, nHeight);
    UpdateEffects();
}

void CWeatherParams::ActivateParticles(int nEnd)
{
    // The active particles are always the ids below m_nActiveParticles, so at most one of these
    // loops does work: going from 1250 to 1000 switches off ids 1000 to 1249.
    for (int i = m_nActiveParticles; i < nEnd; ++i) m_apParticles[static_cast<size_t>(i)]->SetActive(true);
    for (int i = nEnd; i < m_nActiveParticles; ++i) m_apParticles[static_cast<size_t>(i)]->SetActive(false);
    // The groups cover exactly the active ids, so any change of their number makes them stale.
    if (nEnd != m_nActiveParticles) m_bWrapGroupsBuilt = false;
    m_nActiveParticles = nEnd;
}

// The pools are walked directly: one type per battle, no virtual call per particle.
void CWeatherParams::UpdateParticles()
{
    CSnowObj* const pSnow = m_SnowPool.data();
    // In rain the snow pool is empty and the loop does nothing.
    for (size_t i = 0, n = std::min(static_cast<size_t>(m_nActiveParticles), m_SnowPool.size()); i < n; ++i)
        pSnow[i].Update();
    if (!m_RainPool.empty()) UpdateRain();
}

// The rain of an update in two passes with the draws of stepping each particle in turn: first the particles of
// this update's group that go back to the top take their new points in id order, then every particle's height
// moves in one pass without branches (random heights defeat branch prediction, and a pass that noted the
// wrapped ones would cost as much again).
void CWeatherParams::UpdateRain()
{
    if (!m_bWrapGroupsBuilt) BuildWrapGroups();
    CRainObj* const pRain = m_RainPool.data();
    const int nActive = std::min(m_nActiveParticles, static_cast<int>(m_RainPool.size()));
    const size_t nPhase = static_cast<size_t>(m_nRainPhase);
    int nGiven = 0;
    // This must run before the Fall pass, because the test needs the heights as they were before
    // this update moves them.
    for (int k = m_anWrapGroupStart[nPhase]; k < m_anWrapGroupStart[nPhase + 1]; ++k) {
        CRainObj& particle = pRain[m_anWrapOrder[static_cast<size_t>(k)]];
        if (particle.m_nHeight < -CPrecipitationObj::SQUARE_HALF) {
            particle.TakeNewPoint();
            ++nGiven;
        }
    }
    // The phase must advance exactly once per Fall pass, or the groups would no longer match the
    // heights.
    m_nRainPhase = (m_nRainPhase + 1) % CRainObj::PERIOD;
#ifdef NDEBUG
    for (int i = 0; i < nActive; ++i) pRain[i].Fall();
#else
    // Counting slows the pass markedly, so only checking builds notice a height changed from outside.
    int nWrapped = 0;
    for (int i = 0; i < nActive; ++i) nWrapped += pRain[i].Fall() ? 1 : 0;
    // A mismatch means the groups no longer describe the heights, so they are rebuilt at the next
    // update.
    if (nWrapped != nGiven) {
        LOG_Write(LOG_LEVEL_ERROR, "CWeatherParams::UpdateRain: %d particles went back to the top, %d expected; "
                                   "a height was changed from outside\n", nWrapped, nGiven);
        m_bWrapGroupsBuilt = false;
    }
#endif
}

// A counting sort of the active rain particles by the group of their next return to the top.
void CWeatherParams::BuildWrapGroups()
{
    const CRainObj* const pRain = m_RainPool.data();
    const int nActive = std::min(m_nActiveParticles, static_cast<int>(m_RainPool.size()));
    // Zero updates before the wrap means the current phase, so the particle wraps in this very
    // update. At phase PERIOD - 1, two updates before the wrap lead round to group 1.
    auto groupOf = [this](const CRainObj& particle) {
        return static_cast<size_t>((m_nRainPhase + CRainObj::UpdatesBeforeWrap(particle.m_nHeight)) %
                                   CRainObj::PERIOD);
    };
    m_anWrapGroupStart.fill(0);
    // Counting one slot higher lets the running sum yield start positions: group sizes 2, 0, 3 are
    // stored as 0, 2, 0, 3 and become 0, 2, 2, 5, where equal neighbours mark an empty group.
    for (int i = 0; i < nActive; ++i) ++m_anWrapGroupStart[groupOf(pRain[i]) + 1];
    for (size_t g = 1; g < m_anWrapGroupStart.size(); ++g) m_anWrapGroupStart[g] += m_anWrapGroupStart[g - 1];
    // The fill advances these copies, so the starts stay intact for UpdateRain. Going through the
    // ids upward keeps each group in id order, which fixes the order of the draws.
    std::array<int, CRainObj::PERIOD> anNext{};
    std::copy(m_anWrapGroupStart.begin(), m_anWrapGroupStart.end() - 1, anNext.begin());
    for (int i = 0; i < nActive; ++i) m_anWrapOrder[static_cast<size_t>(anNext[groupOf(pRain[i])]++)] = i;
    m_bWrapGroupsBuilt = true;
}

// Effects that are inactive after their update move to the finished list in list order; the active list
// closes up in place. Every effect here was made by the Create functions, whose classes keep the base update.
void CWeatherParams::UpdateEffects()
{
    // Counts the effects kept and so marks the next free slot. With A, B, C and B ended, C moves
    // into slot 1; while nothing has ended, the slots match and no move is made.
    size_t nKept = 0;
    for (size_t i = 0; i < m_ActiveEffects.size(); ++i) {
        std::unique_ptr<CWeatherFadeObj>& pEffect = m_ActiveEffects[i];
        // An effect switched off since the last update is not faded again. The second test also
        // catches those that Fade has just ended.
        if (pEffect->IsActive()) pEffect->Fade();
        if (!pEffect->IsActive())
            m_FinishedEffects.push_back(std::move(pEffect));
        else if (nKept++ != i)
            m_ActiveEffects[nKept - 1] = std::move(pEffect);
    }
    // Cuts off only pointers already emptied by the moves, so no effect is destroyed here.
    m_ActiveEffects.resize(nKept);
}
