/*
 * Plays, pauses and loads one sample channel through its mixer buffer: each control does nothing
 * without a buffer and most keep the buffer's result in lastResult. Loading opens an archive
 * entry, checks its format against what the mixer can play and reads it whole into owned data.
 * LoadSound then makes a buffer that lies over that data, while LoadRawPCM makes a buffer of its
 * own and copies the data in through WriteData. StopAndRelease and Release give the buffer and the
 * data back.
 */
#include "SampleChannel.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "SoundBuild.h"
#include "framework/files/ResourceArchive.h"
#include "host/Log.h"

bool CSound::channelsPaused = false;

// The buffer and the owned data go with their unique pointers, so only the open entry and the
// event need releasing here.
CSound::~CSound() {
    CloseFile();
    if (notifyEvent)
        FreeSoundEvent(notifyEvent);
}

// ---- Playing ----

bool CSound::Play() {
    // playState is set before the buffer starts, so Pause finds the channel counted as playing.
    if (channelsPaused || !buffer)
        return false;
    playState = 1;
    lastResult = buffer->Play(0);
    return true;
}

bool CSound::PlayLooped(uint32_t flags) {
    if (channelsPaused || !buffer)
        return false;
    playState = 1;
    lastResult = buffer->Play(flags | DSBPLAY_LOOPING);
    return true;
}

// playCount counts rewinds, so each start from the beginning adds one.
void CSound::Rewind() {
    ++playCount;
    if (buffer)
        lastResult = buffer->SetCurrentPosition(0);
}

// Level 0 maps to attenuation 0, so every start from the beginning plays at full volume.
bool CSound::PlayFromStart() {
    Rewind();
    SetVolume(0);
    return Play();
}

bool CSound::PlayLoopedFromStart() {
    Rewind();
    SetVolume(0);
    return PlayLooped();
}

void CSound::Stop() {
    if (buffer)
        lastResult = buffer->Stop();
}

void CSound::StopAndClose() {
    CloseFile();
    playState = 0;
    // The stream service ends a stream on its next pass once it sees this flag.
    stopped = true;
    Stop();
}

void CSound::StopAndRelease() {
    StopAndClose();
    // With streaming cleared the stream service returns at once, even while the buffer still
    // exists.
    streaming = false;
    buffer.reset();
    ownedData.reset();
    data = nullptr;
    dataCapacity = 0;
}

void CSound::Pause() {
    if (playState != 1 || !buffer)
        return;
    uint32_t status = 0;
    buffer->GetStatus(&status);
    // A voice that plays neither looped nor once (it has ended) leaves playState at 1, so Resume
    // then starts nothing.
    if (status & DSBSTATUS_LOOPING)
        playState = 3;
    else if (status & DSBSTATUS_INTABLE)
        playState = 2;
    Stop();
}

void CSound::Resume() {
    if (playState == 2)
        Play();
    else if (playState == 3)
        PlayLooped();
}

bool CSound::IsPlaying() const {
    if (!buffer)
        return false;
    uint32_t status = 0;
    buffer->GetStatus(&status);
    return status & DSBSTATUS_INTABLE;
}

void CSound::SetVolume(int level) {
    if (!buffer)
        return;
    level = std::clamp(level, 0, 100);
    // Levels 0 to 24 become attenuations of level × -100 (10 gives -1000); every level from 25 up
    // gives -10000.
    lastResult = buffer->SetVolume(level < 25 ? level * -100 : -10000);
}

int CSound::GetVolume() const {
    if (!buffer)
        return 0;
    int32_t volume = 0;
    buffer->GetVolume(&volume);
    // The inverse of SetVolume: -1000 gives 10, and -10000 gives 100, clamped to 25.
    return std::clamp(volume / -100, 0, 25);
}

void CSound::SetFrequency(int hz) {
    if (buffer)
        lastResult = buffer->SetFrequency(hz);
}

void CSound::RouteLeft() {
    if (buffer)
        lastResult = buffer->SetChannelMask(1);
}

void CSound::RouteRight() {
    if (buffer)
        lastResult = buffer->SetChannelMask(2);
}

// ---- Loading ----

bool CSound::OpenFile(const char *path) {
    CloseFile();
    // A null path leaves entry at -1 and fails.
    entry = path ? srOpen(path) : -1;
    return entry >= 0;
}

void CSound::CloseFile() {
    if (entry >= 0)
        srClose(entry);
    entry = -1;
}

bool CSound::ReadWaveFormat() {
    int channels = 0, rate = 0, bits = 0, kind = 0;
    if (entry < 0 || !srGetSoundInfo(entry, &channels, &rate, &bits, &kind))
        return false;
    WAVEFORMATEX f;
    f.wFormatTag = uint16_t(kind);
    // The clamps fit the 16-bit fields; the check below compares them with the raw values, so any
    // value out of range is refused.
    f.nChannels = uint16_t(std::clamp(channels, 0, 0xFFFF));
    f.nSamplesPerSec = uint32_t(std::max(rate, 0));
    f.wBitsPerSample = uint16_t(std::clamp(bits, 0, 0xFFFF));
    f.nBlockAlign = 2;
    // For example 2 channels at 22,050 Hz and 16 bits give 88,200 bytes a second.
    f.nAvgBytesPerSec = uint32_t(uint64_t(f.nChannels) * f.nSamplesPerSec * (f.wBitsPerSample / 8));
    // The format comes from the archive's directory: refuse what the mixer cannot play, so that a bad
    // entry stays silent instead of holding a voice for ever or being read as the wrong kind of data.
    if (kind != int(f.wFormatTag) || channels != f.nChannels || bits != f.wBitsPerSample ||
        !HXSound::IsPlayableFormat(f)) {
        const sSrHandle *h = srGetHandle(entry);
        host::hostLog("CSound: %s: sample format (kind %d, %d channels, %d Hz, %d bits) is not played\n",
                      h && h->entry ? h->entry->name : "?", kind, channels, rate, bits);
        return false;
    }
    SetFormat(f);
    return true;
}

