// The sound-call player behind a T-11 sound-board substitute.
#include "machines/t11/T11SoundBoardPlayer.h"

#include "framework/sound/SoundCall.h"

// Clears the credit count and the three reset words. SetResetLine and LoadSamples both call this.
void T11SoundBoardPlayer::ResetCounters() {
    coins.count = 0;
    resetWords[0] = resetWords[1] = resetWords[2] = 0;
}

// The log hears each command before it plays, even when there is no player.
void T11SoundBoardPlayer::PlayCommand(uint8_t command) {
    if (callLog)
        callLog(command);
    if (player_)
        player_->PlayCall(command);
}

// This and each forwarding method below does nothing when player_ is null, so a silent substitute
// still runs.
void T11SoundBoardPlayer::Tick() {
    if (player_)
        player_->Update();
}

// Counters are cleared before the module's sound table loads.
void T11SoundBoardPlayer::LoadSamples() {
    ResetCounters();
    if (player_)
        player_->LoadSoundTable();
}

void T11SoundBoardPlayer::StopSound() {
    if (player_)
        player_->ReleaseAllChannels();
}

void T11SoundBoardPlayer::PauseSound() {
    if (player_)
        player_->PauseAll();
}

void T11SoundBoardPlayer::ResumeSound() {
    if (player_)
        player_->ResumeAll();
}

void T11SoundBoardPlayer::ResetSound() {
    if (player_)
        player_->Reset();
}
