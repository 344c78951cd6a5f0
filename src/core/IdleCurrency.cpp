/*
 * Keeps an amount as a mantissa times a power of ten, Value * 10^Exp, so it can pass the range of
 * a double. The same amount can have several shapes, so comparisons and texts first bring it to a
 * display form, for positive amounts a mantissa below 1000 with an exponent that is a multiple of
 * three. Conversions go back to plain numbers and check the range. Saving uses two texts:
 * "value,exp" for callers, and "value-exp" for the key-value store, which must be bound before
 * amounts are read from it or written to it.
 */
#include "core/IdleCurrency.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/NumberFormat.h"

namespace Velmora {
namespace {

// Only the pointer is kept, so the store must outlive its use here.
IdleCurrencyStore* gStore = nullptr;

// Powers from 0 to 16 come from the table. Far outside it the result can be infinity (10^400) or
// 0, which callers have to allow for.
double Pow10(std::int64_t n) {
  if (n >= 0 && n <= 16) return IdleCurrencyDetail::kPow10[n];
  return std::pow(10.0, static_cast<double>(n));
}

// Divides out whole thousands. Without it a mantissa of 10^6 or more (a counter stepped past a
// million keeps Exp 0) would stay above 1000 in display form, then read as "1234.57K" and
// compare below smaller amounts with a higher exponent.
void FoldThousands(double& v, std::int64_t& n) {
  // The upper bound keeps infinity out, which would stay infinite after each division and loop
  // forever. 1234567 at Exp 0 becomes 1234.567 at 3, then 1.234567 at 6. Negative amounts don't
  // enter the loop.
  while (v >= 1000 && v <= DBL_MAX) {
    v /= 1000;
    n += 3;
  }
}

IdleCurrencyStore& BoundStore() {
  if (gStore == nullptr) throw std::logic_error("IdleCurrency: no key-value store bound");
  return *gStore;
}

constexpr std::string_view kShortSuffixes[] = {"K", "M", "B", "T"};
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kLongSuffixes[] = {"Thousand", "Million", "Billion", "Trillion"};
// clang-format off
constexpr std::string_view kLongNames[] = {
    "Quadrillion", "Quintillion", "Sextillion", "Septillion", "Octillion", "Nonillion", "Decillion",
    "Undecillion", "Duodecillion", "Tredecillion", "Quattuordecillion", "Quindecillion",
    "Sexdecillion", "Septendecillion", "Octodecillion", "Novemdecillion", "Vigintillion",
    "Unvigintillion", "Duovigintillion", "Trevigintillion", "Quattuorvigintillion",
    "Quinvigintillion", "Sexvigintillion", "Septenvigintillion", "Octovigintillion",
    "Novemvigintillion", "Trigintillion", "Untrigintillion", "Duotrigintillion", "Tretrigintillion",
    "Quattuortrigintillion", "Quintrigintillion", "Sextrigintillion", "Septentrigintillion",
    "Octotrigintillion", "Novemtrigintillion", "Quadragintillion", "Unquadragintillion",
    "Duoquadragintillion", "Trequadragintillion", "Quattuorquadragintillion",
    "Quinquadragintillion", "Sexquadragintillion", "Septenquadragintillion", "Octaquadragintillion",
    "Novemquadragintillion", "Quinragintillion", "Unquinquagintillion", "Duoquinquagintillion",
    "Trequinquagintillion", "Quattuorquinquagintillion", "Quinquinquagintillion",
    "Sexquinquagintillion", "Septenquinquagintillion", "Octoquinquagintillion",
    "Novemquinquagintillion", "Sexagintillion", "Unsexagintillion", "Duosexagintillion",
    "Tresexagintillion", "Quattuorsexagintillion", "Quinsexagintillion", "Sexsexagintillion",
    "Septsexagintillion", "Octosexagintillion", "Novemsexagintillion", "Septuagintillion",
    "Unseptuagintillion", "Duoseptuagintillion", "Treseptuagintillion", "Quattuorseptuagintillion",
    "Quinseptuagintillion", "Sexseptuagintillion", "Septseptuagintillion", "Octoseptuagintillion",
    "Novemseptuagintillion"};
// clang-format on
static_assert(std::size(kLongNames) == 76);

// Text under construction in a stack buffer; one std::string at the end.
class TextBuilder {
 public:
  // Sets size_ instead of adding to it, so a number has to be written before its suffix.
  void Number(double value, int decimals) { size_ = FormatNumberInto(buffer_, value, decimals); }
  void Append(std::string_view text) {
    // Suffixes are a few characters: a loop beats a call to memcpy.
    for (const char c : text) buffer_[size_++] = c;
  }
  void AppendExponent(std::int32_t exp) {
    Append("+e");
    size_ = static_cast<std::size_t>(
        std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), exp).ptr -
        buffer_.data());
  }
  std::string Take() const { return std::string(buffer_.data(), size_); }

