// Shared by the big-number tests.
#pragma once

#include <gtest/gtest.h>

#include "core/IdleCurrency.h"

namespace Velmora {

// Equals, with both shapes in the failure message.
inline ::testing::AssertionResult SameShape(const IdleCurrency& actual,
                                            const IdleCurrency& expected) {
  if (actual.Equals(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "{" << actual.Value << ", " << actual.Exp << "}, expected {" << expected.Value << ", "
         << expected.Exp << "}";
}

}  // namespace Velmora
