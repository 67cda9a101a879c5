// Dialog tests without a window: the shell's globals with a fake clock, message scripts sent to one
// dialog, and the pictures the dialogs load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/DDDialog.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/ShellFixture.h"
#include "Platform/MessageCodes.h"

// One window message of a script.
struct SDialogMessage {
    uint32_t nMessage;
    int x;
    int y;
    MSG_WPARAM wParam;
};

inline SDialogMessage Down(int x, int y) { return {MSG_LBUTTONDOWN, x, y, MK_LBUTTON}; }
inline SDialogMessage Up(int x, int y) { return {MSG_LBUTTONUP, x, y, 0}; }
inline SDialogMessage Move(int x, int y) { return {MSG_MOUSEMOVE, x, y, 0}; }
inline SDialogMessage Char(char16_t c) { return {MSG_CHAR, 0, 0, MSG_WPARAM(c)}; }
inline SDialogMessage Key(int nKey) { return {MSG_KEYDOWN, 0, 0, MSG_WPARAM(nKey)}; }

// A row of a question's table: a message script, and whether it closes the dialog and answers yes.
struct SAnswerCase {
    const char* pszName;
    std::vector<SDialogMessage> script;
    bool bClosed;
    bool bYes;
};

class CDialogTest : public CShellTest {
protected:
    // Sends the script; true when any message was passed on to the owner.
    static bool Run(CDDDialog& dialog, const std::vector<SDialogMessage>& script)
    {
        bool bAnyPassed = false;
        for (const SDialogMessage& m : script) {
            bool bPassOn = true;
            dialog.HandleMessage(nullptr, m.nMessage, m.wParam, PLAT_MakePointParam(m.x, m.y), bPassOn);
            bAnyPassed = bAnyPassed || bPassOn;
        }
        return bAnyPassed;
    }
    static std::string GamePath(std::string path)
    {
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    // The answer buttons of file ids 215 and 216 (cells of 60 x 30 with a transparent corner) and
    // the system menus' background.
    static void WriteAnswerButtons()
    {
        ASSERT_TRUE(WritePicture(GamePath(FILE_GetFileName(3723)), 600, 320, 0x00303030));
        ASSERT_TRUE(WriteButtonPicture(GamePath(FILE_GetFileName(215)), 60, 30, 0x00305030));
        ASSERT_TRUE(WriteButtonPicture(GamePath(FILE_GetFileName(216)), 60, 30, 0x00303050));
    }
};
