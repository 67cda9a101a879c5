// CDDDlgOptionsVRS: the options dialog's screen, its pages and their input, and the panel's slide.
#include "MainCode/Shell/DDDlgOptionsVRS.h"

#include <initializer_list>
#include <tuple>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/OptionsInfo.h"
#include "System/Log.h"

namespace {

// Builds the options dialog and runs its three pages. Init creates the sprites, texts and buttons
// of the menu and the pages up front; afterwards a page is opened by changing m_nPage and toggling
// visibility, not by creating anything. Mouse messages go through the menu handler, then the
// handler of the current page, then the base dialog. Edits stay in the check boxes and the level
// members until OK applies them, while Cancel reads the options again. UpdateAnimation moves the
// panel with its menu; the page controls stay at the panel's resting place.
const char* const MENU_LABELS[3][2] = {
    {"LOCALTEXT_VRS_OPTIONMENU_SOUND_UP", "LOCALTEXT_VRS_OPTIONMENU_SOUND_DN"},
    {"LOCALTEXT_VRS_OPTIONMENU_VIDEO_UP", "LOCALTEXT_VRS_OPTIONMENU_VIDEO_DN"},
    {"LOCALTEXT_VRS_OPTIONMENU_GAMEPLAY_UP", "LOCALTEXT_VRS_OPTIONMENU_GAMEPLAY_DN"},
};
// The order fixes both the text id and the row: entry k gets id SOUND_TEXT_FIRST + 1 + k and lies
// 40 * k below the first row, next to the control BuildSoundPage puts there.
const char* const SOUND_TEXTS[] = {"LOCALTEXT_VRS_SOUNDMENU_MUSIC_ON", "LOCALTEXT_VRS_SOUNDMENU_SOUNDEFFECTS_ON",
                                   "LOCALTEXT_VRS_SOUNDMENU_MUSIC_VOL", "LOCALTEXT_VRS_SOUNDMENU_SOUNDEFFECTS_VOL"};
// Same order as the check boxes from CHECK_FILTERING on, since box k and text k share a row.
const char* const VIDEO_TEXTS[] = {"LOCALTEXT_VRS_VIDEOMENU_TRILINEAR_FILTERING", "LOCALTEXT_VRS_VIDEOMENU_FOG",
                                   "LOCALTEXT_VRS_VIDEOMENU_HIGH_DETAIL_TEXTURES",
                                   "LOCALTEXT_VRS_VIDEOMENU_TEXTURE_COMPRESSION"};
// Scroll speed is the upper row, game speed the lower one; the track heights in BuildGameplayPage
// follow this order.
const char* const GAMEPLAY_TEXTS[] = {"LOCALTEXT_VRS_GAMEPLAYMENU_SCROLL_SPEED", "LOCALTEXT_VRS_GAMEPLAYMENU_GAME_SPEED"};
const char* const CHECKBOX_PICTURE = "Images\\cmn\\dlgoptions_btn_checkbox.bmp";
const char* const OPTIONS_VRS_ARRIVAL_SOUND_FILE = "sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav";

// Image set ids.
constexpr int SET_PANEL = 0;
constexpr int SET_RETURN = 1;
constexpr int SET_MENU_ITEM = 2;
constexpr int SET_TRACK = 3;
constexpr int SET_KNOB = 4;
constexpr int SET_OK = 5;
constexpr int SET_CANCEL = 6;
constexpr int SET_CHECKBOX = 7;
// Text ids of the pages: title first, then the row labels.
constexpr int SOUND_TEXT_FIRST = 10;
// The id ranges must not overlap: sound uses 10 to 14, video 16 to 20, gameplay 22 to 24. A longer
// page needs the next first id moved up.
constexpr int VIDEO_TEXT_FIRST = 16;
constexpr int GAMEPLAY_TEXT_FIRST = 22;
// Layers inside the dialog: panel, then what lies on it, then the knobs over their tracks.
constexpr int LAYER_PANEL = 1;
constexpr int LAYER_CONTROLS = 2;
constexpr int LAYER_KNOBS = 3;
// Pixels by which a knob's top lies above the top of its track.
constexpr int KNOB_RISE = 9;
// Measured from the panel's top, because this button slides with the panel.
constexpr int RETURN_BUTTON_Y = 619;
// A screen height, not an offset from the panel: the OK and Cancel buttons of the pages do not
// slide.
constexpr int PAGE_BUTTON_Y = 620;
// OK_X and CANCEL_X count from the panel's left edge.
constexpr int OK_X = 217;
constexpr int CANCEL_X = 311;

// A page text goes on the controls layer: below the panel's layer it would be drawn under the panel.
void RaiseToControls(CTextBlock* pText)
{
    // Accepts null, so the result of NewText can be passed straight in.
    if (pText) pText->SetLayer(LAYER_CONTROLS);
}

} // namespace

