// Finds the font file texts are drawn with, through fontconfig: one that covers Simplified
// Chinese as well as Latin, since the game shows both.
#pragma once

#include <string>

namespace Velmora::Platform {

struct FontChoice {
  std::string file;  // empty when no font at all was found
  std::string family;
  bool coversChinese = false;
};

// Asks fontconfig for "sans-serif:lang=zh-cn"; when the best match lacks Chinese, takes the
// first installed font that has it, else the plain best match.
FontChoice FindTextFont();

}  // namespace Velmora::Platform
