// IdleCurrency: the game's amount type, a double mantissa times a power of ten.
//
// It holds every amount of nuron, every price and reward, the per-second earning and the cell
// and line counters. Amounts never go below zero through arithmetic: a sum, difference, product
// or quotient that would be zero or negative is zero. Results are normalised (0.1 <= Value < 1,
// Exp = the number of digits before the point); other shapes ({1234, 0} from a counter stepped
// with ++, the two-argument constructor) are accepted everywhere.
//
// Texts (short form 1.5K / 2.3M / 1aa, long form, save strings) and the stored form
// ("0.5-3" under a key of the key-value store) live here too. The type depends on the
// standard library only; the key-value store comes in through IdleCurrencyStore.
//
// Errors, all thrown to the caller: std::domain_error on division by zero,
// std::overflow_error when a conversion to a plain number does not fit (or an exponent leaves
// the 32-bit range), std::invalid_argument for a non-finite plain number, an unsupported
// comparison operand and an unreadable save text.
#pragma once

#include <any>
#include <bit>
#include <cfloat>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Velmora {

// The key-value store as the stored-form helpers need it. The app binds one at start-up
// (IdleCurrency::BindStore); tests bind an in-memory one.
class IdleCurrencyStore {
 public:
  virtual ~IdleCurrencyStore() = default;
  // "" when the key is missing.
  virtual std::string GetString(const std::string& key) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // One developer log line.
  virtual void Log(const std::string& line) = 0;
};

// Integer types an IdleCurrency converts from implicitly (bool has its own rule).
template <class T>
concept IdleCurrencyInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> && !std::same_as<T, char32_t>;

// Floating operands the operators refuse, so a double is never narrowed to float silently:
// write `value * 1.5f` or `value * IdleCurrency(1.5)`.
template <class T>
concept IdleCurrencyRejectedOperand = std::floating_point<T> && !std::same_as<T, float>;

namespace IdleCurrencyDetail {
inline constexpr double kPow10[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                    1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
inline constexpr std::uint64_t kTenthBits = std::bit_cast<std::uint64_t>(0.1);
inline constexpr std::uint64_t kMantissaSpan = std::bit_cast<std::uint64_t>(1.0) - kTenthBits;
// Amounts this many steps of the double apart or closer may share a display form, which only
// the full rule decides. Far more than the few roundings a display form takes.
inline constexpr std::uint64_t kNearTieUlps = 1024;
// Exponents in [0, kExpWindow) keep the difference below 2^63; a power of two checks both
// sides at once.
inline constexpr std::uint32_t kExpWindow = 512;
// What a text may hand the game: a mantissa that stays finite through the display form's
// scaling (and is no subnormal double), and an exponent far beyond anything play reaches
// yet far enough inside 32 bits that sums, products and display forms of it stay in range.
// Powers of ten, so a value that passes still passes once written with 15 digits.
inline constexpr double kMaxReadMantissa = 1e300;
inline constexpr double kMinReadMantissa = 1e-300;
inline constexpr std::int32_t kMaxReadExp = 100'000'000;
}  // namespace IdleCurrencyDetail

struct IdleCurrency {
  double Value = 0;
  std::int32_t Exp = 0;

  constexpr IdleCurrency() noexcept = default;

  // Stores exactly what it is given (no normalisation). Throws std::invalid_argument for a
  // non-finite value.
  constexpr IdleCurrency(double value, int exp) : Value(RequireFinite(value)), Exp(exp) {}

  // Integers: the digit rule for positive numbers (500 -> {0.5, 3}), otherwise {number, 0}.
  template <IdleCurrencyInteger T>
  constexpr IdleCurrency(T number) noexcept {  // NOLINT(google-explicit-constructor)
    if (number > 0) {
      double x = static_cast<double>(number);
      int digits = 0;
      do {
        x /= 10;
        ++digits;
      } while (x >= 1);
      Value = x;
      Exp = digits;
    } else {
      Value = static_cast<double>(number);
    }
  }

  // true -> {1, 0}, false -> {0, 0}.
  template <std::same_as<bool> B>
  constexpr IdleCurrency(B flag) noexcept  // NOLINT(google-explicit-constructor)
      : Value(flag ? 1.0 : 0.0) {}