// The qualified call runs this class's Init. The virtual page builders called inside it also
// resolve to this class during construction, so a subclass's overrides are not reached from here.
CDDDlgOptionsVRS::CDDDlgOptionsVRS()
{
    CDDDlgOptionsVRS::Init();
}

void CDDDlgOptionsVRS::Init()
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgOptionsVRS::Init\n");
    // The check box, track and knob sets must exist before the pages are built: the page builders
    // fetch them by id and, unlike MakeButton, have no path to create them from.
    NewImageSet(CHECKBOX_PICTURE, SET_CHECKBOX, 1, 2, true);
    NewImageSet("images\\cmn\\cmn_Horizontal_sliding_bar.bmp", SET_TRACK, 1, 1, true);
    NewImageSet("images\\cmn\\cmn_Horizontal_Slider.BMP", SET_KNOB, 1, 1, true);
    NewImageSet("images\\cmn\\cmn_btn_ok.bmp", SET_OK, 1, 2, true);
    NewImageSet("images\\cmn\\cmn_btn_cancel.bmp", SET_CANCEL, 1, 2, true);
    // The panel starts where UpdateAnimation puts it at time 0, SLIDE_DISTANCE above its place, so
    // the first step of the slide does not jump.
    const int nTop = m_panelPos.y - SLIDE_DISTANCE;
    NewSprite3("images\\options\\options_PopUp.bmp", SET_PANEL, PANEL, 1, 1, m_panelPos.x, nTop, LAYER_PANEL, true);
    MakeButton("images\\cmn\\cmn_btn_Return.bmp", SET_RETURN, RETURN_BUTTON,
               CPt2i(m_panelPos.x + 310, nTop + RETURN_BUTTON_Y));
    for (int k = 0; k < 3; ++k) {
        // k is at once the sprite id (ITEM_SOUND to ITEM_GAMEPLAY are 0 to 2), the row in
        // MENU_LABELS and the place in the column. The height works out as nTop + m_itemOffset.y +
        // 80 * k, the same formula UpdateAnimation uses; change both together.
        CDDCmb* pItem = MakeButton("images\\options\\options_btn_MenuItem.bmp", SET_MENU_ITEM, k,
                                   m_panelPos + m_itemOffset + CPt2i(0, nTop - m_panelPos.y + 80 * k));
        if (!pItem) continue;
        pItem->SetLabels(FRONTEND_MakeLabel(MENU_LABELS[k][0], 0, CPt2i(0, 5)),
                         FRONTEND_MakeLabel(MENU_LABELS[k][1], 0, CPt2i(0, 5)));
        pItem->SetPressed(false);
    }
    BuildSoundPage();
    BuildVideoPage();
    BuildGameplayPage();
    // Hiding works on existing sprites and texts, so it has to follow the three builders. What
    // stays visible is the panel with its menu.
    ShowSoundPage(false);
    ShowVideoPage(false);
    ShowGameplayPage(false);
    RestartAnimation();
}

// The first button of a kind creates the image set and later ones with the same set id reuse it;
// pszPath then has no effect. The three menu items share one set this way, as do the OK buttons of
// the pages.
CDDCmb* CDDDlgOptionsVRS::MakeButton(const char* pszPath, int nSetID, int nID, const CPt2i& pos)
{
    CDDImageSet* pSet = GetImageSet(nSetID);
    if (!pSet) pSet = NewImageSet(pszPath, nSetID, 1, 2, true);
    return NewCmb1(pSet, nID, pos.x, pos.y, LAYER_CONTROLS);
}

