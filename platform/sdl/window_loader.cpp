// Finds and loads the window module, and the functions it calls back.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/paths.h"
#include "platform/screen_input.h"
#include "platform/sdl/snapshot.h"
#include "platform/sdl/window_module.h"
#include "platform/texts.h"

#ifndef ODELAB_INSTALL_MODULE_RELATIVE
// Taken from the program's own directory: with this default, a program in /usr/bin looks in
// /usr/lib/odelab/window.
#define ODELAB_INSTALL_MODULE_RELATIVE "../lib/odelab/window"
#endif

namespace {

// The module gets the address of the framebuffer itself, not a copy. `monochrome` may be null,
// hence the local flag.
Framebuffer* host_shown_screen(bool* monochrome)
{
    bool mono = false;
    Framebuffer& fb = shown_screen(mono);
    if (monochrome)
        *monochrome = mono;
    return &fb;
}

void host_palette(bool monochrome, uint32_t argb[16])
{
    const std::array<PngRgb, 16> p = screen_palette(monochrome);
    // The alpha byte is always FF: red AA, green 55, blue 00 packs as 0xFFAA5500.
    for (int i = 0; i < 16; ++i)
        argb[i] = 0xFF000000u | uint32_t(p[i].r) << 16 | uint32_t(p[i].g) << 8 | p[i].b;
}

bool host_push_key(uint16_t word)
{
    return kbd::push_key(word);
}

bool host_save_png(const char* path, char* error, size_t error_size)
{
    bool monochrome = false;
    const Framebuffer& shown = shown_screen(monochrome);
    std::string message;
    if (write_snapshot_png(path, shown, monochrome, &message))
        return true;
    // A message too long for the buffer is cut and still ends with a null; without a buffer only
    // the false result tells of the failure.
    if (error && error_size > 0)
        std::snprintf(error, error_size, "%s", message.c_str());
    return false;
}

void host_exit(int status)
{
    platform_exit(status);
}

int host_keys_for_point(int x, int y, uint16_t* words, int capacity)
{
    const std::vector<uint16_t> keys = screen_input::keys_for_point(x, y);
    // With 5 keys and a capacity of 3, the first 3 are copied and 3 is returned.
    const int n = std::min(static_cast<int>(keys.size()), capacity);
    std::copy(keys.begin(), keys.begin() + n, words);
    return n;
}

// Filled by position, so the order follows WindowHost's fields. It has static storage because the
// module is handed its address, not a copy.
const WindowHost host {
    host_shown_screen,
    host_palette,
    host_push_key,
    host_save_png,
    host_exit,
    host_keys_for_point,
};

} // namespace

// For /opt/bin/odelab and ../lib/odelab/window this gives /opt/bin/odelab_window.so, then
// /opt/lib/odelab/window/odelab_window.so; the ".." is folded as text, without a look at the disk.
// A path without a slash gives no candidates.
std::vector<std::string> window_module_candidates(
    const std::string& exe_path, const std::string& install_relative)
{
    const size_t slash = exe_path.rfind('/');
    if (slash == std::string::npos)
        return {};
    const std::string dir = exe_path.substr(0, slash);
    std::vector<std::string> paths { dir + "/" + window_module_name };
    if (!install_relative.empty())
        paths.push_back(
            std::filesystem::path(dir + "/" + install_relative + "/" + window_module_name)
                .lexically_normal()
                .string());
    return paths;
}

std::unique_ptr<Backend> open_window(
    int pace, const std::string& subject, const std::string& snapshot_dir, std::string& error)
{
    const std::string exe = executable_path();
    if (exe.empty()) {
        error = say("не найден путь самой программы (/proc/self/exe): {1}",
            "cannot find the program's own path (/proc/self/exe): {1}", { system_reason(errno) });
        return nullptr;
    }
    const std::vector<std::string> candidates
        = window_module_candidates(exe, ODELAB_INSTALL_MODULE_RELATIVE);
    std::string tried;
    void* module = nullptr;
    for (const std::string& path : candidates) {
        // Only a file that is not found sends the search on. One that is there but fails to load
        // ends it below, so its error is not hidden by the next candidate.
        if (access(path.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : say(" или ", " or ")) + path;
            continue;
        }
        // RTLD_NOW binds the module's functions here, so an unresolved one is reported through
        // dlerror rather than ending the program at its first call. RTLD_LOCAL keeps the module's
        // symbols out of libraries loaded later.
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error
                = say("модуль окна {1} не загружен: {2}", "cannot load the window module {1}: {2}",
                    { path, why ? why : say("причина неизвестна", "unknown error") });
            return nullptr;
        }
        break;
    }
    if (!module) {
        error = say("нет модуля окна (нет {1}); экран по сценарию работает: odelab --headless "
                    "--keys \"...\" --out screen.png",
            "the window module is missing (no {1}); the scripted display still works: odelab "
            "--headless --keys \"...\" --out screen.png",
            { tried });
        return nullptr;
    }
    // The module stays loaded to the end: SDL's exit handlers live in it.
    const auto open = reinterpret_cast<OpenWindowFn>(dlsym(module, window_module_entry));
    if (!open) {
        error
            = say("в модуле окна нет {1}", "the window module has no {1}", { window_module_entry });
        return nullptr;
    }
    // Starts empty, so that a null result without a line from the module gets the general text
    // below.
    char message[512] = "";
    const std::string title = window_title(subject);
    std::unique_ptr<Backend> window(
        open(&host, pace, title.c_str(), snapshot_dir.c_str(), message, sizeof message));
    if (!window)
        error = message[0] ? message : say("окно не открылось", "the window could not be opened");
    return window;
}
