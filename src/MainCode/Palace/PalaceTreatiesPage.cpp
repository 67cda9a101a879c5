// The treaties page: the clans by id in the order of the last sort, their figures, the ranking panel of the
// chosen clan, and the treaties dialog for it.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Engine/DDImageSet.h"
#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Palace/PalaceKit.h"
#include "MainCode/Palace/PalacePageObjects.h"
#include "MainCode/Palace/PalaceTreaties.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/WorldMap/WrldPanelTexts.h"
#include "System/Log.h"

namespace palace_treaties_page {

using WrldPanelTexts::NumberText;

constexpr int TITLE_TEXT = 1086;
constexpr int COUNT_TEXT = 1087;
constexpr int HEADER_FIRST = 7353173;
// Subtracted from a header's sprite id to get its label's id: header 0 gives 7353173 - 5975776 =
// 1377397, header 4 gives 1377401.
constexpr int HEADER_LABEL_OFFSET = 5975776;
// A row's sprite id is this plus the clan id, not the row number: clan 5 has sprite 203054
// wherever it is sorted. OnPress subtracts the base to find the clan again.
constexpr int ROW_BASE = 203049;
constexpr int RANKING_BACKGROUND = 7503183;
// Zero is a real sprite id here, so an id of 0 must not be read as "no sprite".
constexpr int MAKE_TREATY_BUTTON = 0;
constexpr int ROW_LAYER = 12;
// The ranking panel's words, over its background and the partners' flags.
constexpr int RANKING_TEXT_LAYER = ROW_LAYER + 1;
// Texts of the rows (base + clan id x 8 + column) and of the ranking panel (base + line).
constexpr int ROW_TEXT_BASE = 8000000;
// The ranking texts, partners' names included, lie between this and RANKING_LABEL_BASE + 21, and
// loops switch that whole range. A new text of the panel needs an id inside it.
constexpr int RANKING_TEXT_BASE = 8100000;
constexpr int RANKING_LABEL_BASE = 8100100;
// The ranking panel's flag of the chosen clan over its crest; a row's mini flag and its head's tiny portrait
// (+ clan id).
constexpr int RANKING_FLAG = 7503184;
constexpr int RANKING_CREST = 7503185;
// The panel's origin (its background's corner and (50, 40)); the allies' and enemies' lines (+ slot 0-5).
const CPt2i RANKING_ORIGIN(624 + 50, 4 + 40);
constexpr int RANKING_PARTNER_TEXT = 8100030;
constexpr int RANKING_PARTNER_FLAG = 7503186;
constexpr int ROW_FLAG_BASE = 8050000;
constexpr int ROW_PORTRAIT_BASE = 8060000;
// A clan's mini flag picture (+ clan id), clear of every picture the palace loads under a fixed id.
constexpr int MINI_FLAG_SET = 8070000;

struct SHeader {
    int nSetId;
    const char* pszPath;
    const char* pszLabel;
    const char* pszTooltip;
};
// In column order, which the sort columns of CPalaceClanList and the values in FillRow share.
// Columns 3 and 4 use the same picture and set id.
constexpr SHeader HEADERS[5] = {
    {153152, "images\\cmn\\cmn_btn_264.bmp", "LOCALTEXT_VRS_PALACE_TREATYMODE_NATION_NAME", "LOCALTEXT_VRS_TOOLTIP_NATION_NAME"},
    {153153, "images\\cmn\\cmn_btn_172.bmp", "LOCALTEXT_VRS_PALACE_TREATYMODE_RULERS_NAME", "LOCALTEXT_VRS_TOOLTIP_RULER_NAME"},
    {153167, "images\\wrld\\dlgPalace_btn_TreatyMode_numCities.bmp", "LOCALTEXT_VRS_PALACE_TREATYMODE_NUM_CITIES",
     "LOCALTEXT_VRS_TOOLTIP_NUM_CITIES"},
    {153168, "images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp", "LOCALTEXT_VRS_PALACE_TREATYMODE_NUM_GENS",
     "LOCALTEXT_VRS_TOOLTIP_NUM_GENS"},
    {153168, "images\\wrld\\dlgPalace_btn_TreatyMode_numArmies.bmp", "LOCALTEXT_VRS_PALACE_TREATYMODE_NUM_ARMIES",
     "LOCALTEXT_VRS_TOOLTIP_NUM_ARMIES"},
};

// The panel's labels: text index, x and y offset from the panel's origin (y from the flag's foot).
struct SRankingLine {
    int nTextIndex;
    int dy;
};
// The first three lines carry a value. The last two head the allies and enemies, and the step from
// 60 to 127 leaves room for three partner lines of 20 pixels.
constexpr SRankingLine RANKING_LINES[5] = {{2735, 0}, {4045, 20}, {4046, 40}, {2736, 60}, {2737, 127}};
constexpr int TROOP_LABELS[6] = {4026, 4027, 4028, 4029, 4030, 4031};
// Fixed heights in the dialog: unlike the lines above, the troops do not move with the height of
// the clan's flag.
constexpr int TROOP_Y[6] = {392, 413, 434, 452, 472, 493};

// Turns each char into one UTF-16 unit without decoding, which fits ASCII text such as numbers and
// plain names.
std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The page draws from the palace's focus clan and first visible row and from its own id list.
// Build creates the fixed sprites and texts hidden; Show refreshes and switches them, and row
// objects are made when a clan first scrolls into view. OnPress chooses a clan or marks a button
// as pressed, and OnClick acts on that mark by sorting or opening the treaties dialog. OnAnswer
// applies the dialog's result and has the page drawn again.
class CPalaceTreatiesPage : public CPalacePage {
public:
    explicit CPalaceTreatiesPage(CDDDlgPalace& palace) : CPalacePage(palace), m_Boxes(palace) {}

