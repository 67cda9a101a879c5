// CUnit: the damage a unit takes from blows, charges and missiles, a leader's escape, and the credit of a kill:
// tallies, morale rewards, the player's popups and the history record of a fallen commander.
#include <algorithm>
#include <cmath>
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Projectile.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "MainCode/Units/battalion.h"
#include "System/Log.h"

namespace {

// The battalion's tallies are deed counters of its reward record; the army's reward marks its first fallen
// enemy general or division commander in the counter of the battalion's flag.
constexpr int DEED_FIRST_COMMANDER = 1;
constexpr int DEED_DIVISION_COMMANDERS_KILLED = 4;
constexpr int DEED_KILLS = 10;
constexpr int DEED_LEADERS_LOST = 11;
constexpr int DEED_BATTALION_LEADERS_KILLED = 12;
constexpr int DEED_GENERALS_KILLED = 13;
constexpr int POPUP_DIVISION_COMMANDER_KILLED = 44;
constexpr int POPUP_GENERAL_KILLED = 45;
constexpr int SURVIVAL_ABILITY_BIT = 0x100;
constexpr int BULLET_KIND = 2;
// The morale loss for a wound comes only when a hit takes the points from above this value to it
// or below, so later hits do not repeat it.
constexpr int WOUNDED_HIT_POINTS = 25;

// Shared by all units and null until set; RecordFallenCommander then leaves the local name as
// constructed.
CUnit::LocalNameLookup s_pfnLocalName = nullptr;

void AddDeed(CBattalion* pBattalion, int nDeed)
{
    if (pBattalion != nullptr) pBattalion->m_Reward.SetDeed(nDeed, pBattalion->m_Reward.GetDeed(nDeed) + 1);
}

CPerson* DivisionCommander(const CUnit& unit)
{
    return unit.m_pDivision != nullptr ? unit.m_pDivision->m_pCommander : nullptr;
}

} // namespace

void CUnit::SetLocalNameLookup(LocalNameLookup pfnLookup)
{
    s_pfnLocalName = pfnLookup;
}

// Asks only this unit's army for its relation to the other's slot; a unit without an army is
// allied with nobody.
bool CUnit::IsAlliedWith(const CUnit& other) const
{
    return m_pArmy != nullptr && m_pArmy->GetRelation(other.m_nArmySlot) == CArmy::RELATION_FRIEND;
}

int CUnit::GetCommanderSurvival(const CBattalion* pBattalion, bool bAbilityRule)
{
    // The person record keeps no survival value of its own: only the ability bit gives one, and a battalion
    // without a commander has none.
    const CPerson* pCommander = pBattalion != nullptr ? pBattalion->m_pCommander : nullptr;
    // The result is a threshold for the callers' draws. In TakeHit, which draws from 1 to 100, 99
    // lets draws 1 to 98 escape and 0 lets none.
    if (pCommander == nullptr || !bAbilityRule) return 0;
    return (pCommander->GetSpecialAbilityFlags2() & SURVIVAL_ABILITY_BIT) != 0 ? 99 : 0;
}

// Asked only after IsLeader has held. Where the army lets its leaders fall, the army general alone
// still has the escape.
bool CUnit::MayEscapeDeath() const
{
    return m_pArmy == nullptr || !m_pArmy->m_bLeadersMayFall || IsArmyGeneral();
}

