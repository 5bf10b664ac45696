#pragma once
// Shared helpers of the tests: temporary folders, a temporary install root
// laid out like a real install, and running programs as processes.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vv::test {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// A temporary install root: the repository's installation set (installset/
// and installset-defaults/) copied in, plus the given programs copied into
// Data/Server/SvrRoot/cgi-bin under their file names (vorbel.exe ...).
class InstallRoot : public TempDir {
public:
    explicit InstallRoot(const std::vector<std::string>& programs = {});
    std::string cgi_bin() const { return path() + "/Data/Server/SvrRoot/cgi-bin"; }
    std::string ini(const std::string& name) const {
        return path() + "/Data/ProgData/Configuration/INI/" + name;
    }
};

// Makes `folder` the current folder (a CGI program's own, an install root)
// until destruction, which restores the folder that was current before.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(saved_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path saved_;
};

// Runs `work(process, thread)` at once in `processes` forked processes of
// `threads` threads each, and waits for them all. Returns how many processes
// did not end with exit code 0 (a throwing `work` ends its process abnormally).
int run_in_processes(int processes, int threads, const std::function<void(int process, int thread)>& work);

struct ProcessResult {
    int exit_code = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out, err;
};

// Runs `program` with `args` in folder `cwd`, with exactly the environment
// `env` (plus PATH), writing `input` to its standard input.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& cwd, const std::map<std::string, std::string>& env,
                          const std::string& input = "", int timeout_seconds = 30);

// Runs a CGI program as the web server would: in its cgi-bin folder, with
// QUERY_STRING, CONTENT_LENGTH (when a body is given) and REQUEST_METHOD.
ProcessResult run_cgi(const InstallRoot& root, const std::string& exe_name, const std::string& query,
                      const std::string& body = "");

// Whole-file helpers on native paths.
std::string read_file(const std::string& native_path);
void write_file(const std::string& native_path, const std::string& bytes);
bool exists(const std::string& native_path);

// A settings file's bytes from key/value pairs, in order.
std::string settings_bytes(const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace vv::test
