// The search for the data directory when --data is not given.
#include "platform/data_dir.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/texts.h"

#ifndef ODELAB_INSTALL_DATA_RELATIVE
#define ODELAB_INSTALL_DATA_RELATIVE "../share/odelab"
#endif

namespace fs = std::filesystem;

namespace {

// A directory holds data files when its marker is a regular file (a
// directory or a dangling link of that name does not count).
bool holds_data(const fs::path& dir)
{
    std::error_code ec;
    return fs::is_regular_file(dir / kDataMarker, ec);
}

// "cannot change to the data directory DIR: REASON".
std::string cannot_enter(const std::string& dir, int error)
{
    return say("нельзя перейти в каталог данных {1}: {2}",
        "cannot change to the data directory {1}: {2}", { dir, system_reason(error) });
}

} // namespace

const char* installed_data_relative()
{
    return ODELAB_INSTALL_DATA_RELATIVE;
}

std::string choose_data_dir(const std::string& given, const std::string& exe_path)
{
    if (!given.empty())
        return given;
    if (holds_data("."))
        return {};
    if (exe_path.empty())
        return {};
    const fs::path exe_dir = fs::path(exe_path).parent_path();
    if (exe_dir.empty())
        return {};
    for (const fs::path& candidate : { exe_dir / installed_data_relative(), exe_dir / "data" }) {
        const fs::path dir = candidate.lexically_normal();
        if (holds_data(dir))
            return dir.string();
    }
    return {};
}

std::string choose_data_dir(const std::string& given)
{
    // The executable is only looked up when it is needed.
    if (!given.empty())
        return given;
    return choose_data_dir(given, executable_path());
}

bool enter_data_dir(const std::string& given, std::string& error)
{
    std::string dir = choose_data_dir(given);
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        error = cannot_enter(dir, errno);
        return false;
    }
    // Another language's data files are a folder of the data directory.
    const std::string folder = language_folder(language());
    if (folder.empty() || chdir(folder.c_str()) == 0)
        return true;
    const int e = errno;
    dir = (dir.empty() ? std::string(".") : dir) + "/" + folder;
    error = cannot_enter(dir, e);
    return false;
}