    void Build() override
    {
        if (CCampaignData* pCampaign = m_palace.GetCampaign()) m_Clans.Build(*pCampaign);
        // The count stands 10 pixels right of the title's words.
        const CTextBlock* pTitle = PALACE_NewIndexText(m_palace, TITLE_TEXT, 3549, PALACE_SMALL_FONT, CPt2i(22, 385));
        // Title words 80 pixels wide put the count at 22 + 80 + 10 = 112; without a title it
        // stands at 32.
        const int nCountX = 22 + (pTitle && pTitle->GetText() ? DLG_TextWidth(PALACE_SMALL_FONT, pTitle->GetText()) : 0) + 10;
        PALACE_ShowText(m_palace.GetText(TITLE_TEXT), false);
        PALACE_ShowText(m_palace.NewText(COUNT_TEXT, PALACE_SMALL_FONT, u"", CPt2i(nCountX, 385)), false);
        int x = 22;
        for (int i = 0; i < 5; ++i) {
            const SHeader& header = HEADERS[i];
            // The set is looked up before the file is loaded, since its id may already be in use,
            // as with the two columns that share one.
            CDDSprite* pHeader = m_palace.GetImageSet(header.nSetId)
                                     ? m_palace.NewSprite2(m_palace.GetImageSet(header.nSetId), HEADER_FIRST + i, x, 406, ROW_LAYER)
                                     : m_palace.NewSprite3(header.pszPath, header.nSetId, HEADER_FIRST + i, 1, 2, x, 406,
                                                           ROW_LAYER, true);
            if (!pHeader) continue;
            PALACE_AttachKeyLabel(*pHeader, header.pszLabel, HEADER_FIRST + i - HEADER_LABEL_OFFSET,
                                  PALACE_SMALL_FONT, PALACE_HEADER_LABEL_DY);
            PALACE_AttachTooltip(m_palace, *pHeader, header.pszTooltip);
            pHeader->SetVisible(false);
            // The headers stand edge to edge by their real widths. One that could not be made is
            // skipped above and leaves no gap.
            x = pHeader->GetX() + pHeader->GetWidth();
        }
        if (CDDSprite* pUp = m_palace.NewSprite2(m_palace.GetImageSet(151565), CDDDlgPalace::CLAN_ARROW_UP, 203, 669, ROW_LAYER)) {
            pUp->SetVisible(false);
            // Made only when the up arrow exists, as its place is taken from that arrow's right
            // edge.
            if (CDDSprite* pDown = m_palace.NewSprite2(m_palace.GetImageSet(151566), CDDDlgPalace::CLAN_ARROW_DOWN,
                                                       pUp->GetX() + pUp->GetWidth(), 669, ROW_LAYER))
                pDown->SetVisible(false);
        }
        if (CDDSprite* pPanel = m_palace.NewSprite3("images\\wrld\\dlgPalace_rankingInterface.bmp", 153166,
                                                    RANKING_BACKGROUND, 1, 1, 624, 4, 10, true))
            pPanel->SetVisible(false);
        if (CDDSprite* pButton = m_palace.NewSprite3("images\\wrld\\dlgPalace_btn_makeTreaty.bmp", 153170,
                                                     MAKE_TREATY_BUTTON, 1, 2, 874, 654, 5, true))
            pButton->SetVisible(false);
        BuildRankingTexts();
    }

