// Where the program is and where its output goes: the running executable's
// own path, the directory it was started from, and a path named on the
// command line made absolute before the change to the data directory.
#pragma once

#include <string>

// The full path of the running executable (/proc/self/exe), or empty when it
// is not known (errno then says why).
std::string executable_path();

// The working directory, or empty when it cannot be read.
std::string current_directory();

// `path` as seen from `dir`: unchanged when it is empty or already absolute,
// or when `dir` is empty (not known).
std::string absolute_from(const std::string& dir, const std::string& path);

// `path` as seen from the working directory.
std::string absolute_path(const std::string& path);