// Ids and heights both run on from the first label. For the sound page, ids 11 to 14 lie 166, 206,
// 246 and 286 below the panel's resting top.
void CDDDlgOptionsVRS::MakeLabels(int nFirstID, const char* const* pKeys, int nCount, const CPt2i& first, int nStep)
{
    for (int k = 0; k < nCount; ++k)
        RaiseToControls(
            NewText(nFirstID + k, FRONTEND_GetTextBlock(pKeys[k]), CPt2i(first.x, first.y + nStep * k)));
}

// Lays the page out at the panel's resting place, even though the panel itself starts higher.
// Without options both boxes start unchecked.
void CDDDlgOptionsVRS::BuildSoundPage()
{
    const COptionsInfo* pOptions = GAME_GetOptions();
    const CPt2i p = m_panelPos;
    NewSprite2(GetImageSet(SET_CHECKBOX), CHECK_MUSIC, p.x + 305, p.y + 164, LAYER_CONTROLS);
    NewSprite2(GetImageSet(SET_CHECKBOX), CHECK_EFFECTS, p.x + 305, p.y + 204, LAYER_CONTROLS);
    SetChecked(CHECK_MUSIC, pOptions && pOptions->m_bMusicOn);
    SetChecked(CHECK_EFFECTS, pOptions && pOptions->m_bSoundEffectsOn);
    NewSprite2(GetImageSet(SET_TRACK), TRACK_MUSIC, p.x + 255, p.y + 254, LAYER_CONTROLS);
    NewSprite2(GetImageSet(SET_TRACK), TRACK_EFFECTS, p.x + 255, p.y + 294, LAYER_CONTROLS);
    // The x given here is provisional: PlaceSoundKnobs at the end moves the knobs to their levels.
    // It reads the track's x and width, so the tracks must be created first.
    NewSprite2(GetImageSet(SET_KNOB), KNOB_MUSIC, p.x + 255 - 8, p.y + 254 - KNOB_RISE, LAYER_KNOBS);
    NewSprite2(GetImageSet(SET_KNOB), KNOB_EFFECTS, p.x + 255 - 8, p.y + 294 - KNOB_RISE, LAYER_KNOBS);
    MakeButton("images\\cmn\\cmn_btn_ok.bmp", SET_OK, SOUND_OK, CPt2i(p.x + OK_X, PAGE_BUTTON_Y));
    MakeButton("images\\cmn\\cmn_btn_cancel.bmp", SET_CANCEL, SOUND_CANCEL, CPt2i(p.x + CANCEL_X, PAGE_BUTTON_Y));
    RaiseToControls(NewText(SOUND_TEXT_FIRST, FRONTEND_GetTextBlock("LOCALTEXT_VRS_SOUNDMENU_SOUNDTITLE"),
                            p + CPt2i(150, 110)));
    MakeLabels(SOUND_TEXT_FIRST + 1, SOUND_TEXTS, 4, p + CPt2i(70, 166), 40);
    PlaceSoundKnobs();
}

void CDDDlgOptionsVRS::BuildVideoPage()
{
    const COptionsInfo* pOptions = GAME_GetOptions();
    const CPt2i p = m_panelPos;
    // Counts on the four video check box ids being consecutive, in the order of VIDEO_TEXTS. The
    // positions are screen coordinates, matching the labels placed from (412, 169) in steps of 50.
    for (int k = 0; k < 4; ++k) NewSprite2(GetImageSet(SET_CHECKBOX), CHECK_FILTERING + k, 612, 169 + 50 * k, LAYER_CONTROLS);
    MakeButton("images\\cmn\\cmn_btn_ok.bmp", SET_OK, VIDEO_OK, CPt2i(p.x + OK_X, PAGE_BUTTON_Y));
    MakeButton("images\\cmn\\cmn_btn_cancel.bmp", SET_CANCEL, VIDEO_CANCEL, CPt2i(p.x + CANCEL_X, PAGE_BUTTON_Y));
    RaiseToControls(NewText(VIDEO_TEXT_FIRST, FRONTEND_GetTextBlock("LOCALTEXT_VRS_VIDEOMENU_VIDEOTITLE"),
                            p + CPt2i(155, 110)));
    MakeLabels(VIDEO_TEXT_FIRST + 1, VIDEO_TEXTS, 4, CPt2i(412, 169), 50);
    // The controls are complete by now; without options the boxes just keep the state they were
    // created with.
    if (!pOptions) return;
    SetChecked(CHECK_FILTERING, pOptions->m_bAnisotropicFiltering);
    SetChecked(CHECK_FOG, pOptions->m_bFog);
    SetChecked(CHECK_DETAIL, pOptions->m_bFullSizeTextures);
    SetChecked(CHECK_COMPRESSION, pOptions->m_bTextureCompression);
}

