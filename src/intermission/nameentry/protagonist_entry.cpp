// The protagonist entry's flow: the entry object and its stages, the selection screen, the commit into the progress
// record and the release at the soft reset. The name menu is name_menu.cpp, the birthday panel birthday_panel.cpp.
#include "base/design_screen.h"
#include "intermission/nameentry/protagonist_entry.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/main_sequence_state.h"
#include "music/screens/extra_text_dictionary.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "intermission/nameentry/entry_screens.h"
#include "intermission/nameentry/name_filter.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/protagonist_entry.h"
#include "rules/providers/text_table.h"
#include "data/providers/im_resources.h"
#include "ui/providers/bgm_requests.h"
#include "rules/protagonist_names.h"
#include "data/providers/sys_text.h"

#include <array>
#include <memory>

namespace NameEntry {
namespace {

constexpr int kEntryBgm = 87;
constexpr int kLeftButton = 1;  // bit of the left mouse button

// The pictures of the two protagonists: entries 0..3 of the archive, loaded into the name-entry pool.
constexpr const char* kPictureArchive = "DATA\\corvan\\default.cpk";

// Rows of the protagonist picture table, by protagonist.
struct ProtagonistPictureRow {
    uint8_t id;
    uint8_t female;
    int32_t selectSlot;
    int32_t selectHandle;
    int32_t nameSlot;
    int32_t nameHandle;
    int32_t spareSlot;
};
// Row 0 is the female protagonist, row 1 the male one. The handles stay -1 until the selection
// scene's constructor requests the pictures.
std::array<ProtagonistPictureRow, 2> g_pictures = {{
    {0, 1, 0, -1, 2, -1, 3},
    {1, 0, 1, -1, 3, -1, 2},
}};

// 0 runs the selection's scene list, 1 the name menu's. It is a global that outlives the entry, so
// each new selection scene sets it back to 0.
int32_t g_stage = 0;
uint8_t g_selected = 1;
// Owns both scenes; null means no entry is running. The two switch functions use it unchecked, so
// they may be called only while it exists.
std::unique_ptr<ProtagonistEntry> g_entry;

// Line n of a scene text, or null.
const char* SceneLine(const char* key, int32_t n) {
    return TextTable::GetLine(key, n, {});
}

// Called from inside the selection's running scene list. The new stage therefore takes effect at
// the next RunProtagonistEntry call, which then picks the other list.
void SwitchToNames() {
    ProtagonistEntry& entry = *g_entry;
    g_stage = 1;
    if (auto* select = entry.select.scenes.Entry(0)) {
        select->enableA = select->enableB = 0;
    }
    // The backdrop has nothing to read, so only its drawing is turned on; the menu gets both.
    entry.name.SetEnabled(kNameBackdropEntry, true, false);
    entry.name.SetEnabled(kNameMenuEntry, true, true);
}

}  // namespace

namespace screens {

void Cue(int cue) { GetSoundManager().PlaySe(cue, 0); }
bool Triggered(int action) { return GetInputManager().IsTriggered(action); }
bool Repeated(int action) { return GetInputManager().IsRepeated(action); }

// A disabled mouse gives no click, whatever its button bits say.
bool LeftClicked(const MouseState& mouse) { return mouse.enabled != 0 && (mouse.buttonsClicked & kLeftButton) != 0; }

// Gives an empty text for a missing entry, so callers can pass the result on without a null check.
const char* DictionaryLine(const char* key) {
    const char* line = GetExtraText(key, 0);
    return line != nullptr ? line : "";
}

// The remainder of a negative number is negative in C++, hence the added count: Wrap(-1, 6) is (-1
// + 6) % 6 = 5, and Wrap(6, 6) is 0. The count has to be positive.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

// True only when both pictures of both protagonists are ready, so changing the choice never meets
// a picture still loading.
bool PicturesLoaded() {
    ImageRecordPool& pool = GetNameEntryImagePool();
    for (const ProtagonistPictureRow& row : g_pictures) {
        if (!pool.IsReady(row.selectHandle) || !pool.IsReady(row.nameHandle)) {
            return false;
        }
    }
    return true;
}

// A value other than 0 means row 1, which keeps the index inside the table.
int32_t PictureHandle(int p, bool nameScreen) {
    const ProtagonistPictureRow& row = g_pictures[p == 0 ? 0 : 1];
    return nameScreen ? row.nameHandle : row.selectHandle;
}

void DrawSkinPart(const char* name, float x, float y, bool pulse, SkinCallbacks hooks) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) {
        return;
    }
    DrawParam param;
    InitDrawParam(param);
    param.x = x;
    param.y = y;
    if (pulse) {
        // Push and pop have to stay paired around the draw, under the same condition, so that the
        // pulse applies to this part alone.
        DrawParam::PushPulse(&param, -1, false, false, false, 256, 0);
    }
    skin->DrawPartByName(name, &param, hooks);
    if (pulse) {
        DrawParam::PopPulse(&param, false);
    }
}

