// The files of one run, compared before anything is written: no output is
// one of the inputs or another output. Files are the same when they are one
// file (device and inode, also through hard links and bind mounts) or one
// new name in one folder; "-" is standard output.
#pragma once

#include <string>
#include <vector>

class RunFiles {
public:
    // `what` names the file in the messages: "--lab", "--csv".
    void input(std::string what, std::string path);
    // Every file within `dir` (its subfolders too) is an input.
    void input_folder(std::string what, std::string dir);
    void output(std::string what, std::string path);
    // False with one line naming both: "--lab and --csv name the same file,
    // PATH", or an output's refusal by the link rules.
    bool check(std::string& error) const;

private:
    struct Entry {
        std::string what, path;
    };
    std::vector<Entry> m_inputs, m_folders, m_outputs;
};

// Whether two paths name the same file by the rules of RunFiles.
bool same_file(const std::string& a, const std::string& b);
