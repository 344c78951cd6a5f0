// Engine tests start and end with the engine's services as at launch. As a base of a
// fixture, it runs before the fixture's members are made and after they are gone.
#pragma once

#include "platform/Services.h"

namespace Velmora::Testing {

struct FreshServices {
  FreshServices() { Platform::ResetServices(); }
  ~FreshServices() { Platform::ResetServices(); }
  FreshServices(const FreshServices&) = delete;
  FreshServices& operator=(const FreshServices&) = delete;
};

}  // namespace Velmora::Testing
