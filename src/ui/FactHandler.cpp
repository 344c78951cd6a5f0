/*
 * Shows facts in rotation with a routine that ends by starting its own successor. Init stops
 * running routines, takes up the stored index, hides the display and starts the first round. Each
 * round copies its text, stores the index that follows, waits out the gap and then shows the text.
 */
#include "ui/FactHandler.h"

#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Velmora {

namespace {

void ShowTextObject(Platform::Text* text, bool on) {
  if (text) text->gameObject().SetActive(on);
}

}  // namespace

int FactHandler::CurrentStep() { return Platform::Prefs::GetInt(kCurrentFactKey, 0); }

void FactHandler::SetCurrentStep(int index) { Platform::Prefs::SetInt(kCurrentFactKey, index); }

void FactHandler::Fields(Platform::FieldVisitor& f) {
  // The scene names the fact asset ("data/facts.json"); reading the field loads it.
  f("facts", factsAsset);
  if (f.reading() && !factsAsset.empty()) facts = LoadFactData(factsAsset);
  f("typingText", typingText);
  f("bg", bg);
}

void FactHandler::Init() {
  // Without this, a second Init would leave the earlier rotation running, and both would advance
  // currentFact.
  StopAllRoutines();
  currentFact = CurrentStep();
  if (Platform::Image* back = bg.Get()) back->SetEnabled(false);
  ShowTextObject(typingText.Get(), false);
  // The list can shrink between versions while the stored index stays: start again.
  const int count = static_cast<int>(facts.listOfFact.size());
  if (currentFact < 0 || currentFact >= count) {
    if (count > 0) {
      Platform::Log::Write("currentfact " + std::to_string(currentFact) + " is outside the " +
                           std::to_string(count) + " facts; starting at 0");
    }
    // Resets only the member; the stored index is overwritten when ShowFacts runs, so an empty
    // list leaves it as it was.
    currentFact = 0;
  }
  if (count == 0) return;  // nothing to show: the display stays hidden
  StartTextEffect();
}

void FactHandler::StartTextEffect() {
  if (facts.listOfFact.empty()) return;
  StartRoutine(ShowFacts());
}

Platform::Routine FactHandler::ShowFacts() {
  const int count = static_cast<int>(facts.listOfFact.size());
  if (count == 0) co_return;
  if (currentFact < 0 || currentFact >= count) currentFact = 0;
  const std::string text = facts.listOfFact[static_cast<std::size_t>(currentFact)];
  // With three facts, index 2 wraps to 0.
  currentFact = currentFact + 1 >= count ? 0 : currentFact + 1;
  SetCurrentStep(currentFact);
  ShowTextObject(typingText.Get(), false);
  co_await Platform::Seconds{kGapSeconds};

  // Nothing in the rotation disables the background again, so later gaps hide only the text.
  if (Platform::Image* back = bg.Get()) back->SetEnabled(true);
  if (Platform::Text* shown = typingText.Get()) {
    ShowTextObject(shown, false);
    shown->SetText(text);
    ShowTextObject(shown, true);
  }
  co_await Platform::Seconds{kShowSeconds};
  StartTextEffect();
}

}  // namespace Velmora
