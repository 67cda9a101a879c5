// CTerrain: giving a structure its states, from the object database or from the built-in rows of its kind.
#include "MainCode/Battlefield/Terrain.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/TerrainRectRecord.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// The values of one built-in state; display value B is always 100 and C 0.
struct SBuiltInState
{
    // The rows below fill these members by position, so their order must stay: {true, false, 1, 7,
    // 0, 0} is animated, not looping, display value A 1, hit chance 7, frames 0 to 0 and no
    // angles.
    bool bAnimated;
    bool bLoop;
    int nDisplayA;
    int nHitChance;
    int nFirstFrame;
    int nLastFrame;
    float fTilt = 0.0f;
    float fSwing = 0.0f;
    float fRoll = 0.0f;
};

// Hit points, strength (-1 keeps the record's) and destructible of a built-in row.
struct SBuiltInRow
{
    int nHitPoints;
    int nStrength;
    bool bDestructible;
};

constexpr unsigned BUILT_IN_DESTRUCTIBLE = 0x13010C2;
constexpr SBuiltInRow ROW_KEEP{250, 1000, true};
constexpr SBuiltInRow ROW_GATE{350, 100, true};
constexpr SBuiltInRow ROW_FLAG{250, 500, true};
constexpr SBuiltInRow ROW_CAMP{1, 1, true};
constexpr SBuiltInRow ROW_CLOSING{250, 100, true};
constexpr SBuiltInRow ROW_80{250, 1000, true};
constexpr SBuiltInRow ROW_FIXED{9999, -1, false};

// Takes one number from the main stream: 1 gives 85 degrees and 0 gives 275, which is 85 degrees
// the other way.
float DrawRoll()
{
    return MATH_RandInt(0, 1, RAND_STREAM_MAIN) == 1 ? 85.0f : 275.0f;
}

// Puts a new state into slot nState in place of what was there. Its footprint stays empty.
void AddState(CTerrain& terrain, int nState, const SBuiltInState& v)
{
    auto pState = std::make_unique<CTerrainState>();
    pState->m_bAnimated = v.bAnimated ? 1 : 0;
    pState->m_bLoop = v.bLoop ? 1 : 0;
    pState->m_nDisplayA = v.nDisplayA;
    pState->m_nDisplayB = 100;
    pState->m_nDisplayC = 0;
    pState->m_nHitChance = v.nHitChance;
    pState->m_nFirstFrame = v.nFirstFrame;
    pState->m_nLastFrame = v.nLastFrame;
    pState->m_fTilt = v.fTilt;
    pState->m_fSwing = v.fSwing;
    pState->m_fRoll = v.fRoll;
    // The facing is read here once, so it must be set before the states are built.
    pState->m_nCompassIndex = terrain.m_Facing.GetCompass8();
    terrain.m_apStates[static_cast<size_t>(nState)] = std::move(pState);
}

// States 0, 3 and 4 alike.
void AddIntactAndRuin(CTerrain& terrain, const SBuiltInState& v)
{
    // Each slot gets an object of its own, so a later change to one state's angles leaves the
    // others alone.
    for (int k : {0, 3, 4})
        AddState(terrain, k, v);
}

// State 0 has the door at swing 0 and state 1 has it open. The ruin states 3 and 4 keep the open
// swing, and there is no state 2.
SBuiltInRow AddGateStates(CTerrain& terrain)
{
    const float fOpen = terrain.HasFlag(0x100000) ? 275.0f : 85.0f;
    AddState(terrain, 0, {true, false, 1, 7, 0, 0});
    AddState(terrain, 1, {true, false, 1, 1, 0, 0, 0.0f, fOpen});
    AddState(terrain, 3, {true, false, 5, 1, 0, 0, 0.0f, fOpen});
    AddState(terrain, 4, {false, false, 5, 1, 0, 0, 90.0f, fOpen});
    return ROW_GATE;
}

