// Number texts shared by every shown and stored number.
//
// Shown numbers use the patterns "#.##", "#.#", "#" and "##": half away from zero on the
// number's 15-significant-digit form, trailing zeros dropped, no zero before the point (.5),
// an empty text when the number rounds to zero, a full stop as the point, no digit grouping.
//
// Plain-number texts are what the stored forms are made of: at most 15 significant digits,
// plain notation for decimal exponents -4..14, otherwise 1E+15 / 1E-05. They never depend on
// the device's locale, so a text written on a device reads back there (and everywhere else).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Velmora {

// Patterns are "#" or "##" (whole numbers) or hashes, a point and up to this many hashes.
inline constexpr int kMaxPatternDecimals = 15;

// Room for any finite double written with kMaxPatternDecimals decimals, with space to spare
// for a short suffix after it.
using NumberBuffer = std::array<char, 384>;

// Decimals a pattern allows: "#" and "##" give 0, "#.#" 1, "#.##" 2.
// Throws std::invalid_argument for a text that is not such a pattern.
int PatternDecimals(std::string_view pattern);

// `value` written with `pattern` (see the top of this file).
std::string FormatNumber(double value, std::string_view pattern);

// The same with the decimals already known (0..kMaxPatternDecimals); writes from out.data()
// and returns the length, without allocating.
std::size_t FormatNumberInto(NumberBuffer& out, double value, int decimals);

// Plain-number texts: 0.5, 1234, 1E+15, 1E-05, -42. Negative zero is written as 0.
std::string PlainNumberText(double value);
std::string PlainNumberText(int value);

// Reads a whole plain-number text back. False for anything else: empty text, stray characters,
// a leading '+' or space, out of range, and for "inf" / "nan" (only finite numbers are read).
bool ParsePlainNumber(std::string_view text, double& out);
bool ParsePlainNumber(std::string_view text, int& out);

}  // namespace Velmora
