// A log of the window's frames and key presses for the window tests.
// Preloaded into the program (LD_PRELOAD) with ODELAB_FRAME_LOG naming a
// file, it passes every call on to SDL and writes a line for every frame the
// program hands to SDL to present ("P <microseconds>") and for every key
// press SDL hands the program ("K <microseconds> <SDL scan code>"), on the
// monotonic clock. The window module's calls into SDL are plain calls, so
// the preloaded definitions here come first.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

int log_file()
{
    static const int fd = [] {
        const char* path = std::getenv("ODELAB_FRAME_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

long long now_us()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

void note(const char* line, int n)
{
    if (n > 0 && log_file() >= 0 && write(log_file(), line, static_cast<size_t>(n)) < 0)
        std::fprintf(stderr, "frame_log: cannot write the log\n");
}

void note_event(int got, const SDL_Event* event)
{
    if (got != 1 || !event || event->type != SDL_KEYDOWN)
        return;
    char line[64];
    note(line,
        std::snprintf(line, sizeof line, "K %lld %d\n", now_us(),
            static_cast<int>(event->key.keysym.scancode)));
}

template <class F> F next_definition(const char* name)
{
    F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    // The program loads SDL with its window module, out of the global
    // scope: ask SDL's library itself.
    if (!f) {
        if (void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD))
            f = reinterpret_cast<F>(dlsym(sdl, name));
    }
    if (!f) {
        std::fprintf(stderr, "frame_log: no %s to pass on to\n", name);
        std::abort();
    }
    return f;
}

} // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static const auto present = next_definition<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    // Noted when the program hands the frame over: what the display server
    // then takes to show it is not the program's doing.
    char line[64];
    note(line, std::snprintf(line, sizeof line, "P %lld\n", now_us()));
    present(renderer);
}

int SDL_PollEvent(SDL_Event* event)
{
    static const auto poll = next_definition<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int got = poll(event);
    note_event(got, event);
    return got;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout)
{
    static const auto wait = next_definition<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    const int got = wait(event, timeout);
    note_event(got, event);
    return got;
}

} // extern "C"
