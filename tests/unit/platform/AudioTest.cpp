// Sources, listeners and the sound service over a recording backend, and the null backend
// the game has without a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/FreshServices.h"
#include "support/RecordingAudio.h"
#include "support/ScopedAssetsRoot.h"

namespace Velmora::Platform {
namespace {

// Every test runs on a recording device installed in place of a real one, with fresh services and
// its own world. The world is declared after the device and so is destroyed first, which keeps the
// device alive while sources and listeners go away.
class AudioTest : public ::testing::Test, private Testing::FreshServices {
 protected:
  AudioTest() { Audio::Install(&device_); }

  // Makes a new object per call and doesn't start it, so two sources can share one clip.
  AudioSource& Source(const char* clip, bool loop = false) {
    GameObject& object = world_->CreateObject(clip);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
    return source;
  }

  Velmora::Testing::ScopedAssetsRoot assets_{VELMORA_TEST_ASSETS};
  Testing::RecordingAudio device_;
  ScopedWorld world_;
};

TEST_F(AudioTest, PlayStartsFromTheBeginningAndMuteKeepsTheVoiceGoing) {
  AudioSource& music = Source("audio/music_loop.wav", true);
  music.Play();
  ASSERT_EQ(device_.voices.size(), 1u);
  EXPECT_TRUE(device_.voices[0].loop);
  EXPECT_TRUE(music.isPlaying());

  // Muting and unmuting change the volume of the same voice, never start another.
  music.SetMute(true);
  EXPECT_EQ(device_.voices[0].volume, 0);
  EXPECT_TRUE(music.isPlaying());
  music.SetMute(false);
  EXPECT_EQ(device_.voices[0].volume, 1);
  EXPECT_EQ(device_.voices.size(), 1u);

  // A second Play restarts: the old voice ends, a new one starts.
  music.Play();
  // Ended voices stay in the recording, so index 0 is still the first voice and the size counts
  // starts.
  ASSERT_EQ(device_.voices.size(), 2u);
  EXPECT_FALSE(device_.voices[0].playing);
  EXPECT_TRUE(device_.voices[1].playing);

  // A muted source starts muted.
  music.SetMute(true);
  music.Play();
  EXPECT_EQ(device_.voices.back().volume, 0);
}

TEST_F(AudioTest, DisablingTheObjectStopsItsSourceAndPlayOnAwakeStartsIt) {
  GameObject& object = world_->CreateObject("Jingle");
  // The object is switched off before the source is added, so the clip and playOnAwake can be set
  // before anything could start.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = "audio/tap.wav";
  source.playOnAwake = true;
  EXPECT_TRUE(device_.voices.empty());

  object.SetActive(true);
  ASSERT_EQ(device_.voices.size(), 1u);
  EXPECT_TRUE(source.isPlaying());
  object.SetActive(false);
  EXPECT_FALSE(device_.voices[0].playing);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, AClipIsLoadedOnceAndAMissingOneIsSilentWithOneLogLine) {
  Log::ScopedCapture log;
  AudioSource& a = Source("audio/tap.wav");
  AudioSource& b = Source("audio/tap.wav");
  AudioSource& missing = Source("audio/none.wav");
  a.Play();
  b.Play();
  missing.Play();
  missing.Play();
  // Two sources play the clip but the device receives it once. The missing clip creates no voice,
  // and its second Play adds no second log line.
  EXPECT_EQ(device_.clips, (std::vector<std::string>{"tap.wav"}));
  EXPECT_EQ(device_.voices.size(), 2u);
  EXPECT_FALSE(missing.isPlaying());
  EXPECT_EQ(log.Count("audio/none.wav"), 1);
}

TEST_F(AudioTest, SoundIsHeardWhileAnyListenerIsOn) {
  GameObject& first = world_->CreateObject("Camera");
  first.AddComponent<AudioListener>();
  EXPECT_EQ(device_.master, 1);
  GameObject& second = world_->CreateObject("Other");
  AudioListener& other = second.AddComponent<AudioListener>();

  // The second listener is still on, so the master volume stays at 1; it drops to 0 only when the
  // last one goes.
  first.SetActive(false);
  EXPECT_EQ(device_.master, 1);
  other.SetEnabled(false);
  EXPECT_EQ(device_.master, 0);
  other.SetEnabled(true);
  EXPECT_EQ(device_.master, 1);
  // Destroying a listener's object has to count like disabling it, or the sound would stay on with
  // nobody listening.
  world_->DestroyImmediate(second);
  EXPECT_EQ(device_.master, 0);
}

TEST_F(AudioTest, WithoutADeviceLoopsPlayUntilStoppedAndEffectsEndAtOnce) {
  // Replaces the recording device the fixture installed, which is why it must have no voices at
  // the end.
  Audio::Install(nullptr);
  EXPECT_FALSE(Audio::HasDevice());
  AudioSource& music = Source("audio/music_loop.wav", true);
  AudioSource& tap = Source("audio/tap.wav");
  music.Play();
  tap.Play();
  EXPECT_TRUE(music.isPlaying());
  // With no device nothing reports the end of a clip, so a one-shot effect counts as finished at
  // once, while a loop has no end of its own and waits for Stop.
  EXPECT_FALSE(tap.isPlaying());
  music.SetMute(true);
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(device_.voices.empty());
}

}  // namespace
}  // namespace Velmora::Platform
