// datatool effects: a headless battle of two least armies on a game folder's battlefield with flags, arrows,
// the drum and the weather, printed as one line of counts, draws and the state checksum; and the range of an arc.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ArgParse.h"
#include "Commands.h"
#include "FlagDatabase.h"
#include "EffectsWeather.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Units/BattalionSetup.h"
#include "MainCode/Units/BattleState.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/FormationSet.h"
#include "MainCode/Units/MissileTables.h"
#include "MainCode/Units/OrderInformationList.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"

namespace {

// Plays a small scripted battle on a real battlefield and reduces it to one line that can be
// compared between runs, or hands over to the range and weather subcommands. The main path seeds
// both random streams, loads the flag database and the field, builds the armies and the weather,
// runs the frames and prints the summary. Build relies on what Load read, and the frames rely on
// the armies and missile tables that Build leaves behind. The field ties the steps together: it
// owns the armies, flags, arrows and weather, while the battalions belong to the battle object.
const char* const EFFECTS_USAGE = "usage: datatool effects GAMEFOLDER NAME SEED FRAMES [lite] | "
                          "range ELEVATION SPEED TARGET | weather SEED FRAMES";

// Measured between the armies' centres, so each one stands 600 from the middle of the field.
constexpr int ARMY_DISTANCE = 1200;
// Army 0 splits its 40 into 15 and 15 foot and 10 archers, army 1 into 20 and 20 foot.
constexpr int UNITS_PER_ARMY = 40;
constexpr int ARCHERS = 10;
// Written into the units after their battalion is made; Fire and RaiseDust find the archers by
// this type.
constexpr int ARCHER_TYPE = 6;
// The same speed must be registered for the missile tables, or Fire has no entry to look its
// elevation up in.
constexpr int ARROW_SPEED = 90;
constexpr int ARROW_DAMAGE = 20;
// Arrows of speed 90 reach about 730: the archers stand as a skirmish line this far ahead of their army.
constexpr int ARCHER_ADVANCE = 650;
// Each army's two battalions stand this far north and south of its centre; the archers aim at the northern one.
constexpr int BATTALION_OFFSET = 120;
// A flag takes four such blows, 120 in all, if the run is long enough.
constexpr int FLAG_BLOW = 30;
constexpr int FIRE_INTERVAL = 10;
// Two beats well apart, then two on directly following frames. The results go into m_anDrum by
// index.
constexpr int DRUM_FRAMES[4] = {50, 66, 67, 68};

// argv[0] is the word "range" itself, so three values follow it and argc - 1 is checked.
int RunRange(int argc, char** argv)
{
    long anValues[3] = {};
    if (!DATATOOL_ArgCountIs(argc - 1, 3) || !DATATOOL_ArgLong("ELEVATION", argv[1], -360, 3600, anValues[0]) ||
        !DATATOOL_ArgLong("SPEED", argv[2], 1, 10000, anValues[1]) ||
        !DATATOOL_ArgLong("TARGET", argv[3], -360, 3600, anValues[2]))
        return DATATOOL_Fail("%s", EFFECTS_USAGE);
    // Brings the angle into 0 to 359, also from below zero: -90 gives -90 + 360 = 270, and 450
    // gives 90. Both are vertical and refused next.
    const long nTarget = ((anValues[2] % 360) + 360) % 360;
    if (nTarget == 90 || nTarget == 270)
        return DATATOOL_Fail("a target line of %ld degrees is vertical: no arc meets it", anValues[2]);
    std::printf("range %d\n", CProjectile::ComputeRange(static_cast<int>(anValues[0]), static_cast<int>(anValues[1]),
                                                        static_cast<int>(nTarget)));
    return 0;
}

// Two least armies: each a hand-made division (no formation list: no decision passes) of battalions of
// standing units, two flags behind it; army 0's last battalion is a line of archers ahead of the army.
class CEffectsBattle {
public:
    // Copying is ruled out because the armies, divisions and battalions hold plain pointers into
    // this object and its field.
    CEffectsBattle() = default;
    CEffectsBattle(const CEffectsBattle&) = delete;
    CEffectsBattle& operator=(const CEffectsBattle&) = delete;
    // The battalions take their units out of the field's cells, so they go before the field.
    ~CEffectsBattle()
    {
        // Arrows are created with a pointer to the unit that shot them, so they are cleared while
        // the units still exist.
        m_Field->GetProjectiles().Clear();
        m_Battalions.clear();
    }

