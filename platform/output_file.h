// The one way the program writes an output file: the record commands'
// --csv and --png, the scripted display's --out and --text-log and the
// window's snapshots all go through here.
//
// The rules:
// - "-" is standard output; it is flushed, never closed.
// - The target's folder is opened once; every later look and write is made
//   relative to that open folder, so that a folder or link swapped in
//   meanwhile changes nothing.
// - A symbolic link is followed as the kernel's protected_symlinks rule
//   follows one: never in a sticky folder that all may write to (/tmp)
//   unless the link is the caller's or the folder owner's. A dangling link
//   is never followed (no file is made where it points). Such a link is
//   refused.
// - A target that does not exist, or is a regular file, is written to a
//   temporary file beside it (NAME.XXXXXX in the same folder), which is
//   renamed onto it only when every byte is written, on the disk (fsync)
//   and closed: the target is either whole or as it was, also on a full
//   disk. The folder is synced after the rename; should that fail, the
//   target holds the new contents and the failure is reported all the same.
//   Whatever stands at the name at the end must be what stood there at the
//   start (nothing, or the same file): a file or link put there during the
//   run is refused, and the rename itself never follows a link.
// - A regular target keeps its permission bits, its extended attributes
//   (ACLs among them) and its owner and group. Where the new file cannot be
//   given them (another user's file, an attribute the caller may not set),
//   the target is written in place instead, when the caller may write it:
//   the new contents are still made in full beside it first. A new file gets
//   0666 less the umask (or the folder's default ACL).
// - A regular target with other hard links is replaced under the name given
//   only: its other names keep the old contents, as after any editor's save.
// - A FIFO or a character device (a terminal, /dev/null) is opened and
//   written directly: it is never renamed over, truncated by a rename or
//   removed. A FIFO with no reader is waited for fifo_wait_ms, then given
//   up. A folder, a block device, a socket and an immutable or append-only
//   file are refused.
// - The temporary file is removed when the write fails, when the output is
//   discarded, and when SIGINT, SIGTERM, SIGHUP or SIGPIPE stops the
//   program, which then ends by that signal as a program without the
//   handler would (the shell's status 128 + the signal's number). The
//   handlers are the writer's only while a temporary file exists; while one
//   does, SIGXFSZ is ignored, so that a file size limit is a failed write.
// - Messages name the target as given, never the temporary file:
//   "cannot write PATH: REASON", one line, in the current language.
#pragma once

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/framebuffer.h"

// How long a FIFO without a reader is waited for, in milliseconds.
inline constexpr int fifo_wait_ms = 10'000;

class OutputFile {
public:
    explicit OutputFile(int fifo_wait = fifo_wait_ms)
        : m_fifo_wait(fifo_wait)
    { }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Discards what commit has not made the target's.
    ~OutputFile();

    // Opens the output for `path`. False with a message when it cannot be
    // written (an empty name, a refused target, a missing or read-only
    // folder).
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() const { return m_file; }
    // Flushes, syncs and closes; a temporary file is renamed onto the target
    // (or copied into it, in place). False with a message when any write or
    // sync failed or the target changed during the run (the target is then
    // untouched, unless only its folder's sync after the rename failed).
    bool commit(std::string& error);
    // Closes; a temporary file is removed.
    void discard();
    // Whether the last failure was the target's refusal (a link not
    // followed, a kind that is not written, a target that changed during the
    // run) rather than a write that failed.
    bool refused() const { return m_refused; }

private:
    friend bool check_output(const std::string& path, std::string& error, bool* refused);
    bool open_target(const std::string& path, bool probe, std::string& error);
    bool open_direct(std::string& error);
    bool make_temp(std::string& error);
    bool keep_attributes(int fd, std::string& error);
    bool unchanged(std::string& error);
    bool copy_in_place(std::string& error);
    bool fail(std::string& error, const std::string& text, bool refused);

    int m_fifo_wait;
    std::string m_path; // as given
    int m_dir = -1; // the target's folder
    std::string m_name; // the target's name in it
    bool m_exists = false;
    struct stat m_st { }; // the target as it was found
    std::string m_temp; // in m_dir; empty when written directly
    bool m_in_place = false;
    std::FILE* m_file = nullptr;
    int m_slot = -1; // in the table of temporary files a signal removes
    bool m_refused = false;
};

// An output path as given on the command line made absolute (from the
// working directory); "-" stays standard output.
std::string output_path(const std::string& path);

// Whether `path` can be written, tried before any work, by the rules above:
// a temporary file is made and removed beside a regular or new target; a
// target written directly is only looked at (opening a FIFO would wake its
// reader). `refused` (when given) tells a refused target from a place that
// cannot be written.
bool check_output(const std::string& path, std::string& error, bool* refused = nullptr);

// Writes fb as a palette PNG to `path` by these rules.
bool write_png_file(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error);
