// The one way the program writes an output file: the record commands'
// --csv and --png and the scripted display's --out all go through here.
//
// The rules:
// - "-" is standard output; it is flushed, never closed.
// - A target that does not exist, or is a regular file, is written to a
//   temporary file beside it (NAME.XXXXXX in the same directory), which is
//   renamed onto it only when every byte is written, on the disk (fsync)
//   and closed: the target is either whole or as it was, also on a full
//   disk. The directory is synced after the rename; should that fail, the
//   target holds the new contents and the failure is reported all the same.
// - A regular target keeps its permission bits (and, as root, its owner and
//   group); a new one gets 0666 less the umask.
// - A symbolic link is followed: the file it points to (found by reading the
//   chain of links) is replaced, the link stays a link.
// - A regular target with other hard links is replaced under the name given
//   only: its other names keep the old contents, as after any editor's save.
// - A target that exists and is not a regular file (a terminal, /dev/null,
//   a FIFO, a device) is opened and written directly: it is never renamed
//   over, truncated by a rename or removed. A directory is refused.
// - The temporary file is removed when the write fails, when the output is
//   discarded, and when SIGINT or SIGTERM stops the program, which then ends
//   by that signal as a program without the handler would (the shell's
//   status 128 + the signal's number).
// - Messages name the target as given, never the temporary file:
//   "cannot write PATH: REASON", one line.
#pragma once

#include <cstdio>
#include <string>

#include "platform/framebuffer.h"

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Discards what commit has not made the target's.
    ~OutputFile();

    // Opens the output for `path`. False with a message when it cannot be
    // written (an empty name, a directory, a missing or read-only directory).
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() const { return m_file; }
    // Flushes, syncs and closes; a temporary file is renamed onto the target.
    // False with a message when any write or sync failed (the target is then
    // untouched, unless only its directory's sync after the rename failed).
    bool commit(std::string& error);
    // Closes; a temporary file is removed.
    void discard();

private:
    std::string m_path; // as given
    std::string m_target; // what the rename replaces (symbolic links followed)
    std::string m_temp; // empty when written directly
    std::FILE* m_file = nullptr;
    int m_slot = -1; // in the table of temporary files a signal removes
};

// An output path as given on the command line made absolute (from the
// working directory); "-" stays standard output.
std::string output_path(const std::string& path);

// Whether `path` can be written, tried before any work: a temporary file is
// made and removed beside a regular or new target; a target written
// directly is only looked at (opening a FIFO would wake its reader).
bool check_output(const std::string& path, std::string& error);

// Whether two paths name the same file: the same existing file (device and
// inode, links followed), the same new path, or both standard output.
bool same_file(const std::string& a, const std::string& b);

// Writes fb as a palette PNG to `path` by these rules.
bool write_png_file(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error);
