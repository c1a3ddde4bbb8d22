// The views' texts in English. Each fits where its Russian text stands.
#include "experiment/view_texts.h"
#include "platform/cp866.h"

// Supplies the English wording that text() returns for a ViewText key, reached through the pointer
// TextTables holds, so the array needs the external linkage that extern gives it. Entries whose
// keys begin with page_ carry markup from # to @ for OutForxy: the title lines start with #1004,
// the others with #1001. The rest, among them the help_ status lines, have no markup. The strings
// are plain ASCII, which has the same bytes in code page 866, so none needs the _cp866 suffix.
extern constexpr TextEntry<ViewText> kViewTextsEn[] = {
    { ViewText::stability_title, "STABILITY OF THE METHODS" },
    { ViewText::plane_header, "The plane z=hL" },
    { ViewText::phase_header, "Euler, implicit Euler" },
    { ViewText::step_label, "h =" },
    { ViewText::lambda_label, "hL =" },
    { ViewText::table_method, "Method" },
    { ViewText::table_growth, "|R(hL)|" },
    { ViewText::table_largest_step, "h max" },
    { ViewText::table_real_limit, "z max" },
    { ViewText::method_euler, "Euler" },
    { ViewText::method_heun, "Heun" },
    { ViewText::method_rk4, "Runge-Kutta" },
    { ViewText::method_implicit_euler, "Impl. Euler" },
    { ViewText::method_trapezoid, "Trapezoid" },
    { ViewText::any_step, "any" },
    { ViewText::help_stability, " PgUp-Step x2     PgDn-Step /2     Esc-Exit" },
    { ViewText::page_title, "#1004VIEWS OF THE EXPERIMENT@" },
    { ViewText::page_intro_1, "#1001Keys of the experiment screen open views of@" },
    { ViewText::page_intro_2, "#1001the current equation, start point and step.@" },
    { ViewText::page_f1, "#1001 F1  - this page@" },
    { ViewText::page_stability_title, "#1004 F3  - Stability@" },
    { ViewText::page_stability_1, "#1001      The plane z = hL, L = df/dy (for a system@" },
    { ViewText::page_stability_2, "#1001      the eigenvalues), the regions |R(z)| <= 1@" },
    { ViewText::page_stability_3, "#1001      of the methods, Euler's points' hL; beside@" },
    { ViewText::page_stability_4, "#1001      it explicit and implicit Euler at that h.@" },
    { ViewText::page_stability_keys, "#1001      PgUp - double the step, PgDn - halve it@" },
    { ViewText::page_return, "#1001 Esc - back to the experiment@" },
    { ViewText::help_page, " Esc-Exit" },
};
// Stops the build if complete_table rejects the array. The check has to stand here, since other
// files see only the extern declaration and not the entries.
static_assert(complete_table(kViewTextsEn));
