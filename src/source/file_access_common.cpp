// The parts of whole-file access that are the same on every system; the calls that reach the
// system are in file_access_posix.cpp and file_access_windows.cpp.
#include "source/file_access.h"

#include <string>
#include <string_view>
#include <system_error>

namespace scenario {

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += path_separator;
    path += name;
    return path;
}

namespace {

// What a path names when it is not a regular file, in a few words; empty for a regular file, a
// name that nothing holds yet, or a folder, which the rename itself refuses.
std::string_view other_than_a_file(const std::filesystem::path& path) {
    std::error_code error;
    // Through a symbolic link: what the writer would replace is what the link names.
    switch (std::filesystem::status(path, error).type()) {
        case std::filesystem::file_type::regular:
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::none:
        case std::filesystem::file_type::directory:  // no rename replaces a folder
            return "";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

status replace_file_in_pieces(const std::filesystem::path& path, const file_pieces& next_piece) {
    // The new file takes the old one's place by a rename, which would put a regular file where
    // a device, a FIFO or a socket was: those are refused, and nothing is written.
    if (const std::string_view other = other_than_a_file(path); !other.empty()) {
        return status::input_output("cannot write " + path.string() + ": it is " +
                                    std::string(other) +
                                    ", which only a regular file may be written over; name a "
                                    "new file or a regular one");
    }
    staged_file staged;
    if (const status written = stage_file_in_pieces(path, next_piece, staged); !written.ok()) {
        return written;
    }
    return staged.put_in_place();
}

staged_file::~staged_file() {
    discard();
}

status staged_file::put_in_place() {
    staged_file* const self[] = {this};
    return put_in_place_together(self);
}

std::optional<std::uint64_t> plain_file_size(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    return size;
}

std::string too_large_message(const std::string& path, std::uint64_t size,
                              const read_limit& limit) {
    return "cannot read " + path + ": it is " + std::to_string(size) + " bytes, more than " +
           std::string(limit.kind) + " can hold (at most " + std::to_string(limit.largest_bytes) +
           " bytes)";
}

status replace_file(const std::filesystem::path& path, std::string_view bytes) {
    bool handed_out = false;
    return replace_file_in_pieces(path, [&]() -> file_piece {
        if (handed_out) {
            return {};
        }
        handed_out = true;
        return {0, bytes};
    });
}

}  // namespace scenario
