// IdleCurrency: construction, arithmetic, comparison and conversion to plain numbers.
#include <gtest/gtest.h>

#include <any>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "IdleCurrencyTestSupport.h"
#include "core/IdleCurrency.h"

namespace Velmora {

namespace {


// The value type stays a plain 16-byte pair that other code copies freely.
static_assert(std::is_trivially_copyable_v<IdleCurrency>);
// Standard layout is also what makes the offsetof below well defined.
static_assert(std::is_standard_layout_v<IdleCurrency>);
static_assert(offsetof(IdleCurrency, Value) < offsetof(IdleCurrency, Exp));

// Integers and bool convert implicitly; fractions only on request, so a double never turns
// into a value (or into a float operand) by accident.
static_assert(std::is_convertible_v<int, IdleCurrency>);
static_assert(std::is_convertible_v<std::uint64_t, IdleCurrency>);
static_assert(std::is_convertible_v<bool, IdleCurrency>);
static_assert(!std::is_convertible_v<double, IdleCurrency>);
static_assert(!std::is_convertible_v<float, IdleCurrency>);
// A requires-expression turns a missing or ambiguous operator into false instead of a compile
// error. That lets the asserts below state which operand types must be refused, not just which
// must work.
template <class L, class R>
concept Addable = requires(L l, R r) {
  l + r;
};
template <class L, class R>
concept Subtractable = requires(L l, R r) {
  l - r;
};
template <class L, class R>
concept Multipliable = requires(L l, R r) {
  l* r;
};
template <class L, class R>
concept Divisible = requires(L l, R r) {
  l / r;
};
template <class R>
concept MultiplyAssignable = requires(IdleCurrency v, R r) {
  v *= r;
};
static_assert(Addable<IdleCurrency, int> && Subtractable<int, IdleCurrency>);
static_assert(Multipliable<IdleCurrency, float> && Divisible<float, IdleCurrency>);
static_assert(Addable<IdleCurrency, std::uint64_t> && Addable<std::int64_t, IdleCurrency>);
// float is accepted as an operand and double is not, so a literal factor has to be written 2.5f; a
// plain 2.5 does not compile.
static_assert(!Multipliable<IdleCurrency, double> && !Addable<IdleCurrency, double>);
static_assert(!Subtractable<double, IdleCurrency> && !Divisible<IdleCurrency, long double>);
static_assert(MultiplyAssignable<int> && !MultiplyAssignable<double>);

// An expected result given as stored mantissa and exponent. The amount is value x 10^exp, so {0.5,
// 3} is 500.
struct Shape {
  const char* label;
  IdleCurrency actual;
  double value;
  int exp;
};

// Compares the two fields exactly and not with ==, which would accept another shape of the same
// amount, such as {500, 0} for {0.5, 3}. The doubles must match to the last bit, so expected
// values have to be the ones the arithmetic really yields.
void ExpectShapes(std::initializer_list<Shape> cases) {
  for (const Shape& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.actual.Value, c.value);
    EXPECT_EQ(c.actual.Exp, c.exp);
  }
}

// Works on a copy and returns it, so that an in-place conversion can stand in a table row.
IdleCurrency Converted(IdleCurrency value, double number) {
  value.ConvertFromDouble(number);
  return value;
}

TEST(IdleCurrencyConstruction, FollowsTheRuleOfEachSourceType) {
  // Copy initialisation compiles only through an implicit conversion, so these two lines test that
  // as well as the values.
  const IdleCurrency implicitInt = 5;
  const IdleCurrency implicitBool = true;
  // Positive numbers of one or more are brought to a mantissa from 0.1 up to 1: 500 becomes 0.5
  // with exponent 3, and 10 becomes 0.1 with exponent 2. Negative numbers, zero and fractions
  // below one keep their value at exponent 0. bool is the exception among the integers: true is
  // stored as {1, 0}, while int 1 becomes {0.1, 1}.
  ExpectShapes({
      {"int 500", IdleCurrency(500), 0.5, 3},
      {"int 1", IdleCurrency(1), 0.1, 1},
      {"int 10", IdleCurrency(10), 0.1, 2},
      {"int -5 stays as it is", IdleCurrency(-5), -5, 0},
      {"int 0", IdleCurrency(0), 0, 0},
      {"implicit int", implicitInt, 0.5, 1},
      {"uint 7", IdleCurrency(7u), 0.7, 1},
      {"uint8 0", IdleCurrency(std::uint8_t{0}), 0, 0},
      {"char16 65", IdleCurrency(char16_t{65}), 0.65, 2},
      {"int16 -3", IdleCurrency(std::int16_t{-3}), -3, 0},
      {"int64 5000", IdleCurrency(std::int64_t{5000}), 0.5, 4},
      {"uint64 10^19", IdleCurrency(std::uint64_t{10000000000000000000u}), 0.1, 20},
      {"bool true", implicitBool, 1, 0},
      {"bool false", IdleCurrency(false), 0, 0},
      {"double 0.05 stays below one", IdleCurrency(0.05), 0.05, 0},
      {"double 500", IdleCurrency(500.0), 0.5, 3},
      {"double 10^20", IdleCurrency(1e20), 0.1, 21},
      {"double -7.5", IdleCurrency(-7.5), -7.5, 0},
      {"float 1.5", IdleCurrency(1.5f), 0.15, 1},
      {"float 0.25", IdleCurrency(0.25f), 0.25, 0},
      {"long double 2.5", IdleCurrency(2.5L), 0.25, 1},
      {"two arguments store as given", IdleCurrency(12.5, -7), 12.5, -7},
      {"ConvertFromDouble overwrites", Converted({1, 9}, 250.0), 0.25, 3},
  });
}

TEST(IdleCurrencyConstruction, RejectsNonFiniteNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)IdleCurrency{nan}, std::invalid_argument);
  EXPECT_THROW((void)IdleCurrency{-inf}, std::invalid_argument);
  EXPECT_THROW((void)IdleCurrency{std::numeric_limits<float>::infinity()}, std::invalid_argument);
  // Where long double is wider than double this literal is finite, yet it has no finite double.
  // The check must therefore hold after the conversion as well.
  EXPECT_THROW((void)IdleCurrency{1e400L}, std::invalid_argument);
  EXPECT_THROW((void)IdleCurrency(nan, 0), std::invalid_argument);
  EXPECT_THROW((void)IdleCurrency(inf, 3), std::invalid_argument);

  // A refused conversion must leave the old amount in place, so the caller still has a usable
  // value after the exception.
  IdleCurrency kept{0.5, 3};
  EXPECT_THROW(kept.ConvertFromDouble(nan), std::invalid_argument);
  EXPECT_TRUE(SameShape(kept, {0.5, 3}));
}

