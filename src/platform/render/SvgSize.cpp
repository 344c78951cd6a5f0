/*
 * Finds an SVG's declared size by scanning its text directly, with no XML parser. ReadSvgSize
 * locates the first `<svg` tag outside comments and cuts out its text; Attribute then picks raw
 * values from that text and Length turns them into pixels. The viewBox is used only for a
 * dimension that Length could not supply.
 */
#include "platform/render/SvgSize.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace Velmora::Platform {

namespace {

// The value of attribute `name` inside the tag text, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // The name must follow whitespace, so `width` is not matched inside `stroke-width`.
    const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t i = pos + name.size();
    // Moved past this match before the checks, so every `continue` below searches on instead of
    // finding it again.
    pos = i;
    if (!startsWord) continue;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i++];
    size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i, end - i);
  }
  return std::nullopt;
}

// A length in pixels; nullopt for percentages, unknown units and junk.
std::optional<float> Length(std::string_view text) {
  std::string s(text);
  char* end = nullptr;
  float value = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  static constexpr std::pair<std::string_view, float> kPixelsPer[] = {
      {"", 1},    {"px", 1},          {"pt", 96.0f / 72}, {"pc", 16},
      {"in", 96}, {"cm", 96 / 2.54f}, {"mm", 96 / 25.4f}};
  float scale = 0;
  for (auto [name, pixels] : kPixelsPer) {
    // The unit must match exactly, case included: "2in" gives 2 * 96 = 192, while "50%" matches
    // nothing and leaves scale at 0.
    if (unit == name) scale = pixels;
  }
  // Written as !(value > 0) so that NaN is refused along with zero and negatives.
  if (scale == 0 || !(value > 0)) return std::nullopt;
  return value * scale;
}

}  // namespace

std::optional<Vec2> ReadSvgSize(std::string_view svg) {
  size_t start = std::string_view::npos;
  for (size_t i = svg.find('<'); i != std::string_view::npos; i = svg.find('<', i + 1)) {
    if (svg.substr(i, 4) == "<!--") {
      // Jumps over the whole comment, so a commented-out <svg> is not taken for the root.
      i = svg.find("-->", i + 4);
      if (i == std::string_view::npos) return std::nullopt;
      continue;
    }
    // The character after the name is checked so that a longer name such as <svgfoo> does not
    // match.
    const size_t after = i + 4;
    if (svg.substr(i, 4) == "<svg" && after < svg.size() &&
        (std::isspace(static_cast<unsigned char>(svg[after])) || svg[after] == '>' ||
         svg[after] == '/')) {
      start = i;
      break;
    }
  }
  if (start == std::string_view::npos) return std::nullopt;
  const size_t close = svg.find('>', start);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view tag = svg.substr(start, close - start);

  std::optional<float> width, height;
  if (auto w = Attribute(tag, "width")) width = Length(*w);
  if (auto h = Attribute(tag, "height")) height = Length(*h);
  if (auto box = Attribute(tag, "viewBox"); box && (!width || !height)) {
    std::string numbers(*box);
    // strtof skips spaces but stops at commas, so "0,0,24,24" has to become "0 0 24 24".
    for (char& ch : numbers) {
      if (ch == ',') ch = ' ';
    }
    const char* p = numbers.c_str();
    float v[4];
    int n = 0;
    for (; n < 4; ++n) {
      char* end = nullptr;
      v[n] = std::strtof(p, &end);
      if (end == p) break;
      p = end;
    }
    // The four numbers are x, y, width and height; with fewer, the box is ignored.
    if (n == 4 && v[2] > 0 && v[3] > 0) {
      // As SDL2_image's rasteriser does: a missing dimension is the viewBox's.
      if (!width) width = v[2];
      if (!height) height = v[3];
    }
  }
  if (!width || !height) return std::nullopt;
  return Vec2(*width, *height);
}

}  // namespace Velmora::Platform
