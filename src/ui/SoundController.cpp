/*
 * Connects game events to sounds and haptics and controls the background music. Awake subscribes
 * to the events and Start finds the audio sources, which are static so that other classes can play
 * them without a controller object. Effects pass through PlaySound, which checks the sound switch,
 * while the music runs continuously and is silenced by muting. OnDestroy removes the subscriptions
 * recorded in hooks_, and ResetStatics empties the shared references.
 */
#include "ui/SoundController.h"

#include "body/BodyPart.h"
#include "network/LineController.h"
#include "network/Node.h"
#include "network/NodeHandller.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "ui/GamePlayUI.h"
#include "ui/HapticTouchManager.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::ObjectRef<Platform::AudioListener> SoundController::_audioListener;
SoundController::Source SoundController::BgPlay;
SoundController::Source SoundController::TapSound;
SoundController::Source SoundController::lineConnect;
SoundController::Source SoundController::nodeConnect;
SoundController::Source SoundController::nodeConnectionFail;

namespace {

// The music switch reads as on for anything but 0, like the other two.
bool MusicOn() {
  // With no UIHandler music counts as on, whereas PlaySound stays silent in that case.
  const UIHandler* ui = UIHandler::Instance;
  return !ui || ui->Music() != 0;
}

template <class T>
Platform::ObjectRef<T> Take(const char* path) {
  // Gives an empty reference when the path finds no object or the object lacks the component; the
  // users of these references check for that.
  Platform::GameObject* object = Platform::World::Current().Find(path);
  return Platform::ObjectRef<T>(object ? object->GetComponent<T>() : nullptr);
}

}  // namespace

void SoundController::Subscribe(Platform::Callbacks<>& callbacks, const Source& sound,
                                bool haptic) {
  // The source is captured by reference because Awake subscribes before Start assigns it; a copy
  // would stay empty. Whatever is passed must therefore outlive the subscription, as the static
  // members do.
  const Platform::Callbacks<>::Token token = callbacks.Add([&sound, haptic] {
    PlaySound(sound);
    // Independent of PlaySound's outcome, so the haptic call is made even with the sound switch
    // off.
    if (haptic) HapticTouchManager::MediumHapticTouch();
  });
  // The callback list is kept beside its token because removal needs both.
  hooks_.push_back({&callbacks, token});
}

void SoundController::PlaySound(const Source& audioSourceSound) {
  const UIHandler* ui = UIHandler::Instance;
  if (!ui || ui->Sound() == 0) return;
  if (Platform::AudioSource* source = audioSourceSound.Get()) source->Play();
}

void SoundController::StopSound(const Source& audioSourceSound) {
  if (Platform::AudioSource* source = audioSourceSound.Get()) source->Stop();
}

bool SoundController::isplaying(const Source& As) {
  const Platform::AudioSource* source = As.Get();
  return source && source->isPlaying();
}

void SoundController::BGSound(bool isMute) {
  if (Platform::AudioSource* music = BgPlay.Get()) music->SetMute(isMute);
}

void SoundController::BacResumeSound() { BGSound(false); }

void SoundController::EnableAudioListner() {
  if (Platform::AudioListener* listener = _audioListener.Get()) listener->SetEnabled(true);
  // Unmutes only if the player has music on; with the switch off the music stays muted when the
  // listener returns.
  if (MusicOn()) BGSound(false);
}

void SoundController::DisableAudioListner() {
  if (Platform::AudioListener* listener = _audioListener.Get()) listener->SetEnabled(false);
  BGSound(true);
}

void SoundController::Awake() {
  // Hooks can fire from the first frame on; until Start fills the sources they are silent.
  Subscribe(NodeHandller::onTapFeedback, TapSound, true);
  Subscribe(Node::onLineConnectFeedback, lineConnect, true);
  Subscribe(BodyPart::onTapFeedback, lineConnect, true);
  Subscribe(LineController::onNodeCollected, nodeConnect, true);
  // The failed connection is the one event here that gives sound without a haptic impact.
  Subscribe(GamePlayUI::onNodeConnectionFail, nodeConnectionFail, false);
}

void SoundController::Start() {
  _audioListener = Take<Platform::AudioListener>("UIWorld/Camera");
  BgPlay = Take<Platform::AudioSource>("SoundController/bgMusic");
  TapSound = Take<Platform::AudioSource>("SoundController/TapSound");
  lineConnect = Take<Platform::AudioSource>("SoundController/lineConnect");
  nodeConnect = Take<Platform::AudioSource>("SoundController/nodeConnect");
  nodeConnectionFail = Take<Platform::AudioSource>("SoundController/nodeConnecttionFail");
  // Muting comes before Play, so a player with music off hears no opening moment. The source still
  // plays, letting a later switch only unmute it.
  BGSound(!MusicOn());
  if (Platform::AudioSource* music = BgPlay.Get()) music->Play();
}

void SoundController::OnDestroy() {
  for (const Subscription& hook : hooks_) hook.callbacks->Remove(hook.token);
  hooks_.clear();
}

void SoundController::ResetStatics() {
  _audioListener = {};
  BgPlay = {};
  TapSound = {};
  lineConnect = {};
  nodeConnect = {};
  nodeConnectionFail = {};
}

}  // namespace Velmora
