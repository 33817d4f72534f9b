// A module is handed to the dynamic loader only when it is whole: a regular
// file, an ELF shared object for this machine, long enough for every
// segment it asks to have mapped. A copy of this test program (a
// position-independent executable, a shared object to the loader) is the
// whole module; the broken ones are made from it.
#include "app/module_file_check.hpp"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Where the last loaded segment ends in the file: a module cut anywhere
// before it is not whole.
std::size_t lastSegmentEnd(const std::string& elf) {
  const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(elf.data());
  const auto* segments = reinterpret_cast<const ElfW(Phdr)*>(elf.data() + header->e_phoff);
  std::size_t end = 0;
  for (int i = 0; i < header->e_phnum; ++i)
    if (segments[i].p_type == PT_LOAD) end = std::max<std::size_t>(end, segments[i].p_offset + segments[i].p_filesz);
  return end;
}

struct Case {
  const char* name;
  // Makes the file at the path from a whole module's bytes.
  std::function<void(const fs::path&, const std::string&)> make;
  const char* problem;  // a part of the answer; empty: loadable
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ModuleFileCheck : public ::testing::TestWithParam<Case> {};

TEST_P(ModuleFileCheck, AnswersWhetherTheLoaderMayHaveIt) {
  const Case& c = GetParam();
  TempDir dir;
  const fs::path file = dir.path() / "libmodule.so";
  c.make(file, readAll("/proc/self/exe"));
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0) << file;
  const std::string problem = app::moduleFileProblem(fd);
  close(fd);
  if (*c.problem == '\0')
    EXPECT_EQ(problem, "");
  else
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

std::string withMachine(std::string elf, std::uint16_t machine) {
  reinterpret_cast<ElfW(Ehdr)*>(elf.data())->e_machine = machine;
  return elf;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModuleFileCheck,
    ::testing::Values(
        Case{"Whole", [](const fs::path& p, const std::string& elf) { writeAll(p, elf); }, ""},
        Case{"CutInTheLastSegment",
             [](const fs::path& p, const std::string& elf) { writeAll(p, elf.substr(0, lastSegmentEnd(elf) - 1)); },
             "cut short"},
        Case{"CutAfterFourKilobytes", [](const fs::path& p, const std::string& elf) { writeAll(p, elf.substr(0, 4096)); },
             "cut short"},
        Case{"CutInItsHeader", [](const fs::path& p, const std::string& elf) { writeAll(p, elf.substr(0, 40)); },
             "cut short"},
        Case{"Empty", [](const fs::path& p, const std::string&) { writeAll(p, ""); }, "not a shared object"},
        Case{"Text", [](const fs::path& p, const std::string&) { writeAll(p, "#!/bin/sh\necho hello\n"); },
             "not a shared object"},
        Case{"ForAnotherMachine",
             [](const fs::path& p, const std::string& elf) {
               writeAll(p, withMachine(elf, reinterpret_cast<const ElfW(Ehdr)*>(elf.data())->e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64));
             },
             "built for another machine"},
        Case{"ForAnotherWordSize",
             [](const fs::path& p, std::string elf) {
               elf[EI_CLASS] = elf[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
               writeAll(p, elf);
             },
             "built for another machine"},
        Case{"Folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); }, "not a regular file"},
        // Opened without blocking, as the program opens a module.
        Case{"Fifo", [](const fs::path& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
             "not a regular file"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