// Scroll speed takes the upper track at 174 and game speed the lower one at 214, each 8 below its
// label at 166 and 206.
void CDDDlgOptionsVRS::BuildGameplayPage()
{
    const CPt2i p = m_panelPos;
    NewSprite2(GetImageSet(SET_TRACK), TRACK_GAME_SPEED, p.x + 255, p.y + 214, LAYER_CONTROLS);
    NewSprite2(GetImageSet(SET_TRACK), TRACK_SCROLL, p.x + 255, p.y + 174, LAYER_CONTROLS);
    NewSprite2(GetImageSet(SET_KNOB), KNOB_GAME_SPEED, p.x + 255 - 8, p.y + 214 - KNOB_RISE, LAYER_KNOBS);
    NewSprite2(GetImageSet(SET_KNOB), KNOB_SCROLL, p.x + 255 - 8, p.y + 174 - KNOB_RISE, LAYER_KNOBS);
    MakeButton("images\\cmn\\cmn_btn_ok.bmp", SET_OK, GAMEPLAY_OK, CPt2i(p.x + OK_X, PAGE_BUTTON_Y));
    MakeButton("images\\cmn\\cmn_btn_cancel.bmp", SET_CANCEL, GAMEPLAY_CANCEL, CPt2i(p.x + CANCEL_X, PAGE_BUTTON_Y));
    RaiseToControls(NewText(GAMEPLAY_TEXT_FIRST, FRONTEND_GetTextBlock("LOCALTEXT_VRS_GAMEPLAYMENU_GAMEPLAYTITLE"),
                            p + CPt2i(150, 110)));
    MakeLabels(GAMEPLAY_TEXT_FIRST + 1, GAMEPLAY_TEXTS, 2, p + CPt2i(70, 166), 40);
    PlaceGameplayKnobs();
}

// Ids without a sprite are skipped, so a page with a control that could not be created can still
// be shown and hidden.
void CDDDlgOptionsVRS::ShowSprites(std::initializer_list<int> ids, bool bShow)
{
    for (int nID : ids)
        if (CDDSprite* pSprite = GetSprite(nID)) pSprite->SetVisible(bShow);
}

// nLastID is included: a title with four rows is first to first + 4. Texts are switched through
// their hidden flag, and missing ones are skipped.
void CDDDlgOptionsVRS::ShowTexts(int nFirstID, int nLastID, bool bShow)
{
    for (int nID = nFirstID; nID <= nLastID; ++nID) {
        CTextBlock* pText = GetText(nID);
        if (!pText) continue;
        if (bShow)
            pText->RemoveFlags(RENDER_FLAG_HIDDEN);
        else
            pText->AddFlags(RENDER_FLAG_HIDDEN);
    }
}

void CDDDlgOptionsVRS::ShowSoundPage(bool bShow)
{
    ShowSprites({CHECK_MUSIC, CHECK_EFFECTS, TRACK_MUSIC, TRACK_EFFECTS, KNOB_MUSIC, KNOB_EFFECTS, SOUND_OK, SOUND_CANCEL},
                bShow);
    ShowTexts(SOUND_TEXT_FIRST, SOUND_TEXT_FIRST + 4, bShow);
}