TEST(IdleCurrencyArithmetic, ResultsAreNormalAndNeverNegative) {
  IdleCurrency compound = 250;
  compound += 250;
  // When exponents lie too far apart the larger side is returned untouched: a gap of 17 drops the
  // small side, and {10, 60} comes back without being normalised. This happens before negative
  // results become zero, so 5 - 10^20 gives {-0.1, 21}, while 500 - 600 gives zero. At a gap of 15
  // the small side still counts: 0.5 + 5 x 10^-16 lands on the double written 0.5000000000000006.
  // Products add exponents and then normalise: 0.3 x 0.4 at 1 + 1 is {0.12, 2}.
  ExpectShapes({
      {"250 + 250", IdleCurrency(250) + IdleCurrency(250), 0.5, 3},
      {"500 + 750", IdleCurrency(500) + IdleCurrency(750), 0.125, 4},
      {"750 - 250", IdleCurrency(750) - IdleCurrency(250), 0.5, 3},
      {"500 - 600 is zero", IdleCurrency(500) - IdleCurrency(600), 0, 0},
      {"gap 17: the small side is dropped", IdleCurrency(0.5, 20) + IdleCurrency(0.5, 3), 0.5, 20},
      {"gap 15 is added", IdleCurrency(0.5, 20) + IdleCurrency(0.5, 5), 0.5000000000000006, 20},
      {"the large side comes back unnormalised", IdleCurrency(0.5, 3) + IdleCurrency(10, 60), 10,
       60},
      {"the gap rule applies before clamping", 5 - IdleCurrency(1e20), -0.1, 21},
      {"500 x -2 is zero", IdleCurrency(500) * IdleCurrency(-2), 0, 0},
      {"3 x 4", IdleCurrency(3) * IdleCurrency(4), 0.12, 2},
      {"exponents add", IdleCurrency(0.5, 100) * IdleCurrency(0.5, 200), 0.25, 300},
      {"500 / 2.5f", IdleCurrency(500) / 2.5f, 0.2, 3},
      {"exponents subtract", IdleCurrency(0.5, 10) / IdleCurrency(0.5, 300), 0.1, -289},
      {"negative divisor gives zero", IdleCurrency(500) / IdleCurrency(-2), 0, 0},
      {"int + value", 250 + IdleCurrency(250), 0.5, 3},
      {"value - int", IdleCurrency(750) - 250, 0.5, 3},
      {"int - value below zero", 5 - IdleCurrency(10), 0, 0},
      {"float + value", 2.5f + IdleCurrency(2.5f), 0.5, 1},
      {"value x float", IdleCurrency(500) * 2.5f, 0.125, 4},
      {"float / value", 5.0f / IdleCurrency(2), 0.25, 1},
      {"+= as + then =", compound, 0.5, 3},
  });
}

