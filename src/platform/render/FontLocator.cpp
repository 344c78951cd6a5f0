/*
 * Asks fontconfig for its best match and walks the sorted candidates when that match lacks
 * Chinese. FindTextFont destroys the config, pattern and results itself; Describe copies the file
 * and family into strings, so the returned choice outlives them.
 */
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace Velmora::Platform {

namespace {

bool CoversChinese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
  // Demands an exact hit: a font listing only zh-tw compares as a different territory and is
  // refused.
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

FontChoice Describe(FcPattern* font) {
  FontChoice choice;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return choice;
  choice.file = reinterpret_cast<const char*>(file);
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    choice.family = reinterpret_cast<const char*>(family);
  }
  choice.coversChinese = CoversChinese(font);
  return choice;
}

}  // namespace

FontChoice FindTextFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FontChoice choice;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  // Both substitutions must run before matching, as they fill in the configured rules and
  // defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    choice = Describe(match);
    FcPatternDestroy(match);
  }
  if (!choice.coversChinese) {
    // FcFalse leaves the list untrimmed, so fonts adding no new characters stay in it.
    if (FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
      for (int i = 0; i < sorted->nfont; ++i) {
        FontChoice candidate = Describe(sorted->fonts[i]);
        if (candidate.coversChinese && !candidate.file.empty()) {
          choice = candidate;
          break;
        }
      }
      FcFontSetDestroy(sorted);
    }
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return choice;
}

}  // namespace Velmora::Platform
