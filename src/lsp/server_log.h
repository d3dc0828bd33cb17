// What the language server tells the person who looks into its work: messages it could not
// read, notifications it passed over, handlers that failed. Silent unless a file was given
// (`lsp --log FILE`); never on standard output, which carries the protocol alone.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace scenario::lsp {

class server_log {
  public:
    server_log() = default;
    ~server_log();
    server_log(const server_log&) = delete;
    server_log& operator=(const server_log&) = delete;

    // Appends to the file from now on; false when it cannot be opened.
    bool open(const std::string& path);
    // Writes one line, when a file is open, each control character in it as an escape. A line
    // that cannot be written (a full disk) closes the file: the server goes on without it.
    void write(std::string_view line);
    // Why a line could not be written, when one could not; empty while all were.
    std::string failure();
    // True when lines are written: a line that costs work to make is made only then.
    bool enabled();

  private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace scenario::lsp