 private:
  NumberBuffer buffer_;
  std::size_t size_ = 0;
};

// Shown as "0": zero and every negative amount below 1000 in size.
bool ShowsAsZero(const IdleCurrency& display) {
  // Expects the display form. A positive amount under 0.001 counts as zero too, while a negative
  // one that kept Exp 3 does not.
  return display.Exp == 0 && display.Value < 0.001;
}

// The two letters for display exponents 15, 18, ..., 482: aa, ab, ..., az, ba, ..., fz.
constexpr auto kLetterSuffixes = [] {
  // 156 entries: six first letters with 26 second letters each.
  std::array<std::array<char, 2>, (482 - 15) / 3 + 1> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::size_t n = 15 + 3 * i;
    // One first letter spans 26 * 3 = 78 exponents. For 96 the distance from 15 is 81: 81 / 78 = 1
    // and 81 % 78 / 3 = 1, which gives "bb".
    table[i] = {kLetters[(n - 15) / 78], kLetters[(n - 15) % 78 / 3]};
  }
  return table;
}();

// The exponent must come from the display form. 6 gives index 6 / 3 - 1 = 1, "M"; 18 gives table
// entry 1, "ab"; 485 lies past the table and gives "+e485".
void AppendShortSuffix(TextBuilder& text, std::int32_t n) {
  if (n < 3) return;
  if (n <= 14) {
    text.Append(kShortSuffixes[n / 3 - 1]);
  } else if (n <= 482) {
    const auto& letters = kLetterSuffixes[static_cast<std::size_t>(n - 15) / 3];
    text.Append(std::string_view(letters.data(), 2));
  } else {
    text.AppendExponent(n);
  }
}

template <class T>
bool AnyAs(const std::any& any, IdleCurrency& out) {
  // any_cast matches the exact type and converts nothing, which is why Compare has to try the
  // number types one by one.
  if (const T* plain = std::any_cast<T>(&any)) {
    out = IdleCurrency(*plain);
    return true;
  }
  return false;
}

}  // namespace

// ---- Construction ----

IdleCurrency::IdleCurrency(double number) {
  // Has to come first: infinity divided by ten stays infinite, so the loop below would not end.
  RequireFinite(number);
  int digits = 0;
  // 500 goes 50, 5, 0.5 in three steps and is held as {0.5, 3}. Numbers below one, negative ones
  // included, skip the loop and keep their full size in Value at Exp 0.
  while (number >= 1) {
    number /= 10;
    ++digits;
  }
  Value = number;
  Exp = digits;
}

// A value beyond the double's range is replaced by infinity because casting it would be undefined.
// NaN fails the comparison and takes the same path.
IdleCurrency::IdleCurrency(long double number)
    : IdleCurrency(std::fabs(number) <= static_cast<long double>(DBL_MAX)
                       ? static_cast<double>(number)
                       : std::numeric_limits<double>::infinity()) {}

// ---- Display form ----

IdleCurrency IdleCurrency::Format(IdleCurrency value) {
  const IdleCurrency shown = FormatByRule(value);
  // Finite: the rule's form. Only a shape at the double's edge takes the other.
  if (shown.Value - shown.Value == 0) [[likely]] {
    return shown;
  }
  // Reached when the mantissa is infinite or NaN, since either one minus itself is NaN and not 0.
  return FormatBySize(value);
}

IdleCurrency IdleCurrency::FormatBySize(IdleCurrency value) {
  // A normal-form size scales by at most 10^5 on its way to the display form.
  IdleCurrency shown = FormatByRule(Normalised(std::fabs(value.Value), value.Exp));
  // The size was formatted without its sign, so a negative amount gets the exponent its positive
  // twin would have, not the Exp 0 or 3 that FormatByRule leaves it with.
  if (value.Value < 0) shown.Value = -shown.Value;
  return shown;
}

