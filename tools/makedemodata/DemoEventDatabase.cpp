// Demo event database: two definitions (one asking with options), a precondition and an action function.
#include <memory>
#include <utility>

#include "DemoData.h"
#include "MainCode/Campaign/EventDatabase.h"
#include "System/File.h"

namespace {

// Fills a CEventDatabase in memory with fixed entries, then has it write itself to one file. The
// event definitions refer to action functions by number, and the function tables filled afterwards
// give such a number its name and description. DEMO_WriteEventDatabase completes both fill steps
// before it opens the file, and each failure leaves through DEMO_Fail.
const char* const EVENT_DATABASE_PATH = "data\\wrld\\event\\wrld_event_db.edb";

// Action 6 adds INT1 gold to castle C1; actions stop at the first -1.
void AddDefinitions(CEventDatabase& database)
{
    auto pAsk = std::make_unique<CEventDefinition>();
    pAsk->m_nId = 3;
    pAsk->m_strName = "TravellerSellsMap";
    pAsk->m_anImmediateActions[0] = 0;
    pAsk->m_nOptionCount = 2;
    // Option 0 runs action 6, the id that AddFunctions registers, so the two numbers must change
    // together.
    pAsk->m_anOptionActions[0][0] = 6;
    pAsk->m_astrOptionResults[0] = "LOCALTEXT_DEMO_EVENTDB3_RESULT1";
    pAsk->m_astrOptionResults[1] = "LOCALTEXT_DEMO_EVENTDB3_RESULT2";
    pAsk->m_strText1 = "LOCALTEXT_DEMO_EVENTDB3_MAIN";
    pAsk->m_bHasDialog = 1;
    database.m_Definitions.Add(std::move(pAsk));

    auto pOrder = std::make_unique<CEventDefinition>();
    pOrder->m_nId = 4;
    pOrder->m_strName = "UnrestInCity";
    pOrder->m_anImmediateActions[0] = 4;
    pOrder->m_strMandatoryAction = "LOCALTEXT_DEMO_EVENTDB4_ACTION";
    database.m_Definitions.Add(std::move(pOrder));
}

// Each function is entered under the same id and name in four tables, which nothing here
// cross-checks. The next free id is set by hand to one past the id used: 1 gives 2, 6 gives 7.
void AddFunctions(CEventDatabase& database)
{
    CPrecondFnInfo precondition;
    precondition.m_nId = 1;
    precondition.m_strName = "ClanIsAtWar";
    precondition.m_strDescription = "The subject's clan is at war with another clan.";
    database.m_PrecondFns.m_Infos.Insert(precondition.m_nId, precondition);
    database.m_PrecondFns.m_NamesToIds.Set("ClanIsAtWar", 1);
    database.m_PrecondFns.m_IdsToNames.Set(1, "ClanIsAtWar");
    database.m_PrecondFns.m_Names.AddString("ClanIsAtWar");
    database.m_PrecondFns.m_nNextId = 2;

    CActionFnInfo action;
    action.m_nActionId = 6;
    action.m_strName = "AddGoldToCastle";
    action.m_strDescription = "Castle C1 gains INT1 gold.";
    database.m_ActionFns.m_Infos.Insert(action.m_nActionId, action);
    database.m_ActionFns.m_NamesToIds.Set("AddGoldToCastle", 6);
    database.m_ActionFns.m_IdsToNames.Set(6, "AddGoldToCastle");
    database.m_ActionFns.m_Names.AddString("AddGoldToCastle");
    database.m_ActionFns.m_nNextId = 7;
}

} // namespace

bool DEMO_WriteEventDatabase()
{
    CEventDatabase database;
    AddDefinitions(database);
    AddFunctions(database);
    CFile file;
    if (!DEMO_PrepareFile(EVENT_DATABASE_PATH) || !file.Open(EVENT_DATABASE_PATH, "wb"))
        return DEMO_Fail("cannot create %s", EVENT_DATABASE_PATH);
    const bool bWritten = database.Write(file);
    // Close comes first in the test so that the file is closed even when Write failed; a failed
    // close counts as a failed write.
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", EVENT_DATABASE_PATH);
    return true;
}
