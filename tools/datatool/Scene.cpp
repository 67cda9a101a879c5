// datatool scene: the battle with its scene built without a renderer, and the tables of the battle's pictures.
#include <cstring>

#include "Commands.h"

int DATATOOL_Scene(int argc, char** argv)
{
    if (argc >= 1 && (std::strcmp(argv[0], "billboard") == 0 || std::strcmp(argv[0], "sheet") == 0 ||
                      std::strcmp(argv[0], "row") == 0))
        return DATATOOL_SceneTables(argc, argv);
    return DATATOOL_Fail("scene: not built yet");
}
