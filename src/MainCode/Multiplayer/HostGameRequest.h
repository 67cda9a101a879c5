// CHostGameRequest: what the command line asks of the create-game mode (player name and port).
#pragma once

#include "MainCode/BattleSetup/RecordBase.h"

#include <string>

class CHostGameRequest : public CRecordBase {
public:
    // At most 10 and 9 characters (the record's fixed fields hold a zero after them).
    static constexpr size_t MAX_NAME = 10;
    static constexpr size_t MAX_PORT = 9;

    std::u16string m_strPlayerName;
    std::u16string m_strPort;
};