  // Plain fractions: the digit rule while the number is >= 1, otherwise {number, 0}.
  // Throws std::invalid_argument for NaN and infinities (and a long double beyond double).
  explicit IdleCurrency(double number);
  explicit IdleCurrency(float number) : IdleCurrency(static_cast<double>(number)) {}
  explicit IdleCurrency(long double number);

  // Overwrites this value by the double rule.
  void ConvertFromDouble(double number) { *this = IdleCurrency(number); }

  // ---- Arithmetic: results are normal form, never negative (except the large-gap sum) ----

  static IdleCurrency Add(IdleCurrency a, IdleCurrency b) {
    using IdleCurrencyDetail::kPow10;
    if (a.Exp == b.Exp) return Normalised(a.Value + b.Value, a.Exp);
    // More than 16 digits apart the smaller side cannot show, so the larger comes back as it is.
    if (a.Exp > b.Exp) {
      const std::int64_t gap = std::int64_t{a.Exp} - b.Exp;
      if (gap > 16) return a;
      return Normalised(b.Value / kPow10[gap] + a.Value, a.Exp);
    }
    const std::int64_t gap = std::int64_t{b.Exp} - a.Exp;
    if (gap > 16) return b;
    return Normalised(a.Value / kPow10[gap] + b.Value, b.Exp);
  }

  static IdleCurrency Subtract(IdleCurrency a, IdleCurrency b) {
    return Add(a, Raw(-b.Value, b.Exp));
  }

  static IdleCurrency Multiply(IdleCurrency a, IdleCurrency b) {
    const double m = a.Value * b.Value;
    if (!(m > 0)) return {};
    return Normalised(m, std::int64_t{a.Exp} + b.Exp);
  }

  // Throws std::domain_error("division by zero") when b compares equal to zero.
  static IdleCurrency Divide(IdleCurrency a, IdleCurrency b) {
    if (b.Value == 0 || (b.Exp < 0 && Format(b).Value == 0)) {
      throw std::domain_error("division by zero");
    }
    const double q = a.Value / b.Value;
    if (!(q > 0)) return {};
    return Normalised(q, std::int64_t{a.Exp} - b.Exp);
  }

  // ---- Comparison, on the display forms ----

  // -1, 0 or 1. Two values whose display forms are equal compare equal ({0.5, 3} and
  // {500, 0}). Two negative values order numerically.
  static int Compare(IdleCurrency left, IdleCurrency right) {
    using namespace IdleCurrencyDetail;
    // Normal-form mantissas order like their bits, and bits + Exp x (bits of 1 - bits of 0.1)
    // has no seam across an exponent step, so one 64-bit difference orders two normal values.
    // Near-ties (they may share a display form), zero, amounts below 0.1 and other shapes take
    // the full rule. The tests are all but always true; the order is data, so no branch on it.
    // Unsigned arithmetic wraps harmlessly for the shapes the tests send elsewhere.
    const std::uint64_t lm = std::bit_cast<std::uint64_t>(left.Value);
    const std::uint64_t rm = std::bit_cast<std::uint64_t>(right.Value);
    const std::uint32_t le = std::bit_cast<std::uint32_t>(left.Exp);
    const std::uint32_t re = std::bit_cast<std::uint32_t>(right.Exp);
    const std::uint64_t distance = (std::uint64_t{le} - re) * kMantissaSpan + (lm - rm);
    // The distance is tested first: GCC then schedules the four tests in fewer instructions
    // (a fifth more compares per second than in the order they are reasoned about).
    if (distance + kNearTieUlps > 2 * kNearTieUlps && lm - kTenthBits < kMantissaSpan &&
        (le | re) < kExpWindow && rm - kTenthBits < kMantissaSpan) [[likely]] {
      // The sign bit of the (in range) difference: -1 or 1.
      return static_cast<int>((static_cast<std::int64_t>(distance) >> 63) | 1);
    }
    return CompareDisplayForms(lm, left.Exp, rm, right.Exp);
  }

  // A plain number of any constructible type, converted by its rule.
  template <class T>
  requires IdleCurrencyInteger<T> || std::same_as<T, bool>
  static int Compare(IdleCurrency left, T right) { return Compare(left, IdleCurrency(right)); }

  // `right` may hold an IdleCurrency or any plain number type the constructors take.
  // Throws std::invalid_argument when it is empty or holds anything else.
  static int Compare(IdleCurrency left, const std::any& right);

