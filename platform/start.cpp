// The start of the chosen back end.
#include "platform/start.h"

#include <fstream>
#include <memory>
#include <sstream>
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

namespace {

#ifndef __EMSCRIPTEN__
bool read_whole_file(const std::string& path, std::string& text)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad())
        return false;
    text = ss.str();
    return true;
}
#endif

} // namespace

bool check_scripted_display_options(Options& options, std::string& error)
{
#ifdef __EMSCRIPTEN__
    // The web page has no scripted display: it cannot write the picture.
    (void)options;
    error = "the web page has no scripted display (--headless)";
    return false;
#else
    if (options.out.empty()) {
        error = "--headless needs --out FILE.png for the screen";
        return false;
    }
    if (!options.keys_file.empty() && !read_whole_file(options.keys_file, options.keys)) {
        error = "cannot read the key script " + options.keys_file;
        return false;
    }
    std::vector<ScriptKey> script;
    return parse_script(options.keys, script, error);
#endif
}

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

void platform_start_keyless(std::string message)
{
    set_backend(std::make_unique<KeylessDisplay>(std::move(message)));
}