IdleCurrency IdleCurrency::FormatByRule(IdleCurrency value) {
  double v = value.Value;
  std::int64_t n = value.Exp;
  // Small amounts are written out in full: {0.5, 3} becomes 500 at Exp 0. Negative mantissas are
  // below one too, so {-2, 3} becomes -2000 at Exp 0.
  if (v < 1 && n <= 3) {
    v *= Pow10(n);
    n = 0;
  } else {
    if (v < 100 && n > 3) {
      if (v > 0) {
        // Raises the mantissa to at least 100 unless the exponent reaches 3 first. {0.5, 7} goes
        // to 5 at 6, 50 at 5 and 500 at 4; the steps below make that 5000 at 3 and then 5 at 6,
        // five million.
        do {
          v *= 10;
          --n;
        } while (v < 100 && n != 3);
      } else {
        // Zero stays zero and a negative mantissa goes on to 10^3; once it has overflowed it no
        // longer changes, so the steps left are skipped.
        while (n != 3 && v != 0 && !std::isinf(v)) {
          v *= 10;
          --n;
        }
        n = 3;
      }
    }
    if (n >= 3) {
      // Moves the odd one or two powers into the mantissa, so the exponent becomes a multiple of
      // three, as the suffix lookups need.
      const std::int64_t r = n % 3;
      if (r != 0) {
        v *= Pow10(r);
        n -= r;
      }
      FoldThousands(v, n);
      // An amount below one that ends at 10^3 (from a shape like {0.001, 4}) belongs at Exp 0.
      if (n == 3 && v >= 0 && v < 1) {
        // {0.001, 4} arrives here as 0.01 at 3 and leaves as 10 at 0.
        v *= 1000;
        n = 0;
      }
      return Checked(v, n);
    }
    // Left over are mantissas of one or more with an exponent under 3, also a negative one: {2.5,
    // 2} becomes 250 and {5, -2} becomes 0.05.
    v *= Pow10(n);
    n = 0;
  }
  FoldThousands(v, n);
  return Checked(v, n);
}

// ---- Comparison ----

int IdleCurrency::CompareDisplayForms(std::uint64_t leftBits, std::int32_t leftExp,
                                      std::uint64_t rightBits, std::int32_t rightExp) {
  return CompareDisplayForms(Raw(std::bit_cast<double>(leftBits), leftExp),
                             Raw(std::bit_cast<double>(rightBits), rightExp));
}

// Returns -1, 0 or 1. Both sides are formatted first because equal amounts can differ in shape:
// {0.5, 3} and {500, 0} both become 500 at Exp 0.
int IdleCurrency::CompareDisplayForms(IdleCurrency left, IdleCurrency right) {
  const IdleCurrency l = Format(left);
  const IdleCurrency r = Format(right);
  if (l.Value == 0 && r.Value == 0) return 0;
  // Signs are settled before exponents, because a higher exponent means a larger amount only when
  // neither side is negative.
  if (l.Value < 0 && r.Value >= 0) return -1;
  if (l.Value >= 0 && r.Value < 0) return 1;
  if (l.Value < 0 && l.Exp != r.Exp) {
    // Both negative: the larger magnitude is the smaller value.
    return -CompareDisplayForms(left.ToAbs(), right.ToAbs());
  }
  // From Exp 3 up a positive display mantissa is at least 1 and below 1000, so the higher exponent
  // wins without a look at the mantissas.
  if (l.Exp != r.Exp) return l.Exp > r.Exp ? 1 : -1;
  return (l.Value > r.Value) - (l.Value < r.Value);
}

// Accepts another IdleCurrency or one of the listed number types, which is turned into an amount
// first. The chain stops at the first match; an empty value or another type throws.
int IdleCurrency::Compare(IdleCurrency left, const std::any& right) {
  IdleCurrency other;
  if (const auto* value = std::any_cast<IdleCurrency>(&right)) {
    other = *value;
  } else if (!(AnyAs<double>(right, other) || AnyAs<float>(right, other) ||
               AnyAs<long double>(right, other) || AnyAs<std::int32_t>(right, other) ||
               AnyAs<std::int64_t>(right, other) || AnyAs<long long>(right, other) ||
               AnyAs<std::int16_t>(right, other) || AnyAs<std::int8_t>(right, other) ||
               AnyAs<std::uint32_t>(right, other) || AnyAs<std::uint64_t>(right, other) ||
               AnyAs<unsigned long long>(right, other) || AnyAs<std::uint16_t>(right, other) ||
               AnyAs<std::uint8_t>(right, other) || AnyAs<char16_t>(right, other) ||
               AnyAs<bool>(right, other))) {
    throw std::invalid_argument(right.has_value() ? "IdleCurrency cannot be compared with this type"
                                                  : "IdleCurrency compared with nothing");
  }
  return Compare(left, other);
}

