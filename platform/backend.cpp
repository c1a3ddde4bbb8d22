// The active back end and the program's end.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<Backend> g_backend;
bool g_failed = false;
bool g_exiting = false;

} // namespace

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
        set_backend(nullptr);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(g_failed ? 1 : status);
}

bool platform_failed()
{
    return g_failed;
}

Backend* backend()
{
    return g_backend.get();
}

void set_backend(std::unique_ptr<Backend> b)
{
    // The key buffer never asks a back end that is gone.
    kbd::set_source(b.get());
    g_backend = std::move(b);
}