// Text settings of the entry's screens: a size, no shadow, no outline, no slant.
void PlainText(float size) {
    SetTextSize(size, size, 0.0f, 0.0f);
    SetNumberTextSize(size, size, 0.0f);
    ClearTextShadow();
    SetTextOutline(0);
    ClearTextSlant();
}

// The reverse of SwitchToNames. Nothing is rebuilt: the selection cursor and the entered names
// stay as they were.
void SwitchToSelection() {
    ProtagonistEntry& entry = *g_entry;
    g_stage = 0;
    entry.name.SetEnabled(kNameBackdropEntry, false, false);
    entry.name.SetEnabled(kNameMenuEntry, false, false);
    if (auto* select = entry.select.scenes.Entry(0)) {
        select->enableA = select->enableB = 1;
    }
}

}  // namespace screens

using namespace screens;

int32_t GetEntryStage() { return g_stage; }
uint8_t GetSelectedProtagonist() { return g_selected; }
ProtagonistEntry* GetProtagonistEntry() { return g_entry.get(); }

// ---- Selection ----

ProtagonistSelect::ProtagonistSelect() {
    g_stage = 0;
    cursor.Reset();
    g_selected = 1;
    // The cursor has to agree with g_selected above, since the cursor decides what is shown and is
    // copied to g_selected on a decision.
    cursor.x = 1;
    ImageRecordPool& pool = GetNameEntryImagePool();
    // Archive entries 0 and 1 are the selection pictures, 2 and 3 those of the name menu. All are
    // requested now so that the menu need not wait for its own.
    g_pictures[0].selectHandle = pool.Request(kPictureArchive, 0, nullptr);
    g_pictures[1].selectHandle = pool.Request(kPictureArchive, 1, nullptr);
    g_pictures[0].nameHandle = pool.Request(kPictureArchive, 2, nullptr);
    g_pictures[1].nameHandle = pool.Request(kPictureArchive, 3, nullptr);
    pelk::tools::SceneC<ProtagonistSelect> entry;
    entry.key = 0;
    entry.owner = this;
    entry.callbackA = &ProtagonistSelect::SelectDraw;
    entry.callbackB = &ProtagonistSelect::SelectInput;
    entry.enableA = entry.enableB = 1;
    scenes.AddScene(entry, true);
}

ProtagonistSelect::~ProtagonistSelect() { ClearWordLists(); }

int32_t ProtagonistSelect::SelectDraw() {
    DrawIntermissionBgAt(0);
    if (!PicturesLoaded()) {
        return 0;
    }
    DrawSkinPart("KZFK_HERO_Select_Top_Back");
    DrawSkinPart("KZIK_HERO_Select_Cursor_page", 0.0f, 0.0f, true);
    // The cursor is used directly as an index. SelectInput keeps it at 0 or 1.
    GetNameEntryImagePool().Draw(g_pictures[static_cast<std::size_t>(cursor.x)].selectHandle);
    DrawSkinPart("KZFK_HERO_Select_Top_Cover");
    const bool male = cursor.x == 1;
    PlainText(36.0f);
    SetTextColorIndex(2);
    SetTextSlant(36.0f);
    if (const char* title = SceneLine(male ? "CX_ProtagonistTitle_M" : "CX_ProtagonistTitle_F", 0)) {
        DrawTextCentered(title, 960.0f, 900.0f, 0.0f, 0);
    }
    ClearTextSlant();
    SetTextColorIndex(0);
    const char* textKey = male ? "CX_ProtagonistText_M" : "CX_ProtagonistText_F";
    if (const char* line = SceneLine(textKey, 0)) DrawTextCentered(line, 960.0f, 947.0f, 0.0f, 0);
    if (const char* line = SceneLine(textKey, 1)) DrawTextCentered(line, 960.0f, 990.0f, 0.0f, 0);
    return 0;
}

