// CArmy: one side of a battle: relations, divisions, division command, morale-event budgets and its frame step.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "MainCode/Battlefield/MoraleDrum.h"
#include "MainCode/Battlefield/PopupMessageDataSet.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"

class CBattlefield;
class CDivision;
class CDivList;
class CFlag;
class COrder;
class CPerson;
class CUnit;

class CArmy {
public:
    static constexpr int RELATION_FRIEND = 1;
    static constexpr int RELATION_ENEMY = 3;
    static constexpr int MAX_DIVISION_ID = 24;

    // Friendly to its own slot, enemy to the others.
    explicit CArmy(int nSlot = 0);
    virtual ~CArmy();
    CArmy(const CArmy&) = delete;
    CArmy& operator=(const CArmy&) = delete;

    // The relation to army slot 0 to 3; 0 for a slot outside them.
    int GetRelation(int nSlot) const { return nSlot >= 0 && nSlot < 4 ? m_anRelations[nSlot] : 0; }
    // The division with the number (0 to 24), or null.
    CDivision* GetDivisionById(int nId) const;
    // Appends the divisions of every army in a slot related to this one as enemy.
    void GetEnemyDivisions(CDivList& out) const;
    // The army's step in every battle frame; true always. An army that no longer takes part does
    // nothing. Without a division in play it is defeated, and it leaves the battle once no division
    // without a special state has its leader alive on the field.
    bool Action();
    // Takes the division (its army set to this one).
    CDivision& AddDivision(std::unique_ptr<CDivision> pDivision);
    const std::vector<std::unique_ptr<CDivision>>& GetDivisions() const { return m_Divisions; }

    // Division command (ArmyCommand.cpp).
    // Every division in play takes the change (with bAllDivisions clear only those without a special state).
    void AdjustMorale(int nChange, bool bAllDivisions);
    // Deletes the division's incoming orders with bClearIncoming; a division neither routed nor in a special
    // state nor retreating (256) takes the order, its target moved to free ground; else the order is deleted.
    // An army not led by a human turns a stand-ground order (128) to a division of class 2 into defence (512).
    void GiveOrderToDivision(CDivision& division, COrder* pOrder, bool bClearIncoming, bool bClearPending,
                             bool bUrgent);
    // Once per division: routed, one division fewer; own divisions in play lose 250, the enemies' gain 125.
    void OnDivisionLost(CDivision& division);
    // The leading unit of battalion 0 of division 0, or null.
    CUnit* GetGeneralUnit(bool bAllowRouted) const;
    // The general's unit of the first enemy slot that has one.
    CUnit* GetEnemyGeneralUnit(bool bAllowRouted) const;
    // The enemy general's position when alive and on the field, else the nearest enemy division's within
    // 100, else PT2I_NONE.
    CPt2i GetEnemyObjectivePoint(const CPt2i& from) const;
    // Sum over the enemy armies of their division counts.
    int GetEnemyDivisionCount() const;
    // Over the divisions not routed: sum of units x weighted morale / sum of units; 0 without units.
    int GetStrengthValue() const;

    // Start values of the three morale-event budgets: a rally in place of a rout (A) for a human-led army,
    // a regroup after losses (C) and a retreat after losses (D). Each division may use one event in a battle;
    // the budgets keep such events rare across the whole army: one rally, two regroups, one retreat.
    static constexpr int DEFAULT_RALLY_BUDGET = 1;
    static constexpr int DEFAULT_REGROUP_BUDGET = 2;
    static constexpr int DEFAULT_RETREAT_BUDGET = 1;
    int m_nRallyBudget = DEFAULT_RALLY_BUDGET;
    int m_nRegroupBudget = DEFAULT_REGROUP_BUDGET;
    int m_nRetreatBudget = DEFAULT_RETREAT_BUDGET;
    int m_nId = 0;
    int m_nSideValue = 0;
    CPerson* m_pGeneral = nullptr;
    COrientation m_Facing;
    CBattlefield* m_pBattlefield = nullptr;
    // Its player is a human (here or across the network).
    bool m_bHuman = false;
    // The current strength over the starting strength, kept by the army's plans.
    float m_fStrengthRatio = 1.0f;
    // Divisions not yet lost.
    int m_nDivisionCount = 0;
    // The two home areas (a division inside one does not regroup) and the army's area.
    CRect m_rcHomeAreas[2] = {CRect(-1000, -1000, -1000, -1000), CRect(-1000, -1000, -1000, -1000)};
    CRect m_rcArea = CRect(-1000, -1000, -1000, -1000);
    // The current army formation's order type per division slot 0 to 11 (-1 none).
    int m_anSlotOrderTypes[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    int m_nSlot = 0;
    // 1 friendly (the own side or an ally), 3 enemy.
    int m_anRelations[4] = {};
    // The armies in the four slots (this one in its own), not owned.
    CArmy* m_apArmies[4] = {};
    // Set on castle battlefields for the armies that are not the castle's side.
    bool m_bBesieger = false;
    // The army of this machine's human player.
    bool m_bLocalHuman = false;
    // The side's civilisation (6 and 9 give the units their statistics).
    int m_nCivilization = 6;
    // The general's leadership x 0.01.
    double m_dGeneralFactor = 0.5;
    // The castle's own side in a castle battle.
    bool m_bCastleGarrison = false;
    // Morale blows the army has taken from its fallen leaders.
    int m_nMoraleBlows = 0;
    // It takes part in the battle.
    bool m_bActive = true;
    bool m_bDefeated = false;
    // The army has met the enemy.
    bool m_bEngaged = false;
    // Once set, only the general may survive a fatal blow.
    bool m_bLeadersMayFall = false;
    // The last stand has been called, once per battle.
    bool m_bLastStandCalled = false;

    // Flags, drum, popups and mean morale (ArmyFlags.cpp, ArmyPopups.cpp).
    // Over the divisions not routed: sum of units x weighted morale / sum of units; 0 without units.
    int GetAverageMorale() const;
    // Neither flag has fallen (or is falling).
    bool AreFlagsStanding() const;
    // The battlefield's local army (this machine's player's), or null (headless battles, replays).
    CArmy* GetLocalArmy() const;
    // Appends a record (type, source, 0, -1, -1, -1) to the army's popup messages.
    void AddPopupMessage(int nType, const CPerson* pSource);
    // The two flags; the battlefield's structure list owns them.
    CFlag* m_pFlag[2] = {nullptr, nullptr};
    // Set while a flag stands; cleared once when both have fallen.
    bool m_bHasFlags = true;
    CMoraleDrum m_Drum;
    // Popup messages for the player; the set owns its records.
    CPopupMessageDataSet m_PopupMessages{true};

    // Sensing (ArmyIntelligence.cpp). Lays out the zones of the battalions in play and the perimeters of the
    // division of the id (-1: every division), then files every living, unrouted unit of the battlefield
    // into the lists of the rectangles that hold it, own or enemy, each list in the unit list's order.
    void UpdateIntelligence(int nDivisionId);
    // The battlefield weather's visibility, cut to hundredths, as last known; the sensing zones reach with it.
    double m_dVisibility = 1.0;

private:
    void CheckForEnd();

    std::vector<std::unique_ptr<CDivision>> m_Divisions;
};
