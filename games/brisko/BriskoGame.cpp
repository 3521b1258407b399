/*
 * Connects Brisko to the module glue. One module object, built on first use, supplies the
 * cartridge, the colour table and the score load and save to the glue config. The game's
 * constructor takes that cartridge and binds the module to the same config.
 */
#include "games/brisko/BriskoGame.h"

#include <memory>

#include "games/brisko/BriskoTables.h"
#include "machines/t11/T11ColorTable.h"
#include "machines/t11/T11ScoreTransfer.h"

namespace {

std::unique_ptr<BriskoModule> gModule;

CGame *briskoCart() {
    return &briskoModule().cart;
}
void buildColors() {
    t11BuildColorTable();
}
void loadScores(cPersistentDataManager &store) {
    t11LoadScores(briskoModule().store, kBriskoFrontEndIndex, store);
}
void saveScores(cPersistentDataManager &store) {
    t11SaveScores(briskoModule().store, kBriskoFrontEndIndex, store);
}

// Kick and Jump also start a game: with nobody playing only Start does.
constexpr GlueT11Build kBriskoBuild{1u << 18 | 1u << 19, &buildColors, &loadScores, &saveScores};

} // namespace

const GlueConfig kBriskoGlue = {kGlueBrisko,          "Brisko",     2, &briskoCart, kGlueGameTableT11,
                                ColorFormat::Ferrond, &kBriskoBuild};

// Built on first use, so that the glue's cart callback, the score functions and the game
// constructor all reach the one module.
BriskoModule &briskoModule() {
    if (!gModule)
        gModule = std::make_unique<BriskoModule>(kBriskoHiscoreDefaults, kBriskoHiscoreEntries,
                                                 t11BoardBrisko, t11CartBrisko);
    return *gModule;
}

Brisko_Game::Brisko_Game() : T11Game(kBriskoGlue, briskoModule().cart) {
    briskoModule().Bind(kBriskoGlue);
}
