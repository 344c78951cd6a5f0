#include "core/IdleCurrencyPrefs.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace Velmora {

namespace {

class PrefsBackedStore final : public IdleCurrencyStore {
 public:
  std::string GetString(const std::string& key) override { return Platform::Prefs::GetString(key); }
  void SetString(const std::string& key, const std::string& value) override {
    Platform::Prefs::SetString(key, value);
  }
  void Log(const std::string& line) override { Platform::Log::Write(line); }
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
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number_integer()) {
    throw nlohmann::ordered_json::type_error::create(
        302, "an amount is [mantissa, exponent]", &j);
  }
  value = IdleCurrency(j[0].get<double>(), j[1].get<int>());
}

}  // namespace Velmora
