#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Whole-file operations that report failure by their result and never throw.
namespace veyrun {

/// The bytes of a regular file, unless it is larger than `maxSize`, which is checked before anything is read.
std::optional<std::string> ReadFile(const std::filesystem::path& file, uintmax_t maxSize = UINTMAX_MAX);

/// Creates the file's folder if need be. True once the bytes have reached the disk; otherwise the file is removed, so
/// that a full disk leaves no empty or cut file behind.
[[nodiscard]] bool WriteFile(const std::filesystem::path& file, std::string_view bytes);

bool FileExists(const std::filesystem::path& file);

/// The files under `folder`, at any depth, with that extension (".toml"), sorted by path.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view extension);

/// The folders directly in `folder`, sorted by path.
std::vector<std::filesystem::path> ListFolders(const std::filesystem::path& folder);

} // namespace veyrun
