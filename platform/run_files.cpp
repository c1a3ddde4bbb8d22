/*
 * Gathers the inputs, input folders and outputs of a run and compares them by identity rather than
 * by spelling. The adding calls only store entries, so they must all come before check(). That
 * turns each output into a FileId, compares it with the outputs before it, then looks up the
 * inputs and the contents of the folders among them.
 */
#include "platform/run_files.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/output_target.h"
#include "platform/texts.h"
#include "platform/texts.h"

namespace {

// What a file is for the comparisons: an existing file's device and inode,
// or a new name's folder and the name; standard output apart.
struct FileId {
    bool standard_output = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name; // of a new file
    bool direct = false; // a FIFO or a device, written as it is: it loses nothing
    // `direct` takes no part. An existing file has an empty name, so a folder never equals a new
    // file inside it, though both carry the folder's device and inode.
    bool operator==(const FileId& o) const
    {
        return standard_output == o.standard_output && dev == o.dev && ino == o.ino
            && name == o.name;
    }
};

bool output_id(const std::string& path, FileId& id, std::string& error)
{
    id = FileId {};
    if (path == "-") {
        id.standard_output = true;
        return true;
    }
    Resolved r;
    bool refused = false;
    if (!resolve_output(path, r, error, refused)) {
        // A folder that cannot be opened is reported by the output's check;
        // the name stands for itself here.
        if (refused)
            return false;
        // Device and inode stay 0 here, so only the normalised text is compared: "no/./a.csv"
        // equals "no/a.csv".
        id.name = std::filesystem::path(path).lexically_normal().string();
        return true;
    }
    struct stat st = r.st;
    if (!r.exists) {
        // A new file has no inode yet, so its folder's stands in; the descriptor must still be
        // open for this.
        fstat(r.dir, &st);
        id.name = r.name;
    }
    ::close(r.dir);
    id.direct = r.exists && !S_ISREG(st.st_mode);
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return true;
}

// False when stat fails, as for a missing input; check() then counts it as no clash.
bool input_id(const std::string& path, FileId& id)
{
    id = FileId {};
    if (path == "-") {
        id.standard_output = true;
        return true;
    }
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return false;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    return true;
}

std::string same_text(const std::string& a, const std::string& b, const std::string& path)
{
    return say("{1} и {2} называют один и тот же файл, {3}", "{1} and {2} name the same file, {3}",
        { a, b, path == "-" ? say("стандартный вывод", "standard output") : path });
}

} // namespace

void RunFiles::input(std::string what, std::string path)
{
    m_inputs.push_back({ std::move(what), std::move(path) });
}

void RunFiles::input_folder(std::string what, std::string dir)
{
    m_folders.push_back({ std::move(what), std::move(dir) });
}

void RunFiles::output(std::string what, std::string path)
{
    m_outputs.push_back({ std::move(what), std::move(path) });
}

bool RunFiles::check(std::string& error) const
{
    std::vector<FileId> outputs(m_outputs.size());
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        if (!output_id(m_outputs[i].path, outputs[i], error))
            return false;
        // Each pair is compared once. `direct` is not consulted, so two outputs to one device are
        // refused as well.
        for (size_t j = 0; j < i; ++j)
            if (outputs[j] == outputs[i]) {
                error = same_text(m_outputs[j].what, m_outputs[i].what, m_outputs[i].path);
                return false;
            }
    }
    auto output_of = [&](const FileId& id) {
        // An input read from a device or a FIFO is not harmed by writing to it.
        for (size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i] == id && !outputs[i].direct)
                return static_cast<int>(i);
        return -1;
    };
    for (const Entry& in : m_inputs) {
        FileId id;
        const int o = input_id(in.path, id) ? output_of(id) : -1;
        if (o >= 0) {
            error = same_text(in.what, m_outputs[static_cast<size_t>(o)].what, in.path);
            return false;
        }
    }
    for (const Entry& folder : m_folders) {
        namespace fs = std::filesystem;
        // With the error code the iterator does not throw: a folder that cannot be opened or read
        // just ends the loop.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder.path, ec), end; !ec && it != end;
             it.increment(ec)) {
            FileId id;
            const int o = input_id(it->path().string(), id) ? output_of(id) : -1;
            if (o >= 0) {
                // The message adds the file's path within the folder: "data/a/b.txt" under "data"
                // appears as "a/b.txt".
                error = same_text(
                    folder.what + " " + it->path().lexically_relative(folder.path).string(),
                    m_outputs[static_cast<size_t>(o)].what, m_outputs[static_cast<size_t>(o)].path);
                return false;
            }
        }
    }
    return true;
}

bool same_file(const std::string& a, const std::string& b)
{
    FileId ia, ib;
    std::string error;
    // output_id fails only when the link rules refuse a path; the plain texts are compared then.
    if (!output_id(a, ia, error) || !output_id(b, ib, error))
        return a == b;
    return ia == ib;
}
