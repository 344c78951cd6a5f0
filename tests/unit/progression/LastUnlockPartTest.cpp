// The stored record of the last unlocked part: its JSON, and the fallback for records
// that cannot be read or name no part.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "unit/body/BodyTestSupport.h"

namespace Velmora::Testing {
namespace {

using LastUnlockPart = BodyScene;

TEST_F(LastUnlockPart, FreshStoreStartsAtHeadPartZero) {
  Load();
  const LastUnlockPartInfo& record = Progression().lastUnlockPartInfo;
  EXPECT_EQ(record.organType, OrganOfBody::Head);
  EXPECT_EQ(record.partId, 0);
  EXPECT_EQ(record.part.Get(), &Part(Head, 0).partImage->gameObject());
  EXPECT_EQ(LockUnlockDataHandler::LastUnlockPartData(),
            R"({"organType":1,"partId":0,"part":"/Body/Head/Parts/0/Picture"})");
}

TEST_F(LastUnlockPart, StoredRecordIsReadBackAtStart) {
  StoreTutorialDone();
  Platform::Prefs::SetInt("TorsoUnlock", 1);
  Platform::Prefs::SetString(LastUnlockPartInfo::kStoreKey,
                             R"({"organType":2,"partId":7,"part":"anything"})");
  Load();
  const LastUnlockPartInfo& record = Progression().lastUnlockPartInfo;
  EXPECT_EQ(record.organType, OrganOfBody::Torso);
  EXPECT_EQ(record.partId, 7);
  EXPECT_EQ(record.part.Get(), &Part(Torso, 7).partImage->gameObject());
}

TEST_F(LastUnlockPart, UnreadableOrDanglingRecordFallsBackToHeadPartZeroWithOneLogLine) {
  const char* records[] = {
      "not json",
      R"({"organType":"Torso","partId":5})",
      R"({"organType":2,"partId":99})",  // no such part
      R"({"organType":5,"partId":0})",   // a region this body has no controller for
      R"([1, 0])",
      R"({"organType":2,"partId":7})",  // a part of the locked Torso
  };
  for (const char* stored : records) {
    StoreTutorialDone();
    Platform::Prefs::SetString(LastUnlockPartInfo::kStoreKey, stored);
    Platform::Log::ScopedCapture log;
    Load();
    const LastUnlockPartInfo& record = Progression().lastUnlockPartInfo;
    EXPECT_EQ(record.organType, OrganOfBody::Head) << stored;
    EXPECT_EQ(record.partId, 0) << stored;
    EXPECT_EQ(log.Count(LastUnlockPartInfo::kStoreKey), 1) << stored;
    EXPECT_EQ(LockUnlockDataHandler::LastUnlockPartData(),
              R"({"organType":1,"partId":0,"part":"/Body/Head/Parts/0/Picture"})");
    Platform::Prefs::DeleteAll();
  }
}

}  // namespace
}  // namespace Velmora::Testing