bool IdleCurrency::Equals(const std::any& other) const {
  const auto* value = std::any_cast<IdleCurrency>(&other);
  // A value of another type, a plain number included, is unequal here and does not throw as in
  // Compare.
  return value != nullptr && Equals(*value);
}

// ---- Plain numbers ----

double IdleCurrency::RealValue() {
  // Saturates instead of overflowing; the integer conversions then refuse DBL_MAX in their range
  // checks.
  if (Exp > 307) return DBL_MAX;
  // A negative exponent also resets this object to zero, so code that must keep its amount calls
  // RealValue on a copy.
  if (Exp < 0) {
    *this = IdleCurrency();
    return 0;
  }
  const double amount = Pow10(Exp) * Value;
  if (std::isinf(amount)) return amount > 0 ? DBL_MAX : -DBL_MAX;
  return amount;
}

namespace {

// The amount of a copy, range-checked against [low, high] for an integer target.
double CheckedAmount(IdleCurrency value, double low, double high) {
  const double amount = value.RealValue();
  // Checked before the caller's cast, because casting a double outside the integer's range is
  // undefined. The fraction counts: 255.5 is refused for a limit of 255, while 254.9 passes and is
  // cut to 254.
  if (amount < low || amount > high) throw std::overflow_error("IdleCurrency conversion overflow");
  return amount;
}

}  // namespace

IdleCurrency::operator std::uint8_t() const {
  // Zero leaves early because with an exponent above 307 RealValue would give DBL_MAX and the
  // range check would throw. The other conversions with this line need it for the same reason.
  if (Value == 0) return 0;
  return static_cast<std::uint8_t>(CheckedAmount(*this, 0, 255));
}

IdleCurrency::operator char16_t() const {
  if (Value == 0) return 0;
  return static_cast<char16_t>(CheckedAmount(*this, 0, 65535));
}

IdleCurrency::operator std::uint16_t() const {
  if (Value == 0) return 0;
  return static_cast<std::uint16_t>(CheckedAmount(*this, 0, 65535));
}

IdleCurrency::operator std::int16_t() const {
  if (Value == 0) return 0;
  return static_cast<std::int16_t>(CheckedAmount(*this, -32768.0, 32767.0));
}

IdleCurrency::operator std::int32_t() const {
  if (Value == 0) return 0;
  return static_cast<std::int32_t>(CheckedAmount(*this, -2147483648.0, 2147483647.0));
}

IdleCurrency::operator std::uint32_t() const {
  if (Value == 0) return 0;
  return static_cast<std::uint32_t>(CheckedAmount(*this, 0, 4294967295.0));
}

IdleCurrency::operator std::int64_t() const {
  if (Value == 0) return 0;
  IdleCurrency copy = *this;
  const double amount = copy.RealValue();
  // 2^63 itself is out of range; -2^63 is in.
  if (amount < -9.223372036854776e18 || !(amount < 9.223372036854776e18)) {
    // The largest int64, 2^63 - 1, has no exact double and would round up to 2^63, so the upper
    // test is a strict "less than". Its negated form also catches NaN.
    throw std::overflow_error("IdleCurrency conversion overflow");
  }
  return static_cast<std::int64_t>(amount);
}

IdleCurrency::operator std::uint64_t() const {
  IdleCurrency copy = *this;
  const double amount = copy.RealValue();
  // 2^64 itself is refused, as the largest uint64 is one less and has no exact double either.
  if (amount < 0 || !(amount < 1.8446744073709552e19)) {
    throw std::overflow_error("IdleCurrency conversion overflow");
  }
  return static_cast<std::uint64_t>(amount);
}

IdleCurrency::operator float() const {
  if (Value == 0) return 0;
  // The exponent alone decides here: {0.5, 38} is refused although 5 * 10^37 would fit in a float.
  if (Exp >= 38) throw std::overflow_error("IdleCurrency conversion overflow");
  IdleCurrency copy = *this;
  const double amount = copy.RealValue();
  // A mantissa above one can still push the amount past the float range.
  if (std::fabs(amount) > FLT_MAX) throw std::overflow_error("IdleCurrency conversion overflow");
  return static_cast<float>(amount);
}

