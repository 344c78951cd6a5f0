#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace Velmora {
namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Digits of the rounded number times 10^decimals, most significant first, without leading
// zeros (empty for zero). Long enough for the largest double with every allowed decimal.
struct ScaledDigits {
  char text[340];
  std::size_t size = 0;
};

std::size_t WriteScaled(char* out, bool negative, const ScaledDigits& digits, int decimals) {
  const std::size_t len = digits.size;
  if (len == 0) return 0;
  const std::size_t places = static_cast<std::size_t>(decimals);
  const std::size_t wholeLen = len > places ? len - places : 0;
  std::size_t end = len;
  while (end > wholeLen && digits.text[end - 1] == '0') --end;

  char* p = out;
  if (negative) *p++ = '-';
  std::memcpy(p, digits.text, wholeLen);
  p += wholeLen;
  if (end > wholeLen) {
    *p++ = '.';
    const std::size_t leadingZeros = places - (len - wholeLen);
    std::memset(p, '0', leadingZeros);
    p += leadingZeros;
    std::memcpy(p, digits.text + wholeLen, end - wholeLen);
    p += end - wholeLen;
  }
  return static_cast<std::size_t>(p - out);
}

// Rounds the 15-significant-digit form of `magnitude` (>= 0) half up at `decimals` places.
void RoundFifteenDigitForm(double magnitude, int decimals, ScaledDigits& digits) {
  char sci[32];
  // d.dddddddddddddde+XX: the correctly rounded 15-digit decimal form.
  const auto written =
      std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
  char fifteen[15];
  fifteen[0] = sci[0];
  std::memcpy(fifteen + 1, sci + 2, 14);
  int exp10 = 0;
  const char* expText = sci + 17;  // past "d." + 14 digits + 'e'
  if (*expText == '+') ++expText;
  std::from_chars(expText, written.ptr, exp10);

  // The rounded number is the 15-digit integer times 10^shift.
  const int shift = exp10 - 14 + decimals;
  char* out = digits.text;
  std::size_t len = 0;
  if (shift >= 0) {
    std::memcpy(out, fifteen, 15);
    std::memset(out + 15, '0', static_cast<std::size_t>(shift));
    len = 15 + static_cast<std::size_t>(shift);
  } else {
    const int keep = 15 + shift;
    if (keep < 0) {
      digits.size = 0;
      return;
    }
    // One spare position in front takes a carry out of the leading digit.
    out[0] = '0';
    std::memcpy(out + 1, fifteen, static_cast<std::size_t>(keep));
    len = 1 + static_cast<std::size_t>(keep);
    if (fifteen[keep] >= '5') {
      std::size_t i = len;
      while (i > 0) {
        --i;
        if (out[i] == '9') {
          out[i] = '0';
        } else {
          ++out[i];
          break;
        }
      }
    }
  }
  std::size_t first = 0;
  while (first < len && out[first] == '0') ++first;
  std::memmove(out, out + first, len - first);
  digits.size = len - first;
}

// Divides by 10^decimals with a constant divisor for the patterns in use.
std::uint64_t ScaleDown(std::uint64_t n, int decimals, std::uint64_t& remainder) {
  std::uint64_t q = n;
  switch (decimals) {
    case 0:
      remainder = 0;
      return n;
    case 1:
      q = n / 10;
      break;
    case 2:
      q = n / 100;
      break;
    default:
      q = n / static_cast<std::uint64_t>(kPow10[decimals]);
  }
  remainder = n - q * static_cast<std::uint64_t>(kPow10[decimals]);
  return q;
}

// `rounded` x 10^-decimals, written as the patterns have it. Small enough for 7 digits.
std::size_t WriteRounded(char* out, bool negative, std::uint64_t rounded, int decimals) {
  if (rounded == 0) return 0;
  char* p = out;
  if (negative) *p++ = '-';
  std::uint64_t fraction = 0;
  const std::uint64_t whole = ScaleDown(rounded, decimals, fraction);
  if (whole != 0) p = std::to_chars(p, p + 24, whole).ptr;
  if (fraction != 0) {
    int places = decimals;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --places;
    }
    *p++ = '.';
    for (int i = places - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    p += places;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

int PatternDecimals(std::string_view pattern) {
  if (pattern == "#.##") return 2;
  std::size_t i = 0;
  while (i < pattern.size() && pattern[i] == '#') ++i;
  if (i == 0) throw std::invalid_argument("number pattern must start with '#'");
  if (i == pattern.size()) return 0;
  if (pattern[i] != '.') throw std::invalid_argument("unsupported number pattern");
  const std::size_t decimals = pattern.size() - i - 1;
  if (decimals == 0 || decimals > static_cast<std::size_t>(kMaxPatternDecimals) ||
      pattern.find_first_not_of('#', i + 1) != std::string_view::npos) {
    throw std::invalid_argument("unsupported number pattern");
  }
  return static_cast<int>(decimals);
}

std::size_t FormatNumberInto(NumberBuffer& out, double value, int decimals) {
  if (std::isnan(value)) {
    std::memcpy(out.data(), "NaN", 3);
    return 3;
  }
  if (std::isinf(value)) {
    const std::string_view text = value > 0 ? "Infinity" : "-Infinity";
    std::memcpy(out.data(), text.data(), text.size());
    return text.size();
  }
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);

  // Rounding the binary value directly agrees with rounding its 15-digit form unless the
  // scaled value sits within the 15-digit form's error of a half; only those take the slow path.
  const double scaled = magnitude * kPow10[decimals];
  if (scaled < 1e7) {
    // Truncation is the floor here, and cheaper than the libm call.
    const double whole = static_cast<double>(static_cast<std::uint64_t>(scaled));
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) > 1e-7) {
      const auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
      return WriteRounded(out.data(), negative, rounded, decimals);
    }
  }
  ScaledDigits digits;
  RoundFifteenDigitForm(magnitude, decimals, digits);
  return WriteScaled(out.data(), negative, digits, decimals);
}

std::string FormatNumber(double value, std::string_view pattern) {
  NumberBuffer buffer;
  const std::size_t size = FormatNumberInto(buffer, value, PatternDecimals(pattern));
  return std::string(buffer.data(), size);
}

std::string PlainNumberText(double value) {
  if (value == 0) return "0";
  char buffer[32];
  char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  for (char* p = buffer; p != end; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return std::string(buffer, end);
}

std::string PlainNumberText(int value) {
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool ParsePlainNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  double value = 0;
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
    return false;
  }
  out = value;
  return true;
}

bool ParsePlainNumber(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  int value = 0;
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  out = value;
  return true;
}

}  // namespace Velmora
