/*
 * Builds the song list screen in code: a scaled canvas with a top bar, a scrolling list, and
 * panels for loading, settings and the quit question. BuildListSongScene creates the objects in
 * drawing order and hands them to one ListSongController, together with row templates and sprites.
 * Small helpers make the pieces, each under a given parent. The rows themselves are not created
 * here: the templates describe how to build one, and the controller holds the templates. Click
 * listeners that touch scene objects go through Ref handles, which they test before use.
 */
#include "app/ListSongScene.h"

#include <vector>

#include "app/CatalogueSetup.h"
#include "app/IdlePulse.h"
#include "app/ListSongArt.h"
#include "app/OrientedLayout.h"
#include "app/SettingsPanel.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/AutoRound.h"
#include "screens/BtnClickPlaySound.h"
#include "screens/ItemSong.h"
#include "screens/ListSongController.h"
#include "screens/RowLayout.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

struct Links {
    std::string privacy_policy_url;
};
MOLEHOP_JSON_RECORD(Links, privacy_policy_url)

// The layout is made for a tall phone screen, and shown whole on a portrait window; a landscape window
// (a PC's) fits a shorter reference, so that the column of rows fills about half of its width.
const Vector2 kReferenceResolution{1242.0f, 2688.0f};
const Vector2 kLandscapeReference{1900.0f, 1200.0f};
constexpr float kTopBarHeight = 420.0f;
constexpr float kRowWidth = 1102.0f;
constexpr float kRowHeight = 200.0f;

