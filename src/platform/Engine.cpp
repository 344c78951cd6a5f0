/*
 * Advances the current world by one frame, calling the engine services in a fixed order and
 * keeping no state of its own. Each service holds its own data, so a step sees what earlier steps
 * in the same frame left behind.
 */
#include "platform/Engine.h"

#include "platform/Assert.h"
#include "platform/DelayedCalls.h"
#include "platform/PublisherSdk.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/input/Input.h"
#include "platform/input/UiPointer.h"
#include "platform/particles/ParticlePool.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/ImmediateGui.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace Velmora::Platform {

void RunFrame(World& world, float dt, const FrameEvents* events) {
  // Services and references look at World::Current(); stepping another world would
  // split the frame between two trees.
  VELMORA_ASSERT(&world == &World::Current(), "RunFrame on a world that is not current");
  // Has to come first: the tween and particle steps below take their delta from Time, not from dt.
  Time::BeginFrame(dt);
  ImmediateGui::BeginFrame();
  PublisherSdk::Instance().Tick();
  SceneManager::Step();

  world.BeginFrame();
  Input::BeginFrame(events);
  UiPointer::Route();
  Physics2D::Step();
  world.RunStartsAndUpdates();
  world.RunLateUpdates();
  Routines::Step();
  DelayedCalls::Step();
  Tweens::Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
  ParticlePool::Instance().Step(Time::DeltaTime());
  if (Renderer::device()) Renderer::RenderFrame();
  // Last, so objects scheduled for destruction this frame are still in the world while it is
  // drawn.
  world.EndOfFrame();
}

}  // namespace Velmora::Platform
