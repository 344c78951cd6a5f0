#include "core/IdleCurrencyPrefs.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace Velmora {

namespace {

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
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number_integer()) {
    throw nlohmann::ordered_json::type_error::create(
        302, "an amount is [mantissa, exponent]", &j);
  }
  value = IdleCurrency(j[0].get<double>(), j[1].get<int>());
}

}  // namespace Velmora
