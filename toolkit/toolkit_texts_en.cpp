// The status help lines and window headers in English. Each fits where its
// Russian text stands: the same windows, fonts and places.
#include "platform/cp866.h"
#include "toolkit/toolkit_texts.h"

// Pairs each ToolkitText key with its English wording, which define_program_help_lines and
// define_program_windows fetch through text(). The rows follow the order of the enum. A hint only
// describes keys: the codes really accepted are listed in define_program_help_lines, so a change
// of keys has to be made in both places. The row help_menu serves two help lines, kHelpMenu and
// kHelpExperiment, and new wording there appears on both. Rows with signs outside ASCII carry the
// _cp866 suffix, the others are plain literals.
extern constexpr TextEntry<ToolkitText> kToolkitTextsEn[] = {
    { ToolkitText::help_unknown, "ERROR: No such help line               Esc - Exit" },
    { ToolkitText::help_menu, " ∙-Move     Enter-Select     F10-Exit"_cp866 },
    { ToolkitText::help_methods,
        " ∙-Move  F1-Info  Enter-Description  F9-Demonstration  Esc-Exit"_cp866 },
    { ToolkitText::help_problems, " ∙-Move   Enter-Select   F9-Experiment   Esc-Exit"_cp866 },
    { ToolkitText::help_experiment_menu, " ∙-Move     Enter-Select     Esc-Exit"_cp866 },
    { ToolkitText::help_method_text,
        " ∙-Scroll text  PgUp, PgDn -Turn pages  F9-Demonstration  Esc-Exit"_cp866 },
    { ToolkitText::help_demo_menu, " ∙-Move     Enter-Select     Esc-Exit"_cp866 },
    { ToolkitText::help_problem_text,
        " ∙-Scroll text  PgUp, PgDn -Turn pages   F9-Experiment  Esc-Exit"_cp866 },
    { ToolkitText::help_pages, " ∙-Scroll text   PgUp, PgDn -Turn pages    Esc-Exit"_cp866 },
    { ToolkitText::help_running, "NOTE: any key pauses or resumes the computation   Esc-Exit" },
    { ToolkitText::help_infinite, "The right-hand side is infinite  Esc-Exit" },
    { ToolkitText::help_no_solution, " Exact solution not provided here  Esc-Exit" },
    { ToolkitText::help_undefined, " The right-hand side is undefined here  Esc-Exit" },
    { ToolkitText::help_left_window, " The trajectory left the window  Esc-Exit" },
    { ToolkitText::help_exact_work, " The exact solution needs too many steps here  Esc-Exit" },
    { ToolkitText::help_parameter,
        " /Ctrl/ ■ - Change   '+' - Change sign   Enter-Select  "_cp866 },
    { ToolkitText::help_move, " /Ctrl/ ∙,■ Home, End, PgUp, PgDn - Move     Enter-Select  "_cp866 },
    { ToolkitText::help_demo_step, "PgUp - fast, PgDn - slow, Enter - one step         Esc-Stop" },
    { ToolkitText::help_demo_running,
        "Any key - stop the demonstration                    Esc - Exit" },
    { ToolkitText::help_step_sign,
        "    '+' - change the sign of the step         Enter - Select " },
    { ToolkitText::window_program, "   METHODS OF NUMERICAL MODELLING" },
    { ToolkitText::window_x0, "X0:" },
    { ToolkitText::window_y0, "Y0:" },
};
// Runs while compiling, so a table that complete_table rejects stops the build. A new text
// therefore means an enumerator before count and a row in both language tables.
static_assert(complete_table(kToolkitTextsEn));
