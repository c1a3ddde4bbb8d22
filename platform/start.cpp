// The start of the chosen back end.
#include "platform/start.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/data_dir.h"
#include "platform/keyless/keyless_display.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_canvas.h"
#else
#include "platform/scripted/scripted_display.h"
#include "platform/sdl/window_module.h"
#endif

namespace {

#ifndef __EMSCRIPTEN__
// Names the start directory gives a relative path, so that it still means
// the same file after the change to the data directory.
std::string absolute_from(const std::string& dir, const std::string& path)
{
    if (path.empty() || path[0] == '/' || dir.empty())
        return path;
    return dir + "/" + path;
}

std::string current_directory()
{
    std::string dir(PATH_MAX, '\0');
    if (!getcwd(dir.data(), dir.size()))
        return ".";
    dir.resize(std::char_traits<char>::length(dir.c_str()));
    return dir;
}
#endif

} // namespace

bool platform_start(const Options& options, std::string& error)
{
#ifndef __EMSCRIPTEN__
    // The key script's picture and the window's snapshots are named from
    // where the program was started.
    const std::string start_dir = current_directory();
#endif
    const std::string data = choose_data_dir(options.data);
    if (!data.empty() && chdir(data.c_str()) != 0) {
        error = "cannot change to the data directory " + data + ": " + std::strerror(errno);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A WebAssembly build runs on its web page, whatever the options say.
    set_backend(std::make_unique<WebCanvas>(options.pace));
    return true;
#else
    if (options.headless) {
        std::vector<ScriptKey> script;
        if (!parse_script(options.keys, script, error))
            return false;
        set_backend(std::make_unique<ScriptedDisplay>(
            std::move(script), absolute_from(start_dir, options.out)));
        return true;
    }
    std::unique_ptr<Backend> window = open_window(options.pace, start_dir, error);
    if (!window)
        return false;
    set_backend(std::move(window));
    return true;
#endif
}

void platform_start_keyless(std::string message)
{
    set_backend(std::make_unique<KeylessDisplay>(std::move(message)));
}