// Resolves a blow in order: the angle picks the toughness and block chance, the toughness divides
// the damage, the guard may absorb part, and the rest comes off the hit points. The attacker must
// not be null when the damage is positive. A blow without damage skips all that but still provokes
// a reaction.
bool CUnit::TakeHit(double dDamage, CUnit* pAttacker, bool bNoBlock)
{
    if (m_nHitPoints <= 0) return true;
    const int nOld = m_nHitPoints;
    if (dDamage > 0.0) {
        AddFatigue(4);
        // Facings are compared in sixteenths of a turn. Near 0 both look the same way, so the blow
        // comes from behind; near 8 they are face to face; the rest are flank blows.
        const int d = pAttacker->m_Facing.GetSector16Difference(m_Facing);
        double dDivisor = m_dToughMoving;
        int nBlockChance = 0;
        if (d >= 14 || d <= 2) {
            // The block chance stays 0 here, so a blow from behind is never blocked.
            dDivisor = m_dToughStanding;
            ChangeMorale(-10.0);
        } else if (d >= 7 && d <= 10) {
            dDivisor = m_dToughFighting;
            nBlockChance = GetActionProtection();
        } else {
            // On the flank a protection of 60 leaves a block chance of 30 for mounted units and
            // type 5, and 12 for the others.
            nBlockChance = GetActionProtection() / (IsMountedType() || m_nUnitType == 5 ? 2 : 5);
            ChangeMorale(-5.0);
        }
        if (IsMissileType()) {
            ChangeMorale(-100.0);
            m_dPressure += 50;
        }
        // A figure without toughness (a type without statistics) takes the blow undivided.
        if (!(dDivisor > 0.0)) dDivisor = 1.0;
        dDamage /= dDivisor;
        if (!bNoBlock && RandInt(1, 100) < nBlockChance) {
            const double dBefore = dDamage;
            // The guard is weighted by the toughness but used up by the damage before the block.
            // Damage 60 over a toughness of 2 is 30; a guard of 10 takes off 20, leaving 10, and
            // drops to 0. A result of 0 or less costs no hit points.
            dDamage -= dDivisor * m_dGuard;
            m_dGuard = std::max(0.0, m_dGuard - dBefore);
        }
        if (dDamage > 0.0) {
            // The cap comes before the conversion, because a double beyond the range of int has no
            // defined result there.
            const int n = static_cast<int>(std::min(dDamage, 1e9));
            m_nRecentDamage += n;
            ChangeMorale(-10.0);
            if (m_nHitPoints >= 0) m_nHitPoints -= n;
            if (nOld > 0 && m_nHitPoints <= 0 && IsLeader()) {
                const int r = RandInt(1, 100);
                const int s = GetCommanderSurvival(m_pBattalion, true);
                // The escape must precede the credit below: a leader put back to 1 point is
                // neither counted as a kill nor marked as credited.
                if ((r < s || m_nRecentDamage < s) && MayEscapeDeath()) m_nHitPoints = 1;
            }
            if (m_nHitPoints <= 0 && !m_bKillCredited) {
                CreditDeathTo(*pAttacker);
                m_bKillCredited = true;
            } else if (nOld > WOUNDED_HIT_POINTS && m_nHitPoints <= WOUNDED_HIT_POINTS) {
                ChangeMorale(-30.0);
            }
        }
    }
    // A unit climbing or falling takes the damage but does not react to it.
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) == 0) ReactToAttack(pAttacker);
    return true;
}

// The army's own counter is the guard: once it is set, later commander kills by any of its
// battalions leave the first one's mark alone.
void CUnit::CountLeaderKill(CUnit& killer)
{
    if (!IsArmyGeneral() && !IsDivisionCommander()) return;
    CArmy* pKillerArmy = killer.m_pArmy;
    if (pKillerArmy != nullptr && pKillerArmy->m_Reward.GetDeed(DEED_FIRST_COMMANDER) == 0) {
        if (killer.m_pBattalion != nullptr) killer.m_pBattalion->m_Reward.SetDeed(DEED_FIRST_COMMANDER, 1);
        pKillerArmy->m_Reward.SetDeed(DEED_FIRST_COMMANDER, 1);
    }
}

