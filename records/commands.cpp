// The program's command line with the lab-record commands.
#include "records/commands.h"

CommandLine odelab_command_line(Options& options, RecordRequests& records)
{
    return { "odelab", program_command(options),
        { table_command(records.table, options.data),
            order_command(records.order, options.data) } };
}
