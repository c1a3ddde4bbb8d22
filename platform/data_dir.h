// Where the program finds its data files. The classic program reads them
// from the working directory; an installed or freshly built program also
// finds its own, wherever it is started from.
#pragma once

#include <string>

// The first file the program reads: a directory that holds it is taken for
// a data directory.
inline constexpr const char* kDataMarker = "bgi_way.dat";

// The directory holding the installed data files, relative to the directory
// of the installed executable (bin/ -> share/odelab).
const char* installed_data_relative();

// The directory to change to before the data files are read; empty means
// "stay in the working directory". In this order:
//   1. `given` (the --data value) when not empty, whatever it holds;
//   2. empty when the working directory holds the marker file;
//   3. the installed data directory beside the executable;
//   4. data/ beside the executable (the program run from its build tree);
//   5. empty: the program then reports the missing file as it always has.
// `exe_path` is the executable's full path; empty when it is not known.
std::string choose_data_dir(const std::string& given, const std::string& exe_path);

// The same for this process, whose executable is found through
// /proc/self/exe.
std::string choose_data_dir(const std::string& given);

// Changes to the data directory that choose_data_dir gives for this process
// (stays when that is empty). False with the reason in `error` when the
// directory cannot be entered.
bool enter_data_dir(const std::string& given, std::string& error);