    int GetRowCount() const override { return m_Clans.GetCount(); }

    void Show(bool bVisible, bool bKeepMapMode) override
    {
        (void)bKeepMapMode;
        // A request to show while another page is current becomes a request to hide, so a late
        // refresh cannot draw over that page.
        const bool bCurrent = m_palace.GetCurrentPage() == PALACE_PAGE_TREATIES || !bVisible;
        const bool bShown = bVisible && bCurrent;
        // Must run before ShowRows, which reads the selection to highlight the chosen row.
        SyncSelection();
        for (int nId : {RANKING_BACKGROUND, CDDDlgPalace::CLAN_ARROW_UP, CDDDlgPalace::CLAN_ARROW_DOWN})
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
        for (int i = 0; i < 5; ++i)
            if (CDDSprite* pHeader = m_palace.GetSprite(HEADER_FIRST + i)) pHeader->SetVisible(bShown);
        // Without a focus clan there is nobody to treat with, so the button stays hidden.
        if (CDDSprite* pButton = m_palace.GetSprite(MAKE_TREATY_BUTTON))
            pButton->SetVisible(bShown && m_palace.m_nFocusClan >= 0);
        PALACE_ShowText(m_palace.GetText(TITLE_TEXT), bShown);
        if (CTextBlock* pCount = m_palace.GetText(COUNT_TEXT)) {
            pCount->SetText(NumberText("%d", m_Clans.GetCount()).c_str());
            PALACE_ShowText(pCount, bShown);
        }
        ShowRows(bShown);
        ShowRanking(bShown);
    }

    void OnPress(const CPt2i& pt, MSG_WPARAM /*nKeys*/, bool /*bNoTabTook*/) override
    {
        CDDSprite* pHit = m_palace.GetSpriteAtPoint(pt, false);
        if (!pHit) return;
        const int nId = pHit->GetID();
        const int nClanId = nId - ROW_BASE;
        // The range test sorts out other sprites, and the list must also know the clan. The
        // make-treaty button, id 0, gives -203049 and fails the first test.
        if (nClanId >= 0 && nClanId <= CDDDlgPalace::MAX_CLAN_ID && m_Clans.GetRowOfClan(nClanId) >= 0) {
            m_palace.m_Selection.clear();
            m_palace.m_Selection.push_back(m_Clans.GetRowOfClan(nClanId));
            m_palace.FocusClan(nClanId);
            // Redraws everything, because the highlight, the button and the ranking panel depend
            // on the focus clan.
            Show(true, true);
            return;
        }
        // A press only switches the picture to column 1. That column is the mark OnClick looks for
        // on release, so no other state is kept.
        if ((nId >= HEADER_FIRST && nId < HEADER_FIRST + 5) || nId == MAKE_TREATY_BUTTON ||
            nId == CDDDlgPalace::CLAN_ARROW_UP || nId == CDDDlgPalace::CLAN_ARROW_DOWN)
            pHit->SetCol(1);
    }

    void OnClick(const CPt2i& pt) override
    {
        m_palace.ReleaseListArrows(CDDDlgPalace::CLAN_ARROW_UP, CDDDlgPalace::CLAN_ARROW_DOWN);
        for (int i = 0; i < 5; ++i) {
            CDDSprite* pHeader = m_palace.GetSprite(HEADER_FIRST + i);
            // Column 1 means the press began on this header. It is reset even when the list is
            // empty and nothing is sorted.
            if (!pHeader || pHeader->GetCol() != 1) continue;
            pHeader->SetCol(0);
            if (m_Clans.GetCount() > 0) Sort(i);
        }
        CDDSprite* pButton = m_palace.GetSprite(MAKE_TREATY_BUTTON);
        if (pButton && pButton->GetCol() == 1) {
            pButton->SetCol(0);
            // Releasing away from the button cancels the press, so the dialog opens only when the
            // press also ends on it.
            if (pButton->ContainsPoint(pt, true)) MakeTreaty();
        }
    }

