#include "runtime/font_library.hpp"
#include "runtime/diagnostics.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace rt {

namespace {

// One in-memory file per distinct font, kept open for the whole process and
// shared by every library. Fontconfig, FreeType, HarfBuzz and cairo know a
// font by its path and open it lazily, and cairo keeps faces by path past
// the library that made them; a path that never names other bytes keeps
// all of them right.
std::mutex& memoryFilesMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string, std::less<>>& memoryFiles() {  // bytes -> path
  static auto* files = new std::map<std::string, std::string, std::less<>>;
  return *files;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// The path of an in-memory file holding `bytes`; empty when none can be made.
std::string memoryFileFor(const FontFile& font) {
  std::string_view key(reinterpret_cast<const char*>(font.bytes.data()), font.bytes.size());
  std::lock_guard lock(memoryFilesMutex());
  auto& files = memoryFiles();
  if (auto it = files.find(key); it != files.end()) return it->second;
  // Close-on-exec: a program we start (the browser) gets none of them.
  // The name only labels the file in /proc; the kernel takes up to 249 bytes.
  const std::string label = "dorv-font:" + font.name.substr(0, 200);
  int fd = ::memfd_create(label.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    diagnostics().say("fonts: cannot make an in-memory file for " + font.name + ": " + std::strerror(errno));
    return {};
  }
  if (!writeAll(fd, font.bytes)) {
    diagnostics().say("fonts: cannot fill the in-memory file for " + font.name + ": " + std::strerror(errno));
    ::close(fd);
    return {};
  }
  // Nobody may change a font once it is in use.
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::access(path.c_str(), R_OK) != 0) {
    diagnostics().say("fonts: cannot reach " + path + " (is /proc mounted?); " + font.name + " left out");
    ::close(fd);
    return {};
  }
  files.emplace(std::string(key), path);
  return path;
}

}  // namespace

FontLibrary::FontLibrary(const std::vector<FontFile>& files) {
  // An empty configuration: no system fonts, no rules, no cache folders.
  config_ = FcConfigCreate();
  for (const auto& f : files) {
    std::string path = memoryFileFor(f);
    if (path.empty()) continue;
    FcFontSet* before = FcConfigGetFonts(config_, FcSetApplication);
    int countBefore = before ? before->nfont : 0;
    bool added = FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcFontSet* after = FcConfigGetFonts(config_, FcSetApplication);
    if (!added || !after || after->nfont == countBefore)
      diagnostics().say("fonts: " + f.name + " is not a font file; left out");
  }
  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
}

FontLibrary::~FontLibrary() {
  if (fontMap_) {
    // Pango 1.50 keeps its reference to the configuration when the map
    // goes; handing the configuration back first releases it.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), nullptr);
    g_object_unref(fontMap_);
  }
  if (config_) FcConfigDestroy(config_);
}

std::vector<std::string> FontLibrary::families() const {
  std::vector<std::string> out;
  FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
      out.emplace_back(reinterpret_cast<const char*>(family));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool FontLibrary::hasFamily(const std::string& family) const {
  auto all = families();
  return std::binary_search(all.begin(), all.end(), family);
}

}  // namespace rt

#if defined(__SANITIZE_ADDRESS__)
// Pango's font maps have fontconfig load the machine's default
// configuration in a thread of their own, which fontconfig never frees.
// Linked in wherever the font library is, so every sanitized binary that
// draws text knows it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