IdleCurrency::operator double() const {
  if (Value == 0) return 0;
  if (Exp >= 308) throw std::overflow_error("IdleCurrency conversion overflow");
  // Gives the same 0 as RealValue for a negative exponent, but leaves the object unchanged.
  if (Exp < 0) return 0;
  const double amount = Pow10(Exp) * Value;
  if (std::isinf(amount)) throw std::overflow_error("IdleCurrency conversion overflow");
  return amount;
}

// Unlike the float conversion this one doesn't throw: too large an amount becomes infinity with
// its sign. Negative exponents count as well, so {5, -2} gives 0.05.
float IdleCurrency::GetFloat() const {
  // Zero times an overflowing power would be NaN.
  if (Value == 0) return 0;
  double amount = 0;
  if (Exp >= -308 && Exp <= 308) {
    amount = Pow10(Exp) * Value;
  } else {
    // In two halves, so a tiny mantissa can bring a huge power back into range.
    const std::int32_t half = Exp / 2;
    // With {1e-300, 310} the whole power would be infinite, but 1e-300 * 10^155 * 10^155 gives
    // 10^10.
    amount = Value * Pow10(half) * Pow10(Exp - half);
  }
  if (std::fabs(amount) > FLT_MAX) {
    return amount > 0 ? std::numeric_limits<float>::infinity()
                      : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(amount);
}

// ---- Texts ----

std::string IdleCurrency::ToShortString(bool isForceDecimal, std::string_view format) {
  // Must run first, because the zero test, the choice of decimals and the suffix all rely on the
  // display form.
  Format();
  if (ShowsAsZero(*this)) return "0";
  // Amounts up to 999 show no decimals unless they are forced. 999.7 and anything with a suffix
  // use the number of decimals in the pattern.
  const int decimals = !isForceDecimal && Exp <= 2 && Value <= 999 ? 0 : PatternDecimals(format);
  TextBuilder text;
  text.Number(Value, decimals);
  AppendShortSuffix(text, Exp);
  return text.Take();
}

std::string IdleCurrency::GetShortStringSuffix(std::string_view /*format*/) {
  Format();
  TextBuilder text;
  AppendShortSuffix(text, Exp);
  // Empty for amounts that display with an exponent below 3.
  return text.Take();
}

std::string IdleCurrency::ToLongString() {
  Format();
  if (ShowsAsZero(*this)) return "0";
  TextBuilder text;
  text.Number(Value, 2);
  if (Exp >= 3 && Exp <= 14) {
    text.Append(" ");
    // Exp 3 gives index 0, "Thousand", and Exp 12 gives index 3, "Trillion".
    text.Append(kLongSuffixes[Exp / 3 - 1]);
  } else if (Exp >= 15 && Exp <= 240) {
    text.Append(" ");
    // Exp 18 gives index 1, "Quintillion"; Exp 240 gives 75, the last of the 76 names. A larger
    // exponent falls through to the "+e" form.
    text.Append(kLongNames[(Exp - 15) / 3]);
  } else if (Exp > 240) {
    text.AppendExponent(Exp);
  }
  return text.Take();
}

std::string IdleCurrency::ToExponentForm() {
  Format();
  if (ShowsAsZero(*this)) return "0";
  TextBuilder text;
  text.Number(Value, 2);
  if (Exp > 2) text.AppendExponent(Exp);
  return text.Take();
}

// ---- Save texts ----

std::string IdleCurrency::GetStringForSave() const {
  // Writes the two fields as they are, without formatting. With a comma between them either number
  // can carry a minus sign, which the stored form with its "-" cannot allow.
  return PlainNumberText(Value) + "," + PlainNumberText(Exp);
}

void IdleCurrency::SetValueFromString(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Without a comma this is the whole text and the exponent stays 0, so "250" reads as 250.
  const std::string_view first = text.substr(0, comma);
  double value = 0;
  int exp = 0;
  if (!ParsePlainNumber(first, value)) {
    throw std::invalid_argument("IdleCurrency: not a number: \"" + std::string(first) + "\"");
  }
  if (comma != std::string_view::npos) {
    std::string_view second = text.substr(comma + 1);
    // Drops whatever follows a second comma: "0.5,3,9" reads as {0.5, 3}.
    second = second.substr(0, second.find(','));
    if (!ParsePlainNumber(second, exp)) {
      throw std::invalid_argument("IdleCurrency: not a number: \"" + std::string(second) + "\"");
    }
  }
  // Zero loses its exponent here. The object is assigned only after the last check, so text that
  // throws leaves the old amount in place.
  const IdleCurrency read = value == 0 ? IdleCurrency() : Raw(value, exp);
  if (!IsReadable(read)) {
    throw std::invalid_argument("IdleCurrency: amount out of range: \"" + std::string(text) + "\"");
  }
  *this = read;
}

bool IdleCurrency::IsReadable(IdleCurrency value) {
  using namespace IdleCurrencyDetail;
  const double size = std::fabs(value.Value);
  if (size == 0) return true;
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(size >= kMinReadMantissa && size <= kMaxReadMantissa)) return false;
  if (value.Exp > kMaxReadExp || value.Exp < -kMaxReadExp) return false;
  // A positive amount needs no further test, as its spare thousands are folded into the exponent
  // instead of growing the mantissa.
  if (value.Value > 0) return true;
  // A negative amount keeps Exp 3 (above 10^3) or 0 in display form, so its whole size
  // beyond that lands in the mantissa.
  const std::int64_t scale = value.Exp > 3 ? std::int64_t{value.Exp} - 3 : std::max(value.Exp, 0);
  // Keeps the mantissa within 10^300 after scaling, inside the double's range. With Exp 103 the
  // scale is 100, which leaves room for a size up to 10^200.
  const std::int64_t room = 300 - scale;
  return room >= -300 && size <= Pow10(room);
}

