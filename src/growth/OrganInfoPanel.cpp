/*
 * Builds the head region's sections once, opens and closes the panel with a scale tween, and keeps
 * the growth button's fill, claim count and pump current. InitPanel makes the sections through
 * OrganDataHandler and lays them out; Operate then pulls the sections' percentages up into
 * hw_growth_percentage and steps the pump. Skill rows report claims through UpdateClaimCount,
 * finding this panel through UIHandler, where Awake registers it. Opening and closing finish in
 * tween callbacks, which hold an ObjectRef because the panel may be gone by then.
 */
#include "growth/OrganInfoPanel.h"

#include "body/BaseController.h"
#include "core/GameManager.h"
#include "growth/OrganDataHandler.h"
#include "growth/OrganInfo.h"
#include "growth/SkillInfo.h"
#include "growth/SubOrganInfo.h"
#include "platform/Ease.h"
#include "platform/Tween.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialPrefs.h"
#include "ui/ContinuosPump.h"
#include "ui/UIHandler.h"

namespace Velmora {

Platform::Callbacks<> OrganInfoPanel::onDestroyTaphandOnHumanGrowthIcon;
Platform::Callbacks<> OrganInfoPanel::onDestroyHandOnCloseButton;

namespace {

constexpr float kRowGap = 12;

bool ClaimTutoRunning() {
  return TutorialPrefs::Instance && TutorialPrefs::Instance->isRunningGrowthClaimButtonTuto;
}

void Show(Platform::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

float HeightOf(const Platform::Transform& t) {
  const auto* rect = t.gameObject().GetComponent<Platform::RectTransform>();
  return rect ? rect->sizeDelta.y : 0.0f;
}

// Moves y alone and keeps the designed x; an object without a RectTransform stays where it is.
void PlaceAt(Platform::Transform& t, float y) {
  if (auto* rect = t.gameObject().GetComponent<Platform::RectTransform>()) {
    rect->SetAnchoredPosition(Platform::Vec2(rect->anchoredPosition().x, y));
  }
}

}  // namespace

// Sections at 50 and 100 give 150 / 2 / 100 = 0.75. The empty check also keeps the division from
// running on zero sections.
float OrganInfoPanel::GrowthFill(const std::vector<float>& sections) {
  if (sections.empty()) return 0;
  float sum = 0;
  for (float p : sections) sum += p;
  return sum / static_cast<float>(sections.size()) / 100.0f;
}

// An object already held is released whatever the count, so with claims waiting and canAssign
// true, successive calls alternate between Assign and Release.
OrganInfoPanel::PumpStep OrganInfoPanel::DecidePump(int count, bool canAssign, bool hasObject) {
  if (count >= 1 && canAssign && !hasObject) return PumpStep::Assign;
  if (hasObject) return PumpStep::Release;
  return PumpStep::Nothing;
}

void OrganInfoPanel::Fields(Platform::FieldVisitor& f) {
  f("infoPanel", infoPanel);
  f("rootContent", rootContent);
  f("closeButton", closeButton);
  f("humanGrowthButton", humanGrowthButton);
  f("hw_ProgressImage", hw_ProgressImage);
  f("hw_CountText", hw_CountText);
  f("hw_growth_root", hw_growth_root);
  f("tutoHandParent", tutoHandParent);
  f("pump", pump);
}

void OrganInfoPanel::Awake() {
  // The first panel to wake keeps the slot; OnDestroy clears it only if it still points at this
  // panel.
  if (UIHandler* ui = UIHandler::Instance; ui && !ui->organInfoPanel) ui->organInfoPanel = this;
}

void OrganInfoPanel::OnEnable() {
  if (Platform::Button* button = closeButton.Get()) {
    // OnEnable can run many times; without clearing first, one click would call the handler once
    // per enable.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        Platform::WhileAlive<&OrganInfoPanel::CloseHumanGrowthpanel>(*this));
  }
  if (Platform::Button* button = humanGrowthButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(Platform::WhileAlive<&OrganInfoPanel::OpenHumanGrowthpanel>(*this));
  }
}

void OrganInfoPanel::OnDestroy() {
  if (UIHandler* ui = UIHandler::Instance; ui && ui->organInfoPanel.Get() == this) {
    ui->organInfoPanel = nullptr;
  }
}

void OrganInfoPanel::InitPanel() {
  if (built_) return;
  built_ = true;
  // The rows must not show before their skills are set.
  if (Platform::GameObject* panel = infoPanel.Get()) panel->SetActive(false);
  if (GameManager* game = GameManager::Instance) {
    for (const ControllerType& entry : game->listOfController) {
      BaseController* controller = entry.controller.Get();
      if (!controller || !controller->IsUnlock()) continue;
      // Locked entries are skipped before this test, so the scan ends at the first unlocked entry
      // of another region. Head entries must come ahead of it in the list to get a section.
      if (entry.organType != OrganOfBody::Head) break;
      OrganInfo* section = InstantiateMainOrgan();
      if (!section) continue;
      section->controller = controller;
      // The region has to be in place before the section's InitPanel, which looks up its data by
      // it.
      section->organType = OrganOfBody::Head;
      section->InitPanel();
      listOfOrganInfo.emplace_back(section);
    }
  }
  if (Platform::Text* text = hw_CountText.Get()) {
    if (Platform::Transform* badge = text->transform().parent()) {
      // The badge is the count text's parent. It follows claimCount instead of starting hidden,
      // because a skill restored as ready to claim raises the count itself.
      badge->gameObject().SetActive(claimCount > 0);
    }
  }
  Relayout();
}

OrganInfo* OrganInfoPanel::InstantiateMainOrgan() {
  return OrganDataHandler::InstantiateRow<OrganInfo>(&HumanGrowthTemplates::mainOrganContentPre,
                                                     rootContent.Get());
}

void OrganInfoPanel::Operate() {
  // Runs first: the fill below shows the percentage this computes.
  UpdateProgress();
  if (Platform::Image* fill = hw_ProgressImage.Get()) fill->fillAmount = hw_growth_percentage;
  if (Platform::Text* text = hw_CountText.Get()) text->SetText(std::to_string(claimCount));
  StepPump();
}

void OrganInfoPanel::StepPump() {
  ContinuosPump* animation = pump.Get();
  if (!animation) return;
  Platform::Transform* pulsed = animation->_object.Get();
  switch (DecidePump(claimCount, animation->canAssign, pulsed != nullptr)) {
    case PumpStep::Assign:
      if (Platform::GameObject* root = hw_growth_root.Get()) animation->_object = &root->transform();
      break;
    case PumpStep::Release:
      // The pump stops wherever it is in its pulse; the button must not stay enlarged.
      pulsed->SetLocalScale(Platform::Vec3::One());
      animation->_object = nullptr;
      break;
    case PumpStep::Nothing:
      break;
  }
}

void OrganInfoPanel::UpdateProgress() {
  sections_.clear();
  for (const auto& ref : listOfOrganInfo) {
    OrganInfo* section = ref.Get();
    // Sections that are gone are left out of the mean, unlike rows in OrganInfo::Operate, which
    // count as 0.
    if (!section) continue;
    section->Operate();
    sections_.push_back(section->percentage_Progress);
  }
  hw_growth_percentage = GrowthFill(sections_);
}

// Keeps no record of who reported, so calls must pair up: a skill row adds one on becoming ready
// and takes one off when claimed, and its status checks stop it from reporting twice. The number
// itself is written by Operate; here only the badge's visibility changes.
void OrganInfoPanel::UpdateClaimCount(bool value) {
  claimCount += value ? 1 : -1;
  if (Platform::Text* text = hw_CountText.Get()) {
    if (Platform::Transform* badge = text->transform().parent()) {
      badge->gameObject().SetActive(claimCount > 0);
    }
  }
}

// Without an infoPanel nothing is started and `done` does not run.
void OrganInfoPanel::TweenPanel(float to, std::function<void()> done) {
  Platform::GameObject* panel = infoPanel.Get();
  if (!panel) return;
  // A tween still running on the panel would fight the new one over the same scale.
  Platform::Tweens::Kill(panel->id());
  Platform::Tweens::Scale(panel->transform(), Platform::Vec3(to, to, to), kTweenSeconds)
      .SetEase(Platform::Ease::Linear)
      .OnComplete(std::move(done));
}

void OrganInfoPanel::OpenHumanGrowthpanel() {
  onDestroyTaphandOnHumanGrowthIcon.Invoke();
  Show(humanGrowthButton.Get(), false);
  Show(closeButton.Get(), false);
  Platform::GameObject* panel = infoPanel.Get();
  if (!panel) return;
  // Scaled to zero before it is activated, so the panel does not appear at its old size first.
  panel->transform().SetLocalScale(Platform::Vec3(0, 0, 0));
  panel->SetActive(true);
  Platform::ObjectRef<OrganInfoPanel> self(this);
  TweenPanel(1, [self] {
    OrganInfoPanel* growth = self.Get();
    // During the claim tutorial the close button stays hidden after the panel has opened.
    if (growth && !ClaimTutoRunning()) Show(growth->closeButton.Get(), true);
  });
}

void OrganInfoPanel::CloseHumanGrowthpanel() {
  // Hidden for the length of the tween, so a second press cannot restart the closing.
  Show(closeButton.Get(), false);
  Platform::ObjectRef<OrganInfoPanel> self(this);
  TweenPanel(0, [self] {
    OrganInfoPanel* growth = self.Get();
    if (!growth) return;
    Show(growth->closeButton.Get(), true);
    // Deactivated only here, once the shrinking has finished; the growth button comes back at the
    // same moment.
    if (Platform::GameObject* panel = growth->infoPanel.Get()) panel->SetActive(false);
    Show(growth->humanGrowthButton.Get(), true);
  });
  if (ClaimTutoRunning()) onDestroyHandOnCloseButton.Invoke();
}

// Positions run downwards as negative y, while contentHeight grows as a positive number. Skills
// are placed within their row, rows within their section and sections within the content, so each
// level starts again from 0.
void OrganInfoPanel::Relayout() {
  float contentHeight = 0;
  for (const auto& sectionRef : listOfOrganInfo) {
    OrganInfo* section = sectionRef.Get();
    if (!section) continue;
    float y = 0;
    for (const auto& rowRef : section->subOrganInfoList) {
      SubOrganInfo* row = rowRef.Get();
      if (!row) continue;
      PlaceAt(row->transform(), y);
      float rowHeight = HeightOf(row->transform());
      if (Platform::Transform* skills = row->skillRoot.Get()) {
        float skillY = 0;
        for (const auto& skillRef : row->skillInfoList) {
          if (SkillInfo* skill = skillRef.Get()) {
            PlaceAt(skill->transform(), skillY);
            skillY -= HeightOf(skill->transform());
          }
        }
        // skillY is zero or negative, so subtracting it adds the skills' height. A row of 80 with
        // two open skills of 40 has skillY -80 and takes 160; closed, its skills are still placed
        // but it takes 80.
        if (row->skillsShown()) rowHeight -= skillY;
        (void)skills;
      }
      y -= rowHeight + kRowGap;
    }
    PlaceAt(section->transform(), -contentHeight);
    // y is negative here, so this adds the rows to the section's own height: a section of 100 with
    // rows of 160 and 80 has y = -264 with the two gaps, and adds 364.
    contentHeight += HeightOf(section->transform()) - y;
  }
  if (Platform::Transform* root = rootContent.Get()) {
    if (auto* rect = root->gameObject().GetComponent<Platform::RectTransform>()) {
      rect->sizeDelta.y = contentHeight;
    }
  }
}

// Also resets the row classes, so one call clears the static callbacks of the panel and its rows.
void OrganInfoPanel::ResetStatics() {
  onDestroyTaphandOnHumanGrowthIcon.Clear();
  onDestroyHandOnCloseButton.Clear();
  SkillInfo::ResetStatics();
  SubOrganInfo::ResetStatics();
}

}  // namespace Velmora
