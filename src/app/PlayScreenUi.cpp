/*
 * Builds the play screen's canvas in code and wires it to a UIGamePlayController that lives on an
 * object of its own. Each builder makes one part (counters, tap panels, continue offer, results,
 * pause menu) and stores the nodes the controller needs in its fields. Taps travel back through
 * callbacks that hold Refs and check them before use. The order in BuildPlayScreen matters: the
 * pause menu's blockers and the HudCover's panels are copied from fields that the earlier builders
 * fill. Nodes that differ between portrait and landscape are registered with one shared
 * OrientedLayout.
 */
#include "app/PlayScreenUi.h"

#include <functional>
#include <string>

#include "app/IdlePulse.h"
#include "app/KeySteering.h"
#include "app/OrientedLayout.h"
#include "app/PauseMenu.h"
#include "app/PlayScreenArt.h"
#include "app/PlayScreenParts.h"
#include "app/ResultsShare.h"
#include "app/SettingsPanel.h"
#include "app/UiNodes.h"
#include "art/SpritePainter.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Keyframe.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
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
#include "screens/CanvasManager.h"
#include "screens/ItemSong.h"
#include "screens/LoadPersent.h"
#include "screens/UIGamePlayController.h"
#include "screens/starFxController.h"

using namespace Engine;
using namespace UiNodes;
using Engine::UI::Button;
using Engine::UI::Canvas;
using Engine::UI::Image;
using Engine::UI::Text;
using Placement = OrientedLayout::Placement;

