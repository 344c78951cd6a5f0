// IdleCurrency texts, save strings and stored form; the shared number patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "IdleCurrencyTestSupport.h"
#include "core/IdleCurrency.h"
#include "core/NumberFormat.h"

namespace Velmora {

namespace {


// 10^n in the shape of a mantissa below one: Pow10(12) is {0.1, 13}, since 0.1 x 10^13 is 10^12.
IdleCurrency Pow10(int n) {
  return IdleCurrency(0.1, n + 1);
}

TEST(NumberFormat, PatternsRoundHalfAwayOnFifteenDigits) {
  const struct {
    double value;
    const char* pattern;
    const char* expected;
  } cases[] = {
      {0.5, "#.##", ".5"},
      {1.5, "#.##", "1.5"},
      {1.10, "#.##", "1.1"},
      {1234567.891, "#.##", "1234567.89"},
      {999.999, "#.##", "1000"},
      {0, "#.##", ""},
      {-0.004, "#.##", ""},
      {-2.5, "#", "-3"},
      {-1.25, "#.#", "-1.3"},
      {0.4, "#", ""},
      {0.5, "#", "1"},
      {2.5, "#", "3"},
      {1.25, "#.#", "1.3"},
      {0.125, "#.##", ".13"},
      // Below the half in binary, a half in their 15-digit form: they round up.
      {1.005, "#.##", "1.01"},
      {2.675, "#.##", "2.68"},
      {0.015, "#.##", ".02"},
      {0.005, "#.##", ".01"},
      {1e-20, "#.##", ""},
      {1e20, "#", "100000000000000000000"},
      {1.23456789e20, "#.##", "123456789000000000000"},
      {5, "##", "5"},
      {0, "##", ""},
      {2.25, "#.###", "2.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.pattern);
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected);
  }
  // The patterns accepted above are a run of '#', with or without a point and more '#' after it.
  // Zeros, group commas, a trailing point and named formats throw instead of being approximated.
  for (const char* bad : {"", "0.00", "#,##", "#.", "#.#0", "N2"}) {
    EXPECT_THROW(FormatNumber(1, bad), std::invalid_argument) << bad;
  }
}

// Fifteen significant digits are kept, which turns 0.1 + 0.2 into "0.3" and rounds
// 999999999999999.9, sixteen digits long, up to "1E+15". The exponent form starts at 1e15 for
// large numbers and is in use at 1e-5 for small ones, while 0.0001 is still written out. Negative
// zero loses its sign.
TEST(NumberFormat, PlainNumberTexts) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0.5, "0.5"},
      {1234, "1234"},
      {-2.5, "-2.5"},
      {0.0001, "0.0001"},
      {1e-5, "1E-05"},
      {123456789012345, "123456789012345"},
      {1e15, "1E+15"},
      {999999999999999.9, "1E+15"},
      {1.0 / 3, "0.333333333333333"},
      {0.1 + 0.2, "0.3"},
      {-0.0, "0"},
      {1e300, "1E+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(PlainNumberText(c.value), c.expected);
  }
  EXPECT_EQ(PlainNumberText(-42), "-42");
  EXPECT_EQ(PlainNumberText(0), "0");
}

// The texts are compared, not the doubles, because digits past the fifteenth are lost:
// 0.30000000000000004 is written as "0.3" and reads back as a neighbouring double. What must hold
// is that a second write gives the same text, down to the smallest subnormal.
TEST(NumberFormat, PlainTextsReadBackAsWritten) {
  for (double value :
       {0.5, 0.1234, 1234.0, 1e15, 1e-5, 0.30000000000000004, 1.0 / 3, -7.25, 5e-324, 1e308}) {
    const std::string text = PlainNumberText(value);
    double read = 0;
    ASSERT_TRUE(ParsePlainNumber(text, read)) << text;
    EXPECT_EQ(PlainNumberText(read), text);
  }
  double number = 0;
  // The whole text has to be a number: leading spaces, a plus sign, trailing letters, an
  // unfinished exponent, the words inf and nan, and a value too large for a double are all
  // refused.
  for (const char* bad : {"", "abc", "1E", "0.5x", " 1", "+1", "inf", "nan", "1e999"}) {
    EXPECT_FALSE(ParsePlainNumber(bad, number)) << bad;
  }
  // Reading into an int is stricter: a fraction, an exponent form and a number outside the int
  // range are refused, not rounded or cut.
  int whole = 0;
  EXPECT_TRUE(ParsePlainNumber("-17", whole));
  EXPECT_EQ(whole, -17);
  for (const char* bad : {"", "1.5", "1E+15", "99999999999", "3x"}) {
    EXPECT_FALSE(ParsePlainNumber(bad, whole)) << bad;
  }
}

