// The palace's questions known by key: a question's tag is the index the text manager gives its
// key when it is asked, and the answer is recognised by the same lookup (the texts' indices are the
// data's, not the code's).
#pragma once

enum class EPalaceQuestion { TRANSFER, ASSIGN_ITEM, MARRIAGE, EMPEROR_GIFT, MOVE_GOVERNOR, MOVE_RULER };

const char* PALACE_GetQuestionKey(EPalaceQuestion eQuestion);
// The tag to store in the question (its key's text index).
int PALACE_GetQuestionTag(EPalaceQuestion eQuestion);
// The answer's tag is the question's (a key the texts lack has index 0: the asker must also know which
// question it asked).
bool PALACE_IsQuestion(int nTag, EPalaceQuestion eQuestion);