TEST(IdleCurrencyArithmetic, LongAddendGoesThroughSinglePrecision) {
  // 2^24 + 1 has no float; it becomes 2^24 before it is added.
  const std::int64_t addend = 16777217;
  const IdleCurrency viaFloat = IdleCurrency() + IdleCurrency(16777216.0f);
  EXPECT_TRUE(SameShape(IdleCurrency() + addend, viaFloat));
  EXPECT_TRUE(SameShape(addend + IdleCurrency(), viaFloat));
  // Built explicitly, the value keeps the last 1 of 16777217, so its sum differs. Only the
  // operators that take the raw 64-bit number go through float.
  EXPECT_FALSE((IdleCurrency() + IdleCurrency(addend)).Equals(viaFloat));
  IdleCurrency compound;
  compound += addend;
  EXPECT_TRUE(SameShape(compound, viaFloat));
}

TEST(IdleCurrencyArithmetic, FailuresAreReportedNotWrapped) {
  // Caught by hand because the text of the message is checked too, which EXPECT_THROW cannot do.
  try {
    (void)(IdleCurrency(500) / 0);
    ADD_FAILURE() << "no error";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "division by zero");
  }
  // Its display form underflows to zero, so it compares equal to zero.
  EXPECT_THROW((void)(IdleCurrency(500) / IdleCurrency(0.5, -400)), std::domain_error);
  // Negative zero counts as zero whatever its exponent, so it is refused as a divisor as well.
  EXPECT_THROW((void)(IdleCurrency(500) / IdleCurrency(-0.0, 7)), std::domain_error);

  // Exponents are 32-bit. The product would need INT32_MAX + 10. In the sum below, 0.9 + 0.9 = 1.8
  // has to become 0.18 with an exponent one past the maximum, so normalising alone can overflow.
  // The quotient leaves the range at the lower end.
  EXPECT_THROW((void)(IdleCurrency(0.5, INT32_MAX) * IdleCurrency(0.5, 10)), std::overflow_error);
  EXPECT_THROW((void)(IdleCurrency(0.9, INT32_MAX) + IdleCurrency(0.9, INT32_MAX)),
               std::overflow_error);
  EXPECT_THROW((void)(IdleCurrency(0.5, INT32_MIN) / IdleCurrency(0.5, 10)), std::overflow_error);
  // An infinite mantissa would otherwise never normalise.
  EXPECT_THROW((void)(IdleCurrency(1e300, 0) * IdleCurrency(1e300, 0)), std::overflow_error);
}

// ++ and -- change the mantissa by one and ignore the exponent, so they count in ones just at
// exponent 0. At {0.5, 3} a step is worth 1000 and gives 1.5 x 10^3. The result is neither
// normalised nor held at zero: 41 becomes {42, 0}, and zero goes down to -1.
TEST(IdleCurrencyArithmetic, StepsMoveTheMantissaByOne) {
  IdleCurrency counter;
  ++counter;
  IdleCurrency fortyOne{41, 0};
  const IdleCurrency beforeIncrement = fortyOne++;
  IdleCurrency thousands{0.5, 3};
  ++thousands;
  IdleCurrency down;
  const IdleCurrency beforeDecrement = down--;
  IdleCurrency downAgain{3, 2};
  --downAgain;
  ExpectShapes({
      {"++{0, 0}", counter, 1, 0},
      {"{41, 0}++", fortyOne, 42, 0},
      {"post-increment gives the old value", beforeIncrement, 41, 0},
      {"++{0.5, 3} is 1500", thousands, 1.5, 3},
      {"{0, 0}--", down, -1, 0},
      {"post-decrement gives the old value", beforeDecrement, 0, 0},
      {"--{3, 2}", downAgain, 2, 2},
  });
}

