// Amounts read from the game's store: a stored text that is not an amount is reported
// before the game's default replaces it.
#include <gtest/gtest.h>

#include <string>

#include "core/IdleCurrencyPrefs.h"
#include "platform/Log.h"
#include "support/MemoryStore.h"

namespace Velmora {
namespace {

// These reads go through the binding to the game's preferences. Here the empty text and the text
// without a dash are reported as well, once each.
TEST(StoredAmount, TextThatIsNotAnAmountReadsAsTheDefaultAndIsReported) {
  struct Case {
    const char* what;
    std::string stored;
    bool reported;
    double value;  // the amount read, with a default of 7
  };
  const Case cases[] = {
      {"letters", "abc", true, 7},
      {"empty", "", true, 7},
      {"NaN", "NaN", true, 7},
      {"no dash", "12", true, 7},
      {"a dash and junk", "x-y", true, 7},
      {"a stored amount", "0.5-3", false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Testing::ScopedMemoryStore store;
    BindIdleCurrencyToPrefs();
    // The raw text is put in the store directly, since SetIdleCurrency could not write these bad
    // forms.
    store.store().SetString("nuron_currency", c.stored);
    Platform::Log::ScopedCapture log;
    EXPECT_DOUBLE_EQ(IdleCurrency::GetIdleCurrency("nuron_currency", IdleCurrency(7.0f)).GetFloat(),
                     c.value);
    EXPECT_EQ(log.Count("'nuron_currency' cannot be used"), c.reported ? 1 : 0);
    EXPECT_EQ(store.store().GetString("nuron_currency"), c.stored) << "the read changes nothing";
  }
  // Uses the binding made in the loop above; this store is new and empty, so the key is really
  // absent.
  Testing::ScopedMemoryStore store;
  Platform::Log::ScopedCapture log;
  EXPECT_DOUBLE_EQ(IdleCurrency::GetIdleCurrency("missing", IdleCurrency(7.0f)).GetFloat(), 7);
  EXPECT_TRUE(log.Lines().empty()) << "a missing key is a new game, not a fault";
}

// The text has a dash and a readable first part, so it fails at its ten-million-letter second
// part. At least one line must be logged, and each must stay under 300 characters however long the
// stored text is.
TEST(StoredAmount, LongUnreadableTextIsNotEchoedWhole) {
  Testing::ScopedMemoryStore store;
  BindIdleCurrencyToPrefs();
  store.store().SetString("nuron_currency", "1-" + std::string(10'000'000, 'z'));
  Platform::Log::ScopedCapture log;
  IdleCurrency::GetIdleCurrency("nuron_currency");
  ASSERT_FALSE(log.Lines().empty());
  // The failure message is cut too, so a failing run does not print the whole text.
  for (const std::string& line : log.Lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
}

}  // namespace
}  // namespace Velmora
