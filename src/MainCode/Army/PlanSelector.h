// CPlanSelector: the formation selectors of the battle plans as tables: for a root id and the army's answers to
// the selectors' tests, the steps the army runs in order.
#pragma once

#include <array>
#include <cstdint>

class CPlanSelector {
public:
    enum EStep : uint8_t {
        STEP_NONE,
        // Advance by the value; the second form only when the divisions are in place (100).
        STEP_ADVANCE,
        STEP_ADVANCE_IN_PLACE,
        // The wing routines: run and hold the high flank, the low flank and the centre.
        STEP_HW,
        STEP_LW,
        STEP_CW,
        STEP_HH,
        STEP_LH,
        STEP_CH,
        // The centre wing once more when the army is well engaged inside its forward zone with a strong centre.
        STEP_PUSH,
        // Switch to the formation of the value.
        STEP_SWITCH,
        // The planned formations' routine: full, reduced and with the range check.
        STEP_FP,
        STEP_FP_REDUCED,
        STEP_FP_RANGE,
        // The anchor step: forward or back by the anchor's distances to the fronts.
        STEP_HOLD,
        STEP_STRIKE_GROUP,
        STEP_ENVELOPMENT,
        STEP_CLEAR_UNDER_ATTACK,
        // The stage phase becomes 1 when it is 0.
        STEP_STAGE_PHASE,
        // The flank choice of the wing table of the value (resolved by Choose, never handed out).
        STEP_WING,
    };
    struct SStep {
        EStep eStep = STEP_NONE;
        int nValue = 0;
    };
    static constexpr int MAX_STEPS = 12;
    struct SSteps {
        std::array<SStep, MAX_STEPS> aSteps{};
        int nCount = 0;
    };

    // The answers a selector asks of the army; each may be asked more than once in a choice.
    class IFacts {
    public:
        virtual ~IFacts() = default;
        // The engagement level is above 0.05.
        virtual bool IsEngaged() = 0;
        // The army's engaged mark (set once, never cleared).
        virtual bool HasEngagedMark() = 0;
        virtual int GetSituation() = 0;
        virtual int GetFrontGap() = 0;
        virtual bool IsCentreStronger(double dFactor) = 0;
        virtual bool IsHighFlankStronger(double dFactor) = 0;
        virtual bool IsLowFlankStronger(double dFactor) = 0;
        virtual float GetOwnShare() = 0;
        virtual int GetTemperament() = 0;
        // The battlefield's width (absolute).
        virtual int GetFieldWidth() = 0;
    };

    // The root id has a selector (the wing and planned formations).
    static bool HasSelector(int nRootId);
    // The steps of the root's selector for the answers; none for a root without one.
    static void Choose(int nRootId, IFacts& facts, SSteps& steps);
    // A short name of the step ("Adv", "Adv?", "HW", ... "to").
    static const char* GetStepLabel(EStep eStep);
};
