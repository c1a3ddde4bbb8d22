// Decimal text of numbers for the tables: exactly as printf's "%.9g" writes
// it (nine significant digits, which read back as the same float), made by
// std::to_chars, which is several times quicker than printf.
#pragma once

// Writes v at `at` (room for 16 characters) and returns the end.
char* write_g9(char* at, float v);
// The same for a double.
char* write_g9(char* at, double v);
