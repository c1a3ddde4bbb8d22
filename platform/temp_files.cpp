#include "platform/temp_files.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>
#include <sys/random.h>
#include <unistd.h>

namespace temp_files {

namespace {

constexpr int stop_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE };
// The signals the writer takes while a temporary file exists: the stop
// signals, and SIGXFSZ, ignored so that a file size limit fails the write.
constexpr int taken_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ };

// The temporary files that exist now, for the signal handler: fixed slots
// of a folder's descriptor and a plain name, so that the handler only reads
// memory and unlinks. What each signal did before the first temporary file
// is put back once the last one is gone, so that a program's own handling
// of the signals (the window's Ctrl+C) is as it was between outputs.
struct TempFiles {
    static constexpr int slots = 8;
    char names[slots][NAME_MAX + 1];
    volatile std::sig_atomic_t dirs[slots];
    volatile std::sig_atomic_t used[slots];
    struct sigaction previous[std::size(taken_signals)];
    bool replaced[std::size(taken_signals)];
};
TempFiles g_temps;

bool any_temp()
{
    for (int i = 0; i < TempFiles::slots; ++i)
        if (g_temps.used[i])
            return true;
    return false;
}

void restore_handlers()
{
    for (size_t k = 0; k < std::size(taken_signals); ++k) {
        if (g_temps.replaced[k])
            sigaction(taken_signals[k], &g_temps.previous[k], nullptr);
        g_temps.replaced[k] = false;
    }
}

extern "C" void remove_temps_and_stop(int sig)
{
    for (int i = 0; i < TempFiles::slots; ++i)
        if (g_temps.used[i])
            unlinkat(g_temps.dirs[i], g_temps.names[i], 0);
    // The signal then does what it did without this handler.
    for (size_t k = 0; k < std::size(taken_signals); ++k)
        if (taken_signals[k] == sig && g_temps.replaced[k])
            sigaction(sig, &g_temps.previous[k], nullptr);
    std::raise(sig);
}

// Before the first temporary file: a signal the program ignores (nohup)
// stays ignored.
void install_handlers()
{
    for (size_t k = 0; k < std::size(taken_signals); ++k) {
        const int sig = taken_signals[k];
        if (g_temps.replaced[k] || sigaction(sig, nullptr, &g_temps.previous[k]) != 0
            || g_temps.previous[k].sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = sig == SIGXFSZ ? SIG_IGN : remove_temps_and_stop;
        sigemptyset(&action.sa_mask);
        for (int other : stop_signals)
            sigaddset(&action.sa_mask, other);
        g_temps.replaced[k] = sigaction(sig, &action, nullptr) == 0;
    }
}

} // namespace

int enter(int dir, const std::string& name)
{
    if (!any_temp())
        install_handlers();
    for (int i = 0; i < TempFiles::slots; ++i) {
        if (g_temps.used[i])
            continue;
        std::memcpy(g_temps.names[i], name.c_str(), name.size() + 1);
        g_temps.dirs[i] = dir;
        g_temps.used[i] = 1;
        return i;
    }
    return -1;
}

void remove(int& slot)
{
    if (slot >= 0)
        g_temps.used[slot] = 0;
    slot = -1;
    if (!any_temp())
        restore_handlers();
}

std::string suffix()
{
    static constexpr char letters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long v = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u
            ^ static_cast<unsigned long long>(getpid());
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(v);
            v = v * 6364136223846793005ull + 1442695040888963407ull;
        }
    }
    std::string s;
    for (unsigned char b : bytes)
        s += letters[b % (sizeof letters - 1)];
    return s;
}

// Where a path leads by the link rules: its folder, open, and its name
// there; the kind of what stands there (when anything does).

HeldSignals::HeldSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : stop_signals)
        sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &m_before);
}

HeldSignals::~HeldSignals()
{
    sigprocmask(SIG_SETMASK, &m_before, nullptr);
}

} // namespace temp_files
