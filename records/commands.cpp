// The program's command line with the lab-record commands.
#include "records/commands.h"

CommandLine odelab_command_line(Options& options, LabInput& lab, RecordRequests& records)
{
    return { "odelab", with_lab_options(program_command(options), lab),
        { table_command(records.table, options.data), order_command(records.order, options.data),
            stability_command(records.stability, options.data) } };
}
