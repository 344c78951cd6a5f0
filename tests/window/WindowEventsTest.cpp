// The window's event pump and the lifecycle filter, on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace Velmora::Platform {
namespace {

TEST(WindowEvents, LifecycleEventsReachTheHandlerBeforeTheLoopPollsAndQuitIsReported) {
  WindowOptions options;
  options.width = 270;
  options.height = 480;
  std::string error;
  std::unique_ptr<Window> window = OpenWindow(options, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(Screen::width(), 270);
  EXPECT_EQ(Screen::height(), 480);

  // Only one window may be open at a time: while the first lives, OpenWindow returns an empty
  // pointer and fills in the error text.
  std::string second;
  EXPECT_FALSE(OpenWindow(options, &second));
  EXPECT_FALSE(second.empty());

  std::vector<LifecycleEvent> seen;
  SetLifecycleHandler([&](LifecycleEvent event) { seen.push_back(event); });
  // The handler runs inside PostLifecycleEvent itself, so seen already holds the event although
  // PollEvents has not been called yet.
  window->PostLifecycleEvent(LifecycleEvent::WillEnterBackground);
  EXPECT_EQ(seen, std::vector<LifecycleEvent>{LifecycleEvent::WillEnterBackground});
  window->PostLifecycleEvent(LifecycleEvent::Terminating);
  EXPECT_EQ(seen.back(), LifecycleEvent::Terminating);

  FrameEvents events;
  window->PollEvents(events);
  EXPECT_FALSE(events.quitRequested);
  window->PostQuit();
  window->PollEvents(events);
  EXPECT_TRUE(events.quitRequested);
  events.Clear();
  EXPECT_FALSE(events.quitRequested);

  // The handler holds a reference to the local seen, so it must be taken out before the test ends.
  // With it gone a third event is posted and seen stays at two entries.
  SetLifecycleHandler({});
  window->PostLifecycleEvent(LifecycleEvent::WillEnterBackground);
  EXPECT_EQ(seen.size(), 2u);

  window.reset();  // a window can be opened again once the first is closed
  window = OpenWindow(options, &error);
  EXPECT_TRUE(window) << error;
}

}  // namespace
}  // namespace Velmora::Platform
