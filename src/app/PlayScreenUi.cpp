#include "app/PlayScreenUi.h"

#include <cmath>
#include <functional>
#include <string>

#include "app/IdlePulse.h"
#include "art/SpritePainter.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoRound.h"
#include "gameplay/OffPool.h"
#include "gameplay/PoolObjectManager.h"
#include "screens/BtnClickPlaySound.h"
#include "screens/CanvasManager.h"
#include "screens/ItemSong.h"
#include "screens/LoadPersent.h"
#include "screens/UIGamePlayController.h"
#include "screens/starFxController.h"

using namespace Engine;
using Art::SpritePainter;
using Engine::UI::Button;
using Engine::UI::Canvas;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;

namespace {

// The layout is made for a portrait phone of 1080 × 1920 and scaled to the screen, halfway between
// matching its width and its height.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
// Seconds between two stars of the results' reveal: the three stars are up within a second and a half.
constexpr float kStarRevealDelay = 0.45f;
// How long a "+2" floats over the score.
constexpr float kPointTextLifetime = 0.8f;
constexpr int kNextSongSlots = 3;
// A previewing slot's disc turns like a record, a little faster to read as turning on a phone.
constexpr float kDiscTurnsPerSecond = 0.75f;

const Color kWhite = Color::white();
const Color kShade(0.0f, 0.0f, 0.0f, 0.55f);
const Color kGold(1.0f, 0.82f, 0.2f);
const Color kGreen(0.25f, 0.75f, 0.35f);
const Color kBlue(0.25f, 0.5f, 0.9f);
const Color kGrey(0.55f, 0.55f, 0.6f);

bool InDisc(float u, float v) {
    return u * u + v * v <= 0.9f;
}

// A round button with a play triangle.
bool InPlay(float u, float v) {
    bool triangle = u > -0.3f && u < 0.5f && std::fabs(v) < (0.5f - u) * 0.62f;
    return InDisc(u, v) && !triangle;
}

// A round button with a film frame: the start that asks for a video.
bool InVideo(float u, float v) {
    bool frame =
        std::fabs(u) < 0.5f && std::fabs(v) < 0.32f && !(std::fabs(u) < 0.38f && std::fabs(v) < 0.2f);
    return InDisc(u, v) && !frame;
}

bool InDiamond(float u, float v) {
    return std::fabs(u) + std::fabs(v) <= 0.9f;
}

// A control's action on the screen; nothing once the screen is gone.
std::function<void()> Call(UIGamePlayController& screen, void (UIGamePlayController::*action)()) {
    Ref<UIGamePlayController> target(screen);
    return [target, action] {
        if (target) (target.get()->*action)();
    };
}

// A slot's action, given the slot's object.
std::function<void()> CallWithSlot(UIGamePlayController& screen,
                                   void (UIGamePlayController::*action)(GameObject&), GameObject& slot) {
    Ref<UIGamePlayController> target(screen);
    Ref<GameObject> item(slot);
    return [target, action, item] {
        if (target && item) (target.get()->*action)(*item);
    };
}

struct Sprites {
    std::shared_ptr<Sprite> starLit = SpritePainter::Paint(64, kGold, SpritePainter::InStar);
    std::shared_ptr<Sprite> starUnlit = SpritePainter::Paint(64, kGrey, SpritePainter::InStar);
    std::shared_ptr<Sprite> play = SpritePainter::Paint(128, kGreen, InPlay);
    std::shared_ptr<Sprite> video = SpritePainter::Paint(128, kBlue, InVideo);
    std::shared_ptr<Sprite> diamond = SpritePainter::Paint(64, Color(0.4f, 0.9f, 1.0f), InDiamond);
    std::shared_ptr<Sprite> disc = SpritePainter::Paint(128, Color(0.15f, 0.15f, 0.2f), InDisc);
};

const Sprites& Art() {
    static const Sprites sprites;
    return sprites;
}

RectTransform& RectOf(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : object.AddComponent<RectTransform>();
}

// A node of the layout: anchored at `anchor` of its parent (0 to 1 each way), at `position` from
// there, `size` big.
GameObject& Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    auto& node = GameObject::Create(name, &parent.transform());
    RectTransform& rect = RectOf(node);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return node;
}

// A node over the whole of its parent.
GameObject& Stretched(const std::string& name, GameObject& parent) {
    auto& node = GameObject::Create(name, &parent.transform());
    RectTransform& rect = RectOf(node);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return node;
}

Image& Fill(GameObject& object, const Color& color, std::shared_ptr<Sprite> sprite = nullptr) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    return image;
}

