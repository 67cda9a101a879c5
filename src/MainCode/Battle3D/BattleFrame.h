// The battle's frame counter and the passes of one simulation frame: the battle mode advances the counter
// once per simulation frame; every step that acts in some frames only compares against it.
#pragma once

class CBattlefield;

int B3D_GetFrameCounter();
void B3D_SetFrameCounter(int nFrame);
void B3D_AdvanceFrameCounter();

// The steps of a frame that the battle mode and the developer tools' headless driver each carry out in their
// own way; the passes around them are the same for both.
class CBattleFrameSteps {
public:
    virtual ~CBattleFrameSteps() = default;
    // The weather step.
    virtual void RunWeather(CBattlefield& field) = 0;
    // Every queued order due by the frame counter, in queue order; returns how many were executed.
    virtual int RunDueOrders(CBattlefield& field) = 0;
    // The volleys and the projectiles in flight.
    virtual void RunVolleys(CBattlefield& field) = 0;
    // After the unit pass: what the units launched in it joins the projectiles in flight.
    virtual void TakeOverLaunches(CBattlefield& field) = 0;
};

// One simulation frame, in this order: the frame counter advances; the weather step; every structure's step;
// the due orders, before any army acts; the volleys; the army pass; the division and battalion passes; the
// units' close-to-enemies flags and the unit pass; the launches taken over; the structures turned toward their
// target states. Each pass goes in the field's
// list order. A division made by hand without a formation list, and its battalions, take no pass. Returns
// the due orders executed.
int B3D_RunFrame(CBattlefield& field, CBattleFrameSteps& steps);
// The passes of a frame on their own, for benchmarks: every army's step; the close-to-enemies flags and every
// unit's step.
void B3D_RunArmyPass(CBattlefield& field);
void B3D_RunUnitPass(CBattlefield& field);
