// Binds the big-number store helpers to the game's key-value store and developer log.
#pragma once

#include <nlohmann/json.hpp>

#include "core/IdleCurrency.h"

namespace Velmora {

// Call once at start-up, after a store is installed; the binding lasts for the process.
void BindIdleCurrencyToPrefs();

// Scene files hold design-data amounts as [mantissa, exponent].
void to_json(nlohmann::ordered_json& j, const IdleCurrency& value);
void from_json(const nlohmann::ordered_json& j, IdleCurrency& value);

}  // namespace Velmora
