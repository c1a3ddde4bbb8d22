// The texts of the experiment's views (the stability view and the page of
// the views' keys), one table per language (view_texts_ru.cpp,
// view_texts_en.cpp), found by the same key.
#pragma once

#include "platform/texts.h"

enum class ViewText {
    // The stability view.
    stability_title,
    plane_header,
    phase_header,
    step_label,
    lambda_label,
    table_method,
    table_growth,
    table_largest_step,
    table_real_limit,
    method_euler,
    method_heun,
    method_rk4,
    method_implicit_euler,
    method_trapezoid,
    any_step,
    help_stability,
    // The page of the views and their keys.
    page_title,
    page_intro_1,
    page_intro_2,
    page_f1,
    page_stability_title,
    page_stability_1,
    page_phase_title,
    page_phase_1,
    page_zoom_title,
    page_zoom_1,
    help_page,
    // The phase plane's equilibria and nullclines.
    equilibria_header,
    legend_x_zero,
    legend_y_zero,
    no_equilibrium,
    equilibrium_solutions,
    type_saddle,
    type_stable_node,
    type_unstable_node,
    type_stable_focus,
    type_unstable_focus,
    type_centre,
    type_degenerate,
    help_phase_plane,
    // The accuracy view and its lines on the page.
    accuracy_title,
    accuracy_plot_header,
    accuracy_step_axis, // under the plot's right end
    accuracy_readout_header,
    accuracy_end_label,
    accuracy_float,
    accuracy_double,
    accuracy_halvings,
    accuracy_no_table_1,
    accuracy_no_table_2,
    method_controlled,
    accuracy_order,
    accuracy_error,
    accuracy_estimate,
    accuracy_tolerance,
    accuracy_floor,
    help_accuracy,
    page_accuracy_title,
    // The parameter panel and its lines on the page.
    page_parameters_title,
    page_parameters_1,
    parameters_header,
    parameter_range,
    parameter_by,
    help_parameters,
    help_no_parameters,
    help_fixed_parameters,
    // The step-control ledger.
    page_ledger_title,
    page_ledger_1,
    ledger_header,
    ledger_estimate_header,
    ledger_strip,
    ledger_band_high,
    ledger_band_low,
    ledger_tolerance,
    ledger_accepted,
    ledger_rejected,
    ledger_h_min,
    ledger_h_max,
    ledger_end_x,
    ledger_end_t,
    ledger_error,
    ledger_error_ratio,
    help_ledger,
    count
};

extern const TextEntry<ViewText> kViewTextsRu[static_cast<size_t>(ViewText::count)];
extern const TextEntry<ViewText> kViewTextsEn[static_cast<size_t>(ViewText::count)];

// The tables of ViewText, for text().
template <> struct TextTables<ViewText> {
    static constexpr const TextEntry<ViewText>* ru = kViewTextsRu;
    static constexpr const TextEntry<ViewText>* en = kViewTextsEn;
};