// Position runs from the anchors to the pivot, and size is the size delta, which equals the real
// size when the anchors coincide. Callers that spread the anchors set both values again
// afterwards. An existing RectTransform is reused, so a second call on one object adds no second
// one.
RectTransform& Place(GameObject& object, const Vector2& position, const Vector2& size) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Fills the parent's rectangle.
RectTransform& Stretch(GameObject& object) {
    auto& rect = Place(object, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    // With the anchors on opposite corners, a zero size delta makes the rectangle exactly as large
    // as its parent and lets it follow the canvas when the window changes.
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

Image& AddImage(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                const Vector2& position, const Vector2& size) {
    auto& object = GameObject::Create(name, &parent.transform());
    auto& image = object.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    Place(object, position, size);
    return image;
}

Text& AddText(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
              const Vector2& position, const Vector2& size, TextAnchor alignment = TextAnchor::MiddleLeft) {
    auto& object = GameObject::Create(name, &parent.transform());
    auto& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(Color::white());
    // Labels lie on top of buttons; as raycast targets they would take the taps meant for the
    // button below.
    label.SetRaycastTarget(false);
    Place(object, position, size);
    return label;
}

// Press feedback and the idle breath, which starts after a random delay so the list's buttons move out
// of step.
void Animate(GameObject& button) {
    button.AddComponent<BtnClickPlaySound>();
    AddIdlePulse(button);
}

// A button that shrinks while pressed and breathes while idle.
Button& AddButton(GameObject& parent, const std::string& name, std::shared_ptr<Sprite> sprite,
                  const Vector2& position, const Vector2& size) {
    auto& object = AddImage(parent, name, std::move(sprite), position, size).gameObject();
    Animate(object);
    return object.AddComponent<Button>();
}

// One song row: the background button, the disc with its ring, name, score, stars, the video label, the
// heart and the play button. The screen picks the pictures that depend on the song.
std::shared_ptr<Template> SongRow() {
    // The builder captures nothing, so the template can outlive this function and build row after
    // row. The ItemSong keeps handles to the parts that change with the song, which spares the
    // screen a search by name.
    return std::make_shared<Template>(Template{
        "ItemSong", [](GameObject& row) {
            Place(row, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
            auto& item = row.AddComponent<ItemSong>();
            // The background takes the drags that scroll the list: it keeps its size when pressed.
            item.btnBgSong = AddImage(row, "btnBgSong", nullptr, {0.0f, 0.0f}, {kRowWidth, kRowHeight})
                                 .gameObject()
                                 .AddComponent<Button>();
            // Ring and disc are both centred at -440, and the 200-unit ring stands out 20 units
            // around the 160-unit disc. It is made before the disc so that it lies behind, and
            // takes no raycasts so that the disc gets the taps.
            auto& ring = AddImage(row, "effBtnPlay", ListSongArt::Ring(), {-440.0f, 0.0f}, {200.0f, 200.0f});
            ring.SetRaycastTarget(false);
            item.effBtnPlay = ring.gameObject();
            ring.gameObject().SetActive(false);
            auto& disc = AddButton(row, "btnPlayMusic", nullptr, {-440.0f, 0.0f}, {160.0f, 160.0f});
            disc.gameObject().AddComponent<AutoRound>();
            item.btnPlayMusic = disc;
            // The name fills x from -360, the disc's right edge, to 30, where the info text begins
            // and runs to 230. Widening either one means moving the other.
            item.txtName = AddText(row, "txtName", "", 50, {-165.0f, 40.0f}, {390.0f, 80.0f});
            item.txtInfo = AddText(row, "txtInfo", "", 24, {130.0f, 40.0f}, {200.0f, 60.0f});
            // The second line: the best score under the name, then the stars of an unlocked song or the
            // video label of a locked one (never both), clear of the heart.
            item.txtScore = AddText(row, "txtScore", "0", 44, {-260.0f, -45.0f}, {200.0f, 60.0f});
            // The group lets the three stars be shown or hidden together. Its centre is at -60, so
            // the stars stand at -120, -60 and 0 in the row, and rank holds them from left to
            // right.
            auto& stars = GameObject::Create("groupStar", &row.transform());
            Place(stars, {-60.0f, -45.0f}, {180.0f, 60.0f});
            for (int i = 0; i < 3; ++i) {
                auto& star = AddImage(stars, "star" + std::to_string(i), ListSongArt::Star(false),
                                      {-60.0f + 60.0f * static_cast<float>(i), 0.0f}, {50.0f, 50.0f});
                star.SetRaycastTarget(false);
                item.rank.push_back(star);
            }
            item.groupStar = stars;
            // The label covers x from -150 to 230 and the star group from -150 to 30, so the two
            // would overlap if both were active.
            auto& video =
                AddText(row, "txtViewVideo", "VIDEO TO UNLOCK", 38, {40.0f, -45.0f}, {380.0f, 60.0f});
            item.txtViewVideo = video.gameObject();
            // The difficulty, after the stars: a tap picks the next one.
            auto& difficulty =
                AddButton(row, "btnDifficulty", ListSongArt::Panel(Color(0.16f, 0.18f, 0.26f, 0.9f)),
                          {165.0f, -45.0f}, {150.0f, 60.0f});
            item.btnDifficulty = difficulty;
            item.txtDifficulty = AddText(difficulty.gameObject(), "Label", "NORMAL", 26, {0.0f, 0.0f},
                                         {150.0f, 60.0f}, TextAnchor::MiddleCenter);
            // The heart spans 242 to 332: 2 units right of the difficulty button's end at 240 and
            // 25 short of the play button's start at 357.
            item.btnLike = AddButton(row, "btnLike", nullptr, {287.0f, 0.0f}, {90.0f, 90.0f});
            // This button sits above the play button with 2 units to spare: it starts at y = 62
            // and the play button ends at 60. It begins inactive, so a new row does not offer
            // removal until it is switched on.
            auto& remove = AddButton(row, "btnRemove", ListSongArt::Panel(Color(0.45f, 0.16f, 0.16f, 0.9f)),
                                     {440.0f, 82.0f}, {150.0f, 40.0f});
            AddText(remove.gameObject(), "Label", "REMOVE", 22, {0.0f, 0.0f}, {150.0f, 40.0f},
                    TextAnchor::MiddleCenter);
            item.btnRemove = remove;
            remove.gameObject().SetActive(false);
            item.btnPlayGame = AddButton(row, "btnPlayGame", nullptr, {447.0f, 0.0f}, {180.0f, 120.0f});
        }});
}

std::shared_ptr<Template> PolicyRow() {
    return std::make_shared<Template>(Template{"ItemPolicy", [](GameObject& row) {
                                                   Place(row, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
                                                   row.AddComponent<Image>().SetSprite(
                                                       ListSongArt::Panel(Color(0.2f, 0.22f, 0.3f, 0.9f)));
                                                   // The whole row is the button: its own image takes
                                                   // the tap, and the label lets it through.
                                                   row.AddComponent<Button>();
                                                   AddText(row, "Label", "Privacy policy", 44, {0.0f, 0.0f},
                                                           {kRowWidth, kRowHeight}, TextAnchor::MiddleCenter);
                                               }});
}

// The row that adds the player's own music: a hint (then the import's progress and outcome) and the
// progress bar along its bottom.
std::shared_ptr<Template> AddMusicRow() {
    return std::make_shared<Template>(
        Template{"ItemAddMusic", [](GameObject& row) {
                     Place(row, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
                     row.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.18f, 0.3f, 0.26f, 0.9f)));
                     row.AddComponent<Button>();
                     AddText(row, "Title", "+ ADD YOUR MUSIC", 52, {0.0f, 40.0f}, {kRowWidth, 80.0f},
                             TextAnchor::MiddleCenter);
                     AddText(row, "Label", "Drop an audio file on this window, or tap here", 30,
                             {0.0f, -30.0f}, {kRowWidth, 60.0f}, TextAnchor::MiddleCenter);
                     // The pivot goes to the bar's left end, at x = -551, so a growing width
                     // extends it to the right: 551 units reach the middle of the row and 1102 the
                     // far edge. Vertically it covers -94 to -78, 6 units above the row's bottom.
                     // It starts with no width and inactive, so an idle row shows no bar.
                     auto& bar = AddImage(row, "Bar", ListSongArt::Panel(Color(0.4f, 0.85f, 0.55f, 1.0f)),
                                          {-kRowWidth / 2, -kRowHeight / 2 + 14.0f}, {0.0f, 16.0f});
                     if (auto* rect = bar.gameObject().GetComponent<RectTransform>())
                         rect->SetPivot({0.0f, 0.5f});
                     bar.SetRaycastTarget(false);
                     bar.gameObject().SetActive(false);
                 }});
}

std::shared_ptr<Template> PickFileRow() {
    return std::make_shared<Template>(Template{
        "ItemPickFile", [](GameObject& row) {
            Place(row, {0.0f, 0.0f}, {kRowWidth, kRowHeight});
            row.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.14f, 0.24f, 0.21f, 0.9f)));
            row.AddComponent<Button>();
            AddText(row, "Label", "", 40, {0.0f, 0.0f}, {kRowWidth - 80.0f, kRowHeight},
                    TextAnchor::MiddleCenter);
        }});
}

