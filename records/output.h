// Output files that appear whole or not at all: the text goes to a
// temporary file beside the target, which is renamed onto it when complete.
#pragma once

#include <cstdio>
#include <string>

#include "platform/framebuffer.h"

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless commit succeeded.
    ~OutputFile();

    // Creates the temporary file beside `path`. False with a message when
    // the directory cannot take it.
    bool open(const std::string& path, std::string& error);
    std::FILE* stream() const { return m_file; }
    // Flushes, closes and renames onto the target. False with a message
    // when any write failed.
    bool commit(std::string& error);
    // Closes and removes the temporary file.
    void discard();
    const std::string& temp_path() const { return m_temp; }

private:
    std::string m_path;
    std::string m_temp;
    std::FILE* m_file = nullptr;
};

// Writes fb as a palette PNG to `path` through a temporary file beside it.
bool write_png_whole(
    const std::string& path, const Framebuffer& fb, bool monochrome, std::string& error);
