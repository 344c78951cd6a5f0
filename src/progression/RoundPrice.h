// Prices are products of decimal amounts held in binary: 100 × 1 comes out one step of
// the double above 100, and a balance of exactly 100 would then not cover it. Rounding
// the mantissa to the 15 significant digits every shown number is made of removes that
// noise without changing any price a player can see.
#pragma once

#include <cmath>

#include "core/IdleCurrency.h"

namespace Velmora {

inline IdleCurrency RoundPrice(IdleCurrency price) {
  price.Simplify();  // mantissa in [0.1, 1), or zero
  price.Value = std::round(price.Value * 1e15) / 1e15;
  return price;
}

}  // namespace Velmora
