// Amount texts come from the store and from save texts a person may have edited: whatever
// they hold, an amount read from them is finite, shows without an infinity, and writes back
// to a text that reads again as the same amount.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/IdleCurrency.h"

using Velmora::IdleCurrency;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Shows(const std::string& text) {
  return text.find("Inf") == std::string::npos && text.find("NaN") == std::string::npos &&
         text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

// What the game does with an amount it has read: none of it may throw or show nonsense.
void CheckUsable(const IdleCurrency& value) {
  Require(IdleCurrency::IsReadable(value));
  Require(value.Value != 0 || value.Exp == 0);
  const IdleCurrency shown = IdleCurrency::Format(value);
  Require(std::isfinite(shown.Value));
  Require(shown.Exp >= 0);
  Require(IdleCurrency::Compare(value, value) == 0);
  Require(!std::isnan(value.GetFloat()));
  IdleCurrency copy = value;
  Require(Shows(copy.ToShortString()));
  Require(Shows(copy.ToShortString(true, "#.#")));
  Require(Shows(copy.ToLongString()));
  Require(Shows(copy.ToExponentForm()));
}

// The same amount up to the 15 digits a text carries.
bool Near(const IdleCurrency& a, const IdleCurrency& b) {
  if (a.Value == 0 || b.Value == 0) return a.Value == b.Value;
  if ((a.Value < 0) != (b.Value < 0)) return false;
  const double la = std::log10(std::fabs(a.Value)) + a.Exp;
  const double lb = std::log10(std::fabs(b.Value)) + b.Exp;
  return std::fabs(la - lb) <= 1e-12 * (1 + std::fabs(la));
}

void CheckSaveText(std::string_view text) {
  IdleCurrency read{9, 9};
  try {
    read.SetValueFromString(text);
  } catch (const std::invalid_argument&) {
    Require(read.Equals(IdleCurrency(9, 9)));
    return;
  }
  CheckUsable(read);
  const std::string written = read.GetStringForSave();
  IdleCurrency again;
  again.SetValueFromString(written);  // must not throw
  CheckUsable(again);
  Require(Near(again, read));
  Require(again.GetStringForSave() == written);
}

void CheckStoredForm(std::string_view text) {
  IdleCurrency read{9, 9};
  if (!IdleCurrency::ParseStoredForm(text, read)) {
    Require(read.Equals(IdleCurrency(9, 9)));
    return;
  }
  CheckUsable(read);
  Require(read.Value >= 0 && read.Exp >= 0);
  const std::string written = IdleCurrency::StoredForm(read);
  IdleCurrency again;
  Require(IdleCurrency::ParseStoredForm(written, again));
  CheckUsable(again);
  // The stored form drops what lies below 0.0001.
  if (std::log10(read.Value) + read.Exp > -3) Require(Near(again, read));
  Require(IdleCurrency::StoredForm(again) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckSaveText(text);
  CheckStoredForm(text);
  return 0;
}
