// Lab files: TOML in UTF-8, read with toml++ and checked whole before
// anything is drawn. Every problem is one line, "FILE:LINE:COLUMN: what".
//
//   title = "..."                       optional
//   [[equation]]                        1 to 12 of them
//   name = "..."                        its line in the equation choice
//   rhs = "y' = ..."                    or "x' = ...; y' = ..."
//   parameters = { a = 1.5 }            optional named constants
//   x = [A, B]   y = [C, D]             ranges (default [-2, 2])
//   start = [X, Y]                      default: the centre of the ranges
//   step = { value, min, max, by }      default 0.1 in [0.01, 1] by 0.01
//   tolerance = { value, min, max }     default 0.05 in [0.001, 0.5]
//   exact = "y = ..."                   optional; "x = ...; y = ..." for a system
//   caption = ["...", ...]              default: the rhs
#pragma once

#include <string>

#include "numeric/lab.h"

// The longest equation name (the width of the equation choice's items) and
// the caption window's room, in characters of the screen's fonts.
constexpr size_t max_lab_name = 60;
constexpr size_t max_caption_lines = 5;
constexpr size_t max_caption_line = 21;
// A lab file is a regular file of at most 1 MB (a dozen equations take a few
// KB): a FIFO, a device or a directory is refused before it is read.
constexpr size_t max_lab_file = 1 << 20;

// Reads a lab from `text`; `name` stands for the file in the messages.
// False with the one-line `error` when anything in it is wrong.
bool read_lab(const std::string& text, const std::string& name, Lab& lab, std::string& error);
// Reads the lab file at `path` (named so in the messages), a regular file
// of at most max_lab_file bytes.
bool read_lab_file(const std::string& path, Lab& lab, std::string& error);
