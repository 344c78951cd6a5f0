// The per-level factor of the growing prices: the single-precision power where it fits a
// float, and past that a big number that carries on from it without overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "progression/GrowthFactor.h"
#include "unit/core/IdleCurrencyTestSupport.h"

namespace Velmora {
namespace {

// log10 of a positive amount.
double Digits(IdleCurrency value) {
  return std::log10(value.Value) + value.Exp;
}

TEST(GrowthFactor, IsTheFloatPowerWhileThatFits) {
  const struct {
    float multiplier;
    int level;
  } cases[] = {{1.5f, 0}, {1.5f, 2},    {1.35f, 41}, {1.5f, 218},
               {0.5f, 3}, {0.5f, 1000}, {1, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.multiplier) + "^" + std::to_string(c.level));
    const float power = std::pow(c.multiplier, static_cast<float>(c.level));
    ASSERT_TRUE(std::isfinite(power));
    EXPECT_TRUE(SameShape(GrowthFactor(c.multiplier, c.level), IdleCurrency(power)));
  }
}

TEST(GrowthFactor, PastTheFloatRangeFollowsTheLogarithm) {
  const struct {
    float multiplier;
    int level;
    double digits;
  } cases[] = {
      {1.5f, 219, 219 * std::log10(1.5)},
      {1.5f, 100000, 100000 * std::log10(1.5)},
      {1.35f, 296, 296 * std::log10(static_cast<double>(1.35f))},
      {1e30f, 1000000, 1000000 * std::log10(static_cast<double>(1e30f))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.multiplier) + "^" + std::to_string(c.level));
    const IdleCurrency factor = GrowthFactor(c.multiplier, c.level);
    EXPECT_GE(factor.Value, 0.1);
    EXPECT_LT(factor.Value, 1.0);
    EXPECT_NEAR(Digits(factor), c.digits, 1e-6 * c.digits);
  }
  // One level past the float's range is one factor more than the last level inside it.
  const IdleCurrency last = GrowthFactor(1.5f, 218);
  const IdleCurrency next = GrowthFactor(1.5f, 219);
  EXPECT_NEAR(Digits(next) - Digits(last), std::log10(1.5), 1e-6);
}

TEST(GrowthFactor, StopsAtTheLargestAmountATextMayHold) {
  const IdleCurrency factor = GrowthFactor(1.35f, INT_MAX);  // 10^(2.8 x 10^8)
  EXPECT_TRUE(SameShape(factor, IdleCurrency(0.1, IdleCurrencyDetail::kMaxReadExp)));
  EXPECT_NO_THROW(IdleCurrency(0.5, 3) * factor);
  // A negative factor prices everything at zero, as a product with it is.
  EXPECT_TRUE(SameShape(IdleCurrency(0.5, 3) * GrowthFactor(-3.0f, 81), IdleCurrency()));
}

}  // namespace
}  // namespace Velmora
