// The screen toolkit (fonts, windows, help lines, menus, page texts,
// equation texts and pictures) back to its state at program start, with
// every layer under it.
#pragma once

void toolkit_reset();
