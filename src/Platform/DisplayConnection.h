// CPlatDisplayConnection: the program's hold on the display from start-up to the end.
#pragma once

#include <string>

// While open, the video system stays started, and with it the connection to the display: windows
// opened and closed meanwhile never leave the display without a client (an X server with no client
// left resets itself and refuses connections for a moment).
class CPlatDisplayConnection {
public:
    CPlatDisplayConnection() = default;
    ~CPlatDisplayConnection();
    CPlatDisplayConnection(const CPlatDisplayConnection&) = delete;
    CPlatDisplayConnection& operator=(const CPlatDisplayConnection&) = delete;

    // True when a display that shows windows is open; otherwise false with why not ("DISPLAY is not
    // set", "the display ":5" could not be opened"). Off-screen video drivers show nothing and are
    // refused.
    bool Open(std::string& why);
    void Close();
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