    bool OnAnswer(CDDDialog& child) override
    {
        // False means the answer was not this page's. From here on the result is true, even when
        // there is nothing to apply.
        if (child.GetDialogID() != 52) return false;
        const auto* pTreaties = dynamic_cast<const CDDDlgTreaties*>(&child);
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (!pTreaties || !pCampaign) return true;
        // Passes the ids stored by MakeTreaty, not pointers; clan and negotiator are looked up
        // afresh and may be gone by now.
        PALACE_AnswerTreaties(*pCampaign, m_Boxes, m_nTreatyClan, m_nNegotiatorId, pTreaties->m_bNegotiatorLost != 0,
                              pTreaties->m_bNegotiatorUsed != 0);
        // Focus returns to the player's own clan, or to none, before ShowPage, because the page
        // draws from the focus.
        m_palace.FocusClan(m_palace.m_pPlayerNation ? m_palace.m_pPlayerNation->m_nId : -1);
        m_palace.ShowPage(true, true);
        return true;
    }

private:
    // The chosen row is the focus clan's, wherever a sort or the map put it.
    void SyncSelection()
    {
        // The selection holds one row or none: a focus clan that is not in the list gives -1 and
        // leaves it empty.
        const int nRow = m_Clans.GetRowOfClan(m_palace.m_nFocusClan);
        m_palace.m_Selection.clear();
        if (nRow >= 0) m_palace.m_Selection.push_back(nRow);
    }

    void Sort(int nColumn)
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (!pCampaign) return;
        const CWaitCursor wait;
        // Takes the old rows off the screen before the order changes beneath them.
        ShowRows(false);
        // Turned before use, and all start false: the first click on a column sorts ascending, the
        // second descending. Each column remembers its own direction.
        m_abSortUp[nColumn] = !m_abSortUp[nColumn];
        // The returned row is not needed, since Show finds the focus clan's row again through
        // SyncSelection.
        m_Clans.Sort(*pCampaign, nColumn, m_abSortUp[nColumn], m_palace.m_nFocusClan);
        m_nSortColumn = nColumn;
        Show(true, true);
    }