namespace {

// Seconds between two stars of the results' reveal: the three stars are up within a second and a half.
constexpr float kStarRevealDelay = 0.45f;
// How long a "+2" floats over the score.
constexpr float kPointTextLifetime = 0.8f;
// The slot positions in BuildSlot are worked out from the index, so a larger count carries the
// column further down in both orientations.
constexpr int kNextSongSlots = 3;
// A previewing slot's disc turns like a record, a little faster to read as turning on a phone.
constexpr float kDiscTurnsPerSecond = 0.75f;

// These are references, not copies: the colours are defined in another source file, whose statics
// may be initialised after this one's. Binding a reference needs no value yet, whereas a copy
// could be taken too early.
const Color& kWhite = PlayScreenArt::kWhite;
const Color& kShade = PlayScreenArt::kShade;
const Color& kGold = PlayScreenArt::kGold;
const Color& kGreen = PlayScreenArt::kGreen;
const Color& kBlue = PlayScreenArt::kBlue;

// Call this from functions only, not from a namespace-scope initialiser: the first call paints the
// pictures and reads the colours, which must be initialised by then.
const PlayScreenArt& Art() {
    return PlayScreenArt::Get();
}

// A control's action on the screen; nothing once the screen is gone.
std::function<void()> Call(UIGamePlayController& screen, void (UIGamePlayController::*action)()) {
    // The callback outlives this function, so it captures the Ref and the member pointer by value.
    // The Ref is tested at each tap, not just when the button is built.
    Ref<UIGamePlayController> target(screen);
    return [target, action] {
        if (target) (target.get()->*action)();
    };
}

// A slot's action, given the slot's object.
std::function<void()> CallWithSlot(UIGamePlayController& screen,
                                   void (UIGamePlayController::*action)(GameObject&), GameObject& slot) {
    // Both Refs must still be alive at the tap, because the action takes the slot by reference and
    // there would be nothing to pass for a destroyed one.
    Ref<UIGamePlayController> target(screen);
    Ref<GameObject> item(slot);
    return [target, action, item] {
        if (target && item) (target.get()->*action)(*item);
    };
}

// A placement about the middle of the canvas.
Placement Mid(float x, float y) {
    return {{0.5f, 0.5f}, {x, y}};
}

// The "Point" state of a counter: a short swell each time the number changes.
void AddPointPulse(GameObject& counter) {
    // The scale goes from 1 to 1.35 in 0.1 s and is back at 1 after 0.25 s, so the counter ends at
    // its normal size. Width and height share one curve, which keeps the digits in proportion.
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
    // Subtracting 1 from k centres the row on the group: a spacing of 130 gives x -130, 0 and 130.
    // The children are added from left to right, and BuildSlot relies on that order when it
    // collects them by index.
    for (int k = 0; k < 3; ++k)
        Fill(Node(prefix + std::to_string(k), group, {0.5f, 0.5f}, {(k - 1) * spacing, 0.0f}, {size, size}),
             kWhite, Art().starUnlit)
            .SetRaycastTarget(false);
}

// The floating "+2" of the pool: its first child carries the text; it hides itself after a moment.
std::shared_ptr<Template> PointText() {
    // The lambda is the recipe for one text and works on whatever root it is given. The tag it
    // sets is the same one BuildHud looks for in the pool's list, so the two strings must change
    // together.
    return std::make_shared<Template>(Template{"txtPoint", [](GameObject& root) {
                                                   root.SetTag("txtPoint");
                                                   RectOf(root).SetSizeDelta({240.0f, 90.0f});
                                                   Label(Stretched("Text", root), "+2", 64, kGold);
                                                   root.AddComponent<OffPool>().time = kPointTextLifetime;
                                               }});
}

// It has the same picture and the same 72 by 72 size as the icon beside the diamond count, so the
// two match on screen.
std::shared_ptr<Template> DiamondIcon() {
    return std::make_shared<Template>(Template{"DiamondIcon", [](GameObject& root) {
                                                   RectOf(root).SetSizeDelta({72.0f, 72.0f});
                                                   Fill(root, kWhite, Art().diamond).SetRaycastTarget(false);
                                               }});
}

// The "drag to steer" guidance, and on a PC's landscape window the keys too, until the player steers.
class SteerHintText : public MonoBehaviour {
public:
    // The wording is chosen again every frame, so it follows a window that changes between
    // portrait and landscape while the hint is showing.
    void Update() override {
        if (auto* text = GetComponent<Text>())
            text->SetText(OrientedLayout::Landscape() ? "DRAG, OR ARROWS / A D, TO STEER" : "DRAG TO STEER");
    }
};

// Whatever is created under `hud` disappears when HudCover switches the hud off; what must stay
// independent of that goes under `canvas`, as the floating score texts do.
void BuildHud(UIGamePlayController& screen, PauseMenu& pause, GameObject& canvas, GameObject& hud) {
    // The score sits in the top-left corner beside the pause button, clear of the road and the boss ahead.
    auto& score = LabelNode("TextScore", hud, {0.0f, 1.0f}, {420.0f, -100.0f}, {400.0f, 150.0f}, "0", 110);
    AddPointPulse(score.gameObject());
    screen.TextScore = score;

    auto& diamonds = Node("Diamonds", hud, {1.0f, 1.0f}, {-170.0f, -100.0f}, {260.0f, 90.0f});
    auto& icon = Node("posDiamondUI", diamonds, {0.0f, 0.5f}, {45.0f, 0.0f}, {72.0f, 72.0f});
    Fill(icon, kWhite, Art().diamond).SetRaycastTarget(false);
    // The screen receives the icon's node here and, below, the count and a template of the same
    // diamond picture.
    screen.posDiamondUI = icon;
    auto& count = LabelNode("txtDiamond", diamonds, {0.0f, 0.5f}, {170.0f, 0.0f}, {160.0f, 90.0f}, "0", 64);
    AddPointPulse(count.gameObject());
    screen.txtDiamond = count;
    screen.ObDiamond = DiamondIcon();

    // The Ref is captured by value, so a tap after the menu has been destroyed does nothing.
    Ref<PauseMenu> menu(pause);
    auto& pauseButton =
        MakeButton("btnPause", hud, {0.0f, 1.0f}, {100.0f, -100.0f}, {120.0f, 120.0f}, kShade, "", [menu] {
            if (menu) menu->Open();
        });
    Fill(Node("Icon", pauseButton.gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}), kWhite,
         Art().pause)
        .SetRaycastTarget(false);
    // Switches the scenery between its two colour themes.
    auto& theme =
        MakeButton("btnTheme", hud, {0.0f, 1.0f}, {100.0f, -240.0f}, {120.0f, 120.0f}, kShade, "", [] {
            // The manager is looked up at the tap and not stored, so the button can be built
            // before one exists; without one the tap has no effect.
            if (auto* themes = CanvasManager::Instance()) themes->ChangeThemeButton();
        });
    Fill(Node("Icon", theme.gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}), kWhite, Art().theme)
        .SetRaycastTarget(false);

    auto& hint = LabelNode("SteerHint", hud, {0.5f, 0.0f}, {0.0f, 170.0f}, {1000.0f, 90.0f}, "", 44);
    // The label starts empty because SteerHintText writes its text on each Update.
    hint.gameObject().AddComponent<SteerHintText>();
    hint.gameObject().AddComponent<SteerHint>();

    // The pool's floating score texts rise from just under the score.
    auto& points = Node("PointTexts", canvas, {0.0f, 1.0f}, {420.0f, -230.0f}, {10.0f, 10.0f});
    // The node shares the score's x of 420 and sits 130 units below the score's y of -100. The
    // stack moves the children relative to this point, so shifting the node shifts all the
    // floating texts at once.
    points.AddComponent<PointTextStack>();
    // The pool is not registered before the scene's objects wake: find it.
    if (auto* pool = FindObjectOfType<PoolObjectManager>())
        for (PoolObjectItem& item : pool->listPoolItem)
            if (item.tagOfObject == "txtPoint") {
                // Items are matched by tag, so their place in the pool's list does not matter.
                // Template and parent are set together: the texts are UI nodes and belong under
                // the canvas. If the scene has no pool, this step is skipped.
                item.mainObjectPreb = PointText();
                item.parent = points.transform();
            }
}

