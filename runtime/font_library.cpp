#include "font_library.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace rt {

namespace {

// Folders still in use, removed at exit should a library outlive main().
std::mutex& liveDirsMutex() {
  static std::mutex m;
  return m;
}
std::set<std::string>& liveDirs() {
  static std::set<std::string> dirs;
  return dirs;
}
void removeLiveDirs() {
  std::lock_guard lock(liveDirsMutex());
  std::error_code ec;
  for (const auto& d : liveDirs()) std::filesystem::remove_all(d, ec);
  liveDirs().clear();
}

std::string makePrivateDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/dorv-fonts-XXXXXX";
  if (!mkdtemp(templ.data())) {
    templ = "/tmp/dorv-fonts-XXXXXX";
    if (!mkdtemp(templ.data())) return {};
  }
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(removeLiveDirs); });
  std::lock_guard lock(liveDirsMutex());
  liveDirs().insert(templ);
  return templ;
}

// Only a plain file name is taken from the caller.
std::string safeFileName(const std::string& name, std::size_t index) {
  std::string base = std::filesystem::path(name).filename().string();
  if (base.empty() || base == "." || base == "..") base = "font";
  return std::to_string(index) + "-" + base;
}

}  // namespace

FontLibrary::FontLibrary(const std::vector<FontFile>& files) {
  dir_ = makePrivateDir();
  if (dir_.empty()) std::fprintf(stderr, "fonts: cannot create a private folder for the fonts\n");
  // An empty configuration: no system fonts, no rules, no cache folders.
  config_ = FcConfigCreate();
  for (std::size_t i = 0; i < files.size() && !dir_.empty(); ++i) {
    const auto& f = files[i];
    std::string path = dir_ + "/" + safeFileName(f.name, i);
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
      if (!out) {
        std::fprintf(stderr, "fonts: cannot write %s\n", path.c_str());
        continue;
      }
    }
    FcFontSet* before = FcConfigGetFonts(config_, FcSetApplication);
    int countBefore = before ? before->nfont : 0;
    bool added = FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcFontSet* after = FcConfigGetFonts(config_, FcSetApplication);
    if (!added || !after || after->nfont == countBefore)
      std::fprintf(stderr, "fonts: %s is not a font file; left out\n", f.name.c_str());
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
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    std::lock_guard lock(liveDirsMutex());
    liveDirs().erase(dir_);
  }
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
