// The executable's path, the working directory and absolute output paths.
#include "platform/paths.h"

#include <climits>
#include <unistd.h>

std::string executable_path()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    // A full buffer may hold a cut name.
    if (n <= 0 || static_cast<size_t>(n) >= path.size() || path[0] != '/')
        return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string current_directory()
{
    std::string dir(PATH_MAX, '\0');
    if (!getcwd(dir.data(), dir.size()))
        return {};
    dir.resize(std::char_traits<char>::length(dir.c_str()));
    return dir;
}

std::string absolute_from(const std::string& dir, const std::string& path)
{
    if (path.empty() || path[0] == '/' || dir.empty())
        return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

std::string absolute_path(const std::string& path)
{
    return absolute_from(current_directory(), path);
}
