// The help pages of each screen (F1): full-screen pictures that say how the screen is played, one heading
// and its lines on each page.
#include <cstdint>
#include <memory>
#include <string>

#include "DemoData.h"
#include "Graphics/Image.h"

namespace {

// Draws a set of help screens and saves each as a numbered JPEG under images\help. A constant
// table pairs a file name stem with up to three pages of heading and text, and the writer at the
// end walks it in order. Each page goes through one helper that paints a framed plain background,
// letters the two texts over it and saves the result. The first page that cannot be written ends
// the run with false, and the pages saved before it stay on disk.
constexpr int PAGE_WIDTH = 1024;
constexpr int PAGE_HEIGHT = 768;
constexpr SDemoPen HELP_LINE_PEN = {"DejaVuSans.ttf", 19, 0x00C3E1EB, 0x00101010};
constexpr SDemoPen HELP_HEADING_PEN = {"DejaVuSerif-Bold.ttf", 40, 0x0096EBFF, 0x00101010};

// One page's two texts. Both pointers refer to string literals, so nothing here owns or frees
// them. A null heading marks an unused page.
struct SHelpPage {
    const char16_t* pszHeading;
    const char16_t* pszLines;
};
struct SHelpKind {
    const char* pszName;
    // Entries left out of an initializer are zeroed, so their headings are null and the writing
    // loop stops there. The size is repeated as the bound of that loop: a fourth page needs both
    // raised, since raising only the loop's bound would read past the array.
    SHelpPage pages[3];
};

// Adjacent literals join into a single string, so a page's lines are parted only by the \n inside
// them; a comma between two of them would start another field. Pages must fill from the front, as
// one after a gap would not be written.
const SHelpKind HELP_KINDS[] = {
    {"wrld_mode_pg",
     {{u"The world map",
       u"Your armies start under the computer's command: select one of your armies and press\n"
       u"Cmd on the army panel at the bottom of the screen to lead it yourself.\n"
       u"Click one of your armies to select it, then click a place on the map to march there.\n"
       u"An army that meets an enemy army or castle asks you how to fight.\n"
       u"Scroll by moving the mouse to the screen's edge; the wheel, + and - zoom.\n"
       u"Return ends your turn: the other clans move and the season turns."},
      {u"Panels and keys",
       u"a opens army management: the selected city's persons, who form new armies there.\n"
       u"c opens the city panel of the selected city.\n"
       u"p opens the palace: your clan's persons, jobs, treaties and ninja.\n"
       u"Up and Down step through lists; Left and Right change the panel's tab.\n"
       u"Esc opens the menu, where the campaign is saved.\n"
       u"F1 shows this help again."},
      {u"Winning the campaign",
       u"Take castles to grow your clan's lands and gold.\n"
       u"Keep your cities loyal, your armies supplied and your generals alive.\n"
       u"Treaties with other clans keep wars on one side at a time.\n"
       u"Battles you fight yourself open the deployment screen, then the battlefield.\n"
       u"Esc or a click closes this help."}}},
    {"palace_mode_pg",
     {{u"The palace",
       u"The tabs at the bottom choose a page: persons, treaties, ninja, cities,\n"
       u"treasures, marriages and a visit to the emperor.\n"
       u"Click a row to choose a person, a clan or a city; the panel shows its details.\n"
       u"Up, Down, Page Up and Page Down scroll the list; Left and Right change its tab.\n"
       u"Tab and Shift+Tab go to the next and the previous page.\n"
       u"Esc leaves the palace for the world map. Next: the map and the lists."},
      {u"The map and the lists",
       u"The map shows every city and army; the lists follow what you press on it.\n"
       u"The Persons page lists one city: press one of your cities on the map.\n"
       u"The buttons under the map choose what the lists show: Clan, the whole clan;\n"
       u"City, the city pressed; Gov, the governors; Army, the armies pressed.\n"
       u"Land colours the map by clan; Ties by its treaties with the chosen clan.\n"
       u"Drag persons onto a city on the map to send them there.\n"
       u"A click or Esc closes this help."}}},
    {"tctc_mode_pg",
     {{u"Deployment",
       u"Before the battle your generals take their places in the army's formation.\n"
       u"Drag a general's portrait from the list into one of the formation's slots.\n"
       u"Only generals standing in a slot fight: a general left in the list stays out\n"
       u"of the battle with all his troops.\n"
       u"Auto fills every slot for you.\n"
       u"Start begins the battle.\n"
       u"A click or Esc closes this help."}}},
    {"bttl_mode_pg",
     {{u"The battle",
       u"Select a division: click its general's portrait on the panel or press its key\n"
       u"(1 to 9, 0, - and =); Ctrl keeps the camera where it is.\n"
       u"Order it: press a letter and click the target on the field, or press Y to give the\n"
       u"order where the troops stand: A attack, C charge, D defend, M move, S stand ground.\n"
       u"G regroups and R retreats at once.\n"
       u"The camera: arrow keys or the screen's edge scroll, with Ctrl they turn and tilt;\n"
       u"the wheel and the keypad's + and - zoom, < and > turn. F3 frees the camera to zoom\n"
       u"and tilt further, F4 gives back the battle's limits at the next zoom or tilt.\n"
       u"/ hides and shows the minimap; F12 records frames.\n"
       u"Page Up and Page Down change the speed; F1 shows this help; Esc opens the menu."}}},
};

// nPage counts from 1 and serves both the file name and the background's shade.
bool WritePage(const std::string& name, int nPage, const SHelpPage& page)
{
    // The heading's box covers y 120 to 200 and the lines' box y 230 to 630, both well inside the
    // 8-pixel frame.
    const SDemoLettering words[] = {
        {{0, 120, PAGE_WIDTH, 80}, HELP_HEADING_PEN, page.pszHeading},
        {{20, 230, PAGE_WIDTH - 40, 400}, HELP_LINE_PEN, page.pszLines},
    };
    // The face changes with the page: page 1 gives 50, 38, 24 and page 3 gives 70, 50, 24.
    const uint32_t nFace = DEMO_Rgb(40 + 10 * nPage, 32 + 6 * nPage, 24);
    auto pPage = DEMO_Draw(PAGE_WIDTH, PAGE_HEIGHT, [nFace](int x, int y) {
        const bool bFrame = x < 8 || y < 8 || x >= PAGE_WIDTH - 8 || y >= PAGE_HEIGHT - 8;
        return bFrame ? DEMO_Rgb(200, 176, 120) : nFace;
    });
    // The page number follows the stem directly, so "wrld_mode_pg" and 2 give wrld_mode_pg2.jpg.
    return DEMO_SaveJpeg("images\\help\\" + name + std::to_string(nPage) + ".jpg",
                         DEMO_Lettered(std::move(pPage), words));
}

} // namespace

bool DEMO_WriteHelpPages()
{
    // The bound is tested before the heading, so a kind with all three pages filled never reads a
    // fourth.
    for (const SHelpKind& kind : HELP_KINDS)
        for (int n = 0; n < 3 && kind.pages[n].pszHeading; ++n)
            if (!WritePage(kind.pszName, n + 1, kind.pages[n])) return false;
    return true;
}
