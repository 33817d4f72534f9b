#pragma once
// Small helpers over POSIX calls for the files a program keeps: whole
// reads and writes that go on after interruptions, private folders, and
// syncs that make a rename last. Each says what went wrong in words.
#include <cstddef>
#include <filesystem>
#include <string>

namespace rt::posix {

// The system's words for an errno value.
std::string errorText(int error);
// Reads up to `limit` bytes and a little more, so a caller can tell that
// there was more. False, with errno set, on a read error.
bool readAtMost(int fd, std::size_t limit, std::string& out);
// Writes every byte. False, with errno set, on a write error.
bool writeAll(int fd, const std::string& bytes);
// mkdir -p with mode 0700. An error message, or an empty string.
std::string makeDirectories(const std::filesystem::path& dir);
// Makes a rename in `dir` durable. An error message, or an empty string.
std::string syncDirectory(const std::filesystem::path& dir);
// Now in UTC, as 20240607T120000Z.
std::string utcStamp();
// Whether anything (a dangling link included) lies at `p`.
bool pathExists(const std::filesystem::path& p);

}  // namespace rt::posix