TEST(IdleCurrencyArithmetic, SignAndMagnitude) {
  // Changing the sign may leave a negative amount, unlike subtraction, which mostly ends at zero.
  IdleCurrency negated{0.5, 3};
  negated.Negate();
  ExpectShapes({
      {"unary minus", -IdleCurrency(0.5, 3), -0.5, 3},
      {"unary plus", +IdleCurrency(0.5, 3), 0.5, 3},
      {"Negate in place", negated, -0.5, 3},
      {"ToAbs", IdleCurrency(-0.5, 3).ToAbs(), 0.5, 3},
      {"Abs", IdleCurrency::Abs({-7, 0}), 7, 0},
  });
  EXPECT_EQ(IdleCurrency(-0.5, 3).Sign(), -1);
  // The sign comes from the mantissa alone, so zero with an exponent of 9 still gives 0 and a tiny
  // positive amount gives 1.
  EXPECT_EQ(IdleCurrency(0, 9).Sign(), 0);
  EXPECT_EQ(IdleCurrency(0.5, -3).Sign(), 1);
}

TEST(IdleCurrencyShape, SimplifyNormalisesInPlace) {
  // Takes its argument by value, as Simplify changes the object it is called on. Amounts move into
  // the range from 0.1 up to 1, so 1234 becomes 0.1234 with exponent 4. Negative amounts and zeros
  // of any exponent collapse to {0, 0}, which means a debt does not survive this call.
  const auto simplified = [](IdleCurrency v) {
    v.Simplify();
    return v;
  };
  ExpectShapes({
      {"below 0.1", simplified({0.05, 0}), 0.5, -1},
      {"counter", simplified({1234, 0}), 0.1234, 4},
      {"negative becomes zero", simplified({-3, 7}), 0, 0},
      {"zero with an exponent", simplified({0, 9}), 0, 0},
      {"normal stays", simplified({0.5, 3}), 0.5, 3},
  });
}

TEST(IdleCurrencyShape, DisplayForm) {
  IdleCurrency inPlace{0.15, 4};
  inPlace.Format();
  // The display form aims at an exponent that is a multiple of three: {0.15, 4} moves one power
  // into the mantissa and becomes {1.5, 3}, and {0.25, 7} becomes {2.5, 6}. Amounts below 1000
  // show at exponent 0. The first row writes its result as 0.5 * 0.1 so that both sides round
  // alike. The last row is a negative amount that keeps a large mantissa: -0.1 x 10^21 is shown as
  // -10^17 at exponent 3.
  ExpectShapes({
      {"negative exponent folds in", IdleCurrency::Format({0.5, -1}), 0.5 * 0.1, 0},
      {"1500", IdleCurrency::Format({0.15, 4}), 1.5, 3},
      {"2.5 million", IdleCurrency::Format({0.25, 7}), 2.5, 6},
      {"500", IdleCurrency::Format({0.5, 3}), 500, 0},
      {"999", IdleCurrency::Format({0.999, 3}), 999, 0},
      {"5 x 10^15", IdleCurrency::Format({0.5, 16}), 5, 15},
      {"in place", inPlace, 1.5, 3},
      {"counter below a million", IdleCurrency::Format({1234, 0}), 1.234, 3},
      // Shapes whose display form would otherwise keep a mantissa outside 1..1000.
      {"counter past a million", IdleCurrency::Format({1234567, 0}), 1.234567, 6},
      {"large mantissa", IdleCurrency::Format({5000000, 6}), 5, 12},
      {"small amount at a high exponent", IdleCurrency::Format({0.001, 4}), 10, 0},
      {"zero at a high exponent", IdleCurrency::Format({0, 10}), 0, 0},
      {"negative large-gap result", IdleCurrency::Format({-0.1, 21}), -1e17, 3},
  });
}