// Seven main-stream draws, four of them only to keep the stream in step.
SBuiltInRow AddCarriedFlagStates(CTerrain& terrain)
{
    // Frames 0 to 3 with looping run 0, 1, 2, 3 and then 0 again.
    AddState(terrain, 0, {true, true, 1000, 1, 0, 3});
    for (int k : {1, 3})
    {
        // Both results are dropped, but the calls must stay: without them every later draw from
        // the main stream would get a different number.
        MATH_RandInt(0, 1, RAND_STREAM_MAIN);
        MATH_RandInt(0, 1, RAND_STREAM_MAIN);
        AddState(terrain, k, {true, true, 1000, 1, 0, 3, 45.0f});
    }
    const float fTilt = static_cast<float>(MATH_RandInt(1, 360, RAND_STREAM_MAIN));
    // Dropped as well; of all the draws here only the tilt before it and the roll after it shape
    // the flag.
    MATH_RandInt(1, 360, RAND_STREAM_MAIN);
    const float fRoll = DrawRoll();
    AddState(terrain, 4, {false, true, 1000, 1, 1, 1, fTilt, 0.0f, fRoll});
    return ROW_FLAG;
}

SBuiltInRow AddStandingFlagStates(CTerrain& terrain)
{
    AddState(terrain, 0, {true, true, 1000, 1, 0, 3});
    // Drawn once and used for states 3 and 4 alike, as is the roll, so the flag keeps the same lie
    // when it passes from one to the other.
    const float fTilt = static_cast<float>(MATH_RandInt(1, 360, RAND_STREAM_MAIN));
    const float fRoll = DrawRoll();
    AddState(terrain, 3, {true, false, 1000, 1, 0, 3, fTilt, 0.0f, fRoll});
    AddState(terrain, 4, {false, true, 1000, 1, 1, 1, fTilt, 0.0f, fRoll});
    return ROW_FLAG;
}

// The last row: one fixed state.
SBuiltInRow AddFixedState(CTerrain& terrain)
{
    AddState(terrain, 0, {false, false, 1000, terrain.HasFlag(0x20000) ? 3 : 4, 0, 0, 270.0f});
    return ROW_FIXED;
}

// Kinds that can be destroyed (a bit of 0x13010C2), by the first matching bit.
SBuiltInRow AddDestructibleStates(CTerrain& terrain)
{
    // The order of the tests matters: a structure with several of these flags gets only the row of
    // the first match.
    if (terrain.HasFlag(TERRAIN_KEEP))
    {
        AddIntactAndRuin(terrain, {false, false, 1000, 22, 0, 0});
        return ROW_KEEP;
    }
    if (terrain.HasFlag(TERRAIN_GATE))
        return AddGateStates(terrain);
    // The second condition leaves a structure with both flags to the carried flag's row below.
    if (terrain.HasFlag(TERRAIN_FLAG_OBJECT) && !terrain.HasFlag(TERRAIN_CARRIED_FLAG))
        return AddStandingFlagStates(terrain);
    if (terrain.HasFlag(TERRAIN_CARRIED_FLAG))
        return AddCarriedFlagStates(terrain);
    if (terrain.HasFlag(TERRAIN_CAMP))
    {
        AddState(terrain, 0, {false, false, 1000, 1, 0, 0});
        // This state ends on frame 1, the only frame of state 4, so the change to the ruin shows
        // no jump.
        AddState(terrain, 3, {true, false, 1000, 1, 0, 1});
        AddState(terrain, 4, {false, false, 1000, 1, 1, 1});
        return ROW_CAMP;
    }
    if (terrain.HasFlag(TERRAIN_CLOSING))
    {
        AddState(terrain, 0, {false, false, 1000, 15, 0, 0});
        AddState(terrain, 3, {false, false, 1000, 15, 0, 0});
        AddState(terrain, 4, {false, false, 1000, 7, 0, 0});
        return ROW_CLOSING;
    }
    if (terrain.HasFlag(TERRAIN_BUILT_IN_80))
    {
        AddIntactAndRuin(terrain, {false, false, 1000, 15, 0, 0});
        return ROW_80;
    }
    // Left without a row, such a structure would have no state 0, which every structure reads.
    return AddFixedState(terrain);
}

// Destructible kinds are tested first, so their rows win over the platform, self-placing and
// ladder rows. Whichever path is taken sets state 0.
SBuiltInRow AddBuiltInRow(CTerrain& terrain)
{
    if (terrain.HasFlag(BUILT_IN_DESTRUCTIBLE))
        return AddDestructibleStates(terrain);
    if (terrain.HasFlag(TERRAIN_PLATFORM))
    {
        AddIntactAndRuin(terrain, {false, false, 1000, 1, 0, 0});
        return ROW_FIXED;
    }
    if (terrain.HasFlag(TERRAIN_SELF_PLACING))
    {
        AddState(terrain, 0, {false, false, 1000, 22, 0, 0});
        AddState(terrain, 1, {false, false, 1000, 22, 0, 0});
        return ROW_FIXED;
    }
    if (terrain.HasFlag(TERRAIN_LADDER))
    {
        AddState(terrain, 0, {false, false, 1000, 1, 0, 0, 270.0f});
        // MaySwitch compares whole degrees, so for this state the ladder's tilt only has to
        // truncate to 17.
        AddState(terrain, 1, {false, false, 1000, 1, 0, 0, 17.75f});
        AddState(terrain, 2, {false, false, 1000, 1, 0, 0, 270.0f});
        return ROW_FIXED;
    }
    return AddFixedState(terrain);
}

} // namespace