// A tap anywhere on a panel with a big caption, over the sky, clear of the ball.
GameObject& TapPanel(const std::string& name, GameObject& canvas, const std::string& caption,
                     std::function<void()> onTap) {
    // The nearly clear fill covers the whole canvas and, unlike the decorative pictures, keeps its
    // raycast target setting, since it is the surface that takes the tap. At an alpha of 0.15 the
    // scene stays visible behind it.
    auto& panel = Stretched(name, canvas);
    Fill(panel, Color(0.0f, 0.0f, 0.0f, 0.15f));
    panel.AddComponent<Button>().onClick().AddListener(std::move(onTap));
    LabelNode("Caption", panel, {0.5f, 0.5f}, {0.0f, 260.0f}, {1000.0f, 160.0f}, caption, 88);
    return panel;
}

// The offer is split between two users: the screen gets the bar's fill, the refusal button and the
// panel itself, while the LoadPersent component gets the percentage text and the stars.
void BuildContinueOffer(UIGamePlayController& screen, GameObject& canvas) {
    auto& offer = Stretched("PanelContinue", canvas);
    Fill(offer, kShade);
    // One column about the middle: it fits the height of a landscape window and of a phone alike.
    LabelNode("Title", offer, {0.5f, 0.5f}, {0.0f, 400.0f}, {1000.0f, 140.0f}, "CONTINUE?", 96);
    auto& stars = Node("groupPoint", offer, {0.5f, 0.5f}, {0.0f, 250.0f}, {400.0f, 110.0f});
    AddStars(stars, 130.0f, 100.0f, "Star");

    auto& bar = Node("ProgressBar", offer, {0.5f, 0.5f}, {0.0f, 140.0f}, {800.0f, 48.0f});
    Fill(bar, Color(1.0f, 1.0f, 1.0f, 0.25f)).SetRaycastTarget(false);
    // A filled image shows only the share given by its fill amount: 0 hides it, and 0.5 would
    // cover 400 of the bar's 800 units. It is stretched over the bar, so resizing the bar is
    // enough to resize both.
    auto& fill = Fill(Stretched("imgLoadPersent", bar), kGold);
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    fill.SetFillOrigin(0);
    fill.SetFillAmount(0.0f);
    fill.SetRaycastTarget(false);
    screen.imgLoadPersent_AD = fill;

    auto& progress = offer.AddComponent<LoadPersent>();
    // The same component serves both panels, and this flag tells them apart: false here, true in
    // BuildResults. Here it is given the star group, there the star reveal.
    progress.checkPanelReplay = false;
    progress.txtPersent =
        LabelNode("txtPersent", offer, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 80.0f}, "", 56);
    progress.groupPoint = stars;
    progress.spStarLoad = Art().starLit;
    progress.spStarNoLoad = Art().starUnlit;

    auto& cont = MakeButton("btnContinue", offer, {0.5f, 0.5f}, {0.0f, -120.0f}, {560.0f, 180.0f}, kGreen,
                            "CONTINUE", Call(screen, &UIGamePlayController::btnContinueClick), nullptr, 64);
    AddIdlePulse(cont.gameObject());
    auto& nothanks =
        MakeButton("btnNothank", offer, {0.5f, 0.5f}, {0.0f, -330.0f}, {420.0f, 110.0f}, kShade, "NO, THANKS",
                   Call(screen, &UIGamePlayController::btnNothankClick), nullptr, 44);
    screen.btnNothank_AD = nothanks.gameObject();
    screen.panelContinue_AD = offer;
    // The panel starts switched off; the screen holds it in panelContinue_AD.
    offer.SetActive(false);
}

