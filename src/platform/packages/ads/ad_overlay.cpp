/*
 * Builds an advert as a tree of UI objects under a canvas and keeps handles to the parts that
 * change later. Banner makes a tappable strip; FullScreen makes either a video screen with a
 * countdown, progress bar and delayed skip button, or a still card with a close button. Both hang
 * everything under one root, which SetVisible and Remove act on. For a video, ShowProgress has to
 * be called with the elapsed time, since the overlay keeps no clock of its own and its skip button
 * unlocks only there.
 */
#include "platform/packages/ads/ad_overlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui.h"

namespace kb {
namespace {

constexpr int kUiLayer = 5;
constexpr Color kShade = Color::rgb8(8, 10, 16, 235);
constexpr Color kCard = Color::rgb8(250, 250, 252);
constexpr Color kInk = Color::rgb8(30, 32, 40);
constexpr Color kSkipWaiting = Color::rgb8(20, 20, 24, 200);
constexpr Color kBadge = Color::rgb8(255, 196, 0);

// Creates a fixed-size child on the UI layer. Callers here pass the same point as anchor and
// pivot, so a zero offset lines up that corner or edge with the parent's, and with {1, 1} a
// negative offset moves the rectangle inwards.
GameObject& Rect(Engine& e, const std::string& name, Transform& parent, Vector2 anchor,
                 Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject& go = e.CreateObject(name, &parent);
  go.setLayer(kUiLayer);
  auto& rt = go.AddComponent<RectTransform>();
  rt.SetAnchored(anchor, pos, size);
  rt.pivot = pivot;
  return go;
}

GameObject& Stretched(Engine& e, const std::string& name, Transform& parent) {
  GameObject& go = e.CreateObject(name, &parent);
  go.setLayer(kUiLayer);
  go.AddComponent<RectTransform>().StretchToParent();
  return go;
}

Text& Label(Engine& e, const std::string& name, Transform& parent, const std::string& text,
            int size, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, const Color& color,
            TextAnchor align, bool bold = false) {
  auto& t = Rect(e, name, parent, anchor, pivot, pos, box).AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  t.bold = bold;
  // Labels lie over buttons, so they must not take the press meant for the button beneath.
  t.raycastTarget = false;
  return t;
}

// Returns null when a dimension is not positive or the buffer length does not match. SetPixels32
// receives a bare pointer without a length, so this check is what ties the data to the texture
// size: 512 by 256 needs exactly 524,288 bytes.
std::shared_ptr<Sprite> PictureOf(const AdCreative& c) {
  if (c.pictureWidth <= 0 || c.pictureHeight <= 0 ||
      c.picture.size() != static_cast<size_t>(c.pictureWidth) * c.pictureHeight * 4)
    return nullptr;
  auto tex = std::make_shared<Texture2D>(c.pictureWidth, c.pictureHeight);
  tex->setName("Advert " + c.advertiser);
  tex->setMipmaps(false);
  tex->setFilterMode(FilterMode::Bilinear);
  tex->SetPixels32(c.picture.data());
  return std::make_shared<Sprite>(tex, "Advert " + c.advertiser);
}

Image& Picture(Engine& e, Transform& parent, const AdCreative& c, Vector2 anchor, Vector2 pivot,
               Vector2 pos, Vector2 size) {
  auto& img = Rect(e, "Picture", parent, anchor, pivot, pos, size).AddComponent<Image>();
  img.sprite = PictureOf(c);
  // Without a usable picture the image becomes a plain block in the advertiser's accent colour, so
  // the layout keeps its shape.
  img.color = img.sprite ? Color::white() : c.accent;
  img.raycastTarget = false;
  return img;
}

// The small "Ad" mark every advert carries.
void Badge(Engine& e, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 pos) {
  auto& mark = Rect(e, "AdBadge", parent, anchor, pivot, pos, {64, 34});
  auto& img = mark.AddComponent<Image>();
  img.color = kBadge;
  img.raycastTarget = false;
  Label(e, "Label", mark.transform(), "Ad", 24, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 34}, kInk,
        TextAnchor::MiddleCenter, true);
}

Vector2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value with no case above; a newly added position lands at the top centre
  // until it gets one.
  return {0.5f, 1};
}

}  // namespace

namespace {
// Rounds up, so 0.5 still reads as 1, and gives 0 for zero or negative time. The small tolerance
// absorbs float error in the time passed in: 9.00005 shows 9 rather than jumping to 10.
int WholeSecondsLeft(float seconds) {
  return seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-4f)) : 0;
}
}  // namespace

std::string VideoCountdownText(float secondsLeft) {
  return "Advert ends in " + std::to_string(WholeSecondsLeft(secondsLeft));
}