void CSound::SetFormat(const WAVEFORMATEX &f) {
    format = f;
    hasFormat = true;
}

bool CSound::AllocateData(uint32_t bytes) {
    if (ownedData && data == ownedData.get() && dataCapacity == bytes)
        return true;
    // Cleared in every build: the last sample of an odd-sized entry reads the padding.
    ownedData.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
    // An empty request still allocates one byte, but dataCapacity stays 0, so WriteData copies
    // nothing from it.
    data = ownedData.get();
    dataCapacity = data ? bytes : 0;
    return data != nullptr;
}

bool CSound::ReadWholeFile(const char *path) {
    if (!OpenFile(path))
        return false;
    if (!ReadWaveFormat()) {
        CloseFile();
        return false;
    }
    fileSize = srSize(entry);
    // A negative setting counts as no spare bytes.
    const uint32_t spare = uint32_t(std::max(soundBuild().wholeFileSpareBytes, 0));
    if (fileSize <= 0 || !AllocateData(uint32_t(fileSize) + spare)) {
        CloseFile();
        return false;
    }
    const int got = srRead(entry, data, fileSize);
    CloseFile();
    if (got != fileSize) {
        host::hostLog("CSound: %s: %d of %d bytes read; not played\n", path, got, int(fileSize));
        return false;
    }
    return true;
}

bool CSound::LoadSound(const char *path) {
    if (!ReadWholeFile(path))
        return false;
    // An odd-sized sample's last 16-bit word reads one byte of padding: without spare bytes it is left out.
    const uint32_t bytes = uint32_t(fileSize);
    const bool padded = dataCapacity > bytes;
    // For a 1,001-byte file with 2 spare bytes the buffer takes all 1,001 bytes; with none it
    // takes 1,000.
    if (!CreateBuffer(padded ? bytes : bytes & ~1u, true))
        return false;
    return true; // the buffer lies over the channel's data, so nothing needs copying through its lock
}

bool CSound::LoadRawPCM(const char *path) {
    soundLog("Opening [%s] PCM::", path);
    if (!OpenFile(path))
        return false;
    WAVEFORMATEX f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 7120;
    // Mono 16-bit samples at 7,120 Hz: 7,120 × 2 bytes a second.
    f.nAvgBytesPerSec = 14240;
    f.nBlockAlign = 2;
    f.wBitsPerSample = 16;
    SetFormat(f);
    fileSize = srSize(entry);
    if (fileSize <= 0 || !AllocateData(uint32_t(fileSize))) {
        CloseFile();
        return false;
    }
    const int got = srRead(entry, data, fileSize);
    CloseFile();
    if (got != fileSize) {
        host::hostLog("CSound: %s: %d of %d bytes read; not played\n", path, got, int(fileSize));
        return false;
    }
    soundLog("OK(%d)\n", int(fileSize));
    if (!CreateBuffer(uint32_t(fileSize), false))
        return false;
    // Both cursors start at 0, so the copy runs from the start of the data to the start of the
    // buffer.
    writeCursor = 0;
    readCursor = 0;
    WriteData(uint32_t(fileSize));
    return true;
}

bool CSound::CreateBuffer(uint32_t bytes, bool overData) {
    // The buffer is kept when its size equals bytes rounded up to even (1,001 gives 1,002), its
    // mode, data pointer and format match.
    if (buffer && buffer->ByteSize() == ((bytes + 1) & ~1u) && bufferOverData == overData &&
        (!overData || buffer->Data() == data) && std::memcmp(&buffer->format, &format, sizeof format) == 0)
        return true;
    if (!hasFormat) {
        soundLog("Can't create buff when no format is known\n");
        return false;
    }
    if (buffer)
        buffer->Stop();
    buffer = HXSound::CreateBuffer(&format, bytes, overData ? data : nullptr);
    bufferOverData = overData;
    return buffer != nullptr;
}

void CSound::WriteData(uint32_t bytes) {
    if (!buffer || !data || dataCapacity == 0)
        return;
    const uint32_t size = buffer->ByteSize();
    for (uint32_t done = 0; done < bytes;) {
        void *part = nullptr;
        uint32_t room = 0;
        // The lock may give less room than asked, so the copy goes piece by piece, each cursor
        // wrapping at its own size, and stops once nothing can be copied.
        buffer->Lock(writeCursor, bytes - done, &part, &room, nullptr, nullptr);
        uint32_t n = std::min({room, dataCapacity - readCursor, bytes - done});
        if (!part || n == 0)
            break;
        std::memmove(part, data + readCursor, n);
        done += n;
        readCursor = (readCursor + n) % dataCapacity;
        writeCursor = (writeCursor + n) % size;
    }
}

void CSound::Release() {
    CloseFile();
    Stop();
    buffer.reset();
    ownedData.reset();
    data = nullptr;
    dataCapacity = 0;
    // With the format forgotten, CreateBuffer refuses until a load sets a new one.
    hasFormat = false;
    streaming = false;
    if (notifyEvent)
        FreeSoundEvent(notifyEvent);
    notifyEvent = 0;
    channelNumber = -1;
}
