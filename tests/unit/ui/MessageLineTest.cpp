// The message line: one message at a time for five seconds, the sender told when it ends,
// and every request meanwhile dropped, even one made from that callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "support/AllocationCount.h"
#include "support/FreshGame.h"
#include "ui/MessageDisplayHandler.h"

namespace Velmora {
namespace {

class MessageLine : public ::testing::Test, private Testing::FreshGame {
 protected:
  MessageLine() {
    Platform::GameObject& holder = world_->CreateObject("Messages");
    popup_ = &world_->CreateObject("Box", &holder.transform());
    text_ = &world_->CreateObject("Text", &popup_->transform()).AddComponent<Platform::Text>();
    popup_->SetActive(false);
    line_ = &holder.AddComponent<MessageDisplayHandler>();
    line_->messagePopup = popup_;
    line_->messageText = text_;
  }
  // Quarter seconds are exact in binary, so the sums of the frame times are exact too.
  void Seconds(float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) Platform::RunFrame(world_.world(), 0.25f);
  }

  Platform::ScopedWorld world_;
  Platform::GameObject* popup_ = nullptr;
  Platform::Text* text_ = nullptr;
  MessageDisplayHandler* line_ = nullptr;
  std::vector<std::string> calls_;
  int ended_ = 0;
};

TEST_F(MessageLine, ASecondRequestWithinFiveSecondsIsDroppedAndOnlyTheFirstCallbackRuns) {
  EXPECT_EQ(MessageDisplayHandler::Instance, line_);
  line_->ShowMessage("first", [this] { calls_.push_back("first"); });
  EXPECT_TRUE(popup_->activeSelf());
  Seconds(2);
  line_->ShowMessage("second", [this] { calls_.push_back("second"); });
  EXPECT_EQ(text_->text(), "first");

  Seconds(2.5f);  // 4.5 s after the first request
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(line_->isMessageRunning);
  Seconds(0.75f);  // past 5 s
  EXPECT_EQ(calls_, std::vector<std::string>{"first"});
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_FALSE(line_->isMessageRunning);

  Seconds(10);
  EXPECT_EQ(calls_, std::vector<std::string>{"first"}) << "a dropped request never calls back";
  line_->ShowMessage("later", nullptr);
  EXPECT_EQ(text_->text(), "later");
  EXPECT_TRUE(popup_->activeSelf());
  Seconds(5.25f);
  EXPECT_FALSE(popup_->activeSelf()) << "a message without a callback ends all the same";
}

TEST_F(MessageLine, AMessageAskedForFromTheCallbackIsStillDropped) {
  line_->ShowMessage("first", [this] {
    calls_.push_back("first");
    line_->ShowMessage("from callback", [this] { calls_.push_back("from callback"); });
  });
  Seconds(12);
  EXPECT_EQ(calls_, std::vector<std::string>{"first"});
  EXPECT_EQ(text_->text(), "first");
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_FALSE(line_->isMessageRunning);
}

// A skill's message comes every few seconds while cells flow, so once the line has shown one
// message, the next (with a callback as small as a skill row's), its popup shown and hidden
// and its frames allocate nothing. The popup holds a subtree, as the game's does, so showing
// it walks more than one object.
TEST_F(MessageLine, AMessageAfterTheFirstAllocatesNothing) {
  for (int i = 0; i < 3; ++i) world_->CreateObject("Part", &popup_->transform());
  line_->ShowMessage("Plan ahead", [this] { ++ended_; });
  Seconds(5.25f);
  ASSERT_EQ(ended_, 1);
  Seconds(1);

  const long long before = Testing::Allocations();
  line_->ShowMessage("Plan ahead 75% completed", [this] { ++ended_; });
  const bool shown = popup_->activeSelf();
  Seconds(5.25f);
  const long long allocations = Testing::Allocations() - before;
  EXPECT_TRUE(shown);
  EXPECT_EQ(ended_, 2);
  EXPECT_EQ(text_->text(), "Plan ahead 75% completed");
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace Velmora