TEST(IdleCurrencyShape, DisplayFormOfShapesBeyondTheDoubleKeepsTheirSize) {
  // Scaled by the rule these mantissas pass the double's top; they show by their size.
  const struct {
    const char* label;
    IdleCurrency value;
    double digits;  // log10 of the amount's size
    int sign;
    const char* shortText;
  } cases[] = {
      {"mantissa near the top, exponent 4", {1e308, 4}, 312, 1, "1dv"},
      {"mantissa at the top, exponent 0", {DBL_MAX, 0}, std::log10(DBL_MAX), 1, "179.77dt"},
      {"large-gap result far past 10^308", {-0.1, 401}, 400, -1, "-10ey"},
      {"negative mantissa near the top", {-1e308, 5}, 313, -1, "-10dv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const IdleCurrency shown = IdleCurrency::Format(c.value);
    // Stops here if scaling overflowed, since the logarithm and range checks below mean nothing
    // for an infinite mantissa.
    ASSERT_TRUE(std::isfinite(shown.Value));
    EXPECT_EQ(shown.Exp % 3, 0);
    EXPECT_GE(std::fabs(shown.Value), 1);
    EXPECT_LT(std::fabs(shown.Value), 1000);
    EXPECT_EQ(shown.Value < 0 ? -1 : 1, c.sign);
    // The amounts do not fit a double, so their sizes are compared as logarithms: the mantissa's
    // logarithm plus the exponent.
    EXPECT_NEAR(std::log10(std::fabs(shown.Value)) + shown.Exp, c.digits, 1e-9);
    IdleCurrency text = c.value;
    EXPECT_EQ(text.ToShortString(), c.shortText);
  }
}

// One pair and the expected sign: 1 when left is the larger, -1 when right is, 0 when they count
// as equal.
struct CompareCase {
  const char* label;
  IdleCurrency left;
  IdleCurrency right;
  int expected;
};

TEST(IdleCurrencyCompare, OrdersByDisplayForm) {
  // Shapes are compared by the amount they display, so {0.5, 3} equals {500, 0}. 999 against 1000
  // is settled by the display exponent, 0 against 3. Two different mantissas can meet in one
  // display form and then count as equal. For negatives the larger size is the smaller amount, so
  // -10^20 lies below -5.
  const CompareCase cases[] = {
      {"same amount, other shape", {0.5, 3}, {500, 0}, 0},
      {"counter and its normal form", {1234, 0}, {0.1234, 4}, 0},
      {"999 against 1000", {0.999, 3}, {0.1, 4}, -1},
      {"zeros of any exponent", {0, 5}, {}, 0},
      {"zero below a small positive", {}, {0.5, -1}, -1},
      {"higher exponent", {0.5, 10}, {0.5, 9}, 1},
      {"same exponent", {0.25, 10}, {0.5, 10}, -1},
      {"adjacent exponents, amounts 10^-16 apart", {0.1, 5}, {0.9999999999999999, 4}, 1},
      // One display form for two neighbouring doubles: equal.
      {"shared display form", {0.1234, 6}, {0.12340000000000001, 6}, 0},
      {"counter past a million", {2500000, 0}, IdleCurrency(2000000), 1},
      {"counter below the threshold", {1500000, 0}, IdleCurrency(2000000), -1},
      {"small amount at a high exponent", {0.001, 4}, IdleCurrency(500), -1},
      {"negative below zero", {-5, 0}, {}, -1},
      {"zero above negative", {}, {-5, 0}, 1},
      {"negatives, same display exponent", {-3, 0}, {-5, 0}, 1},
      {"negatives order numerically", {-0.1, 21}, {-5, 0}, -1},
      {"negatives order numerically, reversed", {-5, 0}, {-0.1, 21}, 1},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IdleCurrency::Compare(c.left, c.right), c.expected);
    // Swapping the sides must flip the sign. Sorting depends on this, and a rule that treats one
    // side specially would fail here.
    EXPECT_EQ(IdleCurrency::Compare(c.right, c.left), -c.expected);
    EXPECT_EQ(c.left.CompareTo(c.right), c.expected);
  }
}

TEST(IdleCurrencyCompare, OperatorsFollowCompare) {
  const IdleCurrency small{0.5, 3};
  const IdleCurrency sameAmount{500, 0};
  const IdleCurrency large{0.15, 4};
  EXPECT_TRUE(small == sameAmount);
  EXPECT_FALSE(small != sameAmount);
  EXPECT_TRUE(small <= sameAmount && small >= sameAmount);
  EXPECT_FALSE(small < sameAmount || small > sameAmount);
  EXPECT_TRUE(small < large && large > small);
  EXPECT_TRUE(small <= large && large >= small);
  EXPECT_TRUE(small != large);
  // A plain int works on either side because it converts implicitly.
  EXPECT_TRUE(small == 500 && 500 == small);
  EXPECT_TRUE(large > 1000 && 1000 < large);
  // Equals looks at the stored fields and tells apart what == treats as the same amount.
  EXPECT_FALSE(small.Equals(sameAmount));
}

