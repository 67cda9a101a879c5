// CWrldDialogSink: what is told of every event dialog the world map raises, shown or queued.
#pragma once

class CDDDialog;

class CWrldDialogSink {
public:
    virtual ~CWrldDialogSink() = default;
    // The dialog raised with the text key it shows ("" when none); bQueued when it went to the
    // back of the message queue rather than on screen.
    virtual void OnDialogRaised(const CDDDialog& dialog, const char* pszKey, bool bQueued) = 0;
};
