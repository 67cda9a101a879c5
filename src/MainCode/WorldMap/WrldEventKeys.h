// Text keys of the event questions that one file of the world map raises and another answers.
#pragma once

// The general question about the treasure found in clan 10's capital, raised by the city transfer.
constexpr const char* WRLD_KEY_TREASURE_QUESTION = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_TREASURE_FOUND";
constexpr const char* WRLD_KEY_TREASURE_ANSWER_YES = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_TREASURE_FOUND_YES";
constexpr const char* WRLD_KEY_TREASURE_ANSWER_NO = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_TREASURE_FOUND_NO";
// Clan 22's questions raised by the city transfer: shelter clan 16's fallen ruler; help a lord of clan 14.
constexpr const char* WRLD_KEY_DUVANE_SHELTER_QUESTION = "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_SHELTER_FALLEN_RULER";
constexpr const char* WRLD_KEY_DUVANE_SHELTER_YES = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_SHELTER_FALLEN_RULER_YES";
constexpr const char* WRLD_KEY_DUVANE_SHELTER_NO = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_SHELTER_FALLEN_RULER_NO";
constexpr const char* WRLD_KEY_DUVANE_HELP_QUESTION = "LOCALTEXT_VRS_EVENTS_DUVANE_QUESTION_LORD_ASKS_HELP";
constexpr const char* WRLD_KEY_DUVANE_HELP_YES = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_LORD_ASKS_HELP_YES";
constexpr const char* WRLD_KEY_DUVANE_HELP_NO = "LOCALTEXT_VRS_EVENTS_DUVANE_ANSWER_LORD_ASKS_HELP_NO";
// Their pictures (file ids).
constexpr int WRLD_FILEID_TREASURE_QUESTION = 10090;
constexpr int WRLD_FILEID_DUVANE_SHELTER_QUESTION = 10032;
constexpr int WRLD_FILEID_DUVANE_HELP_QUESTION = 10033;
// The categories that route an event question's answer to its handlers.
constexpr int WRLD_EVENT_CATEGORY_GENERAL = 1;
constexpr int WRLD_EVENT_CATEGORY_KESRITH = 2;
constexpr int WRLD_EVENT_CATEGORY_VORSAN = 4;
constexpr int WRLD_EVENT_CATEGORY_DUVANE = 8;
