#include "network/NodeHandller.h"

namespace Velmora {

NodeHandller* NodeHandller::Instance = nullptr;

void NodeHandller::Fields(Platform::FieldVisitor& f) {
  f("connectionLineTemplate", connectionLineTemplate);
  f("completedLineTemplate", completedLineTemplate);
  f("cellTemplate", cellTemplate);
}

void NodeHandller::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace Velmora