    // Returns an empty string on success, otherwise the reason. Must succeed before Build.
    std::string Load(const char* pszName);
    void Build();
    void RunFrame(bool bLite);
    std::string Summary(int nFrames) const;

private:
    void MakeArmy(int nSlot, int nX);
    void AddBattalion(CDivision& division, int nNumber, int nKind, int nUnits, const CPt2i& at);
    void PlantFlags(CArmy& army, int nX);
    void StartWeather();
    void Fire();
    void RaiseDust();
    void Act(int nFrame);

    // Members are destroyed in reverse order, so the formations and the database, declared first,
    // outlive the field and the battalions that were given pointers to them.
    CFormationSet m_Formations;
    CTerrainRectDB m_Database;
    std::unique_ptr<CBattlefield> m_Field = std::make_unique<CBattlefield>();
    // Owns the battalions; the divisions get plain pointers to them.
    std::vector<std::unique_ptr<CBattalion>> m_Battalions;
    COrderInformationList m_Orders;
    // Plain pointers by slot; the field owns the armies once AddArmy has taken them.
    CArmy* m_apArmies[2] = {};
    CPt2i m_ptAim;
    int m_anDrum[4] = {0, 0, 0, 0};
    // Counts arrows actually created, not attempts to shoot. The summary prints it as
    // "projectiles".
    int m_nFired = 0;
};

std::string CEffectsBattle::Load(const char* pszName)
{
    if (std::string reason = DATATOOL_LoadFlagDatabase(m_Database); !reason.empty()) return reason;
    if (!m_Field->Init(pszName)) return "battlefield '" + std::string(pszName) + "' does not load";
    return {};
}

// The battalion is stored in m_Battalions first and then entered in its division by plain pointer,
// so back() is the newest one when MakeArmy changes its units.
void CEffectsBattle::AddBattalion(CDivision& division, int nNumber, int nKind, int nUnits, const CPt2i& at)
{
    CBattalionSetup setup;
    setup.m_nKind = nKind;
    setup.m_nUnits = nUnits;
    setup.m_ptPosition = at;
    setup.m_nFormationId = 1;
    setup.m_pDivision = &division;
    m_Battalions.push_back(std::make_unique<CBattalion>(nNumber, m_Field.get(), &m_Formations, setup));
    division.m_Battalions.Add(m_Battalions.back().get());
}

void CEffectsBattle::PlantFlags(CArmy& army, int nX)
{
    // Army 0 stands in the west and has its flags further west, army 1 further east, so both pairs
    // are on the side away from the enemy.
    const int nBehind = army.m_nSlot == 0 ? -300 : 300;
    for (int i = 0; i < 2; ++i) {
        const CPt2i at(nX + nBehind, m_Field->GetHeight() / 2 + (i == 0 ? -150 : 150));
        // The numbers do not overlap: army 0 gets 0 and 1, army 1 gets 2 and 3.
        auto pFlag = std::make_unique<CFlag>(DATATOOL_FLAG_KINDS[i], army.m_nSlot * 2 + i, at, &army);
        // The record is used without a null check, so both flag kinds must be in the database that
        // Load read.
        pFlag->InitStates(*m_Database.GetRecord(DATATOOL_FLAG_KINDS[i]), m_Field.get());
        army.m_pFlag[i] = pFlag.get();
        // Taken before the move, because the flag is entered in the cells only after the structure
        // list owns it.
        CTerrain* pTerrain = pFlag.get();
        m_Field->GetStructures().Add(std::move(pFlag));
        m_Field->AddStructureToCells(pTerrain);
    }
}

void CEffectsBattle::MakeArmy(int nSlot, int nX)
{
    auto pArmy = std::make_unique<CArmy>(nSlot);
    pArmy->m_nId = nSlot;
    pArmy->m_pBattlefield = m_Field.get();
    // The armies face each other: the western one is set to 90 degrees, the eastern one to 270.
    pArmy->m_Facing.SetAngle(nSlot == 0 ? 90.0f : 270.0f);
    auto pNew = std::make_unique<CDivision>();
    pNew->m_nNumber = 1;
    CDivision& division = pArmy->AddDivision(std::move(pNew));
    const int y = m_Field->GetHeight() / 2;
    const int nArchers = nSlot == 0 ? ARCHERS : 0;
    const int nFoot = UNITS_PER_ARMY - nArchers;
    AddBattalion(division, 0, 0, nFoot / 2, CPt2i(nX, y - BATTALION_OFFSET));
    // Takes the rest instead of a second half, so an odd number of foot would lose nobody.
    AddBattalion(division, 1, 0, nFoot - nFoot / 2, CPt2i(nX, y + BATTALION_OFFSET));
    if (nArchers > 0) {
        AddBattalion(division, 2, 3, nArchers, CPt2i(nX + ARCHER_ADVANCE, y));
        // Works on the battalion just added, so it has to stay directly after the AddBattalion
        // call.
        for (CUnit* pUnit : m_Battalions.back()->m_Units) pUnit->m_nUnitType = ARCHER_TYPE;
    }
    PlantFlags(*pArmy, nX);
    m_apArmies[nSlot] = pArmy.get();
    m_Field->AddArmy(std::move(pArmy));
}

void CEffectsBattle::Build()
{
    // The later weather set, the shots, the blows and the drum beats are all timed by this
    // counter, so it starts from zero.
    B3D_SetFrameCounter(0);
    StartWeather();
    // On a field 4000 wide army 0 stands at 2000 - 600 = 1400 and army 1 at 2600. The archers are
    // then at 2050, about 563 from their aim, which is 550 east and 120 north: within the arrows'
    // reach.
    const int nWest = m_Field->GetWidth() / 2 - ARMY_DISTANCE / 2;
    MakeArmy(0, nWest);
    MakeArmy(1, nWest + ARMY_DISTANCE);
    // Each army is entered in the other's table under its own slot, which needs both to exist.
    m_apArmies[0]->m_apArmies[1] = m_apArmies[1];
    m_apArmies[1]->m_apArmies[0] = m_apArmies[0];
    // Comes after both armies have planted their flags, which are structures in the field's cells.
    m_Field->FinalizeTerrain();
    m_ptAim = CPt2i(nWest + ARMY_DISTANCE, m_Field->GetHeight() / 2 - BATTALION_OFFSET);
    // The speed is added before the tables are built, so that they cover it.
    UNIT_AddMissileSpeed(ARROW_SPEED);
    UNIT_BuildMissileTables();
}

// Rain on the whole field: wind (60, -40), fog 0.0002 with a fifth of the banks out, half the rain; at tick 100
// the fog thickens to 0.0005 and the rain halves.
void CEffectsBattle::StartWeather()
{
    CWeatherParamSet start;
    start.m_ptWind = CPt2i(60, -40);
    start.m_fFogDensity = 0.0002f;
    start.m_fFogBankShare = 0.2f;
    start.m_fPrecipitationShare = 0.5f;
    start.m_nStartTick = 0;
    // Visibility and dimming are computed from the fields above, so these calls come after the
    // fields are set.
    start.ComputeVisibility();
    start.ComputeDimming(CWeatherParams::PRECIPITATION_RAIN);
    auto pLater = std::make_unique<CWeatherParamSet>();
    pLater->CopyFrom(start);
    pLater->m_fFogDensity = 0.0005f;
    pLater->m_fPrecipitationShare = 0.25f;
    pLater->m_nStartTick = 100;
    // The copy brought the first set's results along; they are computed again for the thicker fog
    // and the lighter rain.
    pLater->ComputeVisibility();
    pLater->ComputeDimming(CWeatherParams::PRECIPITATION_RAIN);
    CWeatherParams& weather = m_Field->GetWeatherParams();
    weather.Init(CWeatherParams::PRECIPITATION_RAIN, start, m_Field->GetBounds());
    weather.QueueParameterSet(std::move(pLater));
}

void CEffectsBattle::RaiseDust()
{
    // Runs after each full frame for army 0's living archers, with the unit's index passed along;
    // lite runs skip it.
    for (CUnit* pUnit : m_Field->GetUnits())
        if (pUnit->m_nArmySlot == 0 && pUnit->m_nUnitType == ARCHER_TYPE && pUnit->m_bAlive)
            m_Field->GetWeatherParams().CreateDustEffect(pUnit->m_nIndex, pUnit->GetPosition(), 1.0f, 0.05f, 0, 0,
                                                         1.0f, 1.0f, 0.2f, false);
}

void CEffectsBattle::Fire()
{
    for (CUnit* pUnit : m_Field->GetUnits()) {
        if (pUnit->m_nArmySlot != 0 || pUnit->m_nUnitType != ARCHER_TYPE || !pUnit->m_bAlive) continue;
        const CPt2i from = pUnit->GetPosition();
        // The elevation is looked up for the archer's own distance, so men along the line can
        // shoot at different angles.
        const int nElevation = UNIT_GetMissileElevation(ARROW_SPEED, 0, MATH_GetPointDistance(from, m_ptAim));
        // No elevation reaches the aim from here: this archer skips the shot, and it is not
        // counted.
        if (nElevation == UNIT_NO_ELEVATION) continue;
        // The arrow starts 10 above the unit's height. Its aim is given as an offset from the
        // archer, not as a point on the field.
        m_Field->AddProjectile(std::make_unique<CProjectile>(0, pUnit->m_dHeight + 10.0, ARROW_SPEED, nElevation,
                                                             ARROW_DAMAGE, m_ptAim - from, from, pUnit, nullptr));
        ++m_nFired;
    }
}

void CEffectsBattle::Act(int nFrame)
{
    if (nFrame % FIRE_INTERVAL == 0) Fire();
    const CUnitList& units = m_Field->GetUnits();
    // The blows are credited to the field's first unit, or to nobody when the field has no units.
    CUnit* pAttacker = units.begin() != units.end() ? *units.begin() : nullptr;
    for (int i = 0; i < 2; ++i) {
        // The first flag is hit on frames 10, 20, 30 and 40, the second on 200, 210, 220 and 230.
        const int nFirst = i == 0 ? 10 : 200;
        if (nFrame >= nFirst && nFrame <= nFirst + 30 && (nFrame - nFirst) % 10 == 0)
            m_apArmies[1]->m_pFlag[i]->TakeDamage(FLAG_BLOW, pAttacker);
    }
    // A beat whose frame is not reached keeps its 0 in the summary.
    for (int i = 0; i < 4; ++i)
        if (nFrame == DRUM_FRAMES[i]) m_anDrum[i] = m_apArmies[0]->m_Drum.Beat();
}

void CEffectsBattle::RunFrame(bool bLite)
{
    // The battle frame goes first, so the dust and the scripted acts see the units and the frame
    // counter as it left them.
    BATTLE_RunFrame(*m_Field, m_Orders, !bLite);
    if (!bLite) RaiseDust();
    Act(B3D_GetFrameCounter());
}

std::string CEffectsBattle::Summary(int nFrames) const
{
    int nFlagsDown = 0;
    // Reads both flags of both armies without a null check, so Build must have run. A flag counts
    // as down at zero hit points or less.
    for (const CArmy* pArmy : m_apArmies)
        for (const CFlag* pFlag : pArmy->m_pFlag) nFlagsDown += pFlag->m_nHitPoints <= 0 ? 1 : 0;
    const CWeatherParamSet& weather = m_Field->GetWeatherParams().GetCurrentSet();
    const CProjectileList& projectiles = m_Field->GetProjectiles();
    char line[512];
    std::snprintf(line, sizeof line,
                  "effects frames %d particles %d gust %d,%d visibility %.4f projectiles %d unithits %d "
                  "structurehits %d ground %d flagsdown %d drum %d,%d,%d,%d draws %d crc %08x",
                  nFrames, m_Field->GetWeatherParams().GetActiveParticleCount(), weather.m_ptGust.x,
                  weather.m_ptGust.y, static_cast<double>(weather.m_fVisibility),
                  m_nFired, projectiles.GetEndedCount(CProjectile::HIT_UNIT),
                  projectiles.GetEndedCount(CProjectile::HIT_STRUCTURE), projectiles.GetEndedCount(CProjectile::GROUND),
                  nFlagsDown, m_anDrum[0], m_anDrum[1], m_anDrum[2], m_anDrum[3], MATH_GetRandomDrawCount(),
                  static_cast<unsigned>(BATTLE_GetStateChecksum(*m_Field)));
    return line;
}

} // namespace

