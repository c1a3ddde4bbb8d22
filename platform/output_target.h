// Where an output path leads by the writer's link rules (platform/output_file.h):
// its folder, opened once, and its name there.
#pragma once

#include <string>
#include <sys/stat.h>

// "cannot write PATH: REASON" in the current language (UTF-8), for a reason
// in words; "cannot write PATH" without one.
std::string cannot_write(const std::string& path, const std::string& reason = {});
// The same for an errno, in the system's words (system_reason).
std::string output_reason(const std::string& path, int error);

struct Resolved {
    int dir = -1; // closed by its owner
    std::string name;
    bool exists = false;
    struct stat st { };
};

// Follows `path` to the file an output replaces: a link is followed as the
// kernel's protected_symlinks rule follows one, a dangling link never. False
// with the message; `refused` says the link rules refused it (rather than a
// missing folder).
bool resolve_output(const std::string& path, Resolved& r, std::string& error, bool& refused);

// A target kind the writer refuses, in words (the current language's): a
// folder, a block device, a socket, an immutable or append-only file. Empty
// when it is written.
std::string refused_kind(const Resolved& r);