void TopBar(GameObject& canvas, ListSongController& screen) {
    auto& bar = GameObject::Create("TopBar", &canvas.transform());
    // Anchors and pivot at the top centre hang the bar from the canvas's upper edge, whatever the
    // height. The children are placed from the bar's centre, so y = 110 and -40 lie 100 and 250
    // units below that edge.
    auto& rect = Place(bar, {0.0f, 0.0f}, {kRowWidth, kTopBarHeight});
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    screen.txtShowNameSong_AD = AddText(bar, "txtShowNameSong", "", 72, {0.0f, 110.0f}, {kRowWidth, 100.0f},
                                        TextAnchor::MiddleCenter);
    auto& center =
        AddButton(bar, "btnCenter", ListSongArt::PlayButton(false), {0.0f, -40.0f}, {180.0f, 120.0f});
    // The listener keeps a Ref, not a plain reference, because a click could outlast the
    // controller; the test then makes it do nothing.
    Ref<ListSongController> self(screen);
    center.onClick().AddListener([self] {
        if (self) self->btnCenterClick();
    });
    auto& choice = AddImage(bar, "Dropdown", ListSongArt::Panel(Color(0.15f, 0.17f, 0.25f)), {400.0f, -40.0f},
                            {260.0f, 90.0f});
    auto& dropdown = choice.gameObject().AddComponent<Dropdown>();
    Animate(choice.gameObject());
    dropdown.SetCaptionText(&AddText(choice.gameObject(), "Label", "", 40, {0.0f, 0.0f}, {240.0f, 80.0f},
                                     TextAnchor::MiddleCenter));
    dropdown.AddOptions(std::vector<std::string>{"All songs", "Free", "Video"});
    dropdown.RefreshShownValue();
    screen.dropdown = dropdown;
}

