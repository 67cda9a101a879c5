// The forms of datatool plans, chosen by its first argument: each takes the arguments after "plans" and returns the
// exit code.
#pragma once

// plans wing ROUTINE ROOT [level L] [temper T] [absent N,...]: the steps of one call of a wing routine.
int DATATOOL_PlansWing(int argc, char** argv);
// plans ring SITUATION FACING PX PY and plans wheel SITUATION FACING PX PY X Y: the target ring's places and the
// flank wheel's crossing rule.
int DATATOOL_PlansRing(int argc, char** argv);
int DATATOOL_PlansWheel(int argc, char** argv);
// plans GAMEFOLDER MAP SEED FRAMES ROOT: the grown demo battle with army 0 on the battle plans of formation ROOT.
int DATATOOL_PlansRun(int argc, char** argv);