Text& Label(GameObject& object, const std::string& text, int fontSize, const Color& color = kWhite) {
    auto& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

Text& LabelNode(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                const std::string& text, int fontSize, const Color& color = kWhite) {
    return Label(Node(name, parent, anchor, position, size), text, fontSize, color);
}

// A button that shrinks while pressed, with its caption (when given) drawn over its picture.
Button& MakeButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                   Vector2 size, const Color& color, const std::string& caption,
                   std::function<void()> onClick, std::shared_ptr<Sprite> sprite = nullptr) {
    auto& object = Node(name, parent, anchor, position, size);
    Fill(object, color, std::move(sprite));
    auto& button = object.AddComponent<Button>();
    if (onClick) button.onClick().AddListener(std::move(onClick));
    object.AddComponent<BtnClickPlaySound>();
    if (!caption.empty()) Label(Stretched("Caption", object), caption, 48);
    return button;
}

// The "Point" state of a counter: a short swell each time the number changes.
void AddPointPulse(GameObject& counter) {
    auto clip = std::make_shared<AnimationClip>("Point");
    AnimationCurve swell({Keyframe(0.0f, 1.0f), Keyframe(0.1f, 1.35f), Keyframe(0.25f, 1.0f)});
    clip->SetCurve("", "localScale.x", swell);
    clip->SetCurve("", "localScale.y", swell);
    auto controller = std::make_shared<AnimatorController>("Counter");
    controller->AddState("Still");
    controller->AddState("Point", clip);
    counter.AddComponent<Animator>().SetRuntimeAnimatorController(controller);
}

// Three star images side by side under `group`, unlit.
void AddStars(GameObject& group, float spacing, float size, const std::string& prefix) {
    for (int k = 0; k < 3; ++k)
        Fill(Node(prefix + std::to_string(k), group, {0.5f, 0.5f}, {(k - 1) * spacing, 0.0f}, {size, size}),
             kWhite, Art().starUnlit)
            .SetRaycastTarget(false);
}

// The floating "+2" of the pool: its first child carries the text; it hides itself after a moment.
std::shared_ptr<Template> PointText() {
    return std::make_shared<Template>(Template{"txtPoint", [](GameObject& root) {
                                                   root.SetTag("txtPoint");
                                                   RectOf(root).SetSizeDelta({240.0f, 90.0f});
                                                   Label(Stretched("Text", root), "+2", 64, kGold);
                                                   root.AddComponent<OffPool>().time = kPointTextLifetime;
                                               }});
}

std::shared_ptr<Template> DiamondIcon() {
    return std::make_shared<Template>(Template{"DiamondIcon", [](GameObject& root) {
                                                   RectOf(root).SetSizeDelta({72.0f, 72.0f});
                                                   Fill(root, kWhite, Art().diamond).SetRaycastTarget(false);
                                               }});
}

void BuildHud(UIGamePlayController& screen, GameObject& canvas) {
    auto& hud = Stretched("Hud", canvas);
    auto& score = LabelNode("TextScore", hud, {0.5f, 1.0f}, {0.0f, -170.0f}, {500.0f, 160.0f}, "0", 120);
    AddPointPulse(score.gameObject());
    screen.TextScore = score;

    auto& diamonds = Node("Diamonds", hud, {1.0f, 1.0f}, {-170.0f, -90.0f}, {260.0f, 90.0f});
    auto& icon = Node("posDiamondUI", diamonds, {0.0f, 0.5f}, {45.0f, 0.0f}, {72.0f, 72.0f});
    Fill(icon, kWhite, Art().diamond).SetRaycastTarget(false);
    screen.posDiamondUI = icon;
    auto& count = LabelNode("txtDiamond", diamonds, {0.0f, 0.5f}, {170.0f, 0.0f}, {160.0f, 90.0f}, "0", 64);
    AddPointPulse(count.gameObject());
    screen.txtDiamond = count;
    screen.ObDiamond = DiamondIcon();

    MakeButton("btnPause", hud, {0.0f, 1.0f}, {100.0f, -100.0f}, {120.0f, 120.0f}, kShade, "II",
               Call(screen, &UIGamePlayController::btnPauseGameClick));
    // Switches the scenery between its two colour themes.
    MakeButton("btnTheme", hud, {0.0f, 1.0f}, {100.0f, -240.0f}, {120.0f, 120.0f}, kShade, "T", [] {
        if (auto* themes = CanvasManager::Instance()) themes->ChangeThemeButton();
    });

    // The pool's floating score texts rise from just under the score.
    auto& points = Node("PointTexts", hud, {0.5f, 1.0f}, {0.0f, -300.0f}, {10.0f, 10.0f});
    // The pool is not registered before the scene's objects wake: find it.
    if (auto* pool = FindObjectOfType<PoolObjectManager>())
        for (PoolObjectItem& item : pool->listPoolItem)
            if (item.tagOfObject == "txtPoint") {
                item.mainObjectPreb = PointText();
                item.parent = points.transform();
            }
}