// The scroll view under the top bar; its content holds the rows.
GameObject& SongList(GameObject& canvas) {
    auto& view = GameObject::Create("ScrollView", &canvas.transform());
    // The view stretches with the canvas height, less 420 units kept for the top bar: a canvas
    // 2688 units tall gives it 2268, one of 1200 gives 780. The pivot at the bottom leaves the
    // free strip at the top, where the bar hangs.
    auto& rect = Place(view, {0.0f, 0.0f}, {kRowWidth, -kTopBarHeight});
    rect.SetAnchorMin({0.5f, 0.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({kRowWidth, -kTopBarHeight});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // A clear backdrop that takes the drags between the rows.
    view.AddComponent<Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);

    auto& content = GameObject::Create("Content", &view.transform());
    // The content hangs from the top of the view and starts with no height, so it grows downwards
    // as rows come in.
    auto& contentRect = Place(content, {0.0f, 0.0f}, {kRowWidth, 0.0f});
    contentRect.SetAnchorMin({0.5f, 1.0f});
    contentRect.SetAnchorMax({0.5f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    contentRect.SetAnchoredPosition({0.0f, 0.0f});
    // Rows are 200 units high, so a step of 220 leaves 20 between them.
    content.AddComponent<RowLayout>().rowHeight = 220.0f;
    scroll.SetContent(&contentRect);
    return content;
}

GameObject& LoadingPanel(GameObject& canvas, ListSongController& screen) {
    auto& panel = GameObject::Create("panelLoadding", &canvas.transform());
    // The full-size image is left as a raycast target and so keeps taps from the list underneath
    // while the panel is up.
    Stretch(panel);
    panel.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.05f, 0.05f, 0.1f, 0.92f)));
    screen.txtLoading =
        AddText(panel, "txtLoading", "0%", 96, {0.0f, 0.0f}, {600.0f, 160.0f}, TextAnchor::MiddleCenter);
    panel.SetActive(false);
    return panel;
}

