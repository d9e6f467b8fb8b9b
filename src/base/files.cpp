/*
 * Reads, writes and lists files through the error-code calls of std::filesystem, so that a failure
 * there becomes an empty result or false. Reading checks the size, then takes the whole file at
 * once. Writing uses C stdio, which gives the descriptor that fsync needs. Both listings share one
 * helper that walks, filters and sorts.
 */
#include "base/files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace veyrun {
namespace fs = std::filesystem;
namespace {

template <typename Iterator, typename Predicate>
std::vector<fs::path> ListSorted(const fs::path& folder, Predicate wanted) {
    std::vector<fs::path> paths;
    std::error_code error;
    // An error ends the walk, and what was found before it is still returned.
    for (Iterator entry(folder, error); !error && entry != Iterator(); entry.increment(error))
        if (wanted(entry->path())) paths.push_back(entry->path());
    // Folder iteration has no defined order.
    std::ranges::sort(paths);
    return paths;
}

} // namespace

std::optional<std::string> ReadFile(const fs::path& file, uintmax_t maxSize) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size > maxSize) return std::nullopt;
    std::string bytes(size, '\0');
    // A file that has shrunk since its size was taken fails here instead of returning padding.
    if (!std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes))) return std::nullopt;
    return bytes;
}

bool WriteFile(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) return false;
    // fwrite returns 0 for no bytes, so empty content skips it. fflush must come before fsync,
    // which sees only what has left the stdio buffer.
    const bool written = (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, stream) == 1) &&
                         std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    // fclose stands first so that the stream is closed even after a failed write.
    if (std::fclose(stream) == 0 && written) return true;
    // Only an ordinary file: a device such as /dev/full is not ours to remove.
    if (fs::is_regular_file(fs::symlink_status(file, ignored))) fs::remove(file, ignored);
    return false;
}

bool FileExists(const fs::path& file) {
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

std::vector<fs::path> ListFiles(const fs::path& folder, std::string_view extension) {
    return ListSorted<fs::recursive_directory_iterator>(
        folder, [&](const fs::path& path) { return path.extension() == extension && FileExists(path); });
}

std::vector<fs::path> ListFolders(const fs::path& folder) {
    return ListSorted<fs::directory_iterator>(folder, [](const fs::path& path) {
        std::error_code ignored;
        return fs::is_directory(path, ignored);
    });
}

} // namespace veyrun
