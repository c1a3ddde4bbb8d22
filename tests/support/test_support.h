// Helpers shared by the tests.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A fresh temporary directory, removed with its contents at destruction.
// `enter()` makes it the working directory (the loaders read from there)
// until destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    void enter();

private:
    std::string m_path;
    std::string m_previous;
};

// Writes `bytes` to `path`.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

struct RunResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out; // standard output
};
// Runs a command line through the shell, capturing standard output.
RunResult run_command(const std::string& command);

} // namespace testing_support
