// Shared by the fuzz targets of the data-file readers: a private working
// directory for the files a reader opens, the split of one input into
// several files, and a clean start of every unit before each run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

// Separates the files of an input that stands for several files ("menu.dat"
// then "menu_g.dat", "bgi_way.dat" then "kadr.dat").
constexpr std::string_view kFileSeparator = "\n==file==\n";

// Display types of "bgi_way.dat": 1 colour EGA, 2 CGA driver (monochrome),
// 3 Hercules (monochrome, layout shifted 40 pixels right).
enum class Display { colour = 1, cga = 2, hercules = 3 };

// Makes a private temporary directory the working directory (once; it is
// removed at exit) and sends the console output, which the error reporter
// writes, to /dev/null.
void init();

// The input as up to `max_files` files: the parts between separators. A
// missing part means that file does not exist.
std::vector<std::string_view> split_files(const uint8_t* data, size_t size, size_t max_files);

// Writes or removes a file of the working directory.
void write_file(const char* name, std::string_view bytes);
void remove_file(const char* name);

// Every unit back to its state before start-up, the key buffer emptied.
void reset_all();

// reset_all, then graphics started for `display` with kcr, Dx, Dy, pxmax and
// pymax set as the configuration phase sets them; the shipped fonts loaded
// into slots 0 and 1 (when `fonts`), and the program's windows defined.
void start_display(Display display, bool fonts = true);

// Loads a shipped font file (data/bin/NAME) into a slot; aborts if it fails.
void load_shipped_font(const char* name, int slot);

} // namespace fuzz
