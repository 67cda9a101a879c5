// The words of the texts the screens ask for by number and had none: the persons' jobs, the palace's treaties,
// marriage and ninja pages, the governor's warnings, and the network screens' labels and game options.
#include <iterator>

#include "DemoData.h"

namespace {

#define SCREEN_TEXT(nIndex, pszText) {nIndex, {"LOCALTEXT_DEMO_SCREEN_" #nIndex, 0, 0, "Default", nullptr, pszText}}
#define SCREEN_LINE(nIndex, pszText) {nIndex, {"LOCALTEXT_DEMO_SCREEN_" #nIndex, 480, 0, "Default", nullptr, pszText}}

const SDemoIndexedText s_screenIndexedTexts[] = {
    // A person's job.
    SCREEN_TEXT(2713, u"General"),
    SCREEN_TEXT(2714, u"Marshal"),
    SCREEN_TEXT(2715, u"Wanderer"),
    SCREEN_TEXT(2716, u"Ninja"),
    SCREEN_TEXT(2717, u"Ruler"),
    SCREEN_TEXT(2718, u"Governor"),
    SCREEN_TEXT(2719, u"Courtier"),
    SCREEN_TEXT(2978, u"No post"),
    // The palace's treaties page: a clan's panel, its troops table and the page's title.
    SCREEN_TEXT(2735, u"Relation"),
    SCREEN_TEXT(2736, u"Allies"),
    SCREEN_TEXT(2737, u"At war with"),
    SCREEN_TEXT(3549, u"Clans"),
    SCREEN_TEXT(4024, u"Troops"),
    SCREEN_TEXT(4025, u"Number"),
    SCREEN_TEXT(4026, u"Spearmen"),
    SCREEN_TEXT(4027, u"Swordsmen"),
    SCREEN_TEXT(4028, u"Archers"),
    SCREEN_TEXT(4029, u"Riders"),
    SCREEN_TEXT(4030, u"Musketeers"),
    SCREEN_TEXT(4031, u"Supplies"),
    SCREEN_TEXT(4045, u"Marriages"),
    SCREEN_TEXT(4046, u"Emperor's favour"),
    // The palace's messages: appointments and the rebellions they may start, refusals of a drop, the emperor's
    // visit, a lost negotiator.
    SCREEN_LINE(2758, u"Your negotiator was lost; relations with that clan suffer."),
    SCREEN_LINE(2778, u"Troops can only be sent to your own cities."),
    SCREEN_LINE(2916, u"The old governor rebels and takes his city with him!"),
    SCREEN_LINE(2917, u"The new governor takes the city over."),
    SCREEN_LINE(2948, u"The general rebels against his demotion!"),
    SCREEN_LINE(3004, u"The governor rebels against his demotion!"),
    SCREEN_LINE(3005, u"The former governor rebels!"),
    SCREEN_LINE(3006, u"The governor rebels, unhappy with his new city!"),
    SCREEN_LINE(3007, u"The general rebels and leaves your clan!"),
    SCREEN_LINE(3009, u"They are in this city already."),
    SCREEN_LINE(3650, u"This person holds two special items already."),
    SCREEN_LINE(3654, u"Only a person of your clan can be given this item."),
    SCREEN_LINE(3779, u"The treasury cannot pay for a gift to the emperor."),
    SCREEN_LINE(3780, u"Your clan has visited the emperor this year already."),
    SCREEN_LINE(3782, u"The gift was lost on its way to the emperor."),
    SCREEN_LINE(3783, u"The emperor received your gift and thinks better of your clan."),
    SCREEN_LINE(3784, u"Only the ruler can govern the capital."),
    SCREEN_LINE(3785, u"He governs this city already."),
    SCREEN_LINE(3882, u"Governors can only be appointed to your own cities."),
    SCREEN_LINE(3976, u"The ruler now governs the city himself."),
    SCREEN_LINE(3990, u"The treasury cannot pay for the move."),
    // The palace's marriage page.
    SCREEN_LINE(3684, u"The clans celebrate the wedding."),
    SCREEN_LINE(3685, u"This marriage cannot be arranged:"),
    SCREEN_LINE(3706, u"Two rulers cannot marry each other."),
    SCREEN_LINE(3708, u"The marriage binds the two clans together."),
    SCREEN_LINE(3709, u"The two clans sign a military treaty."),
    SCREEN_LINE(3711, u"The proposal was refused; relations between the clans have cooled."),
    SCREEN_LINE(3723, u"The proposal was refused as an insult: the clan declares war on you!"),
    SCREEN_LINE(3877, u"The two clans make peace."),
    SCREEN_LINE(3993, u"That clan allows no marriages."),
    SCREEN_LINE(3994, u"The imperial family does not marry into a clan of so little standing."),
    SCREEN_LINE(3995, u"The imperial family blesses the wedding."),
    SCREEN_LINE(4033, u"- they are of the same royal family"),
    SCREEN_LINE(4034, u"- they are of the same sex"),
    SCREEN_LINE(4035, u"- a person cannot marry himself"),
    SCREEN_LINE(4036, u"- one of them is married already"),
    SCREEN_LINE(4037, u"- one of them is too young"),
    SCREEN_LINE(4038, u"- their ages are too far apart"),
    SCREEN_LINE(4039, u"- one of them is too old"),
    SCREEN_LINE(4040, u"- one of them is not free to marry"),
    SCREEN_LINE(4098, u"The wedding takes place within your own clan."),
    // The palace's ninja page: refusals, introductions and the missions offered.
    SCREEN_LINE(3512, u"A ninja is not sent against your own city."),
    SCREEN_TEXT(3513, u"Spy on the city"),
    SCREEN_TEXT(3514, u"Sabotage the city"),
    SCREEN_TEXT(3516, u"Spread rumours in the city"),
    SCREEN_LINE(3517, u"What shall the ninja do in this city?"),
    SCREEN_LINE(3519, u"A ninja is not sent against your own army."),
    SCREEN_TEXT(3520, u"Delay the army"),
    SCREEN_TEXT(3521, u"Bring the army false news"),
    SCREEN_TEXT(3523, u"Burn the army's supplies"),
    SCREEN_LINE(3524, u"What shall the ninja do to this army?"),
    SCREEN_LINE(3525, u"This city belongs to a friendly clan. What shall the ninja do?"),
    SCREEN_LINE(3526, u"This city belongs to a clan you may go to war with. What shall the ninja do?"),
    SCREEN_LINE(3527, u"This army belongs to a friendly clan. What shall the ninja do?"),
    SCREEN_LINE(3528, u"This army belongs to a clan you may go to war with. What shall the ninja do?"),
    SCREEN_LINE(3625, u"A ninja of yours is already at work there."),
    SCREEN_TEXT(3639, u"Assassinate the army's leader"),
    SCREEN_TEXT(3640, u"Assassinate the governor"),
    SCREEN_LINE(3997, u"The treasury cannot pay for this mission."),
    // A name the name look-up does not know.
    SCREEN_TEXT(3823, u"Unknown"),
    // The network screens: the game options' values, the labels of the connect and create-game screens, the
    // session name's ending. The second option, which the host cannot change, says what becomes of the army of
    // a player who leaves the battle: the computer leads it whatever the option's value.
    SCREEN_TEXT(2852, u"Custom"),
    SCREEN_TEXT(2853, u"Long"),
    SCREEN_TEXT(2854, u"Standard"),
    SCREEN_TEXT(2855, u"Quick"),
    SCREEN_TEXT(3126, u"Open"),
    SCREEN_TEXT(3893, u"Game"),
    SCREEN_TEXT(3894, u"Host"),
    SCREEN_TEXT(3895, u"Address"),
    SCREEN_TEXT(3896, u"Join"),
    SCREEN_TEXT(3897, u"Join a game at an address"),
    SCREEN_TEXT(3898, u"Your name"),
    SCREEN_TEXT(3899, u"Port"),
    SCREEN_TEXT(3900, u"Search"),
    SCREEN_TEXT(3901, u"Leaver's army"),
    SCREEN_TEXT(3902, u"Game name"),
    SCREEN_TEXT(3903, u"Starting money"),
    SCREEN_TEXT(3904, u"Open battle"),
    SCREEN_TEXT(3908, u"Rules"),
    SCREEN_TEXT(3909, u"Computer-led"),
    SCREEN_TEXT(3910, u"Computer-led"),
    SCREEN_TEXT(3920, u"Battlefield"),
    SCREEN_TEXT(3922, u"Click Join to take part"),
    SCREEN_TEXT(3924, u"Games found"),
    SCREEN_TEXT(3926, u"Searching for games..."),
};

#undef SCREEN_TEXT
#undef SCREEN_LINE

} // namespace

std::span<const SDemoIndexedText> DEMO_GetScreenIndexedTexts()
{
    return {std::begin(s_screenIndexedTexts), std::end(s_screenIndexedTexts)};
}