TEST(IdleCurrencyCompare, ShortcutAgreesWithTheDisplayFormRule) {
  // The reference: display forms, then exponent, then mantissa (positive amounts).
  const auto reference = [](IdleCurrency a, IdleCurrency b) {
    a.Format();
    b.Format();
    if (a.Value == 0 && b.Value == 0) return 0;
    if (a.Exp != b.Exp) return a.Exp > b.Exp ? 1 : -1;
    return (a.Value > b.Value) - (a.Value < b.Value);
  };
  // A fixed seed repeats the same sequence on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(0.1, 1.0);
  std::uniform_int_distribution<int> exponent(-20, 40);
  std::uniform_int_distribution<int> highExponent(500, 520);  // across 512, where the shortcut ends
  std::uniform_int_distribution<int> kind(0, 5);
  for (int i = 0; i < 20000; ++i) {
    // Even rounds draw exponents from -20 to 40 and odd rounds from 500 to 520, so both sides of
    // the shortcut's limit get about half of the pairs.
    IdleCurrency a{mantissa(random), i % 2 == 0 ? exponent(random) : highExponent(random)};
    IdleCurrency b;
    switch (kind(random)) {
      case 0:  // neighbouring doubles
        b = {std::nextafter(a.Value, 1.0), a.Exp};
        break;
      case 1:  // across an exponent step, as close as the shapes allow
        // Pairs such as 0.1 x 10^n and 0.9999999999999999 x 10^(n-1) are almost the same amount
        // although their exponents differ. An answer taken from the exponents alone must still
        // agree with the display form here.
        a.Value = 0.1 + i % 3 * 1e-17;
        b = {0.9999999999999999 - i % 5 * 1e-16, a.Exp - 1};
        break;
      case 2:
        b = {};
        break;
      case 3:  // far apart
        // Draws from the range that the other value did not use, so one side is small and the
        // other huge.
        b = {mantissa(random), i % 2 == 0 ? highExponent(random) : exponent(random)};
        break;
      default:
        // The remainder lies between -2 and 2, which keeps the exponents within two of each other,
        // where a shared display exponent is likely.
        b = {mantissa(random), a.Exp + exponent(random) % 3};
    }
    const int expected = reference(a, b);
    // ASSERT ends the loop at the first mismatch and prints both shapes, instead of reporting
    // thousands of rounds.
    ASSERT_EQ(IdleCurrency::Compare(a, b), expected)
        << a.Value << " " << a.Exp << " / " << b.Value << " " << b.Exp;
    ASSERT_EQ(IdleCurrency::Compare(b, a), -expected);
  }
}

TEST(IdleCurrencyCompare, AcceptsEveryConstructibleTypeBoxed) {
  const IdleCurrency hundred = 100;
  // A boxed number is converted by the rule of its own type before comparing, so true counts as 1
  // and lies below 100, while 99.5 and 100.5f fall on either side of it.
  const struct {
    const char* label;
    std::any right;
    int expected;
  } cases[] = {
      {"IdleCurrency", IdleCurrency(0.1, 3), 0},
      {"int", 100, 0},
      {"uint", 100u, 0},
      {"int64", std::int64_t{100}, 0},
      {"uint64", std::uint64_t{100}, 0},
      {"long long", 100LL, 0},
      {"int16", std::int16_t{100}, 0},
      {"uint16", std::uint16_t{100}, 0},
      {"int8", std::int8_t{100}, 0},
      {"uint8", std::uint8_t{100}, 0},
      {"char16", char16_t{100}, 0},
      {"double", 99.5, 1},
      {"float", 100.5f, -1},
      {"long double", 100.0L, 0},
      {"bool", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IdleCurrency::Compare(hundred, c.right), c.expected);
  }
  // The same comparison with plain operands, without a box built by the caller.
  EXPECT_EQ(IdleCurrency::Compare(hundred, 100), 0);
  EXPECT_EQ(IdleCurrency::Compare(hundred, true), 1);

  // An empty box, a string and a NaN are refused, not ordered somewhere. So is 'd': char is a
  // distinct type from the int8 and uint8 accepted above.
  EXPECT_THROW(IdleCurrency::Compare(hundred, std::any()), std::invalid_argument);
  EXPECT_THROW(IdleCurrency::Compare(hundred, std::any(std::string("100"))), std::invalid_argument);
  EXPECT_THROW(IdleCurrency::Compare(hundred, std::any('d')), std::invalid_argument);
  EXPECT_THROW(IdleCurrency::Compare(hundred, std::any(std::nan(""))), std::invalid_argument);
}

