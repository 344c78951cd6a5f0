// The six body regions. The numbers are stored in saves and design data; the names
// appear in stored keys and, in lower case, in design events.
#pragma once

#include <array>
#include <string_view>

namespace Velmora {

enum class OrganOfBody : int {
  None = 0,
  Head = 1,
  Torso = 2,
  LeftHand = 3,
  RightHand = 4,
  LeftLeg = 5,
  RightLeg = 6,
};

inline constexpr std::array<OrganOfBody, 6> kControllerOrder = {
    OrganOfBody::Head,    OrganOfBody::Torso,   OrganOfBody::LeftHand,
    OrganOfBody::RightHand, OrganOfBody::LeftLeg, OrganOfBody::RightLeg};

constexpr std::string_view OrganName(OrganOfBody organ) {
  switch (organ) {
    case OrganOfBody::Head: return "Head";
    case OrganOfBody::Torso: return "Torso";
    case OrganOfBody::LeftHand: return "LeftHand";
    case OrganOfBody::RightHand: return "RightHand";
    case OrganOfBody::LeftLeg: return "LeftLeg";
    case OrganOfBody::RightLeg: return "RightLeg";
    case OrganOfBody::None: return "None";
  }
  return "None";
}

constexpr std::string_view OrganEventName(OrganOfBody organ) {
  switch (organ) {
    case OrganOfBody::Head: return "head";
    case OrganOfBody::Torso: return "torso";
    case OrganOfBody::LeftHand: return "lefthand";
    case OrganOfBody::RightHand: return "righthand";
    case OrganOfBody::LeftLeg: return "leftleg";
    case OrganOfBody::RightLeg: return "rightleg";
    case OrganOfBody::None: return "none";
  }
  return "none";
}

}  // namespace Velmora
