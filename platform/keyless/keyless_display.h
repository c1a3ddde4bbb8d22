// The display of the record commands (odelab table, odelab order): the
// pictures are drawn into the framebuffer and shown nowhere, and no key
// ever comes. A run without a screen never reads a key; a blocking read can
// only come from a data file the program could not take (an error report
// that waits for its key), and the command then ends with status 1.
#pragma once

#include <string>

#include "platform/backend.h"

class KeylessDisplay final : public Backend {
public:
    // `message`: the line a blocking read ends with, unless an error report
    // has named the problem already (platform_failed).
    explicit KeylessDisplay(std::string message);

    // Prints the message and ends the program (status 1).
    void wait_key() override;
    bool poll_key() override { return false; }
    void delay(unsigned) override { }

private:
    std::string m_message;
};