void CDDDlgOptionsVRS::ShowVideoPage(bool bShow)
{
    ShowSprites({CHECK_FILTERING, CHECK_FOG, CHECK_DETAIL, CHECK_COMPRESSION, VIDEO_OK, VIDEO_CANCEL}, bShow);
    ShowTexts(VIDEO_TEXT_FIRST, VIDEO_TEXT_FIRST + 4, bShow);
}

void CDDDlgOptionsVRS::ShowGameplayPage(bool bShow)
{
    ShowSprites({TRACK_GAME_SPEED, TRACK_SCROLL, KNOB_GAME_SPEED, KNOB_SCROLL, GAMEPLAY_OK, GAMEPLAY_CANCEL}, bShow);
    ShowTexts(GAMEPLAY_TEXT_FIRST, GAMEPLAY_TEXT_FIRST + 2, bShow);
}

void CDDDlgOptionsVRS::ShowMenu(bool bShow)
{
    ShowSprites({ITEM_SOUND, ITEM_VIDEO, ITEM_GAMEPLAY, RETURN_BUTTON}, bShow);
}

// m_nPage equals at most one of the four values, so showing one page hides the others in the same
// call. The page handlers call this at the start of each message, which is how a page chosen in
// HandleMenu becomes visible.
void CDDDlgOptionsVRS::ShowCurrentPage()
{
    ShowMenu(m_nPage == PAGE_MENU);
    ShowSoundPage(m_nPage == PAGE_SOUND);
    ShowVideoPage(m_nPage == PAGE_VIDEO);
    ShowGameplayPage(m_nPage == PAGE_GAMEPLAY);
}

// No page handler runs while the menu is current, so the switch back has to be made visible here.
void CDDDlgOptionsVRS::BackToMenu()
{
    m_nPage = PAGE_MENU;
    ShowCurrentPage();
}

// Knob moves from both the stored levels and the mouse end here, so they pass through the same
// ClampKnob limits. Does nothing if the knob or its track is missing.
void CDDDlgOptionsVRS::PlaceKnob(int nKnobID, int nTrackID, int nKnobX)
{
    CDDSprite* pKnob = GetSprite(nKnobID);
    const CDDSprite* pTrack = GetSprite(nTrackID);
    if (pKnob && pTrack) pKnob->SetX(ClampKnob(nKnobX, pTrack->GetX(), pTrack->GetWidth()));
}

void CDDDlgOptionsVRS::PlaceSoundKnobs()
{
    // The braced list needs both tuples to have one type, so the two level members must keep the
    // same type.
    for (auto [nKnob, nTrack, nLevel] : {std::tuple{KNOB_MUSIC, TRACK_MUSIC, m_nMusicLevel},
                                         std::tuple{KNOB_EFFECTS, TRACK_EFFECTS, m_nEffectsLevel}})
        if (const CDDSprite* pTrack = GetSprite(nTrack))
            PlaceKnob(nKnob, nTrack, ValueToSlider(nLevel, pTrack->GetX(), pTrack->GetWidth()));
}

// Game speed has its own conversion to a knob position; scroll speed shares ValueToSlider with the
// sound levels. MoveKnob must use the matching inverse for each.
void CDDDlgOptionsVRS::PlaceGameplayKnobs()
{
    if (const CDDSprite* pTrack = GetSprite(TRACK_GAME_SPEED))
        PlaceKnob(KNOB_GAME_SPEED, TRACK_GAME_SPEED, GameSpeedToSlider(m_nGameSpeed, pTrack->GetX(), pTrack->GetWidth()));
    if (const CDDSprite* pTrack = GetSprite(TRACK_SCROLL))
        PlaceKnob(KNOB_SCROLL, TRACK_SCROLL, ValueToSlider(m_nScrollLevel, pTrack->GetX(), pTrack->GetWidth()));
}

