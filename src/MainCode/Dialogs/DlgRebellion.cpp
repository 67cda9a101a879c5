// CDlgRebellion: the rebellion's report, laid out line below line from the measured texts, and its voice.
#include "MainCode/Dialogs/DlgRebellion.h"

#include <algorithm>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "Sound/SoundX.h"

namespace {

// Lays out a report about a governor's rebellion and plays the voice that fits its message. The
// constructor does the whole layout in one pass: a piece is created, then measured, and its size
// places the next one, so the order of the statements matters. A text or flag that could not be
// made measures 0, and what follows moves closer. The message key is copied into the box there,
// because SpecificAction picks the voice from it only later.
struct SRebellionVoice {
    const char* pszKey;
    const char* pszFile;
};
const SRebellionVoice REBELLION_VOICES[] = {
    {CDlgRebellion::KEY_JOIN_US, "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_join_us.wav"},
    {CDlgRebellion::KEY_DEFECT_TO_ENEMY, "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_defect_to_enemy.wav"},
    {CDlgRebellion::KEY_JOIN, "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_join.wav"},
    {CDlgRebellion::KEY_DEFECT_TO_NEW, "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_defect_to_new_nation.wav"},
};
const char* const REBELLION_GENERAL_VOICE = "sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg.wav";
constexpr int REBELLION_NAME_FONT = 28;
constexpr int REBELLION_PORTRAIT_ID = 9;
constexpr int REBELLION_ICON_BASE = 20;

// A std::string must not be built from a null pointer, so null becomes an empty string.
std::string RebellionText(const char* psz) { return psz ? psz : ""; }

} // namespace

const char* CDlgRebellion::VoiceFile(const std::string& key)
{
    // The key is a std::string, so == compares the characters and not the addresses.
    for (const SRebellionVoice& voice : REBELLION_VOICES)
        if (key == voice.pszKey) return voice.pszFile;
    return REBELLION_GENERAL_VOICE;
}

CDlgRebellion::CDlgRebellion(CPerson* pGovernor, int nOldFlag, int nOldColour, const char* pszOldClanName,
                             const char* pszCityName, int nNewFlag, int nNewColour, const char* pszNewClanName,
                             bool bJoined, const char* pszBackgroundPath, const char* pszMessageKey)
    : CDDDlgClickableImage(pszBackgroundPath, CPt2i(213, 171)), m_nRebelId(pGovernor ? pGovernor->m_nId : -1),
      m_nOldFlag(nOldFlag), m_nOldColour(nOldColour), m_strOldClanName(RebellionText(pszOldClanName)),
      m_strCityName(RebellionText(pszCityName)), m_nNewFlag(nNewFlag), m_nNewColour(nNewColour),
      m_strNewClanName(RebellionText(pszNewClanName)), m_bJoined(bJoined),
      m_strMessageKey(RebellionText(pszMessageKey))
{
    SetDialogID(DIALOG_ID_REBELLION);
    m_strTextKey = m_strMessageKey;
    int y = 20;
    // A message 40 high starts at 20 and puts the governor label at 20 + 40 + 10 = 70. A message
    // that was left out puts it at 30.
    y += DLG_TextHeight(DLG_NewKeyText(*this, m_ShownKeys, 1001, m_strMessageKey.c_str(), CPt2i(50, y))) + 10;
    // Kept because y runs on down to the portrait, while the right-hand column starts at the
    // governor label's height.
    const int yLabels = y;
    y += DLG_TextHeight(DLG_NewKeyText(*this, m_ShownKeys, 1002, "LOCALTEXT_VRS_WRLD_REBELLIONDLG_GOV_LABEL",
                                       CPt2i(50, y))) + 30;
    if (pGovernor)
        GAME_NewPersonPortraitSprite(*this, *pGovernor, CPt2i(50, y), REBELLION_PORTRAIT_ID, REBELLION_PORTRAIT_ID,
                                     REBELLION_ICON_BASE, REBELLION_ICON_BASE);
    // The clans' rows stand right of the portrait, from the governor label's line down.
    const CTextBlock* pFormer =
        DLG_NewKeyText(*this, m_ShownKeys, 1003, "LOCALTEXT_VRS_WRLD_REBELLIONDLG_FORMER_CLAN_LABEL",
                       CPt2i(150, yLabels));
    int x = 150 + DLG_TextWidthOf(pFormer) + 5;
    // The ids are plate set and sprite 10, flag set and sprite 11, then layers 9 and 10. The
    // lookups of sprite 11 below rely on them and must come after this call.
    DLG_NewBanner(*this, m_nOldColour, m_nOldFlag, {10, 10, 11, 11, 9, 10}, CPt2i(x, yLabels), true);
    const CDDSprite* pOldFlag = GetSprite(11);
    const int nOldHeight = pOldFlag ? pOldFlag->GetHeight() : 0;
    DLG_NewPlainText(*this, 1004, DLG_ClanNameOf(m_strOldClanName), REBELLION_NAME_FONT,
                     CPt2i(x + DLG_FlagWidth(*this, 11) + 5, yLabels));
    // The taller of flag and label sets the row's height: a flag of 30 beside a label of 18 puts
    // the next row 30 + 20 = 50 lower.
    int yRow = yLabels + std::max(nOldHeight, DLG_TextHeight(pFormer)) + 20;
    const CTextBlock* pNewLabel = DLG_NewKeyText(*this, m_ShownKeys, 1005,
                                                 m_bJoined ? "LOCALTEXT_VRS_WRLD_REBELLIONDLG_NEW_CLAN_JOIN_LABEL"
                                                           : "LOCALTEXT_VRS_WRLD_REBELLIONDLG_NEW_CLAN_LABEL",
                                                 CPt2i(150, yRow));
    x = 150 + DLG_TextWidthOf(pNewLabel) + 5;
    // Ids 12 and 13 keep this banner's images apart from the old clan's 10 and 11; the layers can
    // be shared.
    DLG_NewBanner(*this, m_nNewColour, m_nNewFlag, {12, 12, 13, 13, 9, 10}, CPt2i(x, yRow), true);
    const CDDSprite* pNewFlag = GetSprite(13);
    DLG_NewPlainText(*this, 1006, DLG_ClanNameOf(m_strNewClanName), REBELLION_NAME_FONT,
                     CPt2i(x + DLG_FlagWidth(*this, 13) + 5, yRow));
    yRow += std::max(pNewFlag ? pNewFlag->GetHeight() : 0, DLG_TextHeight(pNewLabel)) + 20;
    const CTextBlock* pCastleLabel = DLG_NewKeyText(
        *this, m_ShownKeys, 1007, "LOCALTEXT_VRS_WRLD_REBELLIONDLG_REBELLING_CASTLE_LABEL", CPt2i(150, yRow));
    DLG_NewPlainText(*this, 1008, DLG_CityNameOf(m_strCityName), REBELLION_NAME_FONT,
                     CPt2i(150 + DLG_TextWidthOf(pCastleLabel) + 5, yRow));
}

void CDlgRebellion::SpecificAction()
{
    if (!m_bVoicePlayed) {
        // Set before the sound object is asked for, so a box first run without sound does not
        // start its voice on a later frame.
        m_bVoicePlayed = 1;
        if (CSoundX* pSound = GAME_GetSound()) {
            pSound->NewSound(VoiceFile(m_strMessageKey), VOICE_SOUND_ID);
            pSound->Play(VOICE_SOUND_ID, false, 10000, 10000);
        }
    }
    CDDDlgClickableImage::SpecificAction();
}