TEST(IdleCurrencyEquality, EqualsAndHashSeeTheStoredShape) {
  const IdleCurrency a{0.5, 3};
  EXPECT_TRUE(SameShape(a, IdleCurrency(0.5, 3)));
  EXPECT_FALSE(a.Equals(IdleCurrency(500, 0)));
  EXPECT_TRUE(a.Equals(std::any(IdleCurrency(0.5, 3))));
  // A box that holds another type is simply unequal, without conversion and without an exception,
  // unlike in Compare.
  EXPECT_FALSE(a.Equals(std::any(500)));
  EXPECT_FALSE(a.Equals(std::any()));

  EXPECT_EQ(a.GetHashCode(), IdleCurrency(0.5, 3).GetHashCode());
  // Fixes the formula: the hash of the mantissa combined by exclusive or with the exponent, here
  // 3. Two shapes of one amount therefore usually hash differently.
  EXPECT_EQ(a.GetHashCode(), std::hash<double>{}(0.5) ^ std::size_t{3});
  EXPECT_EQ(std::hash<IdleCurrency>{}(a), a.GetHashCode());

  // The repeated {0.5, 3} is kept once, while {500, 0} is an entry of its own although the amount
  // is the same.
  const std::unordered_set<IdleCurrency> shapes = {{0.5, 3}, {500, 0}, {0.5, 3}};
  EXPECT_EQ(shapes.size(), 2u);
}

TEST(IdleCurrencyConversion, RealValue) {
  IdleCurrency belowOne{0.5, -1};
  // RealValue is not a pure read: for an amount below one it returns 0 and also sets the object
  // itself to zero.
  EXPECT_EQ(belowOne.RealValue(), 0);
  EXPECT_TRUE(SameShape(belowOne, IdleCurrency()));

  // Amounts too large for the result are capped at DBL_MAX and do not throw. The limit is tested
  // on the exponent too, so {0.5, 308} is capped although 5 x 10^307 would fit.
  const struct {
    const char* label;
    IdleCurrency value;
    double expected;
  } cases[] = {
      {"500", {0.5, 3}, 500},
      {"negative", {-0.5, 2}, -50},
      {"exponent past 307", {0.5, 308}, DBL_MAX},
      {"product past the double range", {20, 307}, DBL_MAX},
      {"zero", {}, 0},
  };
  // Copies each row, since RealValue may change the object it is called on.
  for (auto c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.RealValue(), c.expected);
  }
}

