// CDlgRebellion: the message that a person rose against his clan, joining another or founding one.
#pragma once

#include <string>

#include "Engine/DDDialog.h"

constexpr int DIALOG_ID_REBELLION = 101;

class CDlgRebellion : public CDDDialog {
public:
    explicit CDlgRebellion(const char* pszBackgroundPath = "")
        : CDDDialog(pszBackgroundPath, CPt2i(213, 171), -1, DIALOG_ID_REBELLION, false)
    {
    }

    int m_nRebelId = -1;
    int m_nOldFlag = 0;
    int m_nOldColour = -1;
    std::string m_strOldClanName;
    std::string m_strCityName;
    int m_nNewFlag = 62;
    int m_nNewColour = 0;
    std::string m_strNewClanName;
    bool m_bJoined = false;
    std::string m_strMessageKey;
};
