/*
 * Gathers the embedded files under fonts/ into one font library, each named by its path without
 * that folder; when there are none it reports that and still returns a library built from an empty
 * list.
 */
#include "movie/fonts.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "cmake/embedded_files.hpp"
#include "runtime/diagnostics.hpp"

namespace movie {

std::shared_ptr<rt::FontLibrary> movieFonts() {
  static constexpr std::string_view kFolder = "fonts/";
  std::vector<rt::FontFile> files;
  for (std::string_view path : embedded::list()) {
    if (!path.starts_with(kFolder)) continue;
    files.push_back({std::string(path.substr(kFolder.size())), embedded::find(path)});
  }
  if (files.empty()) rt::diagnostics().say("movie: no embedded font files; texts will not draw");
  return std::make_shared<rt::FontLibrary>(files);
}

}  // namespace movie
