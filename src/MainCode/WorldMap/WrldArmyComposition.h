// The sprite families and limits of the army composition in the army management panel.
#pragma once

namespace WrldComposition {

// Sprite ids: base + person id, army id or unit type.
constexpr int PERSON_ROW_BASE = 92180;
constexpr int PERSON_ROW_END = 142180;
constexpr int PORTRAIT_BASE = 192184;
constexpr int PORTRAIT_END = 242184;
constexpr int ENTRY_BASE = 292186;
constexpr int ENTRY_BADGE_BASE = 1342227;
constexpr int PORTRAIT_BADGE_ID = 1392228;
constexpr int BADGE_SET_ID = 152956;
constexpr int CITY_ARMY_ICON_BASE = 82050;
constexpr int UNIT_TYPE_BUTTON_FIRST = 792197;
constexpr int UNIT_TYPE_COUNT = 5;
constexpr int CREATE_ARMY_MODE_ID = 1342222;
constexpr int OK_BUTTON_ID = 792204;
constexpr int CANCEL_BUTTON_ID = 792205;
constexpr int MARSHAL_BUTTON_ID = 792206;
// The picture of the composition's message boxes.
constexpr int MESSAGE_PICTURE = 3723;

// An army holds at most 16 generals; a city keeps at most 4 armies; an army within 40 of its city is at hand.
constexpr int MAX_GENERALS = 16;
constexpr int MAX_CITY_ARMIES = 4;
constexpr int NEAR_CITY_DISTANCE = 40;

} // namespace WrldComposition
