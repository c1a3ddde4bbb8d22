// The start of the chosen back end.
#include "platform/start.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/data_dir.h"
#include "platform/keyless/keyless_display.h"
#include "platform/paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_canvas.h"
#else
#include "platform/scripted/scripted_display.h"
#include "platform/sdl/window_module.h"
#endif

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
        const std::string out
            = options.out == "-" ? options.out : absolute_from(start_dir, options.out);
        set_backend(std::make_unique<ScriptedDisplay>(std::move(script), out));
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

void platform_start_keyless(std::string message)
{
    set_backend(std::make_unique<KeylessDisplay>(std::move(message)));
}
