// IdleCurrency hot paths. bench/peer/idlecurrency.js runs the same mixes (same generator, same
// seeds, same operands, same count, results summed the same way) with break_infinity.js, and
// bench/peer/run prints the two side by side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/IdleCurrency.h"
#include "core/NumberFormat.h"

namespace Velmora {
namespace {

// Operands per round. Every benchmark multiplies its iterations by this, so each list must hold
// exactly this many entries for the time per item to be right.
constexpr int kCount = 1024;

// Park-Miller minimal standard generator: exact in a JavaScript double too.
class OperandStream {
 public:
  // The seed must not be 0 or a multiple of 2147483647, or every later draw is 0.
  explicit OperandStream(std::uint32_t seed) : state_(seed) {}

  std::uint32_t Next() {
    // The state stays below 2^31, so the product stays below 2^47: no overflow in 64 bits, and
    // exact in a double. Seed 11 gives 530981 first, then 2008663734.
    state_ = static_cast<std::uint32_t>(std::uint64_t{state_} * 48271 % 2147483647);
    return state_;
  }

  // Four digits d: ours is d / 10000 at exponent e + 1, the peer's d / 1000 at e; same amount.
  IdleCurrency Amount(std::uint32_t exp10) {
    // Takes one draw and gives 1000 to 9999, so the mantissa runs from 0.1 to 0.9999 and no amount
    // is zero. Digits 1234 with exp10 20 become 0.1234 at exponent 21, which is 1.234e20.
    const std::uint32_t digits = 1000 + Next() % 9000;
    return IdleCurrency(digits / 10000.0, static_cast<int>(exp10) + 1);
  }

 private:
  std::uint32_t state_;
};

struct Pair {
  IdleCurrency a;
  IdleCurrency b;
};

enum class Mix { AddSmallGap, AddLargeGap, Subtract, MultiplyDivide, Compare };

// Each pair takes four draws in a fixed order: exponent of a, digits of a, exponent of b, digits
// of b. Reordering them changes all later operands and breaks the match with the peer. Seed 11
// with AddSmallGap starts with 530981 % 280 = 101, so ea is 121, and the next draw gives digits
// 8734.
std::vector<Pair> MakePairs(Mix mix, std::uint32_t seed) {
  OperandStream stream(seed);
  std::vector<Pair> pairs;
  pairs.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    std::uint32_t ea = 0;
    std::uint32_t eb = 0;
    Pair pair;
    switch (mix) {
      case Mix::AddSmallGap:
        ea = 20 + stream.Next() % 280;
        pair.a = stream.Amount(ea);
        // The gap is 0 to 3 powers of ten, so both operands count in the sum. The least ea is 20,
        // so the unsigned subtraction cannot wrap.
        eb = ea - stream.Next() % 4;
        break;
      case Mix::AddLargeGap:
        ea = 60 + stream.Next() % 240;
        pair.a = stream.Amount(ea);
        // The gap is 20 to 39 powers of ten, more than the 15 to 17 digits a double holds, so b is
        // too small to show in the sum. With ea at least 60, eb stays at 21 or above.
        eb = ea - 20 - stream.Next() % 20;
        break;
      case Mix::Subtract:
        ea = 20 + stream.Next() % 280;
        pair.a = stream.Amount(ea);
        // A gap of at least 1 keeps a above b, since 9.999e19 is still less than 1.000e20; every
        // difference is positive.
        eb = ea - 1 - stream.Next() % 3;
        break;
      case Mix::MultiplyDivide:
        // Both exponents run from 0 to 149, so products stay below 1e300 and either operand of a
        // division may be the larger.
        ea = stream.Next() % 150;
        pair.a = stream.Amount(ea);
        eb = stream.Next() % 150;
        break;
      case Mix::Compare:
        // Only six exponents are possible, so about one pair in six ties on the exponent and has
        // to be decided by the mantissa.
        ea = 100 + stream.Next() % 6;
        pair.a = stream.Amount(ea);
        eb = 100 + stream.Next() % 6;
        break;
    }
    pair.b = stream.Amount(eb);
    pairs.push_back(pair);
  }
  return pairs;
}

std::vector<IdleCurrency> MakeShownValues() {
  OperandStream stream(17);
  std::vector<IdleCurrency> values;
  // The inner draw picks an exponent from 0 to 480 before Amount draws the digits.
  for (int i = 0; i < kCount; ++i) values.push_back(stream.Amount(stream.Next() % 481));
  return values;
}

// "0.1234-57": what GetIdleCurrency reads from the store.
std::vector<std::string> MakeStoredTexts() {
  OperandStream stream(18);
  std::vector<std::string> texts;
  for (int i = 0; i < kCount; ++i) {
    const IdleCurrency value = stream.Amount(stream.Next() % 481);
    // The exponent passed in is at least 1 and the mantissa is positive, so the dash is a
    // separator and not a sign.
    texts.push_back(PlainNumberText(value.Value) + "-" + PlainNumberText(value.Exp));
  }
  return texts;
}

// Each round sums its results in registers and hands the sums to the optimiser barrier, as the
// peer's round returns its sums.
template <class Operation>
void RunPairs(benchmark::State& state, const std::vector<Pair>& pairs, Operation operation) {
  // Only this loop is timed; the operands are built before it.
  for (auto _ : state) {
    double mantissas = 0;
    std::int64_t exponents = 0;
    for (const Pair& pair : pairs) {
      const IdleCurrency result = operation(pair.a, pair.b);
      mantissas += result.Value;
      exponents += result.Exp;
    }
    // Without the barrier the compiler could drop the sums, and with them the operations being
    // measured.
    benchmark::DoNotOptimize(mantissas);
    benchmark::DoNotOptimize(exponents);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AddSmallGap(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::AddSmallGap, 11);
  RunPairs(state, pairs, [](IdleCurrency a, IdleCurrency b) { return a + b; });
}

void BM_AddLargeGap(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::AddLargeGap, 12);
  RunPairs(state, pairs, [](IdleCurrency a, IdleCurrency b) { return a + b; });
}

void BM_Subtract(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::Subtract, 13);
  RunPairs(state, pairs, [](IdleCurrency a, IdleCurrency b) { return a - b; });
}

