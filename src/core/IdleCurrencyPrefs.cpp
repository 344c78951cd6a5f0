#include "core/IdleCurrencyPrefs.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace Velmora {

namespace {

constexpr int kMaxDesignExponent = 308;

// A log line echoes a stored text; a damaged one can be megabytes long.
constexpr std::size_t kLogLineBytes = 200;

// Every text read through here is a stored amount: one that is there but does not read
// as an amount is reported, so the game's default never replaces it unseen.
class PrefsBackedStore final : public IdleCurrencyStore {
 public:
  std::string GetString(const std::string& key) override {
    std::string text = Platform::Prefs::GetString(key);
    IdleCurrency parsed;
    if (!IdleCurrency::ParseStoredForm(text, parsed) && Platform::Prefs::HasKey(key)) {
      Platform::Prefs::ReportUnreadable(key, text, "not an amount");
    }
    return text;
  }
  void SetString(const std::string& key, const std::string& value) override {
    Platform::Prefs::SetString(key, value);
  }
  void Log(const std::string& line) override {
    Platform::Log::Write(Platform::Prefs::Excerpt(line, kLogLineBytes));
  }
};

}  // namespace

void BindIdleCurrencyToPrefs() {
  static PrefsBackedStore store;
  IdleCurrency::BindStore(&store);
}

void to_json(nlohmann::ordered_json& j, const IdleCurrency& value) {
  j = nlohmann::ordered_json::array({value.Value, value.Exp});
}

void from_json(const nlohmann::ordered_json& j, IdleCurrency& value) {
  using json = nlohmann::ordered_json;
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number_integer()) {
    throw json::type_error::create(302, "an amount is [mantissa, exponent]", &j);
  }
  // Design amounts are prices and rewards: never negative, and within a double's range,
  // so no later arithmetic on them can run the exponent out of its 32 bits.
  const double mantissa = j[0].get<double>();
  const long long exponent = j[1].get<long long>();
  if (!std::isfinite(mantissa) || mantissa < 0) {
    throw std::invalid_argument("an amount must not be negative, got " + j.dump());
  }
  if (exponent < -kMaxDesignExponent || exponent > kMaxDesignExponent ||
      (mantissa > 0 && std::log10(mantissa) + static_cast<double>(exponent) > kMaxDesignExponent)) {
    throw std::out_of_range("an amount must be at most about 1e" +
                            std::to_string(kMaxDesignExponent) + ", got " + j.dump());
  }
  value = IdleCurrency(mantissa, static_cast<int>(exponent));
}

}  // namespace Velmora
