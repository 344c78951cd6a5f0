#include "network/Cell.h"

#include <algorithm>

#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "network/CellGenerator.h"
#include "network/Node.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Velmora {

namespace {

constexpr Platform::Vec3 kCellScale{0.5f, 0.5f, 0.5f};

float Fraction(float elapsed, float duration) {
  return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

void SetAlpha(Platform::SpriteRenderer& renderer, float alpha) {
  renderer.color.a = alpha;
}

}  // namespace

void Cell::Fields(Platform::FieldVisitor& f) {
  f("cell", cell);
  f("confettie", confettie);
}

void Cell::ListForSteps(Cell& c) {
  if (c.listed_) return;
  c.listed_ = true;
  EventHandler::listOfCell.push_back(&c);
}

void Cell::Init(float timeToTravel, Platform::Vec3 _startPosint, Platform::Vec3 _endPoint,
                Node* _node) {
  startPosint = _startPosint;
  endPoint = _endPoint;
  cellTravelTime = timeToTravel;
  if (Platform::GameObject* dot = cell.Get()) {
    Platform::Transform& t = dot->transform();
    t.SetLocalScale(kCellScale);
    const Platform::Transform* parent = t.parent();
    localStart_ = parent ? parent->InverseTransformPoint(startPosint) : startPosint;
    localEnd_ = parent ? parent->InverseTransformPoint(endPoint) : endPoint;
    t.SetLocalPosition(localStart_);
  }
  if (Platform::SpriteRenderer* burst = confettie.Get()) burst->transform().SetPosition(endPoint);
  SetDefault();
  nd = _node;
  isMoving = true;
}

void Cell::MoveCells() {
  if (currentTime < cellTravelTime) {
    currentTime += Platform::Time::DeltaTime();
    if (Platform::GameObject* dot = cell.Get()) {
      const float f = Fraction(currentTime, cellTravelTime);
      dot->transform().SetLocalPosition(localStart_ + (localEnd_ - localStart_) * f);
    }
    return;
  }
  if (Platform::GameObject* dot = cell.Get()) dot->transform().SetLocalScale({0, 0, 0});
  isMoving = false;
  // Decided before the notice, which may start a pop at the node.
  Node* target = nd.Get();
  if (target && target->isRunningNuron) {
    DisableThisObject();
  } else {
    isScalling = true;
  }
  currentTime = 0;
  if (CellGenerator* generator = OnReachedAtEndPoint.Get()) generator->OnReachedAtEndPoint();
}

void Cell::ScaleUpConfettie() {
  if (currentTime < confettieTime) {
    currentTime += Platform::Time::DeltaTime();
    if (Platform::SpriteRenderer* burst = confettie.Get()) {
      burst->transform().SetLocalScale(Platform::Vec3::One() * Fraction(currentTime, confettieTime));
    }
    return;
  }
  isScalling = false;
  isFadding = true;
  currentTime = 0;
}

void Cell::FadeUpConfettie() {
  if (currentTime >= confettieTime) {
    isFadding = false;
    currentTime = 0;
    DisableThisObject();
    SetDefault();
    return;
  }
  currentTime += Platform::Time::DeltaTime();
  if (Platform::SpriteRenderer* burst = confettie.Get()) {
    const float g = Fraction(currentTime, confettieTime);
    burst->transform().SetLocalScale(Platform::Vec3::One() * (1 + g));
    SetAlpha(*burst, 1 - g);
  }
}

void Cell::SetDefault() {
  currentTime = 0;
  confettieTime = 0.5f;
  if (Platform::SpriteRenderer* burst = confettie.Get()) {
    burst->transform().SetLocalScale({0, 0, 0});
    SetAlpha(*burst, 1);
  }
}

void Cell::DisableThisObject() {
  const bool wasUsed = isUsed;
  isUsed = false;
  isScalling = false;
  isFadding = false;
  if (Platform::GameObject* dot = cell.Get()) dot->transform().SetLocalPosition({0, 0, 0});
  if (wasUsed && BodyPartResources::Instance) BodyPartResources::Instance->ReturnCell(*this);
}

}  // namespace Velmora