// A tap anywhere on a panel with a big caption.
GameObject& TapPanel(const std::string& name, GameObject& canvas, const std::string& caption,
                     std::function<void()> onTap) {
    auto& panel = Stretched(name, canvas);
    Fill(panel, Color(0.0f, 0.0f, 0.0f, 0.15f));
    panel.AddComponent<Button>().onClick().AddListener(std::move(onTap));
    LabelNode("Caption", panel, {0.5f, 0.35f}, {0.0f, 0.0f}, {1000.0f, 160.0f}, caption, 80);
    return panel;
}

void BuildContinueOffer(UIGamePlayController& screen, GameObject& canvas) {
    auto& offer = Stretched("PanelContinue", canvas);
    Fill(offer, kShade);
    LabelNode("Title", offer, {0.5f, 0.75f}, {0.0f, 0.0f}, {1000.0f, 140.0f}, "CONTINUE?", 96);

    auto& bar = Node("ProgressBar", offer, {0.5f, 0.62f}, {0.0f, 0.0f}, {800.0f, 48.0f});
    Fill(bar, Color(1.0f, 1.0f, 1.0f, 0.25f)).SetRaycastTarget(false);
    auto& fill = Fill(Stretched("imgLoadPersent", bar), kGold);
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    screen.imgLoadPersent_AD = fill;

    auto& progress = offer.AddComponent<LoadPersent>();
    progress.checkPanelReplay = false;
    progress.txtPersent =
        LabelNode("txtPersent", offer, {0.5f, 0.57f}, {0.0f, 0.0f}, {800.0f, 80.0f}, "", 56);
    auto& stars = Node("groupPoint", offer, {0.5f, 0.67f}, {0.0f, 0.0f}, {400.0f, 110.0f});
    AddStars(stars, 130.0f, 100.0f, "Star");
    progress.groupPoint = stars;
    progress.spStarLoad = Art().starLit;
    progress.spStarNoLoad = Art().starUnlit;

    auto& cont = MakeButton("btnContinue", offer, {0.5f, 0.42f}, {0.0f, 0.0f}, {560.0f, 180.0f}, kGreen,
                            "CONTINUE", Call(screen, &UIGamePlayController::btnContinueClick));
    AddIdlePulse(cont.gameObject());
    auto& nothanks = MakeButton("btnNothank", offer, {0.5f, 0.3f}, {0.0f, 0.0f}, {420.0f, 110.0f}, kShade,
                                "NO, THANKS", Call(screen, &UIGamePlayController::btnNothankClick));
    screen.btnNothank_AD = nothanks.gameObject();
    screen.panelContinue_AD = offer;
    offer.SetActive(false);
}

// A next-song slot: the disc previews the song, the button starts it.
GameObject& BuildSlot(UIGamePlayController& screen, GameObject& results, int k) {
    auto& slot = Node("itemSongNew" + std::to_string(k), results, {0.5f, 0.38f}, {0.0f, -220.0f * k},
                      {960.0f, 190.0f});
    Fill(slot, Color(1.0f, 1.0f, 1.0f, 0.12f)).SetRaycastTarget(false);
    auto& item = slot.AddComponent<ItemSong>();
    item.btnPlayMusic = MakeButton(
        "btnViewNewSong" + std::to_string(k), slot, {0.0f, 0.5f}, {110.0f, 0.0f}, {150.0f, 150.0f}, kWhite,
        "", CallWithSlot(screen, &UIGamePlayController::btnViewNewSongClick, slot), Art().disc);
    item.btnPlayMusic->gameObject().AddComponent<AutoRound>().speed = kDiscTurnsPerSecond * 360.0f;
    item.btnPlayGame = MakeButton(
        "btnPlayNewSong" + std::to_string(k), slot, {1.0f, 0.5f}, {-110.0f, 0.0f}, {128.0f, 128.0f}, kWhite,
        "", CallWithSlot(screen, &UIGamePlayController::btnPlayNewSongClick, slot), Art().play);
    item.txtName = LabelNode("txtName", slot, {0.5f, 0.5f}, {-40.0f, 30.0f}, {560.0f, 80.0f}, "", 52);
    auto& stars = Node("rank", slot, {0.5f, 0.5f}, {-40.0f, -45.0f}, {300.0f, 70.0f});
    AddStars(stars, 80.0f, 64.0f, "rank");
    for (int s = 0; s < 3; ++s)
        item.rank.push_back(stars.transform().GetChild(s).gameObject().GetComponent<Image>());
    return slot;
}

