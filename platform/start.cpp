// The start of the chosen back end.
#include "platform/start.h"

#include <memory>
#include <utility>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/data_dir.h"
#include "platform/keyless/keyless_display.h"
#include "platform/paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_canvas.h"
#else
#include "platform/output_file.h"
#include "platform/scripted/scripted_display.h"
#include "platform/sdl/window_module.h"
#endif

namespace {

#ifndef __EMSCRIPTEN__
// A key script is a regular file of at most 1 MB: a device, a FIFO or a
// directory is refused before it is read (it could be endless or block).
constexpr off_t max_key_file = 1 << 20;

bool read_key_file(const std::string& path, std::string& text, std::string& error)
{
    const std::string what = "--keys-file: cannot read the key script " + path;
    struct stat st { };
    if (stat(path.c_str(), &st) != 0) {
        error = what + ": " + std::strerror(errno);
        return false;
    }
    const int fd
        = S_ISREG(st.st_mode) ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (S_ISREG(st.st_mode) && fd < 0) {
        error = what + ": " + std::strerror(errno);
        return false;
    }
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = what + ": " + (S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file");
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    text.clear();
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = what + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (static_cast<off_t>(text.size()) > max_key_file) {
            error = what + ": larger than 1 MB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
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
    if (!options.keys_file.empty()) {
        if (same_file(options.keys_file, options.out)) {
            error = "--keys-file and --out name the same file, " + options.keys_file;
            return false;
        }
        if (!read_key_file(options.keys_file, options.keys, error))
            return false;
    }
    std::vector<ScriptKey> script;
    if (!parse_script(options.keys, script, error))
        return false;
    // The picture's place is tried before the script runs, not after.
    if (!check_output(options.out, error)) {
        error = "--out: " + error;
        return false;
    }
    return true;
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
        const std::string out
            = options.out == "-" ? options.out : absolute_from(start_dir, options.out);
        // The picture on standard output: the console's reports go beside it.
        if (out == "-")
            console::set_echo(stderr);
        auto display = std::make_unique<ScriptedDisplay>(std::move(script), out);
        if (!options.text_log.empty())
            display->write_text_log(absolute_from(start_dir, options.text_log));
        set_backend(std::move(display));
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