  int CompareTo(IdleCurrency other) const { return Compare(*this, other); }

  friend bool operator==(IdleCurrency a, IdleCurrency b) { return Compare(a, b) == 0; }
  friend bool operator!=(IdleCurrency a, IdleCurrency b) { return Compare(a, b) != 0; }
  friend bool operator<(IdleCurrency a, IdleCurrency b) { return Compare(a, b) < 0; }
  friend bool operator<=(IdleCurrency a, IdleCurrency b) { return Compare(a, b) <= 0; }
  friend bool operator>(IdleCurrency a, IdleCurrency b) { return Compare(a, b) > 0; }
  friend bool operator>=(IdleCurrency a, IdleCurrency b) { return Compare(a, b) >= 0; }

  // Same Value and Exp as stored: {0.5, 3} == {500, 0}, yet they are not Equals.
  bool Equals(const IdleCurrency& other) const { return Value == other.Value && Exp == other.Exp; }
  // False unless `other` holds an IdleCurrency that Equals this one.
  bool Equals(const std::any& other) const;
  std::size_t GetHashCode() const {
    return std::hash<double>{}(Value) ^ static_cast<std::size_t>(Exp);
  }

  // ---- Sign and magnitude ----

  int Sign() const { return (Value > 0) - (Value < 0); }
  void Negate() { Value = -Value; }
  IdleCurrency ToAbs() const { return Raw(Value < 0 ? -Value : Value, Exp); }
  static IdleCurrency Abs(IdleCurrency value) { return value.ToAbs(); }

  // ---- Shapes ----

  // Normal form in place; a value <= 0 becomes {0, 0}.
  void Simplify() { *this = Normalised(Value, Exp); }

  // Display form: below 1000 Exp is 0 and Value the plain amount; above, Exp is a multiple of
  // 3 and 1 <= Value < 1000 (1500 -> {1.5, 3}). The amount stays the same. Negative values keep
  // Exp 0 or 3 with a mantissa of any size. A shape whose display form would not fit a double
  // (a mantissa near the double's top, a negative amount beyond 10^308) takes the form of its
  // size instead, with its sign, so no text shows an infinity. Throws std::overflow_error when
  // the display exponent leaves the 32-bit range.
  void Format() { *this = Format(*this); }
  static IdleCurrency Format(IdleCurrency value);

  // ---- Back to plain numbers ----

  // The amount as a double: the largest double when Exp > 307 (or the product overflows);
  // 0 when Exp < 0, and then this value itself becomes {0, 0}.
  double RealValue();

  // Truncated toward zero (float and double: the amount itself); std::overflow_error when the
  // amount is outside the target's range. None of them changes this value.
  explicit operator bool() const { return Value != 0; }
  explicit operator std::uint8_t() const;
  explicit operator char16_t() const;
  explicit operator std::uint16_t() const;
  explicit operator std::int16_t() const;
  explicit operator std::int32_t() const;
  explicit operator std::uint32_t() const;
  explicit operator std::int64_t() const;
  explicit operator std::uint64_t() const;
  explicit operator float() const;
  explicit operator double() const;

  // ---- Texts (each first brings this value into display form, in place) ----

  // "0", "7", "500", "999.5", "1K", "1.5K", "1.23M", "1aa", "2.5ab", "1+e483". Up to 999 the
  // amount is a whole number unless isForceDecimal; above, `format` (a NumberFormat pattern).
  std::string ToShortString() { return ToShortString(false, "#.##"); }
  std::string ToShortString(std::string_view format) { return ToShortString(false, format); }
  std::string ToShortString(bool isForceDecimal, std::string_view format);
  // Only the suffix of the short form ("" below 1000); the pattern is not used.
  std::string GetShortStringSuffix(std::string_view format = "#.##");
  // "500", "1.5 Thousand", "1 Quadrillion", "1+e243".
  std::string ToLongString();
  // "0", "500", "1.5+e3".
  std::string ToExponentForm();

  // ---- Save texts ("0.5,3": the value as stored, no display form) ----

  std::string GetStringForSave() const;
  // Reads "mantissa,exponent" (the exponent piece may be missing, further pieces are
  // ignored); a zero mantissa reads as {0, 0}. Throws std::invalid_argument for a piece that
  // is not a number and for an amount outside IsReadable; this value is then unchanged.
  void SetValueFromString(std::string_view text);
  // Value x 10^Exp in single precision (infinite when it does not fit; 0 for a zero mantissa
  // whatever the exponent).
  float GetFloat() const;