// Called once per unit, under the guard of m_bKillCredited. The general is tested before the
// division commander throughout, so a unit that is both counts as a general.
void CUnit::CreditDeathTo(CUnit& attacker)
{
    AddDeed(attacker.m_pBattalion, DEED_KILLS);
    ++attacker.m_nKills;
    CountLeaderKill(attacker);
    int nPopup = 0;
    if (IsArmyGeneral() || IsDivisionCommander()) {
        AddDeed(attacker.m_pBattalion, IsArmyGeneral() ? DEED_GENERALS_KILLED : DEED_DIVISION_COMMANDERS_KILLED);
        AddDeed(m_pBattalion, DEED_LEADERS_LOST);
        attacker.ChangeMorale(IsArmyGeneral() ? 500.0 : 300.0);
        if (attacker.m_pArmy != nullptr && attacker.m_pArmy->IsLocalHuman()) {
            nPopup = IsArmyGeneral() ? POPUP_GENERAL_KILLED : POPUP_DIVISION_COMMANDER_KILLED;
            attacker.m_pArmy->AddPopupMessage(nPopup, DivisionCommander(attacker));
        }
    } else if (IsBattalionLeader()) {
        AddDeed(attacker.m_pBattalion, DEED_BATTALION_LEADERS_KILLED);
        attacker.ChangeMorale(100.0);
    } else {
        attacker.ChangeMorale(15.0);
    }
    // nPopup doubles as a condition: it is set only for a local human attacker who felled a
    // general or division commander. Both commanders are checked here because the record
    // dereferences them.
    if (nPopup != 0 && DivisionCommander(*this) != nullptr && DivisionCommander(attacker) != nullptr)
        RecordFallenCommander(attacker);
}

// Both divisions must have a commander, which CreditDeathTo checks beforehand. The record goes to
// the victor and describes the fallen.
void CUnit::RecordFallenCommander(const CUnit& attacker) const
{
    CPerson& victor = *DivisionCommander(attacker);
    CPerson& fallen = *DivisionCommander(*this);
    auto pRecord = std::make_unique<CHistory>();
    if (victor.m_pCampaign != nullptr) {
        CHistory& record = *pRecord;
        // The number is taken before the record joins the list, so it is one above all those
        // already there.
        record.m_nID = victor.m_HistoryRecords.GetHighestID() + 1;
        record.m_Head.m_sName = fallen.GetDisplayName().c_str();
        if (s_pfnLocalName != nullptr) s_pfnLocalName(fallen, record.m_Head.m_sLocalName);
        record.m_Head.m_Date = victor.m_pCampaign->m_CampaignMonth;
        record.m_nHeadPersonID = fallen.m_nId;
        record.m_Head.m_sPortrait = fallen.GetPortraitFileName(true).c_str();
        record.m_Head.m_sDataName = fallen.m_strNameKey;
        record.m_Head.m_nTitle = fallen.m_nIdentity;
        if (const CNation* pNation = fallen.GetNation()) {
            record.m_nHeadNationID = pNation->m_nId;
            record.m_Head.m_nColourID = pNation->m_nColourId;
            record.m_Head.m_sNationName = pNation->GetName();
            record.m_Head.m_nBannerID = pNation->m_nFlagNumber;
        }
    }
    // Until this point the unique_ptr would free the record if a step threw; release hands the
    // bare pointer to the list.
    victor.m_HistoryRecords.PushBack(pRecord.release());
}

