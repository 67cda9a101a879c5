// datatool scene billboard|sheet|row: the battle's picture tables.
#include "Commands.h"

int DATATOOL_SceneTables(int, char**)
{
    return DATATOOL_Fail("scene: no such table");
}