  // Whether a value read from a text is one the game can hold, show and store: zero, or a
  // mantissa within [kMinReadMantissa, kMaxReadMantissa] in size with an exponent within
  // +-kMaxReadExp, and for a negative mantissa a display form within kMaxReadMantissa.
  static bool IsReadable(IdleCurrency value);

  // ---- Stored form in the key-value store: mantissa "-" exponent, e.g. 0.5-3, 1234-0 ----

  // nullptr unbinds. Reading or writing with no store bound throws std::logic_error.
  static void BindStore(IdleCurrencyStore* store);
  static void SetIdleCurrency(const std::string& key, IdleCurrency value);
  // The stored value, or defaultValue when the key is missing or holds no "-"; an unreadable
  // text (ParseStoredForm false: not a number, or no amount the game can hold) logs
  // "Caught Exception --> " and the text, gives defaultValue and stays in the store.
  static IdleCurrency GetIdleCurrency(const std::string& key, IdleCurrency defaultValue);
  static IdleCurrency GetIdleCurrency(const std::string& key) { return GetIdleCurrency(key, {}); }
  static IdleCurrency GetIdleCurrency(const std::string& key, float defaultValue) {
    return GetIdleCurrency(key, IdleCurrency(defaultValue));
  }

  // The text SetIdleCurrency writes. Nothing negative is written: a mantissa <= 0 is written
  // as 0 (and a negative exponent then as 0); an amount with a negative exponent is written at
  // exponent 0 with the amount as its mantissa (0.005-0), and as 0-0 below 0.0001.
  static std::string StoredForm(IdleCurrency value);
  // Reads a stored text as GetIdleCurrency does: pieces at every "-", the first two read
  // (so neither can be negative), a zero mantissa as {0, 0}. False when the text has no "-",
  // a piece is not a number or the amount is not IsReadable; `out` is then unchanged.
  static bool ParseStoredForm(std::string_view text, IdleCurrency& out);

  // ---- Operators: a plain operand is converted by the rule of its type first ----

  friend IdleCurrency operator+(IdleCurrency a, IdleCurrency b) { return Add(a, b); }
  friend IdleCurrency operator-(IdleCurrency a, IdleCurrency b) { return Subtract(a, b); }
  friend IdleCurrency operator*(IdleCurrency a, IdleCurrency b) { return Multiply(a, b); }
  friend IdleCurrency operator/(IdleCurrency a, IdleCurrency b) { return Divide(a, b); }

  friend IdleCurrency operator+(IdleCurrency a, float b) { return Add(a, IdleCurrency(b)); }
  friend IdleCurrency operator+(float a, IdleCurrency b) { return Add(IdleCurrency(a), b); }
  friend IdleCurrency operator-(IdleCurrency a, float b) { return Subtract(a, IdleCurrency(b)); }
  friend IdleCurrency operator-(float a, IdleCurrency b) { return Subtract(IdleCurrency(a), b); }
  friend IdleCurrency operator*(IdleCurrency a, float b) { return Multiply(a, IdleCurrency(b)); }
  friend IdleCurrency operator*(float a, IdleCurrency b) { return Multiply(IdleCurrency(a), b); }
  friend IdleCurrency operator/(IdleCurrency a, float b) { return Divide(a, IdleCurrency(b)); }
  friend IdleCurrency operator/(float a, IdleCurrency b) { return Divide(IdleCurrency(a), b); }

