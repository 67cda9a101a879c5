// Message boxes: shown where a display exists, always written to the error stream and the log.
#pragma once

// Shows the text with its caption and an OK button and waits for it, when a display exists and boxes
// are enabled; in every case writes "caption: text" to the error stream and hands it to the log
// writer. True when the box was shown. While it is up, SIGINT and SIGTERM end the program at once
// (status 128 + the signal) with a line on the error stream.
bool PLAT_MessageBox(const char* pszText, const char* pszCaption);

// Where message boxes are logged (the game's log sits above this layer); null: the error stream only.
using PLAT_MessageLogWriter = void (*)(const char* pszCaption, const char* pszText);
void PLAT_SetMessageLogWriter(PLAT_MessageLogWriter pfnWriter);
// Tests and unattended runs turn the boxes off so that nothing waits for a click.
void PLAT_EnableMessageBoxes(bool bEnable);
