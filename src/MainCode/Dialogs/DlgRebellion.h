// CDlgRebellion: a governor rose against his clan, joining another or founding one: his portrait, the
// clan he leaves, the clan he joins or founds and the rebelling castle. Its voice plays once, on the first
// frame it is shown. A click closes it.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/EventBoxKit.h"

constexpr int DIALOG_ID_REBELLION = 44;

class CDlgRebellion : public CDDDlgClickableImage {
public:
    static constexpr const char* KEY_JOIN_US = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN_US";
    static constexpr const char* KEY_DEFECT_TO_ENEMY = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY";
    static constexpr const char* KEY_JOIN = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_JOIN";
    static constexpr const char* KEY_DEFECT_TO_NEW = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION";
    static constexpr const char* KEY_NEW = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG";
    static constexpr int VOICE_SOUND_ID = 15;

    // The new clan's flag, colour and name are 62, 0 and "" when founding it failed.
    CDlgRebellion(CPerson* pGovernor, int nOldFlag, int nOldColour, const char* pszOldClanName,
                  const char* pszCityName, int nNewFlag, int nNewColour, const char* pszNewClanName, bool bJoined,
                  const char* pszBackgroundPath, const char* pszMessageKey);

    // The voice of a message key by exact comparison; any other key has the general one.
    static const char* VoiceFile(const std::string& key);

    void SpecificAction() override;

    int m_nRebelId = -1;
    int m_nOldFlag = 0;
    int m_nOldColour = -1;
    std::string m_strOldClanName;
    std::string m_strCityName;
    int m_nNewFlag = DLG_NO_FLAG;
    int m_nNewColour = 0;
    std::string m_strNewClanName;
    bool m_bJoined = false;
    std::string m_strMessageKey;
    uint8_t m_bVoicePlayed = 0;
    CDlgShownKeys m_ShownKeys;
};
