#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/lab_start.h"
#include "app/program.h"
#include "experiment/lab.h"
#include "platform/backend.h"
#include "platform/start.h"
#include "platform/texts.h"
#ifndef __EMSCRIPTEN__
#include "records/commands.h"
#endif

namespace {

constexpr int kRunProgram = -1;

// What was printed is out, or the exit status is 1 with one line saying so
// (a full disk, a closed pipe).
int flushed(int status)
{
    // A write that failed before (a text longer than the buffer) left its
    // own error in errno; else the flush's is the one.
    if (!std::ferror(stdout))
        errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    const std::string line = say("odelab: нельзя записать в стандартный вывод: {1}\n",
        "odelab: cannot write to standard output: {1}\n",
        { system_reason(errno != 0 ? errno : EIO) });
    std::fputs(line.c_str(), stderr);
    return 1;
}

// Reads the command line into `options` and does what ends there (a bad
// line, --help, --version, a record command): returns its exit status, or
// kRunProgram. The tables that read the line are gone before the program
// runs, which it leaves through exit().
int read_command_line(int argc, char** argv, Options& options, LabInput& lab)
{
#ifdef __EMSCRIPTEN__
    // The web page has no lab-record commands: they write files.
    const CommandLine line { "odelab", with_lab_options(program_command(options), lab), {} };
#else
    RecordRequests records;
    const CommandLine line = odelab_command_line(options, lab, records);
#endif
    ParsedCommand parsed;
    std::string error;
    if (!parse_command_line(line, argc, argv, parsed, error)) {
        std::fprintf(
            stderr, "%s: %s\n", command_title(line, parsed.command).c_str(), error.c_str());
        return 2;
    }
    if (parsed.help) {
        std::fputs(command_help(line, parsed.command).c_str(), stdout);
        return flushed(0);
    }
    if (parsed.command)
        return parsed.command->run();
    if (options.version) {
        std::printf("odelab %s\n", ODELAB_VERSION_STRING);
        return flushed(0);
    }
    return kRunProgram;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    LabInput lab;
    // The user's locale names the edition unless --lang does.
    take_language_from_environment();
    const int status = read_command_line(argc, argv, options, lab);
    if (status != kRunProgram)
        return status;
    std::string error;
    // A bad lab ends the program before anything is drawn: on standard
    // error, and on the text screen until a key, as other start-up errors.
    std::string lab_error;
    const bool lab_ok = open_start_lab(lab, lab_error);
    if (!lab_ok)
        std::fprintf(stderr, "odelab: %s\n", lab_error.c_str());
    options.title = current_lab.title;
    if (!platform_start(options, error)) {
        // Without a screen the lab's problem is the one line.
        if (lab_ok)
            std::fprintf(stderr, "odelab: %s\n", error.c_str());
        return 1;
    }
    if (!lab_ok)
        show_start_lab_error(lab_error);
    odelab_main();
    platform_exit(0);
}
