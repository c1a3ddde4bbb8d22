// A program the benchmarks start again and again: spawned directly (no
// shell), its standard output and error thrown away; and a scratch directory
// for the files it writes.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

enum class run_result { ok, cannot_start, failed };

class QuietProgram {
public:
    explicit QuietProgram(std::vector<std::string> args)
        : m_args(std::move(args))
    {
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        posix_spawn_file_actions_init(&m_quiet);
        posix_spawn_file_actions_addopen(&m_quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&m_quiet, 2, "/dev/null", O_WRONLY, 0);
    }
    QuietProgram(const QuietProgram&) = delete;
    QuietProgram& operator=(const QuietProgram&) = delete;
    ~QuietProgram() { posix_spawn_file_actions_destroy(&m_quiet); }

    // Runs it to its end; ok only for exit status 0. The child's resource
    // use goes to `usage` when given.
    run_result run(rusage* usage = nullptr) const
    {
        pid_t pid;
        if (posix_spawn(&pid, m_argv[0], &m_quiet, nullptr, m_argv.data(), environ) != 0)
            return run_result::cannot_start;
        int status = 0;
        if (wait4(pid, &status, 0, usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return run_result::failed;
        return run_result::ok;
    }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    posix_spawn_file_actions_t m_quiet;
};

// A new directory under /tmp, removed with everything in it at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : m_path("/tmp/" + name + "-XXXXXX")
    {
        if (!mkdtemp(m_path.data()))
            m_path.clear();
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    bool made() const { return !m_path.empty(); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace bench
