/*
 * Builds the driving screen as one object tree in a single pass and hands back pointers to the
 * parts that other code must reach. The Kit helpers make the repeated shapes; their panels come
 * out hidden, and the contents are added to each card afterwards. Order matters towards the end:
 * BuildMaps needs the canvas, its child named "Hud" and the blackout to exist, and HudFeedback is
 * wired last to texts and panels made earlier. Later siblings on the canvas cover earlier ones, so
 * the panels follow the counters and the blackout follows the panels.
 */
#include "content/gameplay/hud.h"

#include "content/assets.h"
#include "content/gameplay/hud_feedback.h"
#include "content/gameplay/map_panels.h"
#include "content/gameplay/speedometer.h"
#include "content/ui/palette.h"
#include "content/ui/ui_kit.h"
#include "platform/ui/event_system.h"

namespace kb::content {

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
// The bands along the top and the bottom of the screen belong to the adverts (a banner
// strip is 125 units tall wherever it stands): the driving screen starts below the top one.
constexpr float kTop = 140;
// The top row: coins on the left, the counters in the middle, the buttons on the right.
constexpr float kRowHeight = 96;
// Positions run from the anchor to the element's middle, with y upwards, so the row's middle lies
// at -(140 + 48) = -188 and its top edge at -140.
constexpr float kRowY = -(kTop + kRowHeight / 2);
constexpr Vector2 kButtonSize{120, 110};
constexpr float kButtonY = -(kTop + 110.0f / 2);
// Green goes to the action a panel leads to, so RESTART is green after a failure but neutral where
// RESUME or NEXT stands beside it.
const Color kGo = Color::rgb8(46, 160, 90);
const Color kStop = Color::rgb8(200, 64, 56);
const Color kNeutral = Color::rgb8(70, 96, 150);

struct Kit {
  Engine& e;
  SpriteBank& sprites;

  /// A hidden, centred panel with a title.
  GameObject& Panel(Transform& parent, const std::string& name, const std::string& title,
                    Vector2 size = {980, 620}) {
    auto& shade = MakePanel(e, name, parent, Color::rgb8(0, 0, 0, 150));
    // The card must stay the shade's first child: Btn and Body reach it with GetChild(0).
    auto& card = MakeAnchored(e, "Card", shade.transform(), kCentre, {0, 0}, size);
    auto& img = card.AddComponent<Image>();
    img.sprite = sprites.Get(SpriteBank::kPanel);
    img.type = Image::Type::Sliced;
    img.color = palette::kPanel;
    if (!title.empty()) {
      auto& t = MakeText(e, "Title", card.transform(), title, 64, {0.5f, 1.0f}, {0, -80},
                         {size.x - 80, 100}, palette::kAccent);
      t.bold = true;
    }
    shade.SetActive(false);
    return shade;
  }
  // `pos` runs from the middle of the card's bottom edge to the button's middle: y 110 with the
  // default height of 110 leaves 55 units below it. `panel` must come from Panel.
  Button& Btn(GameObject& panel, const std::string& name, const std::string& label, Vector2 pos,
              const Color& color, Vector2 size = {300, 110}) {
    return MakeButton(e, name, panel.transform().GetChild(0), label, {0.5f, 0.0f}, pos, size,
                      sprites.Get(SpriteBank::kButton), color);
  }
  /// The panel's text, in a box between its title and its buttons.
  Text& Body(GameObject& panel, const std::string& text, Vector2 pos = {0, 30},
             Vector2 size = {860, 260}) {
    // In a 620-unit card the default box spans 210 to 470 from the bottom, clear of the title,
    // which starts at 490, and of a 120-unit button at y 110, which ends at 170.
    auto& t = MakeText(e, "Text", panel.transform().GetChild(0), text, 40, kCentre, pos, size,
                       palette::kText);
    t.wrap = true;
    return t;
  }
  /// A rounded slot at the top of the screen with an icon-less counter in it.
  GameObject& Slot(Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                   Vector2 size) {
    auto& slot = MakeAnchored(e, name, parent, anchor, pos, size);
    auto& img = slot.AddComponent<Image>();
    img.sprite = sprites.Get(SpriteBank::kPanel);
    img.type = Image::Type::Sliced;
    img.color = Color::rgb8(20, 24, 36, 200);
    img.raycastTarget = false;
    return slot;
  }
};

}  // namespace

