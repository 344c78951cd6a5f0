/*
 * Clears shared state at both ends of a session, outside its store's lifetime.
 */
#include "app/ResetAll.h"

#include "app/GameComponents.h"
#include "platform/Services.h"

namespace Velmora::App {

void ResetAll() {
  Platform::ResetServices();
  ResetGameStatics();
}

}  // namespace Velmora::App
