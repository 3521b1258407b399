/*
 * Drives one glue-run game for the framework. Start starts the game once, applies the front end's
 * settings and creates up to three layers. Update feeds input each displayed frame, counts unit
 * frames and loads high scores at the chosen update. Render hands the layers' pixel buffers and
 * palettes to the glue. The exit's save writes scores back only if the load ran. Settings records
 * become a TrobSettings per front-end game index, with defaults when the front end gives none.
 */
#include "QVLTrobUnit.h"

#include "framework/flow/Framework.h"
#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobScores.h"

namespace {

// The number of Update calls at the start of OSTRANY during which every button word is cleared.
constexpr int kEarlyFrames = 100;
// The update at which the stored scores go into the game, unless its transfer names another.
constexpr int kUnitScoreFrame = 90;

// A four-entry table indexed by a settings byte: bytes outside 0-3 (a damaged or foreign save) take
// entry 0.
int pick(const int (&table)[4], uint8_t byte) {
    // Bytes 128-255 become negative through the signed cast, so they fail the range test. For
    // example, 0xFF becomes -1 and takes table[0].
    const int index = int8_t(byte);
    return (index >= 0 && index < 4) ? table[index] : table[0];
}

} // namespace

TrobSettings TrobSettingsFromRecord(int game, const uint8_t *record, bool noSettings) {
    TrobSettings s;
    if (!record) {
        // With no record there are eight fixed option bytes and value stays 0. The selector is 5
        // only when the front end says it has no settings.
        const uint8_t defaults[8] = {4, 4, 1, 1, 0, 10, 0, 1};
        for (int i = 0; i < 8; ++i)
            s.options[i] = defaults[i];
        s.selector = noSettings ? 5 : 0;
        return s;
    }
    const uint8_t *b = record;
    // The record is read from byte 3 on, per front-end game index. Indexes without a case keep the
    // zeroed settings.
    switch (game) {
    case 0:
        s.selector = pick({0, 3, 4, 5}, b[3]);
        s.value = pick({0, 10000, 15000, 20000}, b[4]);
        s.options[3] = b[5];
        break;
    case 2:
        s.selector = pick({5, 7, 10, 15}, b[3]);
        s.options[0] = b[4];
        break;
    case 5:
        s.selector = pick({2, 3, 4, 5}, b[3]);
        s.options[3] = b[4];
        break;
    case 9:
        s.value = pick({3000, 5000, 8000, 12000}, b[3]);
        s.options[0] = b[4];
        s.options[1] = b[5];
        s.options[2] = b[6];
        break;
    case 14:
        // The value is a signed byte, so 0xFE gives -2.
        s.value = int8_t(b[4]);
        s.options[0] = 4;
        s.options[1] = b[3];
        s.options[2] = 1;
        s.options[3] = b[5];
        s.options[4] = b[6];
        break;
    case 16:
    case 17:
        s.options[0] = b[3];
        break;
    default:
        break;
    }
    return s;
}

LayerRect TrobLayerRect(int id) {
    return LayerRect(0, 0, TrobGlueGetScreenWidth(id),
                     TrobGlueGetScreenHeight(id) + (id == kGlueQuib ? 8 : 0));
}
const char *TrobLayerName(int id) {
    return id == kGlueRivulo ? "QVLTrob" : "RaRezudi";
}
bool TrobLayerRotated(int id) {
    return id == kGlueRivulo;
}

QVLTrob_Unit::QVLTrob_Unit() {
    // Start reads the rate again, so the framework's rate at start-up is what the glue uses.
    gTrobGlue.displayIs50Hz = gFramework && gFramework->refreshRate == 50;
}

void QVLTrob_Unit::Start(int id) {
    // A second Start is ignored, even with another id.
    if (started)
        return;
    gameId = id;
    if (gFramework)
        gTrobGlue.displayIs50Hz = gFramework->refreshRate == 50;
    TrobGlueStartGame(id);
    // Settings are applied only after the glue has started the game and made its machine.
    SetSettings();
    width = TrobGlueGetScreenWidth(id);
    height = TrobGlueGetScreenHeight(id);
    depth = TrobGlueGetLayerDepth(id);
    layerCount = TrobGlueGetLayerCount(id);
    // The limit of 3 matches the layers array.
    if (layerCount > 3)
        layerCount = 3;
    for (int i = 0; gFramework && i < layerCount; ++i) {
        // 16-bit layers are type 0 (5-5-5 direct colour), 8-bit ones type 5 (indexed); flags 0x11.
        Layer *layer = gFramework->CreateLayer(depth == 8 ? 5 : 0, TrobLayerRect(id), i, 0x11);
        // A layer that could not be made leaves its slot null, and Render skips null slots.
        if (!layer)
            continue;
        layer->stripDrawing = 1;
        layer->rotated = TrobLayerRotated(id) ? 1 : 0;
        layer->name = TrobLayerName(id);
        layers[i] = layer;
    }
    started = true;
}

