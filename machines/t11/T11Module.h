// Everything a T-11 module on the module glue owns, wired together once: the board's high-score store
// and settings, the sound-call player, the cartridge with its board, the sound-board substitute, the
// inputs and settings object, and the board as the glue's machine.
#pragma once

#include <span>

#include "machines/m68k/GameProps.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/t11/CGameT11.h"
#include "machines/t11/T11Game.h"
#include "machines/t11/T11GlueMachine.h"

template <class Sound, class SoundBoard, class Inputs, class Cart = CGameCart> struct T11Module {
    T11Module(std::span<const T11HiscoreEntry> defaults, int defaultsPerTable, const T11BoardConfig &board,
              const T11CartConfig &cartConfig)
        : store(defaults, defaultsPerTable), cart(board, cartConfig, &store) {
        cart.board.soundBoard = &soundBoard;
        cart.props = &inputs;
        cart.readMember = &t11ReadArchiveMember;
        cart.log = &t11LogLine;
        soundBoard.callLog = &t11LogSoundCall;
    }
    T11Module(const T11Module &) = delete;
    T11Module &operator=(const T11Module &) = delete;

    // The glue reaches the module through these from now on.
    void Bind(const GlueConfig &config) {
        gGameProps = &inputs;
        TrobGlueBind(&config, &machine);
    }

    T11HiscoreTable store;
    T11SoundBoardSettings settings;
    Sound sound;
    Cart cart;
    SoundBoard soundBoard{&sound, store, settings};
    Inputs inputs{store, settings, cart.board, soundBoard};
    T11GlueMachine machine{cart.board};
};