void CDDDlgOptionsVRS::MoveKnob(int nKnobID, int nMouseX)
{
    // Any id other than the first three falls through to the game speed track, so a new slider
    // needs its own case here as well as a line below.
    const int nTrackID = nKnobID == KNOB_MUSIC     ? TRACK_MUSIC
                         : nKnobID == KNOB_EFFECTS ? TRACK_EFFECTS
                         : nKnobID == KNOB_SCROLL  ? TRACK_SCROLL
                                                   : TRACK_GAME_SPEED;
    const CDDSprite* pTrack = GetSprite(nTrackID);
    const CDDSprite* pKnob = GetSprite(nKnobID);
    if (!pTrack || !pKnob) return;
    // The knob's centre goes under the pointer.
    PlaceKnob(nKnobID, nTrackID, nMouseX - pKnob->GetWidth() / 2);
    // The value is taken from where the knob ended up, not from the mouse: a pointer dragged past
    // the end of the track gives the value of the end position. With a knob 20 wide, a pointer at
    // 400 asks for x 390.
    const int nKnobX = pKnob->GetX(), nTrackX = pTrack->GetX(), nWidth = pTrack->GetWidth();
    if (nKnobID == KNOB_MUSIC) m_nMusicLevel = SliderToValue(nKnobX, nTrackX, nWidth);
    if (nKnobID == KNOB_EFFECTS) m_nEffectsLevel = SliderToValue(nKnobX, nTrackX, nWidth);
    if (nKnobID == KNOB_SCROLL) m_nScrollLevel = SliderToValue(nKnobX, nTrackX, nWidth);
    if (nKnobID == KNOB_GAME_SPEED) m_nGameSpeed = SliderToGameSpeed(nKnobX, nTrackX, nWidth);
}

// The flag test guards the cast: a sprite without RENDER_FLAG_BUTTON is not treated as a CDDCmb.
void CDDDlgOptionsVRS::Press(int nButtonID)
{
    if (CDDSprite* pSprite = GetSprite(nButtonID); pSprite && pSprite->HasFlags(RENDER_FLAG_BUTTON))
        static_cast<CDDCmb*>(pSprite)->SetPressed(true);
}

bool CDDDlgOptionsVRS::Released(int nButtonID, const CPt2i& pt)
{
    CDDSprite* pSprite = GetSprite(nButtonID);
    if (!pSprite || !pSprite->HasFlags(RENDER_FLAG_BUTTON)) return false;
    auto* pButton = static_cast<CDDCmb*>(pSprite);
    // Must be read before SetPressed(false), which would lose the answer. Column 1 is the pressed
    // picture. A press on OK that is dragged off before the button-up thus raises the button and
    // returns false.
    const bool bWasPressed = pButton->GetCol() == 1;
    pButton->SetPressed(false);
    return bWasPressed && !pButton->IsHidden() && pButton->ContainsPoint(pt, true);
}

MSG_RESULT CDDDlgOptionsVRS::SpecificHandleMessage(WINDOW_HANDLE hWnd, uint32_t nMessage, MSG_WPARAM wParam,
                                                   MSG_LPARAM lParam, bool& bPassOn)
{
    LOG_Write(LOG_LEVEL_TRACE, "Entering CDDDlgOptionsVRS::SpecificHandleMessage\n");
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // The menu goes first and may change m_nPage, so the click that picks an item also reaches the
    // handler of the page just chosen. pt is worked out for each message, but the handlers use it
    // just for mouse messages.
    HandleMenu(nMessage, pt);
    switch (m_nPage) {
    case PAGE_SOUND: HandleSoundPage(nMessage, pt); break;
    case PAGE_VIDEO: HandleVideoPage(nMessage, pt); break;
    case PAGE_GAMEPLAY: HandleGameplayPage(nMessage, pt); break;
    default: break;
    }
    return CDDDlgOptions::SpecificHandleMessage(hWnd, nMessage, wParam, lParam, bPassOn);
}

