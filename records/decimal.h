// Decimal text of numbers for the tables: a float exactly as printf's "%.9g"
// writes it (nine significant digits, which read back as the same float),
// made without printf, which would take most of a table's time.
// std::to_chars(general, 9) gives the same text, but a table of 10^6 rows
// then takes 0.52 s instead of 0.31 s (records_bench, Euler on equation 4).
#pragma once

// Writes v at `at` (room for 16 characters) and returns the end.
char* write_g9(char* at, float v);
// The same for a double: "%.9g" of it.
char* write_g9(char* at, double v);
