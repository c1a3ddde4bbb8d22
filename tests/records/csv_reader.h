// Reads a table written by write_table back: the header's column names and
// each row's cells, numbers through strtof as a spreadsheet would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "records/table.h"

namespace csv {

struct Table {
    std::map<std::string, size_t> column;
    std::vector<std::vector<std::string>> rows;

    const std::string& cell(size_t row, const std::string& name) const
    {
        return rows.at(row).at(column.at(name));
    }
    float number(size_t row, const std::string& name) const
    {
        return std::strtof(cell(row, name).c_str(), nullptr);
    }
    long whole(size_t row, const std::string& name) const
    {
        return std::strtol(cell(row, name).c_str(), nullptr, 10);
    }
};

inline std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

inline Table parse(const std::string& text)
{
    Table t;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line))
        return t;
    const auto names = split(line);
    for (size_t i = 0; i < names.size(); ++i)
        t.column[names[i]] = i;
    while (std::getline(in, line))
        t.rows.push_back(split(line));
    return t;
}

// Everything written to a temporary stream.
inline std::string read_all(std::FILE* f)
{
    std::string text;
    std::rewind(f);
    char buf[1 << 14];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    return text;
}

// The table write_table makes of `request` without drawing, read back; a
// refusal fails the test.
inline Table written(const TableRequest& request)
{
    std::FILE* f = std::tmpfile();
    CommandError error;
    EXPECT_TRUE(write_table(request, f, false, error)) << error.text;
    const Table t = parse(read_all(f));
    std::fclose(f);
    return t;
}

} // namespace csv
