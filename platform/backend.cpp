// The start of the chosen back end and the program's end.
#include "platform/backend.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/data_dir.h"
#include "platform/paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_canvas.h"
#else
#include "platform/scripted_display.h"
#include "platform/window_module.h"
#endif

namespace {

std::unique_ptr<Backend> g_backend;
bool g_failed = false;
bool g_exiting = false;

} // namespace

bool platform_start(const Options& options, std::string& error)
{
#ifndef __EMSCRIPTEN__
    // The key script's picture and the window's snapshots are named from
    // where the program was started.
    const std::string start_dir = current_directory();
#endif
    if (!enter_data_dir(options.data, error))
        return false;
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
    std::unique_ptr<Backend> window
        = open_window(options.pace, start_dir.empty() ? "." : start_dir, error);
    if (!window)
        return false;
    set_backend(std::move(window));
    return true;
#endif
}

void platform_set_failed()
{
    g_failed = true;
}

void platform_exit(int status)
{
    // A back end that ends the program while it writes its output (the
    // window closed during the last frame) must not run the end twice.
    if (!g_exiting) {
        g_exiting = true;
        if (g_backend)
            g_backend->finish();
        std::fflush(stdout);
        g_backend.reset();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(g_failed ? 1 : status);
}

Backend* backend()
{
    return g_backend.get();
}

void set_backend(std::unique_ptr<Backend> b)
{
    g_backend = std::move(b);
}