  // A 64-bit signed addend goes through single precision first, as the float rule has it.
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator+(IdleCurrency a, T b) {
    return Add(a, AddendOf(b));
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator+(T a, IdleCurrency b) {
    return Add(AddendOf(a), b);
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator-(IdleCurrency a, T b) {
    return Subtract(a, IdleCurrency(b));
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator-(T a, IdleCurrency b) {
    return Subtract(IdleCurrency(a), b);
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator*(IdleCurrency a, T b) {
    return Multiply(a, IdleCurrency(b));
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator*(T a, IdleCurrency b) {
    return Multiply(IdleCurrency(a), b);
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator/(IdleCurrency a, T b) {
    return Divide(a, IdleCurrency(b));
  }
  template <IdleCurrencyInteger T>
  friend IdleCurrency operator/(T a, IdleCurrency b) {
    return Divide(IdleCurrency(a), b);
  }

  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator+(IdleCurrency, D) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator+(D, IdleCurrency) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator-(IdleCurrency, D) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator-(D, IdleCurrency) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator*(IdleCurrency, D) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator*(D, IdleCurrency) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator/(IdleCurrency, D) = delete;
  template <IdleCurrencyRejectedOperand D>
  friend IdleCurrency operator/(D, IdleCurrency) = delete;

  template <class T>
  IdleCurrency& operator+=(const T& other) requires requires(IdleCurrency v) {
    v + other;
  }
  { return *this = *this + other; }
  template <class T>
  IdleCurrency& operator-=(const T& other) requires requires(IdleCurrency v) {
    v - other;
  }
  { return *this = *this - other; }
  template <class T>
  IdleCurrency& operator*=(const T& other) requires requires(IdleCurrency v) {
    v* other;
  }
  { return *this = *this * other; }
  template <class T>
  IdleCurrency& operator/=(const T& other) requires requires(IdleCurrency v) {
    v / other;
  }
  { return *this = *this / other; }

  IdleCurrency operator-() const { return Raw(-Value, Exp); }
  IdleCurrency operator+() const { return *this; }
  // The mantissa moves by one and Exp stays: exactly 1 for a counter kept at Exp 0.
  IdleCurrency& operator++() {
    Value += 1;
    return *this;
  }
  IdleCurrency& operator--() {
    Value -= 1;
    return *this;
  }
  IdleCurrency operator++(int) {
    const IdleCurrency before = *this;
    Value += 1;
    return before;
  }
  IdleCurrency operator--(int) {
    const IdleCurrency before = *this;
    Value -= 1;
    return before;
  }

 private:
  static constexpr double RequireFinite(double value) {
    // inf - inf and NaN - NaN are NaN, which equals nothing.
    if (!(value - value == 0)) throw std::invalid_argument("IdleCurrency needs a finite number");
    return value;
  }

  static constexpr IdleCurrency Raw(double value, std::int32_t exp) noexcept {
    IdleCurrency result;
    result.Value = value;
    result.Exp = exp;
    return result;
  }

  template <IdleCurrencyInteger T>
  static IdleCurrency AddendOf(T number) {
    if constexpr (std::is_signed_v<T> && sizeof(T) == 8) {
      return IdleCurrency(static_cast<float>(number));
    } else {
      return IdleCurrency(number);
    }
  }

  static IdleCurrency Normalised(double value, std::int64_t exp) {
    if (!(value > 0)) return {};
    if (value >= 1) {
      if (value > DBL_MAX) throw std::overflow_error("IdleCurrency mantissa overflow");
      do {
        value /= 10;
        ++exp;
      } while (value >= 1);
    } else if (value < 0.1) {
      do {
        value *= 10;
        --exp;
      } while (value < 0.1);
    }
    return Checked(value, exp);
  }

  static IdleCurrency Checked(double value, std::int64_t exp) {
    if (exp > INT32_MAX || exp < INT32_MIN) {
      throw std::overflow_error("IdleCurrency exponent out of range");
    }
    return Raw(value, static_cast<std::int32_t>(exp));
  }

  static IdleCurrency FormatByRule(IdleCurrency value);
  [[gnu::cold]] static IdleCurrency FormatBySize(IdleCurrency value);

  // The full rule, from the mantissas' bits: what the fast path already holds.
  [[gnu::cold]] static int CompareDisplayForms(std::uint64_t leftBits, std::int32_t leftExp,
                                               std::uint64_t rightBits, std::int32_t rightExp);
  static int CompareDisplayForms(IdleCurrency left, IdleCurrency right);
};

}  // namespace Velmora

// Hash and equality of the stored shape, so unordered containers agree with Equals.
template <>
struct std::hash<Velmora::IdleCurrency> {
  std::size_t operator()(const Velmora::IdleCurrency& value) const noexcept {
    return value.GetHashCode();
  }
};

template <>
struct std::equal_to<Velmora::IdleCurrency> {
  bool operator()(const Velmora::IdleCurrency& a, const Velmora::IdleCurrency& b) const {
    return a.Equals(b);
  }
};