void BM_Multiply(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::MultiplyDivide, 14);
  RunPairs(state, pairs, [](IdleCurrency a, IdleCurrency b) { return a * b; });
}

void BM_Divide(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::MultiplyDivide, 15);
  RunPairs(state, pairs, [](IdleCurrency a, IdleCurrency b) { return a / b; });
}

void BM_Compare(benchmark::State& state) {
  const auto pairs = MakePairs(Mix::Compare, 16);
  for (auto _ : state) {
    int sum = 0;
    // Adding up the results makes each comparison count towards a value that is used.
    for (const Pair& pair : pairs) sum += IdleCurrency::Compare(pair.a, pair.b);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ToShortString(benchmark::State& state) {
  const auto values = MakeShownValues();
  for (auto _ : state) {
    std::size_t sum = 0;
    for (IdleCurrency value : values) {
      const std::string text = value.ToShortString();
      // Uses the length and the first byte, so the text itself has to be produced. The cast keeps
      // bytes above 127 from counting as negative, and an empty text adds 0.
      sum += text.size() + (text.empty() ? 0 : static_cast<unsigned char>(text[0]));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ReadStoredForm(benchmark::State& state) {
  const auto texts = MakeStoredTexts();
  for (auto _ : state) {
    double mantissas = 0;
    std::int64_t exponents = 0;
    for (const std::string& text : texts) {
      IdleCurrency value;
      // A text that fails to parse counts as a default amount, so the sums never take in a
      // half-filled value.
      if (!IdleCurrency::ParseStoredForm(text, value)) value = IdleCurrency();
      mantissas += value.Value;
      exponents += value.Exp;
    }
    benchmark::DoNotOptimize(mantissas);
    benchmark::DoNotOptimize(exponents);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_AddSmallGap);
BENCHMARK(BM_AddLargeGap);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Compare);
BENCHMARK(BM_ToShortString);
BENCHMARK(BM_ReadStoredForm);

}  // namespace
}  // namespace Velmora
