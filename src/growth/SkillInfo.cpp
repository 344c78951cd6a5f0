/*
 * Turns a node's cell count into milestone fills, a percentage, a chain of messages and a
 * claimable reward. Init finds the node by the skill's id, restores the stored state and
 * subscribes to its hits; each hit then passes through OnCellHit, which refreshes the fills and
 * tries the bound message step. ShowStep posts the message, and its callback advances the stored
 * step and binds the next one. Reaching the last message's mark makes the reward claimable, and a
 * click pays it. Status changes are written to the node's record, which is then marked as changed.
 */
#include "growth/SkillInfo.h"

#include <algorithm>

#include "body/BaseController.h"
#include "core/GameCurrencyHandler.h"
#include "core/GameManager.h"
#include "growth/OrganDataHandler.h"
#include "growth/OrganInfoPanel.h"
#include "network/Node.h"
#include "platform/Log.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/LockUnlockDataHandler.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/MessageDisplayHandler.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::Callbacks<Platform::Transform&> SkillInfo::onInstantiateTapHandOnClaimButton;
Platform::Callbacks<> SkillInfo::onDestroyTaphand;
Platform::Callbacks<Platform::Transform&> SkillInfo::onClaimParticle;

namespace {

OrganInfoPanel* Panel() {
  UIHandler* ui = UIHandler::Instance;
  return ui ? ui->organInfoPanel.Get() : nullptr;
}

bool ClaimTutoRunning() {
  return TutorialPrefs::Instance && TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto;
}

void SetActive(Platform::Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

}  // namespace

// Milestones are counted one after another, each taking the cells left over from those before it.
// With 10, 20, 30 and 40 and 15 cells, the first is full (25) and the second has 5 of 20, a fill
// of 0.25 that adds 25 / 4 = 6 in whole numbers, so the percentage is 31.
SkillInfo::Completion SkillInfo::Complete(const std::vector<SkillProgressData>& milestones,
                                          int cells) {
  Completion out;
  int before = 0;
  const int count = std::min<int>(static_cast<int>(milestones.size()), SkillData::kMilestones);
  for (int k = 0; k < count; ++k) {
    const int n = milestones[k].numberOfCellToHit;
    float a = 0;
    if (cells > before) {
      a = n > 0 ? static_cast<float>(cells - before) / static_cast<float>(n) : 1.0f;
    }
    const float fill = std::clamp(a, 0.0f, 1.0f);
    out.fills[k] = fill;
    // The integer division gives an unfinished milestone at most 99 / 4 = 24, so a message mark is
    // not reached by rounding.
    out.percentage += a >= 1 ? 25 : static_cast<float>(static_cast<int>(fill * 100) / 4);
    before += n;
  }
  return out;
}

std::string SkillInfo::MessageText(const std::string& name, int step) {
  std::string text;
  WriteMessageText(text, name, step);
  return text;
}

// Step 0 is the bare name and step 2 is the name with " 50% completed". Clearing comes before the
// range check, so a bad step leaves an empty text, not the previous one.
void SkillInfo::WriteMessageText(std::string& out, const std::string& name, int step) {
  static constexpr const char* kSuffixes[] = {"", " 25% completed", " 50% completed",
                                              " 75% completed", " 100% completed"};
  out.clear();
  if (step < 0 || step > 4) return;
  out.append(name).append(kSuffixes[step]);
}

// Steps 1 to 4 need 25, 50, 75 and 100; step 0 needs nothing.
float SkillInfo::MessageMark(int step) { return step <= 0 ? 0.0f : 25.0f * static_cast<float>(step); }

void SkillInfo::Fields(Platform::FieldVisitor& f) {
  f("skillName", skillName);
  f("rewardValue", rewardValue);
  f("allFillImage", allFillImage);
  f("claimButtonImage", claimButtonImage);
  f("claimButton", claimButton);
  f("claimButtonText", claimButtonText);
  f("claimedText", claimedText);
}

// The pointer leads into the node itself, so it is fetched anew for each use and not stored. Null
// means the row has no node.
NodedataToSave* SkillInfo::Record() {
  Node* bound = node.Get();
  if (!bound) return nullptr;
  bound->EnsureRecordRead();
  return &bound->nodedataToSave;
}

// Needs skilData and organType set beforehand. The order matters: the stored state is applied
// before the message step is bound, and the stored cell count is replayed last.
void SkillInfo::Init() {
  if (!skilData) return;
  if (skilData->uniqueId == 1) Platform::Log::Write("Break");
  GameManager* game = GameManager::Instance;
  BaseController* controller = game ? game->GetController(organType) : nullptr;
  node = controller ? controller->GetNode(skilData->uniqueId) : nullptr;
  initialised_ = true;
  if (!node) {
    // OrganDataHandler has named the id at load; the row stays visible but inert.
    SetUnavailableUI();
    return;
  }
  if (Platform::Button* button = claimButton.Get()) {
    button->onClick.AddListener(Platform::WhileAlive<&SkillInfo::OnClickOnClaimButton>(*this));
  }
  cellToken_ = node->onCellHitCallback.Add(Platform::WhileAlive<&SkillInfo::OnCellHit>(*this));
  // Starting from None lets the setters below run; they return early when the status already
  // matches.
  claimButtonStatus = SkillClaimStatus::None;
  // A stored Claimed must restore the look without paying the reward again.
  restoring_ = true;
  UpdateProgressUI(Record()->claimButtonStatus);
  restoring_ = false;
  // The message step is not bound yet, so a hit delivered from here updates the fills and state
  // but posts nothing.
  node->TriggerOnCellHit();
  UpdateFillImage();
  BindCall();
  const float cells = Record()->numberOfCellHit_ToThisNode;
  // Replays the stored count with the step bound, so a message already due can show without
  // waiting for a new cell.
  if (cells > 0) OnCellHit(cells);
}

void SkillInfo::OnEnable() {
  if (!skilData) return;  // a row is only shown once its skill is set
  if (GameManager* game = GameManager::Instance) {
    if (LockUnlockDataHandler* economy = game->lockUnlockDataHandler.Get()) {
      // The reward is 100 seconds of current earnings, so 5 per second gives 500. It is refreshed
      // whenever the row is enabled and stored in the skill data, from which SetClaimedUI pays it.
      skilData->nuron_RewardValue = economy->perSecEarning * kRewardSeconds;
    }
  }
  if (Platform::Text* text = skillName.Get()) text->SetText(skilData->SkillName);
  if (Platform::Text* text = rewardValue.Get()) {
    text->SetText(skilData->nuron_RewardValue.ToShortString("#.#"));
  }
}

void SkillInfo::OnDestroy() {
  // A token of 0 means Init never subscribed, as for a row without a node.
  if (Node* bound = node.Get(); bound && cellToken_ != 0) bound->onCellHitCallback.Remove(cellToken_);
  cellToken_ = 0;
}

void SkillInfo::OnCellHit(float cells) {
  currentGeneratedCells = static_cast<int>(cells);
  // Comes before the message step, which compares completePercentage with its mark.
  UpdateFillImage();
  // Passing the current status changes nothing for a settled row. It matters for a new record:
  // Disable leaves the status at None, and the first hit turns that into InProgress.
  UpdateProgressUI(claimButtonStatus);
  if (DisaplyMessage) {
    // The step may rebind itself, so it runs from a local; moved, not copied: every cell
    // hit comes here and a copy would allocate.
    std::function<void()> step = std::move(DisaplyMessage);
    // A moved-from std::function may still hold something; clearing it makes the check after the
    // call reliable.
    DisaplyMessage = nullptr;
    step();
    // Puts the step back unless it bound its successor. After the last message nothing new is
    // bound, and the old step stays but does nothing, since the record has moved past it.
    if (!DisaplyMessage) DisaplyMessage = std::move(step);
  }
}

void SkillInfo::UpdateFillImage() {
  if (!skilData) return;
  const Completion c = Complete(skilData->skillProgress, currentGeneratedCells);
  completePercentage = c.percentage;
  // Stops at the shorter of the two, so a row may have fewer images than there are milestones.
  for (std::size_t k = 0; k < allFillImage.size() && k < c.fills.size(); ++k) {
    if (Platform::Image* image = allFillImage[k].Get()) image->fillAmount = c.fills[k];
  }
}

void SkillInfo::UpdateProgressUI(SkillClaimStatus type) {
  const bool logs = skilData && skilData->uniqueId == 1;
  switch (type) {
    case SkillClaimStatus::None:
      if (logs) Platform::Log::Write("Set to In progress in NONE");
      SetInProgressUI();
      break;
    case SkillClaimStatus::InProgress:
      if (logs) Platform::Log::Write("Set to In progress");
      SetInProgressUI();
      break;
    // Also the path for a restored state: the row counts itself on the panel's badge again,
    // because claimCount starts from 0.
    case SkillClaimStatus::ReadyToClaim: SetReadyToClaimUI(); break;
    case SkillClaimStatus::Claimed:
      if (restoring_) {
        ShowClaimedLook();
      } else {
        SetClaimedUI();
      }
      break;
    case SkillClaimStatus::Disable: break;
  }
}

void SkillInfo::BindCall() {
  NodedataToSave* record = Record();
  if (!record) return;
  const int step = record->currentMessge;
  // Step 5 means all messages are done, so nothing is bound.
  if (step < 0 || step > 4) return;
  // Only the row itself holds and runs this, so it may hold the row's address; two words
  // stay inside the std::function, and rebinding after each message allocates nothing.
  DisaplyMessage = [this, step] { ShowStep(step); };
}

// Moves the stored step on and binds the next message, which is tried at the next cell hit, not
// here. From step 4 the record goes to 5 and stays there.
void SkillInfo::Callback() {
  NodedataToSave* record = Record();
  if (!record) return;
  record->currentMessge = std::min(record->currentMessge + 1, kLastMessageStep);
  node->MarkRecordChanged();
  BindCall();
}

void SkillInfo::ShowStep(int step) {
  NodedataToSave* record = Record();
  // Guards against a step that has been overtaken: a bound step 2 does nothing once the record
  // says 3.
  if (!record || !skilData || record->currentMessge != step) return;
  if (completePercentage < MessageMark(step)) return;
  MessageDisplayHandler* line = MessageDisplayHandler::Instance;
  // A line already showing refuses the message: making its text for every cell hit
  // until then would allocate for nothing.
  if (line && !line->isMessageRunning) {
    // One text buffer for every row (the line copies it), and a callback that holds the
    // row's object id alone, small enough to stay inside the std::function: a message
    // allocates nothing once the buffers have grown to the longest text.
    static std::string text;
    text.reserve(MessageDisplayHandler::kMessageBytes);
    WriteMessageText(text, skilData->SkillName, step);
    line->ShowMessage(text, [owner = gameObject().id()] {
      // The row may be destroyed before the line calls back, so it is looked up by id instead of
      // being held by address.
      Platform::GameObject* object = Platform::World::Current().Resolve(owner);
      if (SkillInfo* row = object ? object->GetComponent<SkillInfo>() : nullptr) row->Callback();
    });
  }
  // The claim does not wait for the message line to be free. It does wait for the earlier steps: a
  // skill at 100 with its record at step 2 must get through steps 2 and 3 first.
  if (step == 4 && claimButtonStatus != SkillClaimStatus::Claimed) SetReadyToClaimUI();
}

// These run a step directly, under the same checks as the bound one, so calling one out of turn
// has no effect.
void SkillInfo::ShowMessageOnStart() { ShowStep(0); }
void SkillInfo::ShowMessageOn_25_Percent_Complete() { ShowStep(1); }
void SkillInfo::ShowMessageOn_50_Percent_Complete() { ShowStep(2); }
void SkillInfo::ShowMessageOn_75_Percent_Complete() { ShowStep(3); }
void SkillInfo::ShowMessageOn_100_Percent_Complete() { ShowStep(4); }

// Reaction and face are separate because a claimed button keeps the enabled sprite but no longer
// reacts. Without an OrganDataHandler the sprite stays as it was.
void SkillInfo::SetButtonLook(bool reacts, const char* caption, bool enabledFace) {
  if (Platform::Text* text = claimButtonText.Get()) text->SetText(caption);
  if (Platform::Button* button = claimButton.Get()) button->interactable = reacts;
  if (Platform::Image* face = claimButtonImage.Get()) {
    if (const OrganDataHandler* data = OrganDataHandler::Instance) {
      face->sprite = enabledFace ? data->organTemplates.claimButtonEnable
                                 : data->organTemplates.claimButtonDisable;
    }
  }
}

void SkillInfo::SetInProgressUI() {
  // Hits arrive here through UpdateProgressUI; returning early saves redoing the look for each
  // cell.
  if (claimButtonStatus == SkillClaimStatus::InProgress) return;
  claimButtonStatus = SkillClaimStatus::InProgress;
  SetButtonLook(false, "Claim", false);
  if (Platform::GameObject* marker = claimedText.Get()) marker->SetActive(false);
  UpdateClaimButtonStatus();
}

void SkillInfo::SetReadyToClaimUI() {
  // Keeps the row from being counted twice on the badge, since step 4 can run again on later hits.
  if (claimButtonStatus == SkillClaimStatus::ReadyToClaim) return;
  if (TutorialPrefs* tuto = TutorialPrefs::Instance) {
    if (!tuto->GetGrowthClaimButtonTutoStatus() && tuto->GetPartUnlockStatus()) {
      if (Platform::Image* face = claimButtonImage.Get()) {
        onInstantiateTapHandOnClaimButton.Invoke(face->transform());
      }
    }
  }
  if (OrganInfoPanel* panel = Panel()) panel->UpdateClaimCount(true);
  claimButtonStatus = SkillClaimStatus::ReadyToClaim;
  SetButtonLook(true, "Claim", true);
  if (Platform::GameObject* marker = claimedText.Get()) marker->SetActive(false);
  UpdateClaimButtonStatus();
}

// The look and the stored status alone, shared by a fresh claim and a restored one; payment and
// the claim count are left to SetClaimedUI.
void SkillInfo::ShowClaimedLook() {
  claimButtonStatus = SkillClaimStatus::Claimed;
  SetButtonLook(false, "Claimed", true);
  if (Platform::GameObject* marker = claimedText.Get()) marker->SetActive(true);
  SetActive(claimButton.Get(), false);
  SetActive(rewardValue.Get(), false);
  UpdateClaimButtonStatus();
}

void SkillInfo::SetClaimedUI() {
  // Stops a second payment. The status changes only in ShowClaimedLook at the end, after the
  // reward and the claim count are settled.
  if (claimButtonStatus == SkillClaimStatus::Claimed) return;
  if (ClaimTutoRunning()) onDestroyTaphand.Invoke();
  if (skilData) {
    if (GameCurrencyHandler* wallet = GameCurrencyHandler::Instance) {
      wallet->UpdateNuronCurrency(skilData->nuron_RewardValue, false);
    }
  }
  if (OrganInfoPanel* panel = Panel()) panel->UpdateClaimCount(false);
  ShowClaimedLook();
}

// Called by Init after its skilData check, so the data is present here. The status stays None and
// no click listener is added, so the row cannot pay.
void SkillInfo::SetUnavailableUI() {
  if (Platform::Text* text = skillName.Get()) text->SetText(skilData->SkillName);
  SetButtonLook(false, "Claim", false);
  SetActive(rewardValue.Get(), false);
  if (Platform::GameObject* marker = claimedText.Get()) marker->SetActive(false);
  for (const auto& fill : allFillImage) {
    if (Platform::Image* image = fill.Get()) image->fillAmount = 0;
  }
}

void SkillInfo::OnClickOnClaimButton() {
  // Only a row waiting for its claim pays; a stray press on any other does nothing.
  if (claimButtonStatus != SkillClaimStatus::ReadyToClaim) return;
  // Must come before SetClaimedUI, which hides the reward text the particle is placed at.
  if (Platform::Text* text = rewardValue.Get()) onClaimParticle.Invoke(text->transform());
  SetClaimedUI();
  UpdateClaimButtonStatus();
}

void SkillInfo::UpdateClaimButtonStatus() {
  NodedataToSave* record = Record();
  // Marks the record only on a real change, so restoring a state or repeating a call causes no
  // needless write.
  if (!record || record->claimButtonStatus == claimButtonStatus) return;
  record->claimButtonStatus = claimButtonStatus;
  node->MarkRecordChanged();
}

// The callbacks are static and outlive the rows, so old subscribers would otherwise still be
// called by rows created later.
void SkillInfo::ResetStatics() {
  onInstantiateTapHandOnClaimButton.Clear();
  onDestroyTaphand.Clear();
  onClaimParticle.Clear();
}

}  // namespace Velmora