// A next-song slot: the disc previews the song, the button starts it.
GameObject& BuildSlot(UIGamePlayController& screen, GameObject& results, OrientedLayout& layout, int k) {
    // The zero position is only a starting value, as the layout receives both real ones. Slots 0,
    // 1 and 2 go to y -60, -280 and -500 in portrait and to 230, 0 and -230 in landscape. With a
    // height of 190 that leaves gaps of 30 and 40.
    auto& slot =
        Node("itemSongNew" + std::to_string(k), results, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 190.0f});
    // Under the header on a phone; the right-hand column on a PC.
    layout.Place(slot, Mid(0.0f, -60.0f - 220.0f * k), Mid(480.0f, 230.0f - 230.0f * k));
    Fill(slot, Color(1.0f, 1.0f, 1.0f, 0.12f)).SetRaycastTarget(false);
    auto& item = slot.AddComponent<ItemSong>();
    item.btnPlayMusic = MakeButton(
        "btnViewNewSong" + std::to_string(k), slot, {0.0f, 0.5f}, {110.0f, 0.0f}, {150.0f, 150.0f}, kWhite,
        "", CallWithSlot(screen, &UIGamePlayController::btnViewNewSongClick, slot), Art().disc);
    // 0.75 turns a second times 360 gives a speed of 270 degrees a second.
    item.btnPlayMusic->gameObject().AddComponent<AutoRound>().speed = kDiscTurnsPerSecond * 360.0f;
    item.btnPlayGame = MakeButton(
        "btnPlayNewSong" + std::to_string(k), slot, {1.0f, 0.5f}, {-110.0f, 0.0f}, {128.0f, 128.0f}, kWhite,
        "", CallWithSlot(screen, &UIGamePlayController::btnPlayNewSongClick, slot), Art().play);
    item.txtName = LabelNode("txtName", slot, {0.5f, 0.5f}, {-20.0f, 30.0f}, {460.0f, 80.0f}, "", 48);
    auto& stars = Node("rank", slot, {0.5f, 0.5f}, {-20.0f, -45.0f}, {300.0f, 70.0f});
    AddStars(stars, 80.0f, 64.0f, "rank");
    // The star images are fetched by child index, so `rank` must have no other children in front
    // of them. The list then runs from left to right.
    for (int s = 0; s < 3; ++s)
        item.rank.push_back(stars.transform().GetChild(s).gameObject().GetComponent<Image>());
    return slot;
}

