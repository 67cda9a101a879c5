// datatool worldinput: the world map started as datatool worldscreen starts it, played by a list of
// input events through the mode's own message handling, with one line of the map's state after each.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldDialogSink.h"
#include "Math/RandStream.h"
#include "Platform/MessageCodes.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"
#include "WorldScreenRun.h"

namespace {

// Plays a scripted list of input events on the world map and prints the map's state after each.
// All arguments are parsed into SInputEvent records before the game starts; RunEvent then turns
// each record into messages for the mode, or into drawn frames. DescribeInput reads the mode and
// campaign back into one line, with CKeyRecorder naming the open dialog from what the mode
// reported through its sink. The sink must be detached before the game is released, and the first
// failing event ends the run.
const char* const WORLD_INPUT_USAGE = "usage: datatool worldinput GAMEFOLDER CAMPAIGN_ID SEED EVENT...";
// The limit holds for one frames event; several in a row may add up to more.
constexpr long long WORLD_INPUT_MAX_FRAMES = 100000;
// How many persons, counted from the list's top row, the "rows" field covers.
constexpr int LIST_ROWS = 12;

// Names are matched exactly, including upper and lower case. Keys outside this table cannot be
// sent by key, down or up; characters go through the char event.
const std::map<std::string, int> VIRTUAL_KEYS = {
    {"Return", VK_RETURN}, {"Up", VK_UP},     {"Down", VK_DOWN},       {"Prior", VK_PRIOR},      {"Next", VK_NEXT},
    {"Left", VK_LEFT},     {"Right", VK_RIGHT}, {"Add", VK_ADD},       {"Subtract", VK_SUBTRACT}, {"Control", VK_CONTROL},
    {"Shift", VK_SHIFT},   {"F1", VK_F1},     {"Escape", VK_ESCAPE}};

// The kind decides what a and b hold: a key code, a character, a wheel distance, a sprite id or a
// frame count in a, or a point's X and Y in both. The text is kept as typed, for the output line
// and error messages.
struct SInputEvent {
    std::string text;
    std::string kind;
    long long a = 0;
    long long b = 0;
    std::string path; // bmp: the picture file the frame is written to
};

// Splits at the first comma, so "10,20" gives a=10 and b=20. Both must lie on the game screen,
// from 0 to its size less one.
bool ParsePoint(const std::string& value, SInputEvent& event)
{
    const size_t comma = value.find(',');
    if (comma == std::string::npos) return DATATOOL_Fail("'%s' is not a point X,Y", event.text.c_str()) == 0;
    const std::string x = value.substr(0, comma), y = value.substr(comma + 1);
    return DATATOOL_ArgLongLong("X", x.c_str(), 0, GAME_SCREEN_WIDTH - 1, event.a) &&
           DATATOOL_ArgLongLong("Y", y.c_str(), 0, GAME_SCREEN_HEIGHT - 1, event.b);
}

// Splits at the first colon only, so the value may hold more of them: "char::" types a colon, and
// a bmp path may carry a drive letter. Every kind accepted here needs its branch in RunEvent,
// which ignores kinds it does not know.
bool ParseEvent(const char* pszText, SInputEvent& event)
{
    event.text = pszText;
    const size_t colon = event.text.find(':');
    if (colon == std::string::npos) return DATATOOL_Fail("unknown event '%s'", pszText) == 0;
    event.kind = event.text.substr(0, colon);
    const std::string value = event.text.substr(colon + 1);
    if (event.kind == "key" || event.kind == "down" || event.kind == "up") {
        const auto it = VIRTUAL_KEYS.find(value);
        if (it == VIRTUAL_KEYS.end()) return DATATOOL_Fail("unknown key '%s'", value.c_str()) == 0;
        event.a = it->second;
        return true;
    }
    if (event.kind == "char") {
        if (value.size() != 1) return DATATOOL_Fail("'%s' is not one character", pszText) == 0;
        // Through unsigned char, so that a byte above 127 does not become a negative code.
        event.a = static_cast<unsigned char>(value[0]);
        return true;
    }
    if (event.kind == "click" || event.kind == "rclick" || event.kind == "move") return ParsePoint(value, event);
    // The range is that of a signed 16-bit number, because RunEvent packs the distance into 16
    // bits.
    if (event.kind == "wheel") return DATATOOL_ArgLongLong("D", value.c_str(), -32768, 32767, event.a);
    if (event.kind == "sprite") return DATATOOL_ArgLongLong("ID", value.c_str(), 0, 2147483647LL, event.a);
    if (event.kind == "frames") return DATATOOL_ArgLongLong("N", value.c_str(), 0, WORLD_INPUT_MAX_FRAMES, event.a);
    if (event.kind == "bmp") {
        if (value.empty()) return DATATOOL_Fail("'%s' names no file", pszText) == 0;
        // Made absolute while parsing, before the start of the world screen can change the working
        // folder.
        event.path = DATATOOL_AbsolutePath(value.c_str());
        return true;
    }
    return DATATOOL_Fail("unknown event '%s'", pszText) == 0;
}

// The text keys the map told for each dialog it raised, to name the open one.
class CKeyRecorder : public CWrldDialogSink {
public:
    void OnDialogRaised(const CDDDialog& dialog, const char* pszKey, bool) override
    {
        // Assignment replaces an earlier entry, so a new dialog at the address of a deleted one
        // does not keep the old key. A null key is stored as an empty one.
        m_keys[&dialog] = pszKey && *pszKey ? pszKey : "";
    }
    // Gives the dialog's id and key, such as "12:-" for a dialog numbered 12 without a key, and
    // "-" when none is open. The stored pointers serve only as map keys and are not followed, so
    // entries of dialogs that are gone do no harm.
    std::string Describe(const CDDDialog* pDialog) const
    {
        if (!pDialog) return "-";
        const auto it = m_keys.find(pDialog);
        const std::string key = it == m_keys.end() || it->second.empty() ? "-" : it->second;
        return std::to_string(pDialog->GetDialogID()) + ":" + key;
    }

private:
    std::map<const CDDDialog*, std::string> m_keys;
};

// Calls the handler directly, not through a queue, so one message has been handled before the next
// is sent.
void Send(CDDModeWrld& mode, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam)
{
    mode.HandleMessage(nullptr, nMessage, wParam, lParam);
}

// The move goes first, so the mode knows the pointer's place before the button goes down, as with
// a real mouse.
void SendClick(CDDModeWrld& mode, int x, int y, bool bRight)
{
    const MSG_LPARAM point = PLAT_MakePointParam(x, y);
    Send(mode, MSG_MOUSEMOVE, 0, point);
    Send(mode, bRight ? MSG_RBUTTONDOWN : MSG_LBUTTONDOWN, 0, point);
    Send(mode, bRight ? MSG_RBUTTONUP : MSG_LBUTTONUP, 0, point);
}

// The sprite's centre on the screen: a field sprite's through the view.
bool SpriteCentre(CDDModeWrld& mode, int nId, int& x, int& y)
{
    // A null scene, or one that does not scroll, gives no sprite and so ends in false like a
    // missing or hidden one.
    const auto* pScene = dynamic_cast<const CDDScrollScene*>(mode.GetScene());
    const CDDSprite* pSprite = pScene ? pScene->GetSprite(nId) : nullptr;
    if (!pSprite || pSprite->IsHidden()) return false;
    x = pSprite->GetX() + pSprite->GetWidth() / 2;
    y = pSprite->GetY() + pSprite->GetHeight() / 2;
    // Field sprites have world coordinates, which are scaled from the view to the screen area.
    // With a view from 1000, 1600 wide, on an area from 0, 800 wide, x 1400 becomes 400 * 800 /
    // 1600 = 200. The product is taken in 64 bits so that large maps do not overflow.
    if (pSprite->HasFlags(RENDER_FLAG_FIELD)) {
        const CRect& view = pScene->GetView();
        const CRect& area = pScene->GetScreenArea();
        // An empty view would mean a division by zero below.
        if (view.GetWidth() <= 0 || view.GetHeight() <= 0) return false;
        x = area.left + static_cast<int>((int64_t(x) - view.left) * area.GetWidth() / view.GetWidth());
        y = area.top + static_cast<int>((int64_t(y) - view.top) * area.GetHeight() / view.GetHeight());
    }
    // A centre outside the screen counts as a failure, since a player could not click there.
    return x >= 0 && y >= 0 && x < GAME_SCREEN_WIDTH && y < GAME_SCREEN_HEIGHT;
}

bool RunEvent(CDDModeWrld& mode, const SInputEvent& event)
{
    const auto nValue = static_cast<MSG_WPARAM>(event.a);
    // These are separate tests, not an else chain: "key" matches this one and the next, and so
    // sends a press and then a release.
    if (event.kind == "key" || event.kind == "down") Send(mode, MSG_KEYDOWN, nValue, 0);
    if (event.kind == "key" || event.kind == "up") Send(mode, MSG_KEYUP, nValue, 0);
    if (event.kind == "char") Send(mode, MSG_CHAR, nValue, 0);
    if (event.kind == "click" || event.kind == "rclick")
        SendClick(mode, static_cast<int>(event.a), static_cast<int>(event.b), event.kind == "rclick");
    if (event.kind == "move") Send(mode, MSG_MOUSEMOVE, 0, PLAT_MakePointParam(int(event.a), int(event.b)));
    // The distance sits in the upper 16 bits. The cast to uint16_t stops the sign from spreading:
    // -120 becomes 0xFF88 and is sent as 0xFF880000.
    if (event.kind == "wheel") Send(mode, MSG_MOUSEWHEEL, static_cast<MSG_WPARAM>(uint16_t(int16_t(event.a))) << 16, 0);
    // Apart from bmp, no other event shows a frame, so a script must ask for frames where an
    // effect needs them to pass.
    if (event.kind == "frames")
        for (long long n = 0; n < event.a; ++n) DATATOOL_ShowWorldFrame(mode);
    // A frame is shown first so that the picture has the state after the preceding events; a bmp
    // event therefore also costs one frame.
    if (event.kind == "bmp") {
        DATATOOL_ShowWorldFrame(mode);
        if (!WORLDRUN_SaveFrame(event.path)) return DATATOOL_Fail("'%s' could not be written", event.path.c_str()) == 0;
    }
    // The position is looked up when the event runs, not when it is parsed, so earlier scrolling
    // or zooming is taken into account.
    if (event.kind == "sprite") {
        int x = 0, y = 0;
        if (!SpriteCentre(mode, static_cast<int>(event.a), x, y))
            return DATATOOL_Fail("sprite %lld is missing, hidden or off the screen", event.a) == 0;
        SendClick(mode, x, y, false);
    }
    return true;
}

std::string Join(const std::vector<std::string>& parts)
{
    if (parts.empty()) return "-";
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

// The army the player selected last (so also the one he last gave an order, which needs it selected), while
// the campaign holds it: its id and world position, "-" for none.
std::string DescribeFollowedArmy(const CCampaignData& campaign, int nArmyId)
{
    // An army that has left the campaign is no longer found by its id, and its place in the line
    // turns to "-".
    const CWorldArmy* pArmy = nArmyId >= 0 ? campaign.m_ArmyList.FindByID(nArmyId) : nullptr;
    if (!pArmy) return "-";
    return std::to_string(pArmy->m_nId) + ":" + std::to_string(pArmy->m_Position.x) + "," +
           std::to_string(pArmy->m_Position.y);
}

// Builds the line from the mode's getters and the campaign. The order and names of the fields are
// the output format, which any reader of the lines depends on.
std::string DescribeInput(CDDModeWrld& mode, const CKeyRecorder& keys, int nFollowedArmyId)
{
    CCampaignData& campaign = *mode.GetCampaignData();
    const CPersonList& listed = mode.GetPanelPersons();
    std::vector<std::string> rows, composition, armies;
    const int nTop = mode.GetPersonListTop();
    int nRow = 0;
    // Null entries are not printed but still advance nRow, so positions agree with the list's own.
    // With a top of 5, positions 5 to 16 are shown.
    for (const CPerson* pPerson : listed) {
        if (pPerson && nRow >= nTop && nRow < nTop + LIST_ROWS) rows.push_back(std::to_string(pPerson->m_nId));
        ++nRow;
    }
    // Each entry is a person's id and his soldiers; an id that the campaign does not know shows 0.
    for (int nId : mode.GetNewArmyPersonIds()) {
        const CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        composition.push_back(std::to_string(nId) + ":" + std::to_string(pPerson ? pPerson->GetSoldierCount() : 0));
    }
    // Null when no city is selected; the armies field then stays empty and prints as "-".
    const CCastle* pCity = campaign.m_CastleList.FindByID(mode.GetSelectedCityId());
    for (const CWorldArmy* pArmy : campaign.m_ArmyList)
        if (pCity && pArmy && pArmy->m_pBaseCastle == pCity)
            armies.push_back(std::to_string(pArmy->m_nId) + ":" + std::to_string(pArmy->m_Persons.size()));
    const CWorldArmy* pArmy = mode.GetSelectedArmy();
    char szZoom[32];
    std::snprintf(szZoom, sizeof szZoom, "%.2f", mode.GetZoom());
    char szHash[32];
    std::snprintf(szHash, sizeof szHash, "%016" PRIx64, WORLDRUN_HashCampaignAsPlayed(campaign));
    return std::string("turn=") + (mode.IsComputerTurnStarted() ? "computer" : "player") +
           " date=" + std::to_string(campaign.m_CampaignMonth.GetYear()) + "/" +
           std::to_string(campaign.m_CampaignMonth.GetMonth()) + " city=" + std::to_string(mode.GetSelectedCityId()) +
           " army=" + std::to_string(pArmy ? pArmy->m_nId : -1) +
           " pos=" + DescribeFollowedArmy(campaign, nFollowedArmyId) +
           " panel=" + (mode.IsCityPanelOpen() ? "city" : mode.IsArmyPanelOpen() ? "army" : "-") +
           " list=" + std::to_string(listed.size()) + " top=" + std::to_string(nTop) +
           " tab=" + std::to_string(mode.GetArmyPanelTab()) + " rows=" + Join(rows) +
           " create=" + (mode.IsCreateArmyMode() ? "1" : "0") + " composition=" + Join(composition) +
           " marshal=" + std::to_string(mode.GetMarshalId()) + " armies=" + Join(armies) +
           " dialog=" + keys.Describe(mode.GetOpenDialog()) + " zoom=" + szZoom +
           " draws=" + std::to_string(MATH_GetRandomDrawCount()) + " hash=" + szHash;
}

} // namespace

int DATATOOL_WorldInput(int argc, char** argv)
{
    if (argc < 4) return DATATOOL_UsageFail(WORLD_INPUT_USAGE, "%d arguments given: 4 or more expected", argc);
    SWorldScreenOptions options;
    options.start.folder = argv[0];
    if (!DATATOOL_ArgLongLong("CAMPAIGN_ID", argv[1], -1, 2147483647LL, options.start.nCampaignId) ||
        !DATATOOL_ArgLongLong("SEED", argv[2], 0, 4294967295LL, options.start.nSeed))
        return 1;
    // Parsed in full before the game starts, so a misspelt event fails at once and not halfway
    // through a run. The size is at least one, since argc is 4 or more here.
    std::vector<SInputEvent> events(static_cast<size_t>(argc - 3));
    for (int i = 3; i < argc; ++i)
        if (!ParseEvent(argv[i], events[static_cast<size_t>(i - 3)])) return 1;
    // A failed start may leave parts of the game set up, so the release and the closing of the log
    // are done here too.
    if (!DATATOOL_StartWorldScreen(options)) {
        GAME_Release();
        LOG_Close();
        return 1;
    }
    // Relies on a successful start having left the world map as the current mode. The reference
    // must not be used after GAME_Release.
    auto& mode = *dynamic_cast<CDDModeWrld*>(GAME_GetCurrentMode());
    CKeyRecorder keys;
    mode.SetDialogSink(&keys);
    int nResult = 0;
    int nFollowedArmyId = -1;
    for (const SInputEvent& event : events) {
        // A failing event prints no state line and skips the rest, but leaves by break so that the
        // cleanup below still runs.
        if (!RunEvent(mode, event)) {
            nResult = 1;
            break;
        }
        // Updated only while an army is selected, so its position is still followed after it is
        // deselected, for instance while it marches.
        if (const CWorldArmy* pSelected = mode.GetSelectedArmy()) nFollowedArmyId = pSelected->m_nId;
        std::printf("%s %s\n", event.text.c_str(), DescribeInput(mode, keys, nFollowedArmyId).c_str());
    }
    std::fflush(stdout);
    // The recorder is a local object; detaching it keeps the mode from calling it while the game
    // is torn down.
    mode.SetDialogSink(nullptr);
    GAME_Release();
    LOG_Close();
    return nResult;
}