// The chance comes from the shooter's skill less the target's protection, then friendship cuts it
// down. The projectile must have a shooter. A miss goes through the same steps with no damage, so
// the battalion is still told and the unit still reacts.
void CUnit::MissileHit(int nDamage, CProjectile* pProjectile)
{
    if (m_nHitPoints <= 0) return;
    CUnit& shooter = *pProjectile->GetShooter();
    // A skill factor of 0.6 against a protection of 20 gives 0.8 - 0.2 = 0.6.
    double p = (shooter.m_dSkillFactor + 1.0) * 0.5 - GetMissileProtection() * 0.01;
    if (IsMountedType()) p *= 0.9;
    p = std::clamp(p, 0.05, 0.95);
    if (m_pArmy != nullptr && m_pArmy->GetRelation(shooter.m_nArmySlot) == CArmy::RELATION_FRIEND) {
        const double g = m_pArmy->GetBattlefieldFactor();
        // A battlefield factor of 1 halves the chance against a friend, and 0 leaves it whole.
        p = p * ((1.0 - g) + 1.0) * 0.5;
        if (shooter.m_pBattalion == m_pBattalion || IsLeader() || IsMissileType()) p = 0.0;
        else if (shooter.m_pDivision == m_pDivision) p *= 0.01;
    }
    // Rounding to whole percents decides the rare hits inside a division: 0.0095 becomes 1, while
    // anything under 0.005 becomes 0 and cannot hit.
    const int nChance = static_cast<int>(std::floor(p * 100.0 + 0.5));
    if (LOG_LEVEL_WARNING >= g_nLogThreshold)
        LOG_Write(LOG_LEVEL_WARNING, "Army %d Hit target:Chance arrow will penetrate:(%d/100)\n",
                  shooter.m_pArmy != nullptr ? shooter.m_pArmy->m_nId : shooter.m_nArmySlot, nChance);
    int nDealt = 0;
    // A chance of 0 (a comrade of the shooter's own battalion) never hits, also on a draw of 0.
    if (RandInt(0, 100) <= nChance && nChance > 0) {
        nDealt = std::max(0, nDamage);
        if (IsLeader() && nDealt < 127) {
            const int L = std::min(m_nAttack, 127);
            // A leader's attack value shields him: at 63 a hit of 20 becomes 64 / 127 * 20,
            // rounded to 10, and at 127 or more nothing is left. Hits of 127 and above are not
            // reduced.
            nDealt = static_cast<int>(std::floor((127 - L) / 127.0 * nDealt + 0.5));
        }
    }
    const int nOld = m_nHitPoints;
    if (m_nHitPoints >= 0) m_nHitPoints -= nDealt;
    if (nOld > 0 && m_nHitPoints <= 0 && IsLeader()) {
        const int r = RandInt(-500, 100);
        // The draw reaches far below 0, so a leader often escapes a missile even with a survival
        // of 0, unlike in TakeHit. Projectiles of the bullet kind allow no escape.
        if (r < GetCommanderSurvival(m_pBattalion, true) && pProjectile->m_nValue != BULLET_KIND && MayEscapeDeath())
            m_nHitPoints = 1;
    }
    if (m_nHitPoints <= 0 && !m_bKillCredited) {
        CreditMissileKillTo(shooter);
        m_bKillCredited = true;
    }
    if (nOld > WOUNDED_HIT_POINTS && m_nHitPoints <= WOUNDED_HIT_POINTS) ChangeMorale(-30.0);
    if (m_pBattalion != nullptr) m_pBattalion->NoteMissileHit(*pProjectile);
    if ((m_nStructureFlags & (UNIT_CLIMBING | UNIT_FALLING)) == 0) ReactToMissile(&shooter);
}

// The shooter gains the same 20 morale whatever the rank of the fallen, and no popup or history
// record follows, unlike in CreditDeathTo.
void CUnit::CreditMissileKillTo(CUnit& shooter)
{
    shooter.ChangeMorale(20.0);
    AddDeed(shooter.m_pBattalion, DEED_KILLS);
    ++shooter.m_nKills;
    CountLeaderKill(shooter);
    if (IsArmyGeneral() || IsDivisionCommander()) {
        AddDeed(shooter.m_pBattalion, IsArmyGeneral() ? DEED_GENERALS_KILLED : DEED_DIVISION_COMMANDERS_KILLED);
        AddDeed(m_pBattalion, DEED_LEADERS_LOST);
    } else if (IsBattalionLeader()) {
        AddDeed(shooter.m_pBattalion, DEED_BATTALION_LEADERS_KILLED);
    }
}