// ---- Stored form ----

void IdleCurrency::BindStore(IdleCurrencyStore* store) {
  // Binding null unbinds the store, after which reading or writing an amount throws logic_error.
  gStore = store;
}

std::string IdleCurrency::StoredForm(IdleCurrency value) {
  double mantissa = value.Value;
  std::int32_t exp = value.Exp;
  // Negative amounts and NaN are stored as zero. A negative exponent is cleared with them, since
  // its minus sign would be taken for the separator.
  if (!(mantissa > 0)) {
    mantissa = 0;
    if (exp < 0) exp = 0;
  } else {
    // Neither a negative exponent nor a mantissa in 1E-05 notation survives the "-" split:
    // such an amount is written normalised, or, below one, as its plain size at exponent 0.
    if (mantissa < 1e-4 && exp >= 0) {
      const IdleCurrency normal = Normalised(mantissa, exp);
      mantissa = normal.Value;
      exp = normal.Exp;
    }
    if (exp < 0) {
      // {5, -2} becomes 0.05 at exponent 0 and is stored as "0.05-0".
      mantissa *= Pow10(exp);
      exp = 0;
      // What is still under 0.0001 would be written in exponent notation, so it is stored as zero.
      if (mantissa < 1e-4) mantissa = 0;
    }
  }
  return PlainNumberText(mantissa) + "-" + PlainNumberText(exp);
}

// Returns false without touching `out` when the dash is missing, a piece isn't a number or the
// amount is out of range.
bool IdleCurrency::ParseStoredForm(std::string_view text, IdleCurrency& out) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  std::string_view second = text.substr(dash + 1);
  // Text after a second dash is ignored: "0.5-3-7" reads as {0.5, 3}.
  second = second.substr(0, second.find('-'));
  double value = 0;
  int exp = 0;
  if (!ParsePlainNumber(text.substr(0, dash), value) || !ParsePlainNumber(second, exp)) {
    return false;
  }
  // Neither piece holds a "-": both are at least zero, so IsReadable comes down to this.
  using namespace IdleCurrencyDetail;
  if (value >= kMinReadMantissa && value <= kMaxReadMantissa && exp <= kMaxReadExp) [[likely]] {
    out = Raw(value, exp);
    return true;
  }
  // Zero is accepted with any exponent that parses and comes back as a plain zero; other values
  // that get here are out of range.
  if (value != 0) return false;
  out = IdleCurrency();
  return true;
}

void IdleCurrency::SetIdleCurrency(const std::string& key, IdleCurrency value) {
  BoundStore().SetString(key, StoredForm(value));
}

IdleCurrency IdleCurrency::GetIdleCurrency(const std::string& key, IdleCurrency defaultValue) {
  IdleCurrencyStore& store = BoundStore();
  const std::string text = store.GetString(key);
  // Text without a dash, empty text included, gives the default silently. Text that has a dash but
  // cannot be read gives the default too, but is logged first.
  if (text.find('-') == std::string::npos) return defaultValue;
  IdleCurrency value;
  if (ParseStoredForm(text, value)) return value;
  store.Log("Caught Exception --> " + text);
  return defaultValue;
}

}  // namespace Velmora
