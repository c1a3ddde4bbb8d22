// The captions of the lab-record pictures in English. Each fits where its
// Russian caption stands.
#include "records/record_texts.h"

// Captions noted as "followed by" in RecordText end in a space because the drawing code appends a
// value directly: "Equation " and 5 give "Equation 5". The error title is joined from three parts,
// as "Error at the point " + "x = 1" + " against step h", so its last part begins with a space.
extern constexpr TextEntry<RecordText> kRecordTextsEn[] = {
    { RecordText::record_euler, "Euler" },
    { RecordText::record_heun, "Heun" },
    { RecordText::record_controlled, "Euler+control" },
    { RecordText::record_runge_kutta, "Runge-Kutta" },
    { RecordText::record_exact, "Exact solution" },
    { RecordText::record_steps_title, "Method 3 step h over the run (log)" },
    { RecordText::record_halved, "| halved" },
    { RecordText::record_equation, "Equation " },
    { RecordText::record_step, "Step = " },
    { RecordText::record_tolerance, "Tolerance = " },
    { RecordText::record_error_at, "Error at the point " },
    { RecordText::record_error_by_step, " against step h" },
    { RecordText::record_no_errors, "No errors were measured" },
    { RecordText::record_step_axis, "step h" },
    { RecordText::record_slope, "slope " },
    { RecordText::record_rounding_floor, "rounding limit" },
    { RecordText::record_float_no_order, "float: no order" },
    { RecordText::record_double_no_order, "double: no order" },
    { RecordText::record_order_slope_note, "(slope of log e against log E)" },
};
// Evaluated by the compiler, so a table that complete_table rejects stops the build.
static_assert(complete_table(kRecordTextsEn));
