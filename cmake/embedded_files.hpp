#pragma once
// Files compiled into the binary (see cmake/EmbedFiles.cmake).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace embedded {
// The bytes of an embedded file by its path relative to the embedding
// directory; empty when there is no such file.
std::span<const std::uint8_t> find(std::string_view path);
std::vector<std::string_view> list();
}  // namespace embedded
