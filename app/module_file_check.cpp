/*
 * Compares the ELF headers of an open file with the running program's word size, byte order and
 * machine, and with the file's own size. The checks run from the outside in (file type,
 * identification bytes, header, segment table, loadable segments), since each relies on those
 * before it. The first to fail ends the check with its reason. Reads go by absolute position, so
 * the descriptor's offset stays as the caller left it.
 */
#include "app/module_file_check.hpp"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace app {
namespace {

using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

// What the running program was built as: a module must match it.
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if defined(__x86_64__)
constexpr unsigned kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kOwnMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kOwnMachine = EM_386;
#elif defined(__arm__)
constexpr unsigned kOwnMachine = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kOwnMachine = EM_RISCV;
#else
constexpr unsigned kOwnMachine = EM_NONE;  // unknown: any machine is taken as this one
#endif
constexpr unsigned char kOwnData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Fills the whole buffer or fails. pread may give fewer bytes than asked, so the loop goes on
// after them; 0 is the end of the file and must fail, or the loop would never end.
bool readAt(int fd, void* into, std::size_t size, off_t at) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, at);
    if (got <= 0) return false;
    bytes += got;
    size -= std::size_t(got);
    at += got;
  }
  return true;
}

std::string machineName(unsigned machine) {
  switch (machine) {
    case EM_X86_64: return "x86-64";
    case EM_386: return "x86";
    case EM_AARCH64: return "ARM64";
    case EM_ARM: return "ARM";
    case EM_RISCV: return "RISC-V";
    default: return "machine " + std::to_string(machine);
  }
}

}  // namespace

std::string moduleFileProblem(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::string("cannot look at it: ") + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  const auto size = std::uint64_t(st.st_size);

  unsigned char ident[EI_NIDENT] = {};
  if (size < EI_NIDENT || !readAt(fd, ident, sizeof ident, 0) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
    return "not a shared object";
  // Tested before the full header is read: Header's layout and byte order fit only a file of the
  // program's own kind.
  if (ident[EI_CLASS] != kOwnClass || ident[EI_DATA] != kOwnData)
    return std::string("built for another machine: ") + (ident[EI_CLASS] == ELFCLASS64 ? "64" : "32") + "-bit " +
           (ident[EI_DATA] == ELFDATA2LSB ? "little" : "big") + "-endian";
  Header header{};
  if (size < sizeof header || !readAt(fd, &header, sizeof header, 0))
    return "cut short: " + std::to_string(size) + " bytes, less than its header";
  if (kOwnMachine != EM_NONE && header.e_machine != kOwnMachine)
    return "built for another machine: " + machineName(header.e_machine) + ", not " + machineName(kOwnMachine);
  if (header.e_type != ET_DYN) return "not a shared object";
  if (header.e_phentsize != sizeof(Segment) || header.e_phnum == 0) return "its segment table is damaged";

  // A table at offset 64 with 9 entries of 56 bytes ends at 64 + 504 = 568.
  const std::uint64_t tableEnd = std::uint64_t(header.e_phoff) + std::uint64_t(header.e_phnum) * sizeof(Segment);
  if (tableEnd > size)
    return "cut short: " + std::to_string(size) + " bytes, its segment table ends at " + std::to_string(tableEnd);
  std::vector<Segment> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(Segment), off_t(header.e_phoff)))
    return "cannot read its segment table";
  for (const Segment& s : segments) {
    if (s.p_type != PT_LOAD) continue;
    // p_filesz, not p_memsz: memory beyond the file's part is zero-filled and needs no bytes here.
    // Offset 4096 with 8192 bytes ends at 12288, so a file of 10000 is refused. A sum that wraps
    // comes out below the offset.
    const std::uint64_t end = std::uint64_t(s.p_offset) + std::uint64_t(s.p_filesz);
    if (end < s.p_offset || end > size)
      return "cut short: " + std::to_string(size) + " bytes, its segments reach " + std::to_string(end);
  }
  return {};
}

}  // namespace app
