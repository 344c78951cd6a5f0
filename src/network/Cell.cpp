/*
 * Runs one cell through travel, burst growth and burst fade, with one flag for each phase and
 * currentTime restarting at 0 in each. Init starts the trip; MoveCells, ScaleUpConfettie and
 * FadeUpConfettie each advance their phase or hand over to the next, and DisableThisObject gives
 * the cell back to the pool. Each phase method pulls the time from the dispatcher's record first,
 * and the result is pushed back before it returns.
 */
#include "network/Cell.h"

#include <algorithm>

#include "body/BodyPartResources.h"
#include "core/EventHandler.h"
#include "network/CellBursts.h"
#include "network/CellDots.h"
#include "network/CellGenerator.h"
#include "network/CellSteps.h"
#include "network/Node.h"
#include "platform/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Velmora {

namespace {

constexpr Platform::Vec3 kCellScale{0.5f, 0.5f, 0.5f};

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
  // Read before push_back, so it is the index the cell is about to get. Own must then set up the
  // record at that index before PushStep can fill it.
  c.slot_ = EventHandler::listOfCell.size();
  EventHandler::listOfCell.push_back(&c);
  CellSteps::Own(c.slot_, c);
  c.PushStep();
}

// Only the time is fetched: within a phase the dispatcher changes nothing else in the record, so
// the flags are still right.
void Cell::PullStep() {
  if (!listed_) return;
  if (const CellStep* step = CellSteps::Find(slot_, *this)) currentTime = step->time;
}

void Cell::PushStep() {
  if (!listed_) return;
  CellStep* step = CellSteps::Find(slot_, *this);
  if (!step) return;  // the lists were emptied since
  step->phase = isMoving     ? CellStep::kMoving
                : isScalling ? CellStep::kScalling
                : isFadding  ? CellStep::kFadding
                             : CellStep::kFree;
  step->time = currentTime;
  // Growth and fade share confettieTime, so the whole burst lasts twice that long.
  step->duration = isMoving ? cellTravelTime : confettieTime;
  CellTrip& trip = CellSteps::Trip(slot_);
  trip.from = localStart_;
  trip.delta = localEnd_ - localStart_;
  Platform::GameObject* dot = cell.Get();
  trip.dot = dot ? &dot->transform() : nullptr;
  trip.burstSprite = confettie.Get();
  trip.burst = trip.burstSprite ? &trip.burstSprite->transform() : nullptr;
}

void Cell::Init(float timeToTravel, Platform::Vec3 _startPosint, Platform::Vec3 _endPoint,
                Node* _node) {
  startPosint = _startPosint;
  endPoint = _endPoint;
  cellTravelTime = timeToTravel;
  if (Platform::GameObject* dot = cell.Get()) {
    Platform::Transform& t = dot->transform();
    t.SetLocalScale(kCellScale);
    // The ends are converted once, at launch; if the parent moves during the trip, the path moves
    // with it.
    const Platform::Transform* parent = t.parent();
    localStart_ = parent ? parent->InverseTransformPoint(startPosint) : startPosint;
    localEnd_ = parent ? parent->InverseTransformPoint(endPoint) : endPoint;
    t.SetLocalPosition(localStart_);
  }
  if (Platform::SpriteRenderer* burst = confettie.Get()) burst->transform().SetPosition(endPoint);
  // Has to precede the launches below: CellBursts::Launch copies the burst's colour, whose alpha
  // must be back at 1.
  SetDefault();
  nd = _node;
  isMoving = true;
  // SetDefault pushed before isMoving was set, so this second push is what puts the new trip's
  // phase and duration into the record.
  PushStep();
  if (CellStep* step = listed_ ? CellSteps::Find(slot_, *this) : nullptr) {
    Platform::GameObject* dot = cell.Get();
    if (auto* sprite = dot ? dot->GetComponent<Platform::SpriteRenderer>() : nullptr) {
      CellDots::Launch(*step, CellSteps::Dot(slot_), *sprite, localEnd_ - localStart_);
    }
    if (Platform::SpriteRenderer* burst = confettie.Get()) {
      CellBursts::Launch(*step, CellSteps::Burst(slot_), *burst);
    }
  }
}

void Cell::MoveCells() {
  PullStep();
  // The time is tested before it is advanced, so arrival is handled one call after the duration is
  // reached. With a travel time of 1 and frames of 0.4, the time goes 0.4, 0.8, 1.2 and the fourth
  // call arrives.
  if (currentTime < cellTravelTime) {
    currentTime += Platform::Time::DeltaTime();
    if (Platform::GameObject* dot = cell.Get()) {
      const float f = PhaseFraction(currentTime, cellTravelTime);
      dot->transform().SetLocalPosition(localStart_ + (localEnd_ - localStart_) * f);
    }
    PushStep();
    return;
  }
  // Hides the dot by scale; Init restores it to kCellScale for the next trip.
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
  // Pushed before the notice, so whatever the generator sets off finds the phase and time settled.
  PushStep();
  if (CellGenerator* generator = OnReachedAtEndPoint.Get()) generator->OnReachedAtEndPoint();
}

void Cell::ScaleUpConfettie() {
  PullStep();
  if (currentTime < confettieTime) {
    currentTime += Platform::Time::DeltaTime();
    if (Platform::SpriteRenderer* burst = confettie.Get()) {
      burst->transform().SetLocalScale(Platform::Vec3::One() *
                                       PhaseFraction(currentTime, confettieTime));
    }
  } else {
    isScalling = false;
    isFadding = true;
    currentTime = 0;
  }
  // Once growth ends this writes kFadding to the record, and CellSteps::Step, which tests that
  // phase next, begins the fade in the same frame.
  PushStep();
}

void Cell::FadeUpConfettie() {
  PullStep();
  if (currentTime >= confettieTime) {
    isFadding = false;
    currentTime = 0;
    DisableThisObject();
    // Brings the burst back to scale 0 and alpha 1, and pushes the record, so this path can return
    // without a push of its own.
    SetDefault();
    return;
  }
  currentTime += Platform::Time::DeltaTime();
  if (Platform::SpriteRenderer* burst = confettie.Get()) {
    // The burst grows from 1 to 2 while it fades: g = 0.5 gives scale 1.5 and alpha 0.5.
    const float g = PhaseFraction(currentTime, confettieTime);
    burst->transform().SetLocalScale(Platform::Vec3::One() * (1 + g));
    SetAlpha(*burst, 1 - g);
  }
  PushStep();
}

void Cell::SetDefault() {
  currentTime = 0;
  confettieTime = 0.5f;
  if (Platform::SpriteRenderer* burst = confettie.Get()) {
    burst->transform().SetLocalScale({0, 0, 0});
    SetAlpha(*burst, 1);
  }
  PushStep();
}

// Leaves isMoving alone, as MoveCells clears it before calling. wasUsed keeps a second call from
// returning the same cell to the pool twice.
void Cell::DisableThisObject() {
  const bool wasUsed = isUsed;
  isUsed = false;
  isScalling = false;
  isFadding = false;
  if (Platform::GameObject* dot = cell.Get()) dot->transform().SetLocalPosition({0, 0, 0});
  PushStep();
  if (wasUsed && BodyPartResources::Instance) BodyPartResources::Instance->ReturnCell(*this);
}

}  // namespace Velmora