void CDDDlgOptionsVRS::HandleMenu(uint32_t nMessage, const CPt2i& pt)
{
    if (nMessage == MSG_MOUSEMOVE) {
        for (int k = ITEM_SOUND; k <= ITEM_GAMEPLAY; ++k)
            if (CDDSprite* pItem = GetSprite(k)) static_cast<CDDCmb*>(pItem)->SetHover(pItem->ContainsPoint(pt, true));
    } else if (nMessage == MSG_LBUTTONDOWN) {
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        // -1 stands for no sprite under the pointer and matches none of the ids tested below.
        const int nHit = pHit ? pHit->GetID() : -1;
        if (nHit == ITEM_SOUND) {
            m_nPage = PAGE_SOUND;
            PlaceSoundKnobs();
        } else if (nHit == ITEM_VIDEO) {
            m_nPage = PAGE_VIDEO;
        } else if (nHit == ITEM_GAMEPLAY) {
            m_nPage = PAGE_GAMEPLAY;
            // Cancel on the gameplay page resets the levels without moving the knobs; they are
            // brought into line here when the page is next opened.
            PlaceGameplayKnobs();
        } else if (nHit == RETURN_BUTTON) {
            Press(RETURN_BUTTON);
        }
    } else if (nMessage == MSG_LBUTTONUP) {
        // This runs on the other pages too, but Released refuses a hidden button, and the Return
        // button is visible with the menu alone.
        if (Released(RETURN_BUTTON, pt)) StartClosing();
    }
}

void CDDDlgOptionsVRS::HandleSoundPage(uint32_t nMessage, const CPt2i& pt)
{
    ShowCurrentPage();
    // m_nDraggedKnob is shared with the gameplay page, so each handler checks that the id is one
    // of its own knobs.
    if (nMessage == MSG_MOUSEMOVE && (m_nDraggedKnob == KNOB_MUSIC || m_nDraggedKnob == KNOB_EFFECTS)) {
        MoveKnob(m_nDraggedKnob, pt.x);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nHit = pHit ? pHit->GetID() : -1;
        if (nHit == CHECK_MUSIC || nHit == CHECK_EFFECTS) SetChecked(nHit, !IsChecked(nHit));
        // A click on the track moves the knob there once and starts no drag; a click on the knob
        // starts a drag and moves nothing until the mouse does.
        if (nHit == TRACK_MUSIC) MoveKnob(KNOB_MUSIC, pt.x);
        if (nHit == TRACK_EFFECTS) MoveKnob(KNOB_EFFECTS, pt.x);
        if (nHit == KNOB_MUSIC || nHit == KNOB_EFFECTS) m_nDraggedKnob = nHit;
        if (nHit == SOUND_OK || nHit == SOUND_CANCEL) Press(nHit);
    } else if (nMessage == MSG_LBUTTONUP) {
        // Any button-up ends the drag, wherever the pointer is.
        m_nDraggedKnob = -1;
        if (Released(SOUND_OK, pt)) {
            ApplySound();
            BackToMenu();
        } else if (Released(SOUND_CANCEL, pt)) {
            // Cancel takes the levels and both boxes from their stored state again, since clicks
            // and drags have already changed them.
            ReadSoundLevels();
            const COptionsInfo* pOptions = GAME_GetOptions();
            SetChecked(CHECK_MUSIC, pOptions && pOptions->m_bMusicOn);
            SetChecked(CHECK_EFFECTS, pOptions && pOptions->m_bSoundEffectsOn);
            BackToMenu();
        }
    }
}

void CDDDlgOptionsVRS::HandleVideoPage(uint32_t nMessage, const CPt2i& pt)
{
    ShowCurrentPage();
    if (nMessage == MSG_LBUTTONDOWN) {
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nHit = pHit ? pHit->GetID() : -1;
        // The range test relies on the same consecutive check box ids as BuildVideoPage.
        if (nHit >= CHECK_FILTERING && nHit <= CHECK_COMPRESSION) SetChecked(nHit, !IsChecked(nHit));
        if (nHit == VIDEO_OK || nHit == VIDEO_CANCEL) Press(nHit);
    } else if (nMessage == MSG_LBUTTONUP) {
        if (Released(VIDEO_OK, pt)) {
            // Applied before going back, while the boxes still hold what the player chose.
            ApplyVideo();
            BackToMenu();
        } else if (Released(VIDEO_CANCEL, pt)) {
            if (const COptionsInfo* pOptions = GAME_GetOptions()) {
                SetChecked(CHECK_FILTERING, pOptions->m_bAnisotropicFiltering);
                SetChecked(CHECK_FOG, pOptions->m_bFog);
                SetChecked(CHECK_DETAIL, pOptions->m_bFullSizeTextures);
                SetChecked(CHECK_COMPRESSION, pOptions->m_bTextureCompression);
            }
            BackToMenu();
        }
    }
}

