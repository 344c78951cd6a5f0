// The factor of a price that grows by `multiplier` per level: multiplier^level in single
// precision while that fits a float (the prices the game has always shown), and past the
// float's range from its logarithm in the big-number type, so no level can overflow it.
#pragma once

#include <cmath>

#include "core/IdleCurrency.h"

namespace Velmora {

inline IdleCurrency GrowthFactor(float multiplier, int level) {
  const float factor = std::pow(multiplier, static_cast<float>(level));
  if (std::isfinite(factor)) return IdleCurrency(factor);
  // A negative factor makes every price zero anyway (a product with it is zero).
  if (!(multiplier > 0)) return IdleCurrency();
  const double digits = static_cast<double>(level) * std::log10(static_cast<double>(multiplier));
  if (digits >= IdleCurrencyDetail::kMaxReadExp) {
    return IdleCurrency(0.1, IdleCurrencyDetail::kMaxReadExp);
  }
  const double whole = std::floor(digits);
  // 10^(digits - whole) is in [1, 10): one digit before the point.
  IdleCurrency power(std::pow(10.0, digits - whole) / 10, static_cast<int>(whole) + 1);
  power.Simplify();
  return power;
}

}  // namespace Velmora