void BuildResults(UIGamePlayController& screen, GameObject& canvas, OrientedLayout& layout) {
    auto& results = Stretched("PanelReplay", canvas);
    Fill(results, Color(0.05f, 0.05f, 0.12f, 0.92f));
    // The header: one column above the slots on a phone, the left-hand column on a PC.
    auto header = [&](GameObject& node, float portraitY, float landscapeY) {
        // Portrait centres the node at x 0, landscape at x -460, while the slots go to x 480. For
        // nodes 900 wide the two landscape columns span -910 to -10 and 30 to 930, so they stay
        // clear of each other.
        layout.Place(node, Mid(0.0f, portraitY), Mid(-460.0f, landscapeY));
    };
    screen.txtNameSong_AD = LabelNode("txtNameSong", results, {0.5f, 0.5f}, {}, {900.0f, 120.0f}, "", 80);
    header(screen.txtNameSong_AD->gameObject(), 780.0f, 400.0f);
    screen.txtScore_AD = LabelNode("txtScore", results, {0.5f, 0.5f}, {}, {800.0f, 140.0f}, "0", 120, kGold);
    header(screen.txtScore_AD->gameObject(), 650.0f, 270.0f);
    auto& best = LabelNode("txtBest", results, {0.5f, 0.5f}, {}, {800.0f, 70.0f}, "", 48);
    // The label is left blank because the component writes the score whenever it is enabled, which
    // picks up a new best without the screen's help.
    best.gameObject().AddComponent<BestScoreLabel>();
    header(best.gameObject(), 540.0f, 162.0f);

    auto& progress = results.AddComponent<LoadPersent>();
    progress.checkPanelReplay = true;
    progress.txtPersent = LabelNode("txtPersent", results, {0.5f, 0.5f}, {}, {800.0f, 80.0f}, "", 56);
    header(progress.txtPersent->gameObject(), 300.0f, -70.0f);
    progress.spStarLoad = Art().starLit;
    progress.spStarNoLoad = Art().starUnlit;
    // The unlit stars, and over them the lit ones the reveal shows one by one.
    auto& unlit = Node("StarsUnlit", results, {0.5f, 0.5f}, {}, {500.0f, 150.0f});
    // The spacing of 160, the size of 140 and the header position must equal those of the lit
    // stars below, or the lit ones will not cover these exactly.
    AddStars(unlit, 160.0f, 140.0f, "Star");
    header(unlit, 420.0f, 50.0f);
    auto& reveal = Node("starEff", results, {0.5f, 0.5f}, {}, {500.0f, 150.0f});
    header(reveal, 420.0f, 50.0f);
    auto& fx = reveal.AddComponent<starFxController>();
    fx.delay = kStarRevealDelay;
    for (int k = 0; k < 3; ++k) {
        auto& star = Node("StarFx" + std::to_string(k), reveal, {0.5f, 0.5f}, {(k - 1) * 160.0f, 0.0f},
                          {140.0f, 140.0f});
        Fill(star, kWhite, Art().starLit).SetRaycastTarget(false);
        // The index runs from left to right, in step with the x position computed above.
        fx.starFX[static_cast<std::size_t>(k)] = star;
    }
    progress.starEff = reveal;

    auto& buttons = Node("Buttons", results, {0.5f, 0.5f}, {}, {900.0f, 140.0f});
    // The three buttons are placed relative to this row, so one placement moves them together.
    // They span -450 to -210, -180 to 180 and 210 to 450, which fills the 900 units with gaps of
    // 30.
    header(buttons, 180.0f, -220.0f);
    MakeButton("btnReplay", buttons, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 140.0f}, kGreen, "REPLAY",
               Call(screen, &UIGamePlayController::btnRePlayClick));
    MakeButton("btnHome", buttons, {0.5f, 0.5f}, {-330.0f, 0.0f}, {240.0f, 140.0f}, kBlue, "HOME",
               Call(screen, &UIGamePlayController::btnHomeClick));
    // Share saves the results picture and says where, on the line under the header.
    Ref<Text> shared = LabelNode("txtShared", results, {0.5f, 0.5f}, {}, {900.0f, 60.0f}, "", 30);
    // In portrait this line has little room: it spans 42 to 102, between the buttons' lower edge
    // at 110 and the first slot's upper edge at 35.
    header(shared->gameObject(), 72.0f, -340.0f);
    auto share = Call(screen, &UIGamePlayController::btnShareClick);
    MakeButton("btnShare", buttons, {0.5f, 0.5f}, {330.0f, 0.0f}, {240.0f, 140.0f}, kBlue, "SHARE",
               [share, shared] {
                   // The screen's own share action runs before the picture is made. Both captures
                   // are copies, since the tap comes after this function has returned.
                   share();
                   ShareResultsPicture(shared);
               });
    for (int k = 0; k < kNextSongSlots; ++k)
        screen.itemSongNew_AD.push_back(BuildSlot(screen, results, layout, k));
    // The slots were built with unlit stars and the play picture; the screen also holds these four
    // pictures for its own use.
    screen.spRank = Art().starLit;
    screen.spNoRank = Art().starUnlit;
    screen.spPlayGame = Art().play;
    screen.spRewarAD = Art().video;
    screen.panelReplay_AD = results;
    results.SetActive(false);
}