    void MakeTreaty()
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        // One child dialog at a time: a second request while one is open is dropped.
        if (!pCampaign || m_palace.GetChild()) return;
        CPerson* pNegotiator = nullptr;
        // Anything but 0 means no dialog: the player's own clan, whose message has been shown, or
        // no such clan.
        if (PALACE_CheckMakeTreaty(*pCampaign, m_Boxes, m_palace.m_nFocusClan, &pNegotiator) != 0) return;
        // Both ids are kept for OnAnswer, as the focus clan may have changed by then. A negotiator
        // id of -1 makes PALACE_AnswerTreaties return at once.
        m_nTreatyClan = m_palace.m_nFocusClan;
        m_nNegotiatorId = pNegotiator ? pNegotiator->m_nId : -1;
        m_palace.SetChildDialog(std::make_unique<CDDDlgTreaties>(m_palace.m_pPlayerNation,
                                                                 pCampaign->m_NationList.FindByID(m_nTreatyClan),
                                                                 pNegotiator, pCampaign, nullptr, true, true,
                                                                 CPt2i(-1, -1)));
    }

    void ShowRows(bool bShown)
    {
        // Sprites and texts belong to clans, not to places on the screen. After a scroll or sort,
        // other clans are in view, and the earlier ones would stay drawn if they were not hidden
        // here.
        for (int nId : m_ShownRows) ShowRow(nId, false);
        m_ShownRows.clear();
        CCampaignData* pCampaign = m_palace.GetCampaign();
        if (!bShown || !pCampaign) return;
        // The rows hang from the first header's lower left corner; the fixed numbers serve when
        // that header could not be made.
        const CDDSprite* pHeader = m_palace.GetSprite(HEADER_FIRST);
        const int x0 = pHeader ? pHeader->GetX() : 22;
        const int y0 = pHeader ? pHeader->GetY() + pHeader->GetHeight() : 430;
        const int nFirst = m_palace.m_nFirstVisibleRow;
        for (int i = nFirst; i < m_Clans.GetCount() && i < nFirst + CDDDlgPalace::VISIBLE_ROWS; ++i) {
            CNation* pClan = m_Clans.GetClan(*pCampaign, i);
            // A clan that is gone is skipped while i goes on, so its place stays empty and the
            // rows below do not move up. The id range keeps sprite ids inside the block that
            // OnPress recognises.
            if (!pClan || pClan->m_nId < 0 || pClan->m_nId > CDDDlgPalace::MAX_CLAN_ID) continue;
            // Reused when the clan has been in view before, hence the position and highlight are
            // set anew below.
            CDDSprite* pRow = m_palace.GetSprite(ROW_BASE + pClan->m_nId);
            if (!pRow)
                pRow = m_palace.NewSprite3("images\\cmn\\cmn_info_slot.bmp", 19, ROW_BASE + pClan->m_nId, 1, 2, x0, y0,
                                           ROW_LAYER, true);
            if (!pRow) continue;
            // Counted from the first visible row: with nFirst 3, list row 5 stands two row heights
            // below the headers.
            pRow->SetPosition(x0, y0 + (i - nFirst) * pRow->GetHeight());
            const bool bSelected = std::find(m_palace.m_Selection.begin(), m_palace.m_Selection.end(), i) !=
                                   m_palace.m_Selection.end();
            pRow->SetCol(bSelected ? 1 : 0);
            FillRow(*pClan, *pRow);
            // Recorded so that the next call can hide exactly these rows.
            m_ShownRows.push_back(pClan->m_nId);
        }
    }

    void FillRow(CNation& clan, const CDDSprite& row)
    {
        // Counted anew at each drawing, so changes in the campaign appear with the next Show.
        const SPalaceClanFigures figures = PALACE_GetClanFigures(clan);
        CPerson* pHead = clan.GetPersonInCharge(true);
        // The clan's name as its name text (the stored name where the texts hold none).
        std::u16string name = WrldPanelTexts::ClanName(&clan);
        if (name.empty()) name = Widen(clan.m_strName.GetText());
        const std::u16string values[5] = {
            name, pHead ? pHead->GetDisplayName() : std::u16string(),
            NumberText("%d", figures.nCities), NumberText("%d", figures.nGenerals), NumberText("%d", figures.nArmies)};
        for (int k = 0; k < 5; ++k) {
            const CDDSprite* pHeader = m_palace.GetSprite(HEADER_FIRST + k);
            // The name after the mini flag, the head's name after his tiny portrait.
            const int x = (pHeader ? pHeader->GetX() : row.GetX() + 100 * k) + (k == 0 ? 20 : k == 1 ? 45 : 5);
            // Eight ids a clan for five columns, so neighbours cannot collide: clan 3, column 2 is
            // 8000000 + 24 + 2 = 8000026.
            const int nId = ROW_TEXT_BASE + clan.m_nId * 8 + k;
            CTextBlock* pText = m_palace.GetText(nId);
            if (!pText) pText = m_palace.NewText(nId, 28, u"", CPt2i(x, row.GetY() + 4));
            if (!pText) continue;
            pText->SetText(values[k].c_str());
            // An existing text still stands where its clan was last drawn, so it is moved along
            // with the row.
            pText->SetPosition(x, row.GetY() + 4);
            pText->SetLayer(ROW_LAYER + 1);
            // Only the name is shortened. It starts 20 pixels in, after the mini flag, so a header
            // 120 wide leaves it 100.
            if (k == 0 && pHeader) GAME_FitTextWithEllipsis(*pText, pHeader->GetWidth() - 20, -1, 3);
            PALACE_ShowText(pText, true);
        }
        ShowRow(clan.m_nId, true);
        DecorateRow(clan, row);
    }

    void ShowRow(int nClanId, bool bShown)
    {
        // Row, flag and portrait are switched together. Some may not have been made yet, so a
        // missing sprite is passed over.
        for (int nId : {ROW_BASE + nClanId, ROW_FLAG_BASE + nClanId, ROW_PORTRAIT_BASE + nClanId})
            if (CDDSprite* pSprite = m_palace.GetSprite(nId)) pSprite->SetVisible(bShown);
        for (int k = 0; k < 5; ++k) PALACE_ShowText(m_palace.GetText(ROW_TEXT_BASE + nClanId * 8 + k), bShown);
    }

    void BuildRankingTexts()
    {
        const CPt2i origin = RANKING_ORIGIN;
        for (int i = 0; i < 5; ++i) {
            // The 60 equals ShowRanking's 25 for a missing flag picture plus its 35. These are
            // starting places; ShowRanking moves the lines to suit the real flag.
            PALACE_NewIndexText(m_palace, RANKING_LABEL_BASE + i, RANKING_LINES[i].nTextIndex, 28,
                                CPt2i(origin.x, origin.y + 60 + RANKING_LINES[i].dy));
            m_palace.NewText(RANKING_TEXT_BASE + i, 28, u"", CPt2i(origin.x + 210, origin.y + 60 + RANKING_LINES[i].dy));
        }
        for (int i = 0; i < 6; ++i) {
            // Troop labels take ids base + 10 to 15, clear of the five lines' 0 to 4 and of the
            // partners' 30 to 35. Their values use the same offsets from the text base.
            PALACE_NewIndexText(m_palace, RANKING_LABEL_BASE + 10 + i, TROOP_LABELS[i], 28, CPt2i(680, TROOP_Y[i] - 1));
            m_palace.NewText(RANKING_TEXT_BASE + 10 + i, 28, u"", CPt2i(820, TROOP_Y[i]));
        }
        PALACE_NewIndexText(m_palace, RANKING_LABEL_BASE + 20, 4024, 28, CPt2i(644, 371));
        PALACE_NewIndexText(m_palace, RANKING_LABEL_BASE + 21, 4025, 28, CPt2i(820, 371));
        // Walks the whole id range, gaps included, so ids without a text must be skipped.
        for (int nId = RANKING_TEXT_BASE; nId <= RANKING_LABEL_BASE + 21; ++nId)
            if (CTextBlock* pText = m_palace.GetText(nId)) {
                pText->SetLayer(RANKING_TEXT_LAYER);
                PALACE_ShowText(pText, false);
            }
    }

    void ShowRanking(bool bShown)
    {
        CCampaignData* pCampaign = m_palace.GetCampaign();
        const CNation* pClan = pCampaign ? pCampaign->m_NationList.FindByID(m_palace.m_nFocusClan) : nullptr;
        const CNation* pPlayer = m_palace.m_pPlayerNation;
        // From here bShown also means that the focus clan exists, which the code after the early
        // return relies on.
        bShown = bShown && pClan;
        // This switches on the partners' names too, as their ids lie in the range. ShowPartner has
        // to run afterwards to hide the unused ones.
        for (int nId = RANKING_TEXT_BASE; nId <= RANKING_LABEL_BASE + 21; ++nId) PALACE_ShowText(m_palace.GetText(nId), bShown);
        ShowRankingFlag(bShown ? pClan : nullptr);
        if (!bShown) {
            // The partners' flags are sprites outside the text range, so they need hiding on their
            // own.
            for (int nSlot = 0; nSlot < 6; ++nSlot)
                if (CDDSprite* pFlag = m_palace.GetSprite(RANKING_PARTNER_FLAG + nSlot)) pFlag->SetVisible(false);
            return;
        }
        char szRelation[32];
        // The relation is the player's towards the clan, and 0 when there is no player clan. Even
        // the longest int gives 17 characters, well inside the buffer.
        std::snprintf(szRelation, sizeof szRelation, "%d / 100", pPlayer ? pPlayer->GetRelation(pClan) : 0);
        const std::u16string values[3] = {Widen(szRelation),
                                          NumberText("%d", pPlayer ? pPlayer->CountMarriageTiesWith(pClan) : 0),
                                          NumberText("%d", pClan->m_nImperialFavour)};
        // The lines start under the flag: its height and 35 below the panel's origin.
        const CDDImageSet* pFlagSet = m_palace.GetClanFlagSet(*pClan);
        // A flag 40 pixels high puts the first line at 44 + 40 + 35 = 119; without a flag picture
        // it is at 104.
        const CPt2i origin(RANKING_ORIGIN.x, RANKING_ORIGIN.y + (pFlagSet ? pFlagSet->GetCellHeight() : 25) + 35);
        for (int i = 0; i < 5; ++i) {
            if (CTextBlock* pLabel = m_palace.GetText(RANKING_LABEL_BASE + i))
                pLabel->SetPosition(origin.x, origin.y + RANKING_LINES[i].dy);
            CTextBlock* pText = m_palace.GetText(RANKING_TEXT_BASE + i);
            if (!pText) continue;
            pText->SetPosition(origin.x + 210, origin.y + RANKING_LINES[i].dy);
            // There are five lines but three values, so i must be checked before values is
            // indexed.
            pText->SetText(i < 3 ? values[i].c_str() : u"");
        }
        // Allies and enemies, at most three each, one a line with its mini flag.
        for (int k = 0; k < 2; ++k) {
            // First the allies, relation flag 16, then the enemies, flag 1.
            const std::vector<int> partners = PALACE_GetClanPartners(*pCampaign, *pClan, k == 0 ? 16 : 1);
            // All three places are visited even when fewer partners exist: a null partner clears
            // what the previously chosen clan left there.
            for (int j = 0; j < 3; ++j) {
                const CNation* pPartner = j < static_cast<int>(partners.size())
                                              ? pCampaign->m_NationList.FindByID(partners[static_cast<size_t>(j)])
                                              : nullptr;
                // Allies start 5 pixels below their label, at 65 against 60, and enemies at 132
                // against 127; the third ally is at 65 + 40 = 105.
                const CPt2i at(origin.x + 166, origin.y + (k == 0 ? 65 : 132) + 20 * j);
                // Slots 0 to 2 are allies and 3 to 5 enemies, so the second enemy has slot 4.
                ShowPartner(k * 3 + j, pPartner, at, at.x - (k == 0 ? 25 : 27));
            }
        }
        const auto troops = PALACE_GetClanTroops(*pClan);
        for (int i = 0; i < 6; ++i)
            if (CTextBlock* pText = m_palace.GetText(RANKING_TEXT_BASE + 10 + i))
                pText->SetText(NumberText("%d", troops[static_cast<size_t>(i)]).c_str());
    }

    // A line of the allies or enemies: the clan's name and its mini flag left of it (none: both hidden).
    void ShowPartner(int nSlot, const CNation* pPartner, const CPt2i& at, int nFlagX)
    {
        CTextBlock* pName = m_palace.GetText(RANKING_PARTNER_TEXT + nSlot);
        // Made when a partner first needs the slot; an unused slot never gets a text.
        if (!pName && pPartner) pName = m_palace.NewText(RANKING_PARTNER_TEXT + nSlot, 28, u"", at);
        if (pName) {
            pName->SetLayer(RANKING_TEXT_LAYER);
            pName->SetText(pPartner ? Widen(pPartner->m_strName.GetText()).c_str() : u"");
            // Set each time, because the lines shift with the height of the chosen clan's flag.
            pName->SetPosition(at.x, at.y);
        }
        PALACE_ShowText(pName, pPartner != nullptr);
        CDDSprite* pFlag = m_palace.GetSprite(RANKING_PARTNER_FLAG + nSlot);
        CDDImageSet* pSet = pPartner ? MiniFlagSet(*pPartner) : nullptr;
        if (!pFlag && pSet) pFlag = m_palace.NewSprite2(pSet, RANKING_PARTNER_FLAG + nSlot, nFlagX, at.y, ROW_LAYER);
        if (!pFlag) return;
        if (pSet) {
            // The sprite belongs to the slot and not to a clan, so its picture must be changed for
            // each new partner.
            pFlag->SetImageSet(pSet);
            pFlag->SetPosition(nFlagX, at.y);
        }
        pFlag->SetVisible(pSet != nullptr);
    }

    // A clan's mini flag picture (two cells, flag 62 when it has none), loaded at first use.
    CDDImageSet* MiniFlagSet(const CNation& clan)
    {
        // Keeps the picture ids inside the block above MINI_FLAG_SET.
        if (clan.m_nId < 0 || clan.m_nId > CDDDlgPalace::MAX_CLAN_ID) return nullptr;
        // Once loaded, the set is found by clan id; the flag number is read only at the first
        // load.
        if (CDDImageSet* pSet = m_palace.GetImageSet(MINI_FLAG_SET + clan.m_nId)) return pSet;
        char szPath[96];
        // The number is padded to three digits: flag 7 gives cmn_btn_NationFlag007Mini.bmp.
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp",
                      clan.m_nFlagNumber < 0 ? 62 : clan.m_nFlagNumber);
        return m_palace.NewImageSet(szPath, MINI_FLAG_SET + clan.m_nId, 1, 2, true);
    }

    // The chosen clan's large flag over its crest, at the panel's top (none: both hidden).
    void ShowRankingFlag(const CNation* pClan)
    {
        const CDDSprite* pPanel = m_palace.GetSprite(RANKING_BACKGROUND);
        // The flag goes one layer above the panel so as not to be covered by it. Without a panel,
        // a null clan is passed and nothing is shown.
        m_palace.ShowClanFlag(RANKING_CREST, RANKING_FLAG, pPanel ? pClan : nullptr,
                              CPt2i(RANKING_ORIGIN.x + 120, RANKING_ORIGIN.y), pPanel ? pPanel->GetLayer() + 1 : 0);
    }

    // The row's mini flag at its corner and the tiny portrait of the clan's head right of the name column.
    void DecorateRow(CNation& clan, const CDDSprite& row)
    {
        CDDSprite* pFlag = m_palace.GetSprite(ROW_FLAG_BASE + clan.m_nId);
        // Created at (0, 0), as the place is set below for new and old flags alike.
        if (!pFlag) pFlag = m_palace.NewSprite2(MiniFlagSet(clan), ROW_FLAG_BASE + clan.m_nId, 0, 0, ROW_LAYER + 1);
        if (pFlag) {
            pFlag->SetPosition(row.GetX() + 1, row.GetY() + 1);
            pFlag->SetVisible(true);
        }
        CPerson* pHead = clan.GetPersonInCharge(true);
        const CDDSprite* pNameHeader = m_palace.GetSprite(HEADER_FIRST);
        CDDSprite* pPortrait = m_palace.GetSprite(ROW_PORTRAIT_BASE + clan.m_nId);
        // A clan may have lost its head since the last drawing, so a portrait left from then is
        // hidden.
        if (!pHead || !pNameHeader) {
            if (pPortrait) pPortrait->SetVisible(false);
            return;
        }
        CDDImageSet* pSet = m_palace.GetPortraitSet(*pHead, 0);
        if (!pPortrait) pPortrait = m_palace.NewSprite2(pSet, ROW_PORTRAIT_BASE + clan.m_nId, 0, 0, ROW_LAYER + 1);
        if (!pPortrait) return;
        // Set at each drawing because the clan's head may have changed while the sprite, kept by
        // clan id, stayed.
        pPortrait->SetImageSet(pSet);
        // One pixel into the second column: a name header at 22 and 150 wide gives 173. FillRow
        // starts the head's name 45 pixels into that column to leave room.
        pPortrait->SetPosition(pNameHeader->GetX() + pNameHeader->GetWidth() + 1, row.GetY() + 1);
        pPortrait->SetVisible(true);
    }

    // The sink through which the treaty functions show their messages.
    CPalaceBoxes m_Boxes;
    CPalaceClanList m_Clans;
    // Last direction of each column, true for ascending.
    bool m_abSortUp[5] = {};
    int m_nSortColumn = 0;
    // Clan ids, not row numbers, of the rows now drawn; ShowRows hides by this list and then
    // refills it.
    std::vector<int> m_ShownRows;
    // Clan and negotiator of the treaties dialog last opened, -1 for none; written by MakeTreaty
    // and read by OnAnswer.
    int m_nTreatyClan = -1;
    int m_nNegotiatorId = -1;
};

} // namespace palace_treaties_page

// Hands the page out as its base type and the ownership to the caller. The page keeps working on
// the given palace, which must therefore outlive it.
std::unique_ptr<CPalacePage> PALACE_MakeTreatiesPage(CDDDlgPalace& palace)
{
    return std::make_unique<palace_treaties_page::CPalaceTreatiesPage>(palace);
}
