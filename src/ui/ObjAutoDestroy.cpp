/*
 * Passes the delay to the world's Destroy, so no timer is kept here.
 */
#include "ui/ObjAutoDestroy.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Velmora {

void ObjAutoDestroy::Fields(Platform::FieldVisitor& f) { f("_time", _time); }

void ObjAutoDestroy::OnEnable() { gameObject().world().Destroy(gameObject(), _time); }

}  // namespace Velmora