// The pause menu: a column of the four choices.
GameObject& BuildPauseMenu(PauseMenu& pause, GameObject& canvas) {
    auto& panel = Stretched("PanelPause", canvas);
    Fill(panel, Color(0.0f, 0.0f, 0.0f, 0.75f));
    LabelNode("Title", panel, {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 130.0f}, "PAUSED", 96);
    Ref<PauseMenu> menu(pause);
    struct Choice {
        const char* name;
        const char* caption;
        void (PauseMenu::*action)();
        Color color;
    };
    // The order of the table is the order on screen, from top to bottom. A new choice needs only a
    // row here and a matching PauseMenu method without arguments.
    const Choice choices[] = {{"btnResume", "RESUME", &PauseMenu::Resume, kGreen},
                              {"btnRestart", "RESTART", &PauseMenu::Restart, kBlue},
                              {"btnPauseHome", "HOME", &PauseMenu::Home, kBlue},
                              {"btnSettings", "SETTINGS", &PauseMenu::OpenSettings, kBlue}};
    // The buttons land at y 170, 30, -110 and -250; at a height of 110 the step of 140 leaves 30
    // between them.
    float y = 170.0f;
    for (const Choice& choice : choices) {
        // The member pointer is copied out because `choice` refers to a local array that is gone
        // by the time of the tap.
        auto action = choice.action;
        MakeButton(choice.name, panel, {0.5f, 0.5f}, {0.0f, y}, {480.0f, 110.0f}, choice.color,
                   choice.caption, [menu, action] {
                       if (menu) (menu.get()->*action)();
                   });
        y -= 140.0f;
    }
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildPlayScreen() {
    auto& canvas = GameObject::Create("CanvasGamePlay");
    auto& root = canvas.AddComponent<Canvas>();
    root.SetSortingOrder(10);
    auto& scaler = canvas.AddComponent<UI::CanvasScaler>();
    canvas.SetActive(false);  // the screen switches it on before the first frame

    // The controller is not a child of the canvas, so switching the canvas off leaves it and the
    // components added to it below active.
    auto& screen = GameObject::Create("UIGamePlayController").AddComponent<UIGamePlayController>();
    // On the screen's object, which stays active while the canvas is off.
    auto& layout = screen.gameObject().AddComponent<OrientedLayout>();
    layout.SetScaler(scaler);
    screen.canvas_AD = canvas;
    screen.canvasScaler = root;
    auto& pause = screen.gameObject().AddComponent<PauseMenu>();
    pause.screen = screen;
    screen.gameObject().AddComponent<KeySteering>();
    auto& hud = Stretched("Hud", canvas);
    BuildHud(screen, pause, canvas, hud);
    screen._startPanel =
        TapPanel("PanelStart", canvas, "TAP TO START", Call(screen, &UIGamePlayController::PanelStart_Click));
    auto& resume = TapPanel("PanelResume", canvas, "TAP TO RESUME",
                            Call(screen, &UIGamePlayController::PanelContinue_Click));
    // The start panel stays active for the opening of the round, while this one waits until the
    // screen needs it.
    resume.SetActive(false);
    screen._continuePanel = resume;
    BuildContinueOffer(screen, canvas);
    BuildResults(screen, canvas, layout);
    pause.menu = BuildPauseMenu(pause, canvas);
    pause.settings = BuildSettingsPanel(canvas);
    // These fields are filled by BuildContinueOffer and BuildResults, so both must have run;
    // copied earlier, the Refs would be empty.
    pause.blockers = {screen.panelContinue_AD, screen.panelReplay_AD};
    // The cover sits on the screen's object and not on the hud: switching off its own object would
    // stop its LateUpdate, and the counters would not come back.
    auto& cover = screen.gameObject().AddComponent<HudCover>();
    cover.hud = hud;
    // The start and resume panels are not listed, so the counters stay visible behind them. A new
    // panel that should hide the counters has to be added here, after it has been built.
    cover.panels = {screen.panelContinue_AD, screen.panelReplay_AD, pause.menu, pause.settings};
}
