#include "platform/render/font_config.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Where distributions put the DejaVu faces.
constexpr const char* kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",    // Debian, Ubuntu
    "/usr/share/fonts/dejavu",             // Fedora (older), Alpine
    "/usr/share/fonts/dejavu-sans-fonts",  // Fedora
    "/usr/share/fonts/TTF",                // Arch
    "/usr/local/share/fonts/dejavu",
    "/usr/local/share/fonts/truetype/dejavu",
};

// Generic family names map to our faces; without the system's configuration
// files fontconfig knows no aliases at all.
constexpr const char* kAliases = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)";

bool isDejaVuFace(const fs::path& p) {
    std::string name = p.filename().string();
    std::string ext = p.extension().string();
    return name.rfind("DejaVu", 0) == 0 && (ext == ".ttf" || ext == ".TTF");
}

// The DejaVu files in a folder, sorted so that the set is built in one order.
std::vector<fs::path> facesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isDejaVuFace(it->path()) && it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// Asks the system's fontconfig where DejaVu Sans lives, for layouts that the
// list above does not know.
fs::path systemDejaVuDir() {
    fs::path found;
    FcConfig* sys = FcInitLoadConfigAndFonts();
    if (!sys) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(sys, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(sys, pat, &res);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        fs::path p(reinterpret_cast<const char*>(file));
        if (isDejaVuFace(p)) found = p.parent_path();
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(sys);
    return found;
}

struct FontState {
    PangoFontMap* map = nullptr;
    std::string dir;
    ~FontState() { clear(); }
    void clear() {
        // The font map keeps its reference on the configuration until told
        // to drop it, even when it is finalised.
        if (map && !dir.empty() && PANGO_IS_FC_FONT_MAP(map))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), nullptr);
        if (map) g_object_unref(map);
        map = nullptr;
        dir.clear();
    }
};

FontState& state() {
    static FontState s;
    return s;
}

// A configuration holding only the DejaVu faces, or nullptr.
FcConfig* buildConfig(std::string& dirOut) {
    std::vector<fs::path> faces;
    fs::path dir;
    for (const char* d : kFontDirs) {
        faces = facesIn(d);
        if (!faces.empty()) {
            dir = d;
            break;
        }
    }
    if (faces.empty()) {
        dir = systemDejaVuDir();
        if (!dir.empty()) faces = facesIn(dir);
    }
    if (faces.empty()) return nullptr;
    FcConfig* cfg = FcConfigCreate();
    if (!cfg) return nullptr;
    FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(kAliases), FcFalse);
    int added = 0;
    for (auto& f : faces)
        if (FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(f.c_str()))) ++added;
    if (added == 0) {
        FcConfigDestroy(cfg);
        return nullptr;
    }
    dirOut = dir.string();
    return cfg;
}

}  // namespace

PangoFontMap* FontConfig::fontMap() {
    FontState& s = state();
    if (s.map) return s.map;
    s.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!s.map) s.map = pango_cairo_font_map_new();
    if (FcConfig* cfg = buildConfig(s.dir)) {
        if (PANGO_IS_FC_FONT_MAP(s.map))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(s.map), cfg);
        else
            s.dir.clear();
        FcConfigDestroy(cfg);  // the font map holds its own reference
    } else {
        std::fprintf(stderr,
                     "warning: the DejaVu fonts were not found (install fonts-dejavu-core); "
                     "text uses the system's fonts and its metrics may differ\n");
    }
    return s.map;
}

const std::string& FontConfig::fontDirectory() {
    return state().dir;
}

void FontConfig::reset() {
    state().clear();
}

}  // namespace platform