void BuildResults(UIGamePlayController& screen, GameObject& canvas) {
    auto& results = Stretched("PanelReplay", canvas);
    Fill(results, Color(0.05f, 0.05f, 0.12f, 0.85f));
    screen.txtNameSong_AD =
        LabelNode("txtNameSong", results, {0.5f, 0.85f}, {0.0f, 0.0f}, {1000.0f, 120.0f}, "", 80);
    screen.txtScore_AD =
        LabelNode("txtScore", results, {0.5f, 0.77f}, {0.0f, 0.0f}, {800.0f, 140.0f}, "0", 120, kGold);

    auto& progress = results.AddComponent<LoadPersent>();
    progress.checkPanelReplay = true;
    progress.txtPersent =
        LabelNode("txtPersent", results, {0.5f, 0.6f}, {0.0f, 0.0f}, {800.0f, 80.0f}, "", 56);
    progress.spStarLoad = Art().starLit;
    progress.spStarNoLoad = Art().starUnlit;
    // The unlit stars, and over them the lit ones the reveal shows one by one.
    auto& unlit = Node("StarsUnlit", results, {0.5f, 0.68f}, {0.0f, 0.0f}, {500.0f, 150.0f});
    AddStars(unlit, 160.0f, 140.0f, "Star");
    auto& reveal = Node("starEff", results, {0.5f, 0.68f}, {0.0f, 0.0f}, {500.0f, 150.0f});
    auto& fx = reveal.AddComponent<starFxController>();
    fx.delay = kStarRevealDelay;
    for (int k = 0; k < 3; ++k) {
        auto& star = Node("StarFx" + std::to_string(k), reveal, {0.5f, 0.5f}, {(k - 1) * 160.0f, 0.0f},
                          {140.0f, 140.0f});
        Fill(star, kWhite, Art().starLit).SetRaycastTarget(false);
        fx.starFX[static_cast<std::size_t>(k)] = star;
    }
    progress.starEff = reveal;

    MakeButton("btnReplay", results, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 140.0f}, kGreen, "REPLAY",
               Call(screen, &UIGamePlayController::btnRePlayClick));
    MakeButton("btnHome", results, {0.5f, 0.5f}, {-330.0f, 0.0f}, {240.0f, 140.0f}, kBlue, "HOME",
               Call(screen, &UIGamePlayController::btnHomeClick));
    MakeButton("btnShare", results, {0.5f, 0.5f}, {330.0f, 0.0f}, {240.0f, 140.0f}, kBlue, "SHARE",
               Call(screen, &UIGamePlayController::btnShareClick));
    for (int k = 0; k < kNextSongSlots; ++k) screen.itemSongNew_AD.push_back(BuildSlot(screen, results, k));
    screen.spRank = Art().starLit;
    screen.spNoRank = Art().starUnlit;
    screen.spPlayGame = Art().play;
    screen.spRewarAD = Art().video;
    screen.panelReplay_AD = results;
    results.SetActive(false);
}

}  // namespace

void BuildPlayScreen() {
    auto& canvas = GameObject::Create("CanvasGamePlay");
    auto& root = canvas.AddComponent<Canvas>();
    root.SetSortingOrder(10);
    auto& scaler = canvas.AddComponent<UI::CanvasScaler>();
    scaler.SetUiScaleMode(UI::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({kReferenceWidth, kReferenceHeight});
    scaler.SetMatchWidthOrHeight(0.5f);
    canvas.SetActive(false);  // the screen switches it on before the first frame

    auto& screen = GameObject::Create("UIGamePlayController").AddComponent<UIGamePlayController>();
    screen.canvas_AD = canvas;
    screen.canvasScaler = root;
    BuildHud(screen, canvas);
    screen._startPanel =
        TapPanel("PanelStart", canvas, "TAP TO START", Call(screen, &UIGamePlayController::PanelStart_Click));
    auto& resume = TapPanel("PanelResume", canvas, "TAP TO RESUME",
                            Call(screen, &UIGamePlayController::PanelContinue_Click));
    resume.SetActive(false);
    screen._continuePanel = resume;
    BuildContinueOffer(screen, canvas);
    BuildResults(screen, canvas);
}