// What the back key asks on the list before the game closes.
GameObject& QuitQuestion(GameObject& canvas) {
    auto& panel = GameObject::Create("PanelQuit", &canvas.transform());
    Stretch(panel);
    panel.AddComponent<Image>().SetSprite(ListSongArt::Panel(Color(0.05f, 0.05f, 0.1f, 0.92f)));
    AddText(panel, "Question", "Quit the game?", 80, {0.0f, 150.0f}, {1000.0f, 140.0f},
            TextAnchor::MiddleCenter);
    auto& quit = AddButton(panel, "btnQuit", ListSongArt::Panel(Color(0.8f, 0.3f, 0.3f)), {-220.0f, -60.0f},
                           {360.0f, 140.0f});
    AddText(quit.gameObject(), "Label", "Quit", 56, {0.0f, 0.0f}, {340.0f, 120.0f}, TextAnchor::MiddleCenter);
    quit.onClick().AddListener([] { Application::Quit(); });
    auto& stay = AddButton(panel, "btnStay", ListSongArt::Panel(Color(0.25f, 0.7f, 0.35f)), {220.0f, -60.0f},
                           {360.0f, 140.0f});
    AddText(stay.gameObject(), "Label", "Play on", 56, {0.0f, 0.0f}, {340.0f, 120.0f},
            TextAnchor::MiddleCenter);
    // The panel is hidden, not destroyed, so the same question can be asked again.
    Ref<GameObject> self(panel);
    stay.onClick().AddListener([self] {
        if (self) self->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

}  // namespace

std::string PrivacyPolicyUrl() {
    std::string path = Application::configFilePath("MOLEHOP_LINKS", "links.json");
    std::vector<std::uint8_t> bytes;
    try {
        // ReadAllBytes returns a true value on failure. Throwing a JsonException sends an
        // unreadable file down the same path as malformed text: one logged error and an empty
        // address, with the scene still being built.
        if (File::ReadAllBytes(path, bytes, FileLimits::kSmallText)) throw JsonException("cannot be read");
        return JsonUtility::FromJson<Links>(std::string(bytes.begin(), bytes.end())).privacy_policy_url;
    } catch (const JsonException& e) {
        Debug::LogError("Links " + path + ": " + e.what());
        return {};
    }
}

// Creation order matters here. Siblings made later are drawn over earlier ones, so the backdrop
// comes first, then the bar and the list, then the panels that cover them. The controller is made
// before these parts because TopBar and LoadingPanel write into its fields.
void BuildListSongScene() {
    auto& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    EnsureSoundManager();

    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& layout = GameObject::Create("CanvasLayout").AddComponent<OrientedLayout>();
    layout.portraitReference = kReferenceResolution;
    layout.landscapeReference = kLandscapeReference;
    layout.SetScaler(canvas.AddComponent<CanvasScaler>());
    auto& backdrop = AddImage(canvas, "Background", ListSongArt::Panel(Color(0.12f, 0.1f, 0.22f)),
                              {0.0f, 0.0f}, {0.0f, 0.0f});
    Stretch(backdrop.gameObject());
    backdrop.SetRaycastTarget(false);

    auto& screen = GameObject::Create("ListSongController").AddComponent<ListSongController>();
    screen.canvas_AD = canvas;
    TopBar(canvas, screen);
    screen.content_AD = SongList(canvas);
    screen.panelLoadding_AD = LoadingPanel(canvas, screen);
    screen.itemSong = SongRow();
    screen.itemPolicy = PolicyRow();
    screen.itemAddMusic = AddMusicRow();
    screen.itemPickFile = PickFileRow();
    // These are painted once here and shared by the rows through the controller; the argument true
    // picks the locked, liked or lit picture.
    screen.spBtnPlay = ListSongArt::PlayButton(false);
    screen.spBtnRewars = ListSongArt::PlayButton(true);
    screen.spCD = ListSongArt::Disc(false);
    screen.spCdRewars = ListSongArt::Disc(true);
    screen.spHeartLike = ListSongArt::Heart(true);
    screen.spHeartNolike = ListSongArt::Heart(false);
    screen.spBgSongFree = ListSongArt::RowBackground(false);
    screen.spBgSongVideo = ListSongArt::RowBackground(true);
    screen.spStarRankItemSong = ListSongArt::Star(true);
    screen.spStarUnlit = ListSongArt::Star(false);
    screen.privacyPolicyUrl = PrivacyPolicyUrl();
    // The settings (with the latency calibration), from a button of the top bar opposite the choice of
    // songs.
    Ref<GameObject> settings(BuildSettingsPanel(canvas));
    // The bar is found by the name TopBar() gave it, so the two strings must match and the bar
    // must already exist: the result is used without a test.
    auto& bar = canvas.transform().Find("TopBar")->gameObject();
    auto& open = AddButton(bar, "btnSettings", ListSongArt::Panel(Color(0.15f, 0.17f, 0.25f)),
                           {-400.0f, -40.0f}, {260.0f, 90.0f});
    AddText(open.gameObject(), "Label", "Settings", 40, {0.0f, 0.0f}, {240.0f, 80.0f},
            TextAnchor::MiddleCenter);
    open.onClick().AddListener([settings] {
        if (settings) settings->SetActive(true);
    });
    screen.overlays = {settings};
    screen.quitQuestion = QuitQuestion(canvas);
}