void CDDDlgOptionsVRS::HandleGameplayPage(uint32_t nMessage, const CPt2i& pt)
{
    ShowCurrentPage();
    if (nMessage == MSG_MOUSEMOVE && (m_nDraggedKnob == KNOB_GAME_SPEED || m_nDraggedKnob == KNOB_SCROLL)) {
        MoveKnob(m_nDraggedKnob, pt.x);
    } else if (nMessage == MSG_LBUTTONDOWN) {
        const CDDSprite* pHit = GetSpriteAtPoint(pt, true);
        const int nHit = pHit ? pHit->GetID() : -1;
        if (nHit == TRACK_GAME_SPEED) MoveKnob(KNOB_GAME_SPEED, pt.x);
        if (nHit == TRACK_SCROLL) MoveKnob(KNOB_SCROLL, pt.x);
        if (nHit == KNOB_GAME_SPEED || nHit == KNOB_SCROLL) m_nDraggedKnob = nHit;
        if (nHit == GAMEPLAY_OK || nHit == GAMEPLAY_CANCEL) Press(nHit);
    } else if (nMessage == MSG_LBUTTONUP) {
        m_nDraggedKnob = -1;
        if (Released(GAMEPLAY_OK, pt)) {
            ApplyGameplay();
            BackToMenu();
        } else if (Released(GAMEPLAY_CANCEL, pt)) {
            if (const COptionsInfo* pOptions = GAME_GetOptions()) {
                // Just the values are reset; HandleMenu places the knobs when the page is
                // reopened.
                m_nScrollLevel = pOptions->GetScrollSpeed();
                m_nGameSpeed = pOptions->m_nGameSpeed;
            }
            BackToMenu();
        }
    }
}

// Places the panel from the time since the slide began, not by adding steps, so the speed does not
// depend on how often this is called.
void CDDDlgOptionsVRS::UpdateAnimation()
{
    CDDSprite* pPanel = GetSprite(PANEL);
    if (!pPanel) return;
    const int Y = m_panelPos.y, H = pPanel->GetHeight(), y = pPanel->GetY();
    // The slide is over once the panel is at its place, or on the way out a full panel height
    // above it. A requested close waits for this point, so the dialog stays open until its slide
    // has ended.
    if ((m_bSlidingIn && y >= Y) || (!m_bSlidingIn && y <= Y - H)) {
        if (IsClosingAsked()) SetClosing(true);
        return;
    }
    const uint32_t t = Now() - m_nAnimationStart;
    const bool bMoving = t <= uint32_t(SLIDE_DISTANCE - 1);
    int nNewY = 0;
    if (m_bSlidingIn) {
        // At 0 ms the panel is at Y - 700, at 350 ms at Y - 350, at 699 ms at Y - 1, and from 700
        // ms on exactly at Y. Equality with Y below therefore means arrival.
        nNewY = bMoving ? Y - SLIDE_DISTANCE + int(t) : Y;
        if (nNewY == Y && !m_bArrivalSoundPlayed) {
            FRONTEND_PlaySound(OPTIONS_VRS_ARRIVAL_SOUND_FILE, ARRIVAL_SOUND);
            m_bArrivalSoundPlayed = true;
        }
    } else {
        // The final position is set to exactly Y - H, so the end test above succeeds on the next
        // call even if calls were far apart.
        nNewY = bMoving ? Y - int(t) : Y - H;
    }
    pPanel->SetY(nNewY);
    // Items and Return button are placed from the panel's new height and so keep their distance to
    // it. Using k as the row works because the item ids start at 0.
    for (int k = ITEM_SOUND; k <= ITEM_GAMEPLAY; ++k)
        if (CDDSprite* pItem = GetSprite(k)) pItem->SetY(nNewY + m_itemOffset.y + 80 * k);
    if (CDDSprite* pReturn = GetSprite(RETURN_BUTTON)) pReturn->SetY(nNewY + RETURN_BUTTON_Y);
}
