/*
 * Fills one row from subOrganData, looks up the matching body part and adds a skill row for each
 * skill. From then on three things drive it: the part's unlock callback redraws the lock state, a
 * click on the arrow opens or closes the skill list, and a repeating call averages the skill rows
 * into the percentage text. organType and subOrganData have to be set before InitPanel, which
 * reads both.
 */
#include "growth/SubOrganInfo.h"

#include <string>

#include "body/BaseController.h"
#include "body/BodyPart.h"
#include "core/GameManager.h"
#include "growth/OrganDataHandler.h"
#include "growth/OrganInfoPanel.h"
#include "growth/SkillInfo.h"
#include "platform/DelayedCalls.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::Callbacks<> SubOrganInfo::onDestroyTaphandOnClaimButtonRoot;

namespace {

// Also false while no TutorialPrefs instance exists, so clicks then follow the ordinary path.
bool ClaimTutoRunning() {
  return TutorialPrefs::Instance && TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto;
}

}  // namespace

float SubOrganInfo::MeanPercentage(const std::vector<float>& percentages) {
  // Without this an empty list would divide 0 by 0, and PercentText would convert a NaN to int.
  if (percentages.empty()) return 0;
  float sum = 0;
  for (float p : percentages) sum += p;
  return sum / static_cast<float>(percentages.size());
}

// The cast drops the fraction instead of rounding: 99.9 gives "99%", so "100%" appears only once
// the mean reaches 100.
std::string SubOrganInfo::PercentText(float value) {
  return std::to_string(static_cast<int>(value)) + "%";
}

void SubOrganInfo::Fields(Platform::FieldVisitor& f) {
  f("icon", icon);
  f("sunOrganName", sunOrganName);
  f("percentage", percentage);
  f("lockImage", lockImage);
  f("arrow", arrow);
  f("arrow_Down", arrow_Down);
  f("buttonToExpand", buttonToExpand);
  f("skillRoot", skillRoot);
}

void SubOrganInfo::OnDestroy() {
  // Token 0 stands for no subscription, so a row that found no body part removes nothing.
  if (BodyPart* part = bodyPart.Get(); part && unlockToken_ != 0) {
    part->onUnlockBodyPart.Remove(unlockToken_);
  }
  unlockToken_ = 0;
}

// Call it once per row: a second call would append the skill rows again and overwrite the token
// that OnDestroy needs to unsubscribe.
void SubOrganInfo::InitPanel() {
  if (!subOrganData) return;
  if (Platform::Image* image = icon.Get()) image->sprite = subOrganData->subOrganSprite;
  GameManager* game = GameManager::Instance;
  BaseController* controller = game ? game->GetController(organType) : nullptr;
  bodyPart = controller ? controller->GetBodyPart(subOrganData->uniqueId) : nullptr;
  if (BodyPart* part = bodyPart.Get()) {
    unlockToken_ =
        part->onUnlockBodyPart.Add(Platform::WhileAlive<&SubOrganInfo::OnUnlockPart>(*this));
  }
  UpdatePanel();
  if (Platform::Button* button = buttonToExpand.Get()) {
    // Leaves a single listener; with two, one click would open the list and close it again.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(Platform::WhileAlive<&SubOrganInfo::OnClickOnArrow>(*this));
  }
  // Taken by reference because each row keeps the skill's address: skillList must not be resized
  // while the rows live.
  for (SkillData& skill : subOrganData->skillList) {
    SkillInfo* row = InstantiateSkill();
    if (!row) continue;
    row->skilData = &skill;
    row->gameObject().SetName("Skill" + std::to_string(skill.uniqueId));
    row->organType = organType;
    row->Init();
    skillInfoList.emplace_back(row);
  }
  // Counts the rows made, which is fewer than the skills when an instantiation returned null.
  numOfInfo = static_cast<int>(skillInfoList.size());
  Platform::DelayedCalls::Repeat(gameObject().id(), 1, 1,
                                 Platform::WhileAlive<&SubOrganInfo::OnCellHit>(*this));
}

SkillInfo* SubOrganInfo::InstantiateSkill() {
  return OrganDataHandler::InstantiateRow<SkillInfo>(&HumanGrowthTemplates::skillPre,
                                                     skillRoot.Get());
}

// Shows or hides the percentage but never writes its text, which comes from OnCellHit.
void SubOrganInfo::UpdatePanel() {
  if (Platform::Text* text = sunOrganName.Get()) {
    text->SetText(subOrganData ? subOrganData->SubOrganName : std::string());
  }
  // A sub-organ naming no body part has nothing to unlock: it keeps the locked look.
  const BodyPart* part = bodyPart.Get();
  const bool unlocked = part && part->isUnlock;
  if (Platform::Text* text = percentage.Get()) text->gameObject().SetActive(unlocked);
  if (Platform::Image* image = arrow.Get()) image->gameObject().SetActive(unlocked);
  if (Platform::GameObject* lock = lockImage.Get()) lock->SetActive(!unlocked);
}

void SubOrganInfo::OnUnlockPart() { UpdatePanel(); }

bool SubOrganInfo::skillsShown() const {
  const Platform::Transform* root = skillRoot.Get();
  return root && root->gameObject().activeSelf();
}

// While the claim tutorial runs, only the first row among its siblings reacts, and it can be
// opened but not closed.
void SubOrganInfo::OnClickOnArrow() {
  const bool tuto = ClaimTutoRunning();
  if (tuto && transform().GetSiblingIndex() != 0) return;
  onDestroyTaphandOnClaimButtonRoot.Invoke();
  Platform::Transform* root = skillRoot.Get();
  if (!root) return;
  // Holds the state before the click: a closed list is shown and its arrow turned to -90 degrees,
  // an open one is hidden and its arrow goes back to 0.
  const bool open = root->gameObject().activeSelf();
  if (tuto && open) return;
  root->gameObject().SetActive(!open);
  if (Platform::Image* image = arrow.Get()) {
    image->transform().SetLocalRotation(open ? 0.0f : kOpenArrowDegrees);
  }
  if (UIHandler* ui = UIHandler::Instance) {
    if (OrganInfoPanel* panel = ui->organInfoPanel.Get()) panel->Relayout();
  }
}

// An empty reference counts as 0 yet stays in the divisor: values of 50, 100 and one empty
// reference sum to 150 and show "50%". numOfCellGenerated receives that sum, not a count.
void SubOrganInfo::OnCellHit() {
  percentages_.clear();
  numOfCellGenerated = 0;
  for (const auto& ref : skillInfoList) {
    const float value = ref.Get() ? ref.Get()->completePercentage : 0.0f;
    percentages_.push_back(value);
    numOfCellGenerated += value;
  }
  percentage_Progress = MeanPercentage(percentages_);
  if (Platform::Text* text = percentage.Get()) text->SetText(PercentText(percentage_Progress));
}

void SubOrganInfo::ResetStatics() { onDestroyTaphandOnClaimButtonRoot.Clear(); }

}  // namespace Velmora
