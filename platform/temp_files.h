// The temporary files of the outputs that exist now, for the stop signals:
// while one does, SIGINT, SIGTERM, SIGHUP and SIGPIPE remove them all and
// then end the program as they would have (the shell's 128 + the signal),
// and SIGXFSZ is ignored, so that a file size limit fails the write. The
// handlers are put back as they were once the last one is gone, so that a
// program's own handling of the signals (the window's Ctrl+C) is as it was
// between outputs.
#pragma once

#include <signal.h>
#include <string>

namespace temp_files {

// Enters the file `name` in the folder `dir` (a descriptor kept open until
// it is removed); the handlers are installed with the first. Returns its
// slot, or -1 when the table is full. Call with the signals held.
int enter(int dir, const std::string& name);
// Takes the slot out (none: -1) and sets it to -1.
void remove(int& slot);

// Six letters and digits for a temporary file's name.
std::string suffix();

// Holds the stop signals back while a temporary file comes or goes, so that
// none can stop the program between the file's making (or renaming) and its
// entry in the table: a pending one is delivered at the end.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t m_before;
};

} // namespace temp_files