TEST(IdleCurrencyConversion, InRangeTruncatesTowardZero) {
  const IdleCurrency belowOne{0.5, -1};
  EXPECT_EQ(static_cast<std::int32_t>(belowOne), 0);
  EXPECT_TRUE(SameShape(belowOne, IdleCurrency(0.5, -1))) << "conversions leave the source alone";

  EXPECT_EQ(static_cast<std::int32_t>(IdleCurrency(0.5, 3)), 500);
  // 123.45 loses its fraction, and -1.5 below becomes -1 and not -2.
  EXPECT_EQ(static_cast<std::int32_t>(IdleCurrency(0.12345, 3)), 123);
  EXPECT_EQ(static_cast<std::int32_t>(IdleCurrency(-1.5, 0)), -1);
  // A zero mantissa gives 0 at any exponent, even at 400, where a non-zero amount would be out of
  // range.
  EXPECT_EQ(static_cast<std::int32_t>(IdleCurrency(0, 400)), 0);
  EXPECT_FALSE(static_cast<bool>(IdleCurrency(0, 5)));
  EXPECT_TRUE(static_cast<bool>(IdleCurrency(-1, 0)));
  // The following lines sit on the edge of each type's range, such as 255, 65535 and -32768, to
  // show that the limits themselves are accepted.
  EXPECT_EQ(static_cast<std::uint8_t>(IdleCurrency(255, 0)), 255);
  EXPECT_EQ(static_cast<char16_t>(IdleCurrency(65, 0)), u'A');
  EXPECT_EQ(static_cast<std::uint16_t>(IdleCurrency(65535, 0)), 65535);
  EXPECT_EQ(static_cast<std::int16_t>(IdleCurrency(-32768, 0)), -32768);
  EXPECT_EQ(static_cast<std::uint32_t>(IdleCurrency(4294967295.0, 0)), 4294967295u);
  // -2^63 is a power of two and so exact as a double, which lets the lowest int64 convert without
  // loss.
  EXPECT_EQ(static_cast<std::int64_t>(IdleCurrency(-9.223372036854776e18, 0)), INT64_MIN);
  EXPECT_EQ(static_cast<std::uint64_t>(IdleCurrency(0.5, 19)), 5000000000000000000u);
  EXPECT_EQ(static_cast<std::uint64_t>(IdleCurrency(0.5, -3)), 0u);
  EXPECT_EQ(static_cast<float>(IdleCurrency(0.5, 3)), 500.0f);
  EXPECT_EQ(static_cast<float>(IdleCurrency(0, 50)), 0.0f);
  EXPECT_EQ(static_cast<float>(IdleCurrency(0.5, 37)), static_cast<float>(5e36));
  // 307 is the highest exponent accepted for double; at 308 the conversion throws, as the next
  // test shows.
  EXPECT_EQ(static_cast<double>(IdleCurrency(0.5, 307)), 0.5 * std::pow(10.0, 307));
  EXPECT_EQ(static_cast<double>(IdleCurrency(0, 400)), 0.0);
}

TEST(IdleCurrencyConversion, OutOfRangeThrowsOverflow) {
  // Each cast is wrapped in a function so that it runs inside EXPECT_THROW and not while the table
  // is built. The integer rows mostly use the first amount past a limit: 256 for a byte, 32768 for
  // a short, 2^63 and 2^64 for the 64-bit types. float and double have two limits, one on the
  // exponent and one on the product: {0.1, 38} is refused by its exponent though 10^37 fits a
  // float, and {50, 37} by its size of 5 x 10^38.
  const struct {
    const char* label;
    std::function<void()> convert;
  } cases[] = {
      {"int from 3e9", [] { (void)static_cast<std::int32_t>(IdleCurrency(0.3, 10)); }},
      {"int from -3e9", [] { (void)static_cast<std::int32_t>(IdleCurrency(-3e9, 0)); }},
      {"byte from 256", [] { (void)static_cast<std::uint8_t>(IdleCurrency(256, 0)); }},
      {"byte from -1", [] { (void)static_cast<std::uint8_t>(IdleCurrency(-1, 0)); }},
      {"char from 65536", [] { (void)static_cast<char16_t>(IdleCurrency(65536, 0)); }},
      {"ushort from -1", [] { (void)static_cast<std::uint16_t>(IdleCurrency(-1, 0)); }},
      {"short from 32768", [] { (void)static_cast<std::int16_t>(IdleCurrency(32768, 0)); }},
      {"short from -32769", [] { (void)static_cast<std::int16_t>(IdleCurrency(-32769, 0)); }},
      {"uint from 2^32", [] { (void)static_cast<std::uint32_t>(IdleCurrency(4294967296.0, 0)); }},
      {"long from 2^63",
       [] { (void)static_cast<std::int64_t>(IdleCurrency(0.9223372036854776, 19)); }},
      {"ulong from -1", [] { (void)static_cast<std::uint64_t>(IdleCurrency(-1, 0)); }},
      {"ulong from 2^64",
       [] { (void)static_cast<std::uint64_t>(IdleCurrency(0.18446744073709552, 20)); }},
      {"ulong from 10^400", [] { (void)static_cast<std::uint64_t>(IdleCurrency(0.5, 400)); }},
      {"float from 10^37 at Exp 38", [] { (void)static_cast<float>(IdleCurrency(0.1, 38)); }},
      {"float from 5e38", [] { (void)static_cast<float>(IdleCurrency(50, 37)); }},
      {"double at Exp 308", [] { (void)static_cast<double>(IdleCurrency(0.5, 308)); }},
      {"double from 2e308", [] { (void)static_cast<double>(IdleCurrency(20, 307)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_THROW(c.convert(), std::overflow_error);
  }
}

}  // namespace
}  // namespace Velmora
