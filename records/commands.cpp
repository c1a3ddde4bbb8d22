// The program's command line with the lab-record commands.
#include "records/commands.h"

#include <cstdio>
#include <new>

#include "platform/output_file.h"
#include "platform/run_files.h"
#include "platform/start.h"

namespace {

// A command whose memory runs out ends with one line and status 1; its
// unfinished outputs are discarded on the way out, their temporary files
// removed.
Command ends_without_memory(Command c)
{
    c.run = [name = c.name, run = std::move(c.run)] {
        try {
            return run();
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "odelab %s: %s\n", name.c_str(),
                say("не хватает памяти", "out of memory").c_str());
            return 1;
        }
    };
    return c;
}

} // namespace

CommandLine odelab_command_line(Options& options, LabInput& lab, RecordRequests& records)
{
    Command program = with_lab_options(program_command(options), lab);
    // The scripted display's files, the lab among them, are compared before
    // the other checks try the outputs' places.
    program.check = [&options, &lab, own = std::move(program.check)](
                        const ParsedCommand& parsed, std::string& error) {
        if (options.headless && !options.version) {
            RunFiles files;
            add_scripted_display_files(options, files);
            if (lab.lab_given)
                files.input("--lab", lab.lab);
            if (!files.check(error))
                return false;
        }
        return !own || own(parsed, error);
    };
    return { "odelab", std::move(program),
        { ends_without_memory(table_command(records.table, options.data)),
            ends_without_memory(order_command(records.order, options.data)),
            ends_without_memory(equilibria_command(records.equilibria, options.data)),
            ends_without_memory(stability_command(records.stability, options.data)) } };
}
