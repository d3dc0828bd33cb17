#include "lsp/server_log.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "source/code_page.h"
#include "source/visible_text.h"

namespace scenario::lsp {

server_log::~server_log() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool server_log::open(const std::string& path) {
    const std::lock_guard lock(mutex_);
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    file_ = std::fopen(path.c_str(), "ab");
    return file_ != nullptr;
}

bool server_log::enabled() {
    const std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void server_log::write(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (file_ == nullptr) {
        return;
    }
    // A line may quote what the client sent: its control characters are written as escapes,
    // so that a terminal following the file never obeys them.
    const std::string shown = visible_text(shown_as_utf8(line));
    // Each line is there at once, for a person following the file while the client works.
    errno = 0;
    const bool written = std::fwrite(shown.data(), 1, shown.size(), file_) == shown.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        failure_ = errno != 0 ? std::strerror(errno) : "the write failed";
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::string server_log::failure() {
    const std::lock_guard lock(mutex_);
    return failure_;
}

}  // namespace scenario::lsp