int32_t ProtagonistSelect::SelectInput() {
    const MouseState& mouse = GetMouseState();
    const float mx = DesignXToSkin(static_cast<float>(mouse.posX));
    const bool click = LeftClicked(mouse);
    if (click) {
        // The left half of the screen is protagonist 1 and the right half protagonist 0. A click
        // both chooses and confirms, so the cursor has to be set before the decision below reads
        // it.
        cursor.x = mx < 1.0f ? 1 : 0;
    }
    if (Triggered(kActionOk) || click) {
        Cue(kCueDecide);
        const uint8_t female = g_pictures[static_cast<std::size_t>(cursor.x)].female;
        if (female > 1) {
            g_selected = 1;
            return 0;
        }
        g_selected = static_cast<uint8_t>(cursor.x);
        SwitchToNames();
        return 0;
    }
    if (Repeated(kActionLeft) || Repeated(kActionRight)) {
        Cue(kCueCursor);
        // With two choices, left and right do the same: each flips 1 to 0 and 0 to 1.
        cursor.x = Wrap(cursor.x + (Repeated(kActionLeft) ? -1 : 1), 2);
    } else if (mouse.enabled != 0 && mouse.moved != 0) {
        // A pointer exactly on the middle line keeps the present choice, and the sound plays only
        // when the choice changes.
        int32_t hovered = mx < 1.0f ? 1 : mx > 1.0f ? 0 : cursor.x;
        if (hovered != cursor.x) {
            cursor.x = hovered;
            Cue(kCueCursor);
        }
    }
    return 1;
}

// ---- Commit ----

void CommitProtagonistNames(ProtagonistName& scene) {
    const int s = g_selected == 0 ? 0 : 1;
    const ProtagonistSlot& p = scene.slots[static_cast<std::size_t>(s)];
    if (s == 1) {
        GameFlagSet(67);
    } else {
        GameFlagClear(67);
    }
    // Both records back to their defaults; the chosen one then takes what was entered, the other keeps them.
    ResetProtagonistRecords(s, nullptr);
    GameProgress& progress = GetGameProgress();
    ProtagonistNameRecord& record = progress.protagonists[s];
    // Has to run before the copies below, which would make both sides equal. Birthday and blood
    // type are not compared, so a player who changes only those still counts as using the default
    // names.
    const bool defaults = p.familyName == record.secondText && p.givenName == record.thirdText &&
                          p.nickname == record.name && p.nameOrder == record.flag;
    if (defaults) {
        GameFlagSet(2);
    } else {
        GameFlagClear(2);
    }
    CopyField(record.secondText, p.familyName);
    CopyField(record.thirdText, p.givenName);
    CopyField(record.name, p.nickname);
    // Back to counting from 1, undoing the subtraction in FillDefaults.
    record.birthdayDay = static_cast<uint8_t>(p.day + 1);
    record.birthdayMonth = static_cast<uint8_t>(p.month + 1);
    record.profile = static_cast<uint8_t>(p.bloodType);
    record.flag = p.nameOrder;
    progress.protagonistKey = static_cast<uint8_t>(s);
    // The opposite of the key: protagonist 0 gives 1 and protagonist 1 gives 0.
    progress.protagonistVariant = s == 0 ? 1 : 0;
}
}  // namespace NameEntry

// ---- Flow ----

void ReleaseNameEntryScenes() {
    NameEntry::screens::ReleasePlatoonName();
    NameEntry::screens::ReplaceRegistered(NameEntry::g_entry, {});
    // The selection scene's destructor clears the lists too, but it does not run when no
    // protagonist entry exists.
    NameEntry::ClearWordLists();
}

int CreateProtagonistEntry() {
    using namespace NameEntry;
    PlayBgmByIdAt(kEntryBgm, 0, 0);
    screens::ReplaceRegistered(g_entry, std::make_unique<ProtagonistEntry>());
    // Set once the entry has its final place, so the scenes' constructors cannot use their owner.
    g_entry->select.owner = g_entry.get();
    g_entry->name.owner = g_entry.get();
    return 0;
}

// Runs one step of the current stage and passes its result up. When the name menu reports the end,
// it commits the names and moves the game on.
int RunProtagonistEntry(char*) {
    using namespace NameEntry;
    if (g_entry == nullptr) {
        return 0;
    }
    if (g_stage == 0) {
        return pelk::tools::RunSceneList(g_entry->select.scenes);
    }
    if (g_stage != 1) {
        return 0;
    }
    const int32_t r = pelk::tools::RunSceneList(g_entry->name.scenes);
    // Every other result goes straight to the caller, so the commit below runs once, at the end.
    if (r != kEntryFinished) {
        return r;
    }
    CommitProtagonistNames(g_entry->name);
    // The protagonist pilots take the names just entered, and their commands the birthday's set.
    ApplyProtagonistNames();
    GetSoundManager().StopBgm(0);
    // The entry is destroyed here, after its scene list has returned and its slots have been read.
    // Doing this inside a menu callback would delete the object whose method is running. A further
    // call finds no entry and returns 0.
    screens::ReplaceRegistered(g_entry, {});
    SetMainSequence(kSeqFirstScenarioStart);
    return kEntryFinished;
}