// Drops the number once the wait rounds to 0, so "Skip in 0" is never shown.
std::string VideoSkipText(float secondsToWait) {
  int s = WholeSecondsLeft(secondsToWait);
  return s > 0 ? "Skip in " + std::to_string(s) : "Skip";
}

AdOverlay AdOverlay::Banner(Engine& e, Transform& canvas, const AdCreative& c, AdPosition position,
                            AdSize size, std::function<void()> onTap) {
  AdOverlay o;
  const Vector2 anchor = AnchorOf(position);
  // The anchor doubles as the pivot, which keeps the strip inside the canvas edge or corner it is
  // attached to.
  GameObject& strip = Rect(e, "Banner", canvas, anchor, anchor, {0, 0}, {size.width, size.height});
  o.root_ = Ref<GameObject>(strip);
  // The strip's own image receives the taps: the picture, labels and badge on it all have
  // raycastTarget off.
  strip.AddComponent<Image>().color = c.background;
  auto& tap = strip.AddComponent<Button>();
  tap.onClick.AddListener(std::move(onTap));
  tap.navigable = false;  // the keys never open an advertiser's page by accident
  const float h = size.height;
  // A square as tall as the strip, at its left end. The text starts 20 units after it and stops 90
  // short of the right edge, leaving a gap of 16 before the badge, which takes the last 74. The
  // strip must be wider than its height plus 110 for the text to have any room.
  Picture(e, strip.transform(), c, {0, 0.5f}, {0, 0.5f}, {0, 0}, {h, h});
  // One line each, shrunk to fit the strip.
  Text& headline = Label(e, "Headline", strip.transform(), c.headline, static_cast<int>(h * 0.28f),
                         {0, 1}, {0, 1}, {h + 20, -10}, {size.width - h - 110, h * 0.5f},
                         Color::white(), TextAnchor::MiddleLeft, true);
  Text& advertiser = Label(e, "Advertiser", strip.transform(), c.advertiser,
                           static_cast<int>(h * 0.22f), {0, 0}, {0, 0}, {h + 20, 10},
                           {size.width - h - 110, h * 0.36f}, c.accent, TextAnchor::MiddleLeft);
  // Capping the fit at the starting size means text can shrink but not grow: on a strip 100 high
  // the headline ranges from 12 to 28 and the advertiser from 12 to 22.
  for (Text* t : {&headline, &advertiser}) {
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 12;
    t->maxSize = t->fontSize;
  }
  Badge(e, strip.transform(), {1, 1}, {1, 1}, {-10, -10});
  return o;
}