// Mesh types get a built-in row, all others the states of the record, and both ways end in
// FinishStates. Type, flags, position and facing must be set before the call. The battlefield may
// be null.
void CTerrain::InitStates(const CTerrainRectRecord& record, CBattlefield* pBattlefield)
{
    m_pBattlefield = pBattlefield;
    if (m_nType == TERRAIN_TYPE_MESH)
    {
        const SBuiltInRow row = AddBuiltInRow(*this);
        m_nHitPoints = row.nHitPoints;
        // ROW_FIXED has strength -1 and so takes the record's value; ROW_GATE sets 100 whatever
        // the record says.
        m_nStrength = row.nStrength >= 0 ? row.nStrength : record.m_nStrength;
        m_bDestructible = row.bDestructible;
        // Has to come after the destructible flag is set, because FinishStates reads it.
        FinishStates(record);
        return;
    }
    InitDatabaseStates(record);
}

void CTerrain::InitDatabaseStates(const CTerrainRectRecord& record)
{
    // Without a battlefield both sizes count as 0, which only narrows the range check below.
    const int nWidth = m_pBattlefield ? m_pBattlefield->GetWidth() : 0;
    const int nHeight = m_pBattlefield ? m_pBattlefield->GetHeight() : 0;
    for (int k = 0; k < TERRAIN_STATE_COUNT; ++k)
    {
        // State 0 is made even when a broken record lost its flag: every structure reads it.
        if (!record.m_aStates[static_cast<size_t>(k)].m_bPresent && k != 0)
            continue;
        auto pState = std::make_unique<CTerrainState>(k, m_ptPosition, record);
        for (const CRect& rc : pState->m_Footprint)
        {
            // On a field 2000 wide a right edge of 2400 still passes and 2401 is logged. The state
            // is kept either way.
            if (rc.left < -400 || rc.top < -400 || rc.right > nWidth + 400 || rc.bottom > nHeight + 400)
                LOG_Write(LOG_LEVEL_WARNING, "Error loading in terrain state for terrain of type %d\n", m_nType);
        }
        m_apStates[static_cast<size_t>(k)] = std::move(pState);
    }
    m_bDestructible = record.m_bDestructible;
    m_bSolid = record.m_bSolid;
    m_nHitPoints = record.m_nHitPoints;
    m_nStrength = record.m_nStrength;
    FinishStates(record);
    if (!IsDatabaseObject())
        return;
    CRectList shape;
    GetStateShape(shape, -1, 1);
    if (!shape.empty())
    {
        // Only the first rectangle counts. Its centre at (-100, 50) on a field of 1000 by 800
        // gives the point (400, 450).
        const CPt2i point = shape.begin()->GetCenter() + CPt2i(nWidth / 2, nHeight / 2);
        m_FirstExtraPoints.push_back(point);
        m_SecondExtraPoints.push_back(point);
    }
    // Counted after the push, so that the added point is included.
    m_nFirstListCount = static_cast<int>(m_FirstExtraPoints.size());
    m_nSecondListCount = static_cast<int>(m_SecondExtraPoints.size());
    // These three lines override the record's values and the result of FinishStates, so they must
    // stay behind that call.
    m_nHitPoints = 350;
    m_bDestructible = true;
    m_bActive = true;
}

void CTerrain::FinishStates(const CTerrainRectRecord& record)
{
    m_nCurrentState = m_nTargetState = 0;
    const CTerrainState* pFirst = GetState(0);
    // Starting on the last frame lets a state without looping rest at once, while a looping one
    // goes to its first frame at the next update.
    m_nAnimFrame = pFirst ? pFirst->m_nLastFrame : 0;
    // Update does nothing for an inactive structure. One that cannot be destroyed and has only a
    // still state 0 is left out in this way.
    m_bActive = GetState(1) || GetState(2) || m_bDestructible || (pFirst && pFirst->m_bAnimated);
    m_ptReference = record.m_ptReference;
}
