// The start of the chosen back end.
#include "platform/start.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/data_dir.h"
#include "platform/keyless/keyless_display.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/texts.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_canvas.h"
#else
#include "platform/output_file.h"
#include "platform/run_files.h"
#include "platform/scripted/scripted_display.h"
#include "platform/sdl/window_module.h"
#endif

namespace {

#ifndef __EMSCRIPTEN__
// A key script is a regular file of at most 1 MB: a device, a FIFO or a
// directory is refused before it is read (it could be endless or block).
constexpr size_t max_key_file = 1 << 20;

bool read_key_file(const std::string& path, std::string& text, std::string& error)
{
    if (read_regular_file(path, max_key_file, text, error))
        return true;
    error = say("--keys-file: не читается сценарий клавиш {1}: {2}",
        "--keys-file: cannot read the key script {1}: {2}", { path, error });
    return false;
}
#endif

} // namespace

bool check_scripted_display_options(Options& options, std::string& error)
{
#ifdef __EMSCRIPTEN__
    // The web page has no scripted display: it cannot write the picture.
    (void)options;
    error = say("у веб-страницы нет экрана по сценарию (--headless)",
        "the web page has no scripted display (--headless)");
    return false;
#else
    if (options.out.empty()) {
        error = say("с --headless нужен --out FILE.png для экрана",
            "--headless needs --out FILE.png for the screen");
        return false;
    }
    if (!options.keys_file.empty()) {
        if (!read_key_file(options.keys_file, options.keys, error))
            return false;
    }
    std::vector<ScriptKey> script;
    if (!parse_script(options.keys, script, error))
        return false;
    // The places of the picture and the text log are tried before the script
    // runs, not after.
    if (!check_output(options.out, error)) {
        error = "--out: " + error;
        return false;
    }
    if (!options.text_log.empty() && !check_output(options.text_log, error)) {
        error = "--text-log: " + error;
        return false;
    }
    if (!options.audio_log.empty() && !check_output(options.audio_log, error)) {
        error = "--audio-log: " + error;
        return false;
    }
    return true;
#endif
}

void add_scripted_display_files(const Options& options, RunFiles& files)
{
#ifdef __EMSCRIPTEN__
    (void)options;
    (void)files;
#else
    if (!options.keys_file.empty())
        files.input("--keys-file", options.keys_file);
    const std::string data = choose_data_dir(options.data);
    files.input_folder(say("файл данных", "the data file"), data.empty() ? "." : data);
    if (!options.out.empty())
        files.output("--out", options.out);
    if (!options.text_log.empty())
        files.output("--text-log", options.text_log);
    if (!options.audio_log.empty())
        files.output("--audio-log", options.audio_log);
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
    set_backend(std::make_unique<WebCanvas>(options.pace, window_title(options.title)));
    return true;
#else
    if (options.headless) {
        std::vector<ScriptKey> script;
        if (!parse_script(options.keys, script, error))
            return false;
        const std::string out
            = options.out == "-" ? options.out : absolute_from(start_dir, options.out);
        // The picture on standard output: the console's reports go beside it.
        if (out == "-")
            console::set_echo(stderr);
        auto display = std::make_unique<ScriptedDisplay>(std::move(script), out);
        if (!options.text_log.empty())
            display->write_text_log(absolute_from(start_dir, options.text_log));
        if (!options.audio_log.empty())
            display->write_audio_log(absolute_from(start_dir, options.audio_log));
        set_backend(std::move(display));
        return true;
    }
    std::unique_ptr<Backend> window
        = open_window(options.pace, options.title, start_dir.empty() ? "." : start_dir, error);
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