void QVLTrob_Unit::SetSettings() {
    int game = -1;
    const uint8_t *record = nullptr;
    bool noSettings = false;
    if (gFramework) {
        game = gFramework->GetCurrentGame();
        record = gFramework->GetGameSettings(game);
        noSettings = gFramework->noSettings != 0;
        if (!record)
            gFramework->DebugPrintf(
                "QVLTrob_Unit::SetSettings: No settings from front-end, using hard-coded defaults..\n");
    }
    const TrobSettings s = TrobSettingsFromRecord(game, record, noSettings);
    TrobGlueApplySettings(gameId, s.selector, s.value, s.options);
}

void QVLTrob_Unit::Update(uint32_t buttons[4], int16_t x[16], int16_t y[16], const uint32_t raw[4]) {
    if (gameId == kGlueOstrany) {
        if (gTrobGlue.earlyFrames < kEarlyFrames) {
            ++gTrobGlue.earlyFrames;
            for (int i = 0; i < 4; ++i)
                buttons[i] = 0;
        }
        // Bit 30 of a controller's raw word reports that player as dropped to the game properties.
        for (int c = 0; c < 4 && raw && gGameProps; ++c)
            if (raw[c] & (1u << 30))
                gGameProps->PlayerDropped(c);
    }
    TrobGlueStepFrame(gameId, buttons, x, y);
    // The counter is compared before it is incremented, so a load update of 90 runs on the 91st
    // Update.
    if (gTrobGlue.unitFrames == ScoreLoadUpdate())
        LoadHighScores();
    ++gTrobGlue.unitFrames;
}

void QVLTrob_Unit::Render() {
    uint16_t *pixels[3] = {};
    uint8_t(*palettes[3])[4] = {};
    int pitch = 0, rows = 0;
    const int bytesPerPixel = depth == 8 ? 1 : 2;
    for (int i = 0; i < layerCount && i < 3; ++i) {
        if (!layers[i])
            continue;
        // The pointer is typed 16-bit even for 8-bit layers. The glue is told the bytes per pixel
        // separately.
        pixels[i] = reinterpret_cast<uint16_t *>(layers[i]->GetPixelsForWrite());
        // An 8-bit layer's colours are the machine's palette (r, g, b, a per entry).
        if (depth == 8 && layers[i]->palette)
            palettes[i] = reinterpret_cast<uint8_t(*)[4]>(layers[i]->palette);
        if (i == 0) {
            // Pitch and rows come from layer 0 only, and pitch is in pixels. For example, 672
            // bytes a row at 16 bits gives 336.
            pitch = layers[i]->format.bytesPerRow / bytesPerPixel;
            rows = layers[i]->source.bottom - layers[i]->source.top;
        }
    }
    TrobGlueRunFrame(gameId, pixels, pitch, rows, palettes);
}

uint32_t QVLTrob_Unit::GetActivePlayers() {
    return uint32_t(QueryActivePlayers());
}
int QVLTrob_Unit::IsInGame() {
    return gGameProps && gGameProps->IsInGame() ? 1 : 0;
}

int QVLTrob_Unit::ScoreLoadUpdate() const {
    // The T-11 modules load theirs at the first driver's update (ALD shares RIVULO's id 24).
    const GlueConfig *config = TrobGlueConfig();
    // T-11 builds get no transfer, so they load at kUnitScoreFrame.
    const TrobScoreTransfer *transfer = config && config->t11 ? nullptr : TrobGlueScoreTransfer(gameId);
    return transfer ? transfer->loadUpdate : kUnitScoreFrame;
}

void QVLTrob_Unit::LoadHighScores() {
    // A set scoreStore takes precedence over the framework's persistent data.
    cPersistentDataManager *store = scoreStore ? scoreStore : gFramework;
    if (store)
        LoadHighScoresFrom(*store);
}
void QVLTrob_Unit::SaveHighScores() {
    cPersistentDataManager *store = scoreStore ? scoreStore : gFramework;
    if (store)
        SaveHighScoresTo(*store);
}

void QVLTrob_Unit::LoadHighScoresFrom(cPersistentDataManager &store) {
    // In wireless play the stored tables read as empty: the game keeps its own and the exit keeps the
    // player's stored ones.
    if (store.GetLaunchRole() != 0)
        return;
    scoresLoaded = true;
    const GlueConfig *config = TrobGlueConfig();
    if (config && config->t11)
        config->t11->loadScores(store);
    else
        TrobGlueLoadHighScoresFrom(gameId, store);
}

void QVLTrob_Unit::SaveHighScoresTo(cPersistentDataManager &store) {
    // Nothing is written unless the load step ran, so stored tables survive a run that never
    // loaded them.
    if (!scoresLoaded)
        return;
    const GlueConfig *config = TrobGlueConfig();
    if (config && config->t11)
        config->t11->saveScores(store);
    else
        TrobGlueSaveHighScoresTo(gameId, store);
}
