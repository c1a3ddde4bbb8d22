// Small input files read whole (a key script, a lab file): only a regular
// file is read, so that a FIFO, a device or a directory named by mistake is
// refused at once instead of blocking or reading without end.
#pragma once

#include <cstddef>
#include <string>

// Reads the regular file `path` into `bytes` when it holds at most `limit`
// bytes. False with the reason in `error`, in the current language (UTF-8)
// and without the path ("it is a directory", "larger than 1 MB"): an empty
// name, a file that cannot be opened, anything but a regular file, a file
// over the limit, a failed read.
// The file is opened without blocking and its type is taken from the opened
// descriptor, so that neither a FIFO nor a file swapped in between can hold
// the reading up.
bool read_regular_file(
    const std::string& path, size_t limit, std::string& bytes, std::string& error);

// A limit in the words of the messages, in the current language (UTF-8):
// "1 MB", "64 KB", "100 bytes"; "1 МБ", "64 КБ", "100 байт".
std::string size_text(size_t limit);
// The reason a file over `limit` is refused: "larger than 1 MB", "больше 1 МБ".
std::string larger_than(size_t limit);