// Any kind other than Video gets the still card, which ignores skipAfter. The close callback is
// moved into exactly one button, because the video branch returns before the card is built.
AdOverlay AdOverlay::FullScreen(Engine& e, Transform& canvas, AdKind kind, const AdCreative& c,
                                std::function<void()> onClose, float skipAfter) {
  AdOverlay o;
  const bool video = kind == AdKind::Video;
  GameObject& screen = Stretched(e, video ? "Video" : "Interstitial", canvas);
  o.root_ = Ref<GameObject>(screen);
  // The shade takes every press, so nothing under the advert can be clicked.
  screen.AddComponent<Image>().color = video ? Color::black() : kShade;

  if (video) {
    // Between the headline and the countdown even on a 21:9 screen, whose canvas is the
    // lowest.
    Picture(e, screen.transform(), c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {1280, 640});
    Label(e, "Headline", screen.transform(), c.headline, 56, {0.5f, 0}, {0.5f, 0}, {0, 110},
          {1600, 80}, Color::white(), TextAnchor::MiddleCenter, true);
    o.countdown_ = Ref<Text>(Label(e, "Countdown", screen.transform(),
                                   VideoCountdownText(c.videoSeconds), 36, {1, 1}, {1, 1},
                                   {-40, -30}, {520, 60}, Color::white(), TextAnchor::MiddleRight));
    Badge(e, screen.transform(), {0, 1}, {0, 1}, {40, -40});
    auto& track =
        Rect(e, "ProgressTrack", screen.transform(), {0.5f, 0}, {0.5f, 0}, {0, 50}, {1600, 12});
    auto& trackImg = track.AddComponent<Image>();
    trackImg.color = Color::rgb8(70, 70, 70);
    trackImg.raycastTarget = false;
    // The bar has the same size as its track and is revealed from the left by its fill amount, so
    // progress needs no resizing.
    auto& bar =
        Rect(e, "Progress", track.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 12})
            .AddComponent<Image>();
    bar.color = c.accent;
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillOrigin = Image::Left;
    bar.setFillAmount(0);
    bar.raycastTarget = false;
    o.progress_ = Ref<Image>(bar);

    // Skip, as video adverts offer it: greyed with its wait counting down, then pressable.
    // It sits over the picture's lower right corner, clear of the headline.
    auto& skip = Rect(e, "Skip", screen.transform(), {1, 0}, {1, 0}, {-220, 250}, {300, 84});
    auto& skipFace = skip.AddComponent<Image>();
    skipFace.color = kSkipWaiting;
    o.skipFace_ = Ref<Image>(skipFace);
    auto& skipButton = skip.AddComponent<Button>();
    skipButton.onClick.AddListener(std::move(onClose));
    // Stays locked until ShowProgress sees the wait has passed.
    skipButton.setInteractable(false);
    o.skip_ = Ref<Button>(skipButton);
    o.skipAfter_ = skipAfter;
    o.skipLabel_ = Ref<Text>(Label(e, "Label", skip.transform(), VideoSkipText(skipAfter), 38,
                                   {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 84}, Color::white(),
                                   TextAnchor::MiddleCenter, true));
    // Must come after the handles and skipAfter_ are set. With a wait of zero or less, this first
    // call already unlocks the button.
    o.ShowProgress(0, c.videoSeconds);
    return o;
  }

  // The picture fills the top 600 of the card's 860 units, leaving 260 for text. Measured from the
  // bottom, the body takes 40 to 96, the headline 110 to 186 and the advertiser 190 to 240, so a
  // taller line would run into its neighbour.
  auto& card = Rect(e, "Card", screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 860});
  auto& cardImg = card.AddComponent<Image>();
  cardImg.color = kCard;
  Picture(e, card.transform(), c, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1200, 600});
  Badge(e, card.transform(), {0, 1}, {0, 1}, {20, -20});
  Label(e, "Advertiser", card.transform(), c.advertiser, 34, {0.5f, 0}, {0.5f, 0}, {0, 190},
        {1100, 50}, Color::rgb8(110, 115, 130), TextAnchor::MiddleCenter);
  Label(e, "Headline", card.transform(), c.headline, 54, {0.5f, 0}, {0.5f, 0}, {0, 110}, {1100, 76},
        kInk, TextAnchor::MiddleCenter, true);
  Label(e, "Body", card.transform(), c.body, 34, {0.5f, 0}, {0.5f, 0}, {0, 40}, {1100, 56}, kInk,
        TextAnchor::MiddleCenter);

  // A child of the screen rather than of the card, so it sits in the screen's corner. Unlike the
  // video's skip button, it can be pressed at once.
  auto& close = Rect(e, "Close", screen.transform(), {1, 1}, {1, 1}, {-36, -36}, {96, 96});
  close.AddComponent<Image>().color = Color::rgb8(255, 255, 255, 230);
  close.AddComponent<Button>().onClick.AddListener(std::move(onClose));
  Label(e, "Label", close.transform(), "X", 52, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96}, kInk,
        TextAnchor::MiddleCenter, true);
  return o;
}

void AdOverlay::SetVisible(bool visible) {
  if (GameObject* r = root_.get()) r->SetActive(visible);
}

void AdOverlay::ShowProgress(float elapsed, float length) {
  if (Text* t = countdown_.get()) t->text = VideoCountdownText(length - elapsed);
  // A length of zero counts as finished and shows a full bar, avoiding a division by zero.
  if (Image* p = progress_.get()) p->setFillAmount(length > 0 ? elapsed / length : 1.0f);
  if (Text* t = skipLabel_.get()) t->text = VideoSkipText(skipAfter_ - elapsed);
  // Uses the same tolerance as the label's rounding, so the button unlocks as the text turns to
  // "Skip". The change is one-way: a later call with a smaller elapsed time does not lock it
  // again.
  if (Button* b = skip_.get())
    if (!b->interactable() && elapsed + 1e-4f >= skipAfter_) {
      b->setInteractable(true);
      if (Image* face = skipFace_.get()) face->color = Color::white();
      if (Text* t = skipLabel_.get()) t->color = kInk;
    }
}

// Resetting the handle makes a second call do nothing, and root() returns null from then on.
void AdOverlay::Remove() {
  if (GameObject* r = root_.get()) r->engine().Destroy(r);
  root_.reset();
}

GameObject* AdOverlay::root() const {
  return root_.get();
}

// Returns a copy of the text on screen, or an empty string when there is no countdown.
std::string AdOverlay::countdownText() const {
  Text* t = countdown_.get();
  return t ? t->text : std::string();
}

}  // namespace kb
