// The error reports in English.
#include "core/error_texts.h"

// Supplies the English fragments that the error reporters join without adding spaces, so the
// blanks at their edges matter. "Error: " takes 7 of the 14 characters Errorg's box holds, leaving
// 7 for the number.
extern constexpr TextEntry<ErrorText> kErrorTextsEn[] = {
    { ErrorText::error_box, "Error: " },
    { ErrorText::error_console, "Error number: " },
    { ErrorText::error_no_memory, "no memory to load " },
    { ErrorText::error_cannot_open, "cannot open " },
    { ErrorText::error_no_display_type, " names no display type 1, 2 or 3" },
    { ErrorText::error_no_length, "cannot find the length of " },
    { ErrorText::error_malformed, "malformed " },
    { ErrorText::error_cannot_load, "cannot load " },
    { ErrorText::error_in, " in " },
    { ErrorText::error_current_directory, "the current directory" },
    { ErrorText::error_data_hint, " (start with --data DIR)" },
};
// Checked while compiling, which is why the table is constexpr; a false result stops the build.
static_assert(complete_table(kErrorTextsEn));