int DATATOOL_Effects(int argc, char** argv)
{
    // The subcommand words are tested before argv[0] is taken for a folder, so a game folder with
    // such a name needs a path in front of it.
    if (argc >= 1 && std::strcmp(argv[0], "range") == 0) return RunRange(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "weather") == 0) return DATATOOL_EffectsWeather(argc, argv);
    long nSeed = 0;
    long nFrames = 0;
    if (!DATATOOL_ArgCountIs(argc, 4, 5) || (argc == 5 && !DATATOOL_ArgWord(argv[4], "lite")) ||
        !DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, nSeed) ||
        !DATATOOL_ArgLong("FRAMES", argv[3], 0, 100000, nFrames))
        return DATATOOL_Fail("%s", EFFECTS_USAGE);
    const bool bLite = argc == 5;
    std::error_code error;
    // Entered before Load, which is given no folder of its own.
    std::filesystem::current_path(argv[0], error);
    if (error) return DATATOOL_Fail("game folder '%s' cannot be entered", argv[0]);
    // Both streams get the same seed before the battle is made, so random draws while loading and
    // building repeat as well.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    MATH_SeedRandom(RAND_STREAM_EFFECTS, static_cast<uint32_t>(nSeed));
    CEffectsBattle battle;
    const std::string failure = battle.Load(argv[1]);
    if (!failure.empty()) return DATATOOL_Fail("%s", failure.c_str());
    battle.Build();
    for (long i = 0; i < nFrames; ++i) battle.RunFrame(bLite);
    std::printf("%s\n", battle.Summary(static_cast<int>(nFrames)).c_str());
    // Releases the tables Build made, after the last frame that looks elevations up.
    UNIT_FreeMissileTables();
    return 0;
}
