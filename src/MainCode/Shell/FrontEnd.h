// Helpers shared by the front-end screens: sounds played once and copies of local-text blocks.
#pragma once

#include <memory>
#include <string>

class CTextBlock;
class CPt2i;

// Loads the sound under the id and plays it once, centred at full volume; nothing without a sound
// manager.
void FRONTEND_PlaySound(const char* pszPath, int nSoundID);
// The local-text block of a key (the missing-text block for an unknown key; null without texts).
const CTextBlock* FRONTEND_GetTextBlock(const char* pszKey);
// A copy of the key's block with the id at the position (an empty block without texts).
std::unique_ptr<CTextBlock> FRONTEND_MakeLabel(const char* pszKey, int nID, const CPt2i& pos);
// A campaign that cannot start: the error box "The campaign cannot start: <reason>. Back to the main
// menu." (game paths in the reason as the resolver finds them), also on the error stream and in the log.
void FRONTEND_TellCampaignCannotStart(const std::string& reason);
