#include "ui/PersistentObjectMarker.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Velmora {

// Only roots are looked at when a scene is swapped, so a marked child moves to the root.
void PersistentObjectMarker::Awake() {
  if (transform().parent()) transform().SetParent(nullptr, true);
  gameObject().SetKeepOnSceneLoad(true);
}

}  // namespace Velmora
