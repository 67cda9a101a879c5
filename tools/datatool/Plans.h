// The forms of datatool plans, chosen by its first argument: each takes the arguments after "plans" and returns the
// exit code.
#pragma once

// plans wing ROUTINE ROOT [level L] [temper T] [absent N,...]: the steps of one call of a wing routine.
int DATATOOL_PlansWing(int argc, char** argv);