// One amount and the text it should give. The tests copy the amount out of the const table before
// each call, because making a text may rewrite the shape of the object it is called on.
struct TextCase {
  const char* label;
  IdleCurrency value;
  const char* expected;
};

TEST(IdleCurrencyText, ShortForm) {
  const TextCase cases[] = {
      {"zero", {}, "0"},
      {"7", IdleCurrency(7), "7"},
      {"500", IdleCurrency(500), "500"},
      {"999.5 keeps its decimals", IdleCurrency(999.5), "999.5"},
      {"at most 999 shows no decimals", IdleCurrency(12.75), "13"},
      {"1000", IdleCurrency(1000), "1K"},
      {"1500", IdleCurrency(1500), "1.5K"},
      {"1234567", IdleCurrency(1234567), "1.23M"},
      {"billions", IdleCurrency(0.25, 10), "2.5B"},
      {"trillions", Pow10(12), "1T"},
      {"10^15", Pow10(15), "1aa"},
      {"2.5 x 10^18", IdleCurrency(0.25, 19), "2.5ab"},
      {"10^90", Pow10(90), "1az"},
      {"10^93", Pow10(93), "1ba"},
      {"10^171", Pow10(171), "1ca"},
      {"10^249", Pow10(249), "1da"},
      {"10^327", Pow10(327), "1ea"},
      {"10^405", Pow10(405), "1fa"},
      {"10^480", Pow10(480), "1fz"},
      {"10^483", Pow10(483), "1+e483"},
      {"below one rounds to nothing", {0.4, 0}, ""},
      {"below 0.001", {0.0005, 0}, "0"},
      {"negative", {-5, 0}, "0"},
      {"rounds up to 1000", {999.999, 0}, "1000"},
      {"rounds up to 1000 from Exp 3", {0.999999, 3}, "1000"},
      {"counter past a million", {1234567, 0}, "1.23M"},
      {"zero at a high exponent", {0, 10}, "0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    IdleCurrency value = c.value;
    EXPECT_EQ(value.ToShortString(), c.expected);
  }
}

// The flag lets amounts of 999 and less keep decimals: 1.25 with "#.#" is "1" without it and "1.3"
// with it. Passing the pattern alone behaves as the flag set to false. From 1000 on the pattern
// applies either way, so 1250 becomes 1.25K and then 1.3K, 1.25K or 1K.
TEST(IdleCurrencyText, ShortFormPatterns) {
  IdleCurrency small(1.25);
  EXPECT_EQ(small.ToShortString(false, "#.#"), "1");
  EXPECT_EQ(small.ToShortString(true, "#.#"), "1.3");
  EXPECT_EQ(small.ToShortString("#.##"), "1");
  IdleCurrency thousands(1250);
  EXPECT_EQ(thousands.ToShortString(false, "#.#"), "1.3K");
  EXPECT_EQ(thousands.ToShortString("#.##"), "1.25K");
  EXPECT_EQ(thousands.ToShortString("#"), "1K");
}

// Asking for a text changes the object: {0.15, 4} becomes {1.5, 3}, with the exponent brought to a
// multiple of three. The amount stays the same, so Compare still returns 0 against the copy taken
// before the call. Code that relies on the stored shape must not ask for a text first.
TEST(IdleCurrencyText, TextsBringTheValueIntoDisplayForm) {
  IdleCurrency value{0.15, 4};
  const IdleCurrency before = value;
  EXPECT_EQ(value.ToShortString(), "1.5K");
  EXPECT_TRUE(SameShape(value, IdleCurrency(1.5, 3)));
  EXPECT_EQ(IdleCurrency::Compare(value, before), 0);

  IdleCurrency forLong{0.25, 7};
  (void)forLong.ToLongString();
  EXPECT_TRUE(SameShape(forLong, IdleCurrency(2.5, 6)));
}

// The suffix comes from the same scale as the short form, and is empty below 1000.
TEST(IdleCurrencyText, Suffix) {
  const TextCase cases[] = {
      {"500", IdleCurrency(500), ""},
      {"1500", IdleCurrency(1500), "K"},
      {"10^15", Pow10(15), "aa"},
      {"10^483", Pow10(483), "+e483"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    IdleCurrency value = c.value;
    EXPECT_EQ(value.GetShortStringSuffix("#.##"), c.expected);
  }
}

// Unlike the short form, the long form keeps decimals below 1000, so 7.25 stays 7.25. The names
// run up to 10^240; at 10^243 the exponent form takes over, far earlier than the short form's
// 10^483.
TEST(IdleCurrencyText, LongForm) {
  const TextCase cases[] = {
      {"zero", {}, "0"},
      {"500", IdleCurrency(500), "500"},
      {"decimals below 1000 too", IdleCurrency(7.25), "7.25"},
      {"1500", IdleCurrency(1500), "1.5 Thousand"},
      {"10^12", Pow10(12), "1 Trillion"},
      {"10^15", Pow10(15), "1 Quadrillion"},
      {"10^63", Pow10(63), "1 Vigintillion"},
      {"10^240", Pow10(240), "1 Novemseptuagintillion"},
      {"10^243", Pow10(243), "1+e243"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    IdleCurrency value = c.value;
    EXPECT_EQ(value.ToLongString(), c.expected);
  }
}

// The exponent is a multiple of three here too: 0.25 x 10^19 is written as 2.5 and e18. Below 1000
// there is no exponent part.
TEST(IdleCurrencyText, ExponentForm) {
  const TextCase cases[] = {
      {"zero", {}, "0"},
      {"500", IdleCurrency(500), "500"},
      {"1500", IdleCurrency(1500), "1.5+e3"},
      {"2.5 x 10^18", IdleCurrency(0.25, 19), "2.5+e18"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    IdleCurrency value = c.value;
    EXPECT_EQ(value.ToExponentForm(), c.expected);
  }
}

// The save string writes the two fields as they stand, without bringing them into display form
// first: {1234, 0} stays "1234,0". The comma as separator leaves room for minus signs in both
// parts.
TEST(IdleCurrencySaveText, WritesTheStoredShape) {
  EXPECT_EQ(IdleCurrency(0.5, 3).GetStringForSave(), "0.5,3");
  EXPECT_EQ(IdleCurrency(-0.5, -2).GetStringForSave(), "-0.5,-2");
  EXPECT_EQ(IdleCurrency(1234, 0).GetStringForSave(), "1234,0");
}

// A missing exponent reads as 0 and a third piece is ignored. Each value starts as {9, 9}, so a
// read that left a field untouched would show.
TEST(IdleCurrencySaveText, ReadsItBack) {
  const struct {
    const char* text;
    IdleCurrency expected;
  } cases[] = {
      {"0.5,3", {0.5, 3}},     {"7", {7, 0}},          {"0.5,3,9", {0.5, 3}},
      {"-0.5,-2", {-0.5, -2}}, {"1E+15,2", {1e15, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IdleCurrency value{9, 9};
    value.SetValueFromString(c.text);
    EXPECT_TRUE(SameShape(value, c.expected));
  }
  // Nine digits fit within the fifteen the text carries, so this mantissa comes back exactly.
  const IdleCurrency odd{0.123456789, -12};
  IdleCurrency copy;
  copy.SetValueFromString(odd.GetStringForSave());
  EXPECT_TRUE(SameShape(copy, odd));

  // A text that fails in either piece must throw before anything is assigned: with "0.5,x" the
  // mantissa is readable, yet the object keeps {9, 9}.
  for (const char* bad : {"", "abc,3", "0.5,x", "0.5,", ",3", "nan,1", "inf", "0.5,1.5"}) {
    IdleCurrency value{9, 9};
    EXPECT_THROW(value.SetValueFromString(bad), std::invalid_argument) << bad;
    EXPECT_TRUE(SameShape(value, IdleCurrency(9, 9))) << bad;
  }
}

// The limits sit on the two parts separately: a mantissa of 1e300 or 1e-300 is read while 1e301
// and 1e-310 are refused, and an exponent may go to 100000000 either way. A zero mantissa gives
// plain zero and drops its exponent. Negative amounts are also limited in total size: -5 x 10^300
// passes, but {-5000, 303}, which is -5 x 10^306, is refused although a double could hold it.
TEST(IdleCurrencySaveText, ReadsOnlyAmountsTheGameCanHold) {
  const struct {
    const char* text;
    bool readable;
    IdleCurrency expected;
  } cases[] = {
      {"0,400", true, {}},
      {"-0,7", true, {}},
      {"1E+300,5", true, {1e300, 5}},
      {"1E+301,5", false, {}},
      {"1E+308,4", false, {}},
      {"1E-300,5", true, {1e-300, 5}},
      {"1E-310,5", false, {}},  // a subnormal mantissa
      {"0.5,100000000", true, {0.5, 100000000}},
      {"0.5,-100000000", true, {0.5, -100000000}},
      {"0.5,2147483647", false, {}},
      {"0.5,-100000001", false, {}},
      // A negative amount shows its whole size past 10^3 in the mantissa.
      {"-5,300", true, {-5, 300}},
      {"-3,969", false, {}},
      {"-5000,303", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    IdleCurrency value{9, 9};
    if (c.readable) {
      value.SetValueFromString(c.text);
      EXPECT_TRUE(SameShape(value, c.expected));
    } else {
      EXPECT_THROW(value.SetValueFromString(c.text), std::invalid_argument);
      EXPECT_TRUE(SameShape(value, IdleCurrency(9, 9)));
    }
  }
}

// An amount beyond the float range becomes an infinity with the amount's sign: 0.5 x 10^40 is
// above the float maximum of about 3.4 x 10^38.
TEST(IdleCurrencySaveText, GetFloat) {
  EXPECT_EQ(IdleCurrency(0.5, 3).GetFloat(), 500.0f);
  EXPECT_EQ(IdleCurrency(0.5, -2).GetFloat(), 0.005f);
  EXPECT_EQ(IdleCurrency(0.5, 40).GetFloat(), std::numeric_limits<float>::infinity());
  // Shapes whose power of ten alone leaves the double's range.
  EXPECT_EQ(IdleCurrency(0, 400).GetFloat(), 0.0f);
  // 10^310 is already infinite as a double, so multiplying by it in one step would lose the 1e10
  // that mantissa and exponent give together. For the zero mantissa above, the same step would
  // give NaN.
  EXPECT_EQ(IdleCurrency(1e-300, 310).GetFloat(), 1e10f);
  EXPECT_EQ(IdleCurrency(1e300, -310).GetFloat(), 1e-10f);
  EXPECT_EQ(IdleCurrency(0.5, -400).GetFloat(), 0.0f);
  EXPECT_EQ(IdleCurrency(-0.5, 400).GetFloat(), -std::numeric_limits<float>::infinity());
}

// An in-memory store whose maps the tests read and fill directly, past the code under test. A
// missing key reads as an empty text, so the two cannot be told apart here.
class FakeStore : public IdleCurrencyStore {
 public:
  std::string GetString(const std::string& key) override {
    const auto it = strings.find(key);
    return it == strings.end() ? "" : it->second;
  }
  void SetString(const std::string& key, const std::string& value) override {
    strings[key] = value;
  }
  void Log(const std::string& line) override { log.push_back(line); }

  std::map<std::string, std::string> strings;
  std::vector<std::string> log;
};

// The bound store is static state shared by all amounts, so it is bound before each test and
// unbound in TearDown, while the store member still exists; otherwise the pointer would outlive
// the fixture.
class IdleCurrencyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { IdleCurrency::BindStore(&store); }
  void TearDown() override { IdleCurrency::BindStore(nullptr); }

  // Writes through the public call and returns the raw text, so that a test sees the stored form
  // without the reader's help.
  std::string Written(IdleCurrency value) {
    IdleCurrency::SetIdleCurrency("k", value);
    return store.strings["k"];
  }

  FakeStore store;
};

// The dash separates the parts, so neither may contain a minus sign. A negative mantissa becomes
// 0, and a negative exponent is folded into the mantissa: 5000 x 10^-1 is "500-0". A mantissa that
// would print as "5E-05" is folded as well, giving "0.05-0" for 0.00005 x 10^3. What would still
// need a negative exponent in the text, such as 0.5 x 10^-6, is stored as zero. "1E+15" is fine
// because it has no dash.
TEST_F(IdleCurrencyStoreTest, WritesMantissaDashExponent) {
  const TextCase cases[] = {
      {"500", {0.5, 3}, "0.5-3"},
      {"zero", {}, "0-0"},
      {"counter", {1234, 0}, "1234-0"},
      {"counter past 10^15", {1e15, 0}, "1E+15-0"},
      {"negative mantissa", {-0.5, 3}, "0-3"},
      {"negative zero", {-0.0, 3}, "0-3"},
      {"negative both", {-0.5, -2}, "0-0"},
      // An amount below one keeps its size: 0.005, not 0.5.
      {"negative exponent", {0.5, -2}, "0.005-0"},
      {"tiny mantissa", {0.00005, 3}, "0.05-0"},
      {"below what the text carries", {0.5, -6}, "0-0"},
      {"large mantissa, negative exponent", {5000, -1}, "500-0"},
      {"vanishing exponent", {0.00005, INT32_MIN}, "0-0"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Written(c.value), c.expected);
  }
  EXPECT_TRUE(store.log.empty());
}

TEST_F(IdleCurrencyStoreTest, ReadsWhatItWrote) {
  for (const IdleCurrency value : {IdleCurrency(0.5, 3), IdleCurrency(1234, 0), IdleCurrency(),
                                   IdleCurrency(0.123456789, 480), IdleCurrency(1e15, 0)}) {
    IdleCurrency::SetIdleCurrency("k", value);
    EXPECT_TRUE(SameShape(IdleCurrency::GetIdleCurrency("k"), value)) << store.strings["k"];
  }
  // This amount is stored as "0.005-0", so it returns in another shape, and the check is on the
  // amount instead.
  IdleCurrency::SetIdleCurrency("k", {0.5, -2});
  EXPECT_EQ(IdleCurrency::Compare(IdleCurrency::GetIdleCurrency("k"), {0.5, -2}), 0);
}

// A text without a dash, the empty one included, gives the fallback silently. A text with a dash
// that cannot be read gives the fallback and one log line. "1E-05-3" belongs there because it
// splits at the exponent's own dash, leaving "1E" as the mantissa.
TEST_F(IdleCurrencyStoreTest, ReadsStoredTexts) {
  const IdleCurrency fallback{0.5, 3};
  const struct {
    const char* stored;
    IdleCurrency expected;
    bool logged;
  } cases[] = {
      {"0.5-3", {0.5, 3}, false},   {"1234-0", {1234, 0}, false},
      {"0.5-3-7", {0.5, 3}, false}, {"1E+15-0", {1e15, 0}, false},
      {"0.5", fallback, false},     {"", fallback, false},
      {"abc-1", fallback, true},    {"0.5-", fallback, true},
      {"-0.5-3", fallback, true},   {"1E-05-3", fallback, true},
      {"nan-3", fallback, true},    {"0.5-99999999999", fallback, true},
      // A zero amount is zero whatever its exponent; shapes no display form can hold are
      // unreadable; pieces past the second are ignored, whatever they are.
      {"0-400", {}, false},         {"0-3", {}, false},
      {"1E+308-4", fallback, true}, {"100-2147483647", fallback, true},
      {"0.5-100000001", fallback, true}, {"0.5-100000000", {0.5, 100000000}, false},
      {"0.5-3-9", {0.5, 3}, false}, {"0.5-1-", {0.5, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store.strings["k"] = c.stored;
    // The store lives through the whole loop, so the lines of the previous case must go before
    // this one is checked.
    store.log.clear();
    EXPECT_TRUE(SameShape(IdleCurrency::GetIdleCurrency("k", fallback), c.expected));
    if (c.logged) {
      EXPECT_EQ(store.log,
                std::vector<std::string>{"Caught Exception --> " + std::string(c.stored)});
      EXPECT_EQ(store.strings["k"], c.stored) << "a bad text stays until the key is written";
    } else {
      EXPECT_TRUE(store.log.empty());
    }
  }
}

// Without a default a missing key gives zero. A float default is turned into an amount with its
// mantissa below one, so 500 arrives as {0.5, 3}. None of the three is logged.
TEST_F(IdleCurrencyStoreTest, DefaultsForAMissingKey) {
  EXPECT_TRUE(SameShape(IdleCurrency::GetIdleCurrency("missing"), IdleCurrency()));
  EXPECT_TRUE(SameShape(IdleCurrency::GetIdleCurrency("missing", IdleCurrency(0.5, 3)), {0.5, 3}));
  EXPECT_TRUE(SameShape(IdleCurrency::GetIdleCurrency("missing", 500.0f), {0.5, 3}));
  EXPECT_TRUE(store.log.empty());
}

// The binding is static and can outlast the test that made it, so the test clears it first.
// Reading and writing then both throw; a read does not quietly return its default.
TEST(IdleCurrencyStore, UnboundStoreIsAnError) {
  IdleCurrency::BindStore(nullptr);
  EXPECT_THROW(IdleCurrency::GetIdleCurrency("k"), std::logic_error);
  EXPECT_THROW(IdleCurrency::SetIdleCurrency("k", {}), std::logic_error);
}

// Parsing needs no bound store and reports failure through its result. On failure the output keeps
// its earlier value, which the last check confirms after two bad texts.
TEST(IdleCurrencyStore, ParsesTheStoredFormWithoutAStore) {
  IdleCurrency out;
  ASSERT_TRUE(IdleCurrency::ParseStoredForm("0.1234-57", out));
  EXPECT_TRUE(SameShape(out, IdleCurrency(0.1234, 57)));
  EXPECT_FALSE(IdleCurrency::ParseStoredForm("0.1234", out));
  EXPECT_FALSE(IdleCurrency::ParseStoredForm("x-1", out));
  EXPECT_TRUE(SameShape(out, IdleCurrency(0.1234, 57)));
}

}  // namespace
}  // namespace Velmora