GameplayHud BuildGameplayHud(Engine& e, Assets& assets) {
  GameplayHud h;
  Kit k{e, assets.sprites()};
  auto& canvas = MakeCanvas(e, "GameplayCanvas", 10);
  h.canvas = &canvas;
  e.CreateObject("EventSystem").AddComponent<EventSystem>();

  // Counters along the top.
  auto& hud = MakeStretched(e, "Hud", canvas.transform());
  auto& coins = k.Slot(hud.transform(), "CoinSlot", {0, 1}, {190, kRowY}, {320, kRowHeight});
  auto& coinIcon =
      MakeImage(e, "CoinIcon", coins.transform(), Color::white(), {0, 0.5f}, {56, 0}, {64, 64});
  coinIcon.sprite = k.sprites.Get(SpriteBank::kCoin);
  coinIcon.raycastTarget = false;
  h.coinsText = &MakeText(e, "CoinsText", coins.transform(), "0", 48, {0.5f, 0.5f}, {40, 0},
                          {200, 80}, palette::kAccent, TextAnchor::MiddleLeft);
  // Centred 165 units either side of the middle and 300 wide, the two counter slots leave a gap of
  // 30 between them.
  h.checkpointSlot =
      &k.Slot(hud.transform(), "CheckpointSlot", {0.5f, 1}, {-165, kRowY}, {300, kRowHeight});
  MakeText(e, "Label", h.checkpointSlot->transform(), "CHECKPOINTS", 22, {0.5f, 1}, {0, -20},
           {280, 30}, palette::kMuted);
  // HudFeedback compares this text from frame to frame to notice a passed checkpoint; a count that
  // begins with "0 / " sets off neither chime nor notice, so the format matters.
  h.checkpointsText = &MakeText(e, "CheckpointsText", h.checkpointSlot->transform(), "0 / 0", 44,
                                {0.5f, 0.5f}, {0, -10}, {280, 60}, palette::kText);
  h.timeSlot = &k.Slot(hud.transform(), "TimeSlot", {0.5f, 1}, {165, kRowY}, {300, kRowHeight});
  MakeText(e, "Label", h.timeSlot->transform(), "TIME", 22, {0.5f, 1}, {0, -20}, {280, 30},
           palette::kMuted);
  h.timerText = &MakeText(e, "TimerText", h.timeSlot->transform(), "00:00", 44, {0.5f, 0.5f},
                          {0, -10}, {280, 60}, palette::kText);
  auto& hurry = MakeText(e, "HurryText", hud.transform(), "HURRY UP!", 72, {0.5f, 1}, {0, -300},
                         {640, 90}, kStop);
  hurry.bold = true;
  h.hurryText = &hurry.gameObject();
  h.hurryText->SetActive(false);
  // The buttons in a row from the right-hand corner, each with its name under it.
  h.pauseButton = &MakeButton(e, "PauseButton", hud.transform(), "II", {1, 1}, {-90, kButtonY},
                              kButtonSize, k.sprites.Get(SpriteBank::kButton), kNeutral, 48);
  h.controlSwitch = &MakeButton(e, "ControlSwitch", hud.transform(), "", {1, 1}, {-230, kButtonY},
                                kButtonSize, k.sprites.Get(SpriteBank::kButton), kNeutral);
  h.controlIcon = &MakeImage(e, "Icon", h.controlSwitch->transform(), Color::white(), {0.5f, 0.5f},
                             {0, 0}, {84, 84});
  h.controlIcon->sprite = k.sprites.Get(SpriteBank::kIconWheel);
  h.controlIcon->preserveAspect = true;
  h.controlIcon->raycastTarget = false;
  h.controlLabel = &MakeText(e, "Name", h.controlSwitch->transform(), "BUTTONS", 24, {0.5f, 0},
                             {0, -22}, {170, 34}, palette::kText);
  h.controlLabel->raycastTarget = false;
  // Placed 190 units from the control switch, against 140 between that and the pause button,
  // because the names below these two are 170 wide and would overlap at 140.
  h.cameraButton = &MakeButton(e, "CameraButton", hud.transform(), "VIEW", {1, 1}, {-420, kButtonY},
                               kButtonSize, k.sprites.Get(SpriteBank::kButton), kNeutral, 30);
  h.cameraLabel = &MakeText(e, "Name", h.cameraButton->transform(), "CHASE", 24, {0.5f, 0},
                            {0, -22}, {170, 34}, palette::kText);
  h.cameraLabel->raycastTarget = false;
  // The speedometer at the bottom, between the driving controls and above the advert band.
  h.speedometer = &k.Slot(hud.transform(), "Speedometer", {0.5f, 0}, {0, 190}, {260, 90});
  // Right-aligned so that the digits grow to the left: this box ends at x 40 and the unit's begins
  // at 45.
  h.speedText = &MakeText(e, "Speed", h.speedometer->transform(), "0", 52, {0.5f, 0.5f}, {-25, 0},
                          {130, 80}, palette::kText, TextAnchor::MiddleRight);
  h.speedText->bold = true;
  h.speedText->raycastTarget = false;
  MakeText(e, "Unit", h.speedometer->transform(), "km/h", 26, {0.5f, 0.5f}, {85, -8}, {80, 40},
           palette::kMuted, TextAnchor::MiddleLeft)
      .raycastTarget = false;
  h.speedometer->AddComponent<Speedometer>().reading = Ref<Text>(*h.speedText);
  // Short notices, just above the speedometer.
  auto& notice = MakeAnchored(e, "Notice", hud.transform(), {0.5f, 0}, {0, 280}, {560, 60});
  auto& noticeBack = notice.AddComponent<Image>();
  noticeBack.color = Color::rgb8(10, 14, 24, 190);
  noticeBack.raycastTarget = false;
  // Must stay a direct child of the notice object: HudFeedback shows and hides the text's parent.
  Text& noticeText = MakeText(e, "Text", notice.transform(), "", 36, {0.5f, 0.5f}, {0, 0},
                              {540, 56}, Color::rgb8(255, 214, 70));
  noticeText.raycastTarget = false;
  notice.SetActive(false);
  h.controls = &DrivingControls::Build(e, canvas, k.sprites.ControlsLook());

  // Messages and cut-aways.
  h.rewardPopup = &k.Panel(canvas.transform(), "RewardPopup", "Well driven!", {820, 420});
  // No field of GameplayHud points to this line, so a different amount has to be written here.
  k.Body(*h.rewardPopup, "+2,000 coins", {0, -40}, {740, 120});
  h.jobOffer = &k.Panel(canvas.transform(), "JobOffer", "", {900, 520});
  // Made here rather than by Panel, which returns no pointer to its title; `jobTitle` lets the
  // text be set later.
  h.jobTitle = &MakeText(e, "Title", h.jobOffer->transform().GetChild(0), "", 56, {0.5f, 1},
                         {0, -80}, {820, 90}, palette::kAccent);
  h.jobDescription = &k.Body(*h.jobOffer, "", {0, 20}, {820, 200});
  h.jobAccept = &k.Btn(*h.jobOffer, "AcceptButton", "ACCEPT", {0, 110}, kGo, {360, 120});

  // Panels.
  h.objectivePanel = &k.Panel(canvas.transform(), "ObjectivePanel", "Objective");
  h.objectiveText = &k.Body(*h.objectivePanel, "");
  h.objectiveOk = &k.Btn(*h.objectivePanel, "OKButton", "OK", {0, 110}, kGo, {360, 120});

  h.pausePanel = &k.Panel(canvas.transform(), "PausePanel", "Paused");
  h.resume = &k.Btn(*h.pausePanel, "ResumeButton", "RESUME", {0, 330}, kGo, {420, 120});
  h.pauseRestart = &k.Btn(*h.pausePanel, "RestartButton", "RESTART", {-170, 130}, kNeutral);
  h.pauseHome = &k.Btn(*h.pausePanel, "HomeButton", "HOME", {170, 130}, kNeutral);

  h.completePanel = &k.Panel(canvas.transform(), "CompletePanel", "Level complete");
  // The reward line between the title and NEXT.
  k.Body(*h.completePanel, "+500 coins", {0, 110}, {860, 100});
  h.next = &k.Btn(*h.completePanel, "NextButton", "NEXT", {0, 250}, kGo, {420, 120});
  h.completeRestart = &k.Btn(*h.completePanel, "RestartButton", "RESTART", {-170, 90}, kNeutral);
  h.completeHome = &k.Btn(*h.completePanel, "HomeButton", "HOME", {170, 90}, kNeutral);

  h.failedPanel = &k.Panel(canvas.transform(), "FailedPanel", "Level failed");
  k.Body(*h.failedPanel, "Stay out of the danger zones.");
  h.failedRestart = &k.Btn(*h.failedPanel, "RestartButton", "RESTART", {-170, 120}, kGo);
  h.failedHome = &k.Btn(*h.failedPanel, "HomeButton", "HOME", {170, 120}, kNeutral);

  h.timeUpPanel = &k.Panel(canvas.transform(), "TimeUpPanel", "Time up");
  k.Body(*h.timeUpPanel, "The clock ran out.");
  h.timeUpRestart = &k.Btn(*h.timeUpPanel, "RestartButton", "RESTART", {-170, 120}, kGo);
  h.timeUpHome = &k.Btn(*h.timeUpPanel, "HomeButton", "HOME", {170, 120}, kNeutral);

  h.exitDialog = &k.Panel(canvas.transform(), "ExitDialog", "Leave the drive?", {900, 480});
  // The default box would reach into both title and buttons on this 480-unit card; 150 high and 20
  // above the middle, it spans 185 to 335, between the buttons' top at 165 and the title's lower
  // edge at 350.
  k.Body(*h.exitDialog, "This drive ends; the coins you picked up are kept.", {0, 20}, {820, 150});
  h.exitYes = &k.Btn(*h.exitDialog, "YesButton", "YES", {-170, 110}, kStop);
  h.exitNo = &k.Btn(*h.exitDialog, "NoButton", "NO", {170, 110}, kGo);

  // The blackout covers everything, over the panels.
  h.blackout = &MakePanel(e, "Blackout", canvas.transform(), Color::black());
  // Must be off at the start: HudFeedback reads an offer that vanishes while the blackout is up as
  // a job taken. BuildMaps moves the blackout back to the end of the canvas after adding the full
  // map.
  h.blackout->SetActive(false);

  // The corner map and the full map.
  h.minimap = &BuildMaps(e, assets, h);

  // The chime, the counter's pop and the notices.
  h.feedback = &hud.AddComponent<HudFeedback>();
  h.feedback->checkpointsText = Ref<Text>(*h.checkpointsText);
  h.feedback->checkpointSlot = Ref<Transform>(h.checkpointSlot->transform());
  h.feedback->notice = Ref<Text>(noticeText);
  h.feedback->jobOffer = Ref<GameObject>(*h.jobOffer);
  h.feedback->blackout = Ref<GameObject>(*h.blackout);
  auto& chime = hud.AddComponent<AudioSource>();
  // The clip has to be set on the source, because HudFeedback passes the source's own clip to
  // PlayOneShot.
  chime.setClip(assets.sounds().Get(SoundBank::kCoin));
  // Otherwise the chime would sound as the screen appears, before a checkpoint is passed.
  chime.setPlayOnAwake(false);
  h.feedback->chime = Ref<AudioSource>(chime);
  return h;
}

}  // namespace kb::content
