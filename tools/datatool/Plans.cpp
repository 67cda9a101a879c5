// datatool plans: routes by its first argument to the form that prints a battle-plan routine's choices.
#include <cstring>

#include "Commands.h"
#include "Plans.h"

int DATATOOL_Plans(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "wing") == 0) return DATATOOL_PlansWing(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "ring") == 0) return DATATOOL_PlansRing(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "wheel") == 0) return DATATOOL_PlansWheel(argc, argv);
    return DATATOOL_PlansRun(argc, argv);
}
