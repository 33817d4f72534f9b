#pragma once
// The movie's own fonts, and only those: the font files are handed over as
// bytes, kept in anonymous in-memory files (never on disk, so nothing is
// left behind by a killed run and nothing can vanish under a running one)
// and registered in a fontconfig configuration that holds nothing else, so
// a text never falls back to a font of the machine it runs on.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;

namespace rt {

struct FontFile {
  std::string name;  // file name, e.g. "caption.otf"; its extension tells the format
  std::span<const std::uint8_t> bytes;
};

class FontLibrary {
 public:
  // A file that is not a font is reported on stderr and left out.
  explicit FontLibrary(const std::vector<FontFile>& files);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The family names of the registered fonts, sorted.
  std::vector<std::string> families() const;
  bool hasFamily(const std::string& family) const;

  // A pango font map over these fonts alone; owned by the library.
  PangoFontMap* fontMap() const { return fontMap_; }

 private:
  FcConfig* config_ = nullptr;
  PangoFontMap* fontMap_ = nullptr;
};

}  // namespace rt
