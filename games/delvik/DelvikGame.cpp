/*
 * Ties DELVIK into the module glue. A module built on first use holds the cart and the high-score
 * store. The glue record points the front end at that cart and at hooks that build the color table
 * and move the score tables to and from persistent data under front-end index 0. Constructing
 * DelVik_Game builds the module if needed, hands its cart to T11Game, and then binds the module to
 * the glue.
 */
#include "games/delvik/DelvikGame.h"

#include <memory>

#include "games/delvik/DelvikTables.h"
#include "machines/t11/T11ColorTable.h"
#include "machines/t11/T11ScoreTransfer.h"

namespace {

// This is created on the first call to delvikModule and then kept. The hooks below reach it only
// through that function, so each of them builds it if it is still missing.
std::unique_ptr<DelvikModule> gModule;

CGame *delvikCart() {
    return &delvikModule().cart;
}
void buildColors() {
    t11BuildColorTable();
}
void loadScores(cPersistentDataManager &store) {
    t11LoadScores(delvikModule().store, kDelvikFrontEndIndex, store);
}
void saveScores(cPersistentDataManager &store) {
    t11SaveScores(delvikModule().store, kDelvikFrontEndIndex, store);
}

// Throw also starts a game: with nobody playing only Start does.
constexpr GlueT11Build kDelvikBuild{1u << 18, &buildColors, &loadScores, &saveScores};

} // namespace

const GlueConfig kDelvikGlue = {kGlueDelvik,          "DELVIK",     2, &delvikCart, kGlueGameTableT11,
                                ColorFormat::Ferrond, &kDelvikBuild};

DelvikModule &delvikModule() {
    if (!gModule)
        gModule = std::make_unique<DelvikModule>(kDelvikHiscoreDefaults, kDelvikHiscoreEntries,
                                                 t11BoardDelvik, t11CartDelvik);
    return *gModule;
}

// The base initializer already calls delvikModule, so the module exists before T11Game takes its
// cart. Bind runs only after the base is built.
DelVik_Game::DelVik_Game() : T11Game(kDelvikGlue, delvikModule().cart) {
    delvikModule().Bind(kDelvikGlue);
}
