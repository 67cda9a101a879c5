// The steps of the battle plans' wing routines as data: for each routine and root formation the division, the
// offset from its formation slot, the operation with its arguments and the condition of the row; and the orders.
#pragma once

#include <array>
#include <string>

class CArmy;

// HW, LW, CW push a wing forward; HH, LH, CH hold it back.
enum EWingRoutine { WING_HIGH, WING_LOW, WING_CENTRE, WING_HOLD_HIGH, WING_HOLD_LOW, WING_HOLD_CENTRE };
constexpr int WING_ROUTINE_COUNT = 6;

enum EWingOperation { WING_MOVE, WING_ATTACK, WING_ORDER, WING_SKIRMISH, WING_INTERCEPT_HIGH, WING_INTERCEPT_LOW };

// One order of a wing routine: division n aimed from slot n's place plus the offset (x toward the enemy, y toward
// the high flank). Distances: a move's one; an attack's near distance, attack range and approach range; a
// skirmish's search distance, attack range and near distance; an intercept's one.
struct SWingStep {
    int nDivision = 0;
    int x = 0;
    int y = 0;
    EWingOperation eOperation = WING_MOVE;
    int nSideCode = 0;
    int anDistance[3] = {};
    int nDir8 = 0;
    int nOrderType = 0;
    bool bPickFormation = false;
};

// What the rows' conditions read: the AI level, the temperament and bit n for each division n present (neither
// missing nor routed).
struct SWingState {
    int nAILevel = 1;
    int nTemperament = 1;
    unsigned uPresent = 0;
};

// The steps of one call in order; an intercept step is followed by its fallback step.
struct SWingSteps {
    static constexpr int CAPACITY = 16;
    std::array<SWingStep, CAPACITY> aSteps{};
    int nCount = 0;
};

// HW, LW, CW, HH, LH, CH; the routine of such a name, -1 for none.
const char* WING_GetRoutineName(EWingRoutine eRoutine);
int WING_FindRoutine(const char* pszName);
// The steps of one call of the routine for the root formation: rows picked by their conditions, the steps of
// absent divisions left out (an intercept with its fallback). Root 103 gives the flank routines' general attack
// and the centre holding routine's nine orders; the forward centre routine has no steps for it.
void WING_GetSteps(EWingRoutine eRoutine, int nRootId, const SWingState& state, SWingSteps& steps);
// The step as the tools print it, D:OP:X,Y:S:DIST:DIR:T:P (OP move, attack, order or skirmish; DIST one value or
// three joined by /; - where the operation has no such field); an intercept as D:intercept:high|low:T.
std::string WING_DescribeStep(const SWingStep& step);
// The army's divisions present, as SWingState reads them.
unsigned WING_GetPresentDivisions(const CArmy& army);
// Gives the orders of one call of the routine for the root (ArmyWingOrders.cpp): each step through the division
// order of its operation; a zone intercept searches for a target while it remembers none, runs its fallback step
// when no enemy division stands in the zone, and keeps a target once found for the rest of the battle.
void WING_GiveOrders(CArmy& army, EWingRoutine eRoutine, int nRootId);
