// Streams: the archive entry is read asynchronously, 32 KB at a time, into the channel's staging block and
// copied into the half of the looping 64 KB buffer that the mixer is not playing.
#include <cstring>

#include "framework/files/ResourceArchive.h"
#include "SampleChannel.h"
#include "SoundBuild.h"

namespace {

void serviceThunk(void *user) {
    static_cast<CSound *>(user)->ServiceStream();
}

} // namespace

bool CSound::OpenStream(const char *path, bool looped) {
    loopingStream = looped;
    // Whatever this channel streamed before is over (its callers stop it first): a stream that fails to
    // open leaves a channel that reports no stream.
    streaming = false;
    endFlag = false;
    soundLog("Streaming %s %s\n", path ? path : "", looped ? "Looped" : "Once");
    stopped = false;
    if (!OpenFile(path))
        return false;
    if (!ReadWaveFormat()) {
        CloseFile();
        return false;
    }
    fileSize = srSize(entry);
    if (fileSize <= 0) {
        CloseFile();
        return false;
    }
    if (!staging) {
        staging.reset(new (std::nothrow) uint8_t[kStreamBytes]());
        if (!staging) {
            CloseFile();
            return false;
        }
    }
    if (!CreateBuffer(kStreamBytes, false)) {
        CloseFile();
        return false;
    }
    // The buffer is the channel's own now; the data pointer moves to the staging block.
    ownedData.reset();
    data = staging.get();
    dataCapacity = kStreamBytes;
    bytesRead = 0;
    std::memset(buffer->Data(), 0, kStreamBytes); // silence until the first half has arrived
    streaming = true;
    StartStream();
    buffer->SetStreamCallback(serviceThunk, this);
    return true;
}

void CSound::StartStream() {
    nextHalf = 1;
    writeCursor = 0;
    readCursor = 0;
    Rewind();
    endFlag = false;
    ReadStream(0, kStreamHalf);
    refillPending = true;
    firstHalfPending = true;
    if (buffer)
        buffer->Play(DSBPLAY_LOOPING | DSBPLAY_STREAMING);
    playState = 1;
}

int CSound::ReadStream(int offset, int length) {
    if (!staging || entry < 0 || offset < 0 || length <= 0 || offset + length > kStreamBytes)
        return 0;
    srPollAsync(entry);
    uint8_t *to = staging.get() + offset;
    int queued = srReadAsync(entry, to, length, 1);
    if (queued < 0)
        queued = 0;
    queuedBytes = queued;
    if (queued < length) {
        if (loopingStream) {
            // The half goes on from the beginning of the entry, so the loop has no seam.
            while (queued < length) {
                srSeek(entry, 0, 0);
                const int more = srReadAsync(entry, to + queued, length - queued, 1);
                if (more <= 0)
                    break;
                queued += more;
            }
            bytesRead = 0;
            queuedBytes = 0;
        } else {
            // Past the end of the entry the half is silence, never older staging data.
            std::memset(to + queued, 0, size_t(length - queued));
            endFlag = true;
            finalHalf = offset / kStreamHalf;
        }
    }
    return queued;
}

void CSound::ServiceStream() {
    if (!streaming || !buffer)
        return;
    if (stopped) {
        EndStream();
        return;
    }
    if (refillPending) {
        if (!srPollAsync(entry))
            return; // the read has not arrived yet; the next pass looks again
        bytesRead += queuedBytes;
        WriteData(kStreamHalf);
        refillPending = false;
        buffer->playFlags &= ~DSBPLAY_STREAMING;
        if (firstHalfPending) {
            // The start of the stream plays from the buffer's start, whatever played while it was read.
            firstHalfPending = false;
            buffer->SetCurrentPosition(0);
        }
    }
    uint32_t cursor = 0;
    buffer->GetCurrentPosition(&cursor, nullptr);
    const int playing = cursor > uint32_t(kStreamHalf - 1) ? 1 : 0;
    if (endFlag) {
        // The last data is in place: once the mixer plays the half that holds it, the other half is
        // silenced and the buffer runs out without looping.
        if (playing == finalHalf)
            EndStream();
        return;
    }
    if (playing == 1 && nextHalf == 0) {
        ReadStream(0, kStreamHalf);
        nextHalf = 1;
        refillPending = true;
    } else if (playing == 0 && nextHalf == 1) {
        ReadStream(kStreamHalf, kStreamHalf);
        nextHalf = 0;
        refillPending = true;
    }
}

void CSound::EndStream() {
    CloseFile();
    streaming = false;
    if (stopped) {
        Stop();
        return;
    }
    std::memset(buffer->Data() + (finalHalf ? 0 : kStreamHalf), 0, kStreamHalf);
    buffer->Play(0); // still in the voice table: the flags change and the voice finishes at the end
}

bool CSound::IsFinished() const {
    return stopped || (!loopingStream && bytesRead >= fileSize);
}

bool CSound::IsStreamActive() const {
    return streaming && !endFlag && !stopped;
}

bool CSound::MakeNotifier() {
    if (!buffer) {
        soundLog("No Sound Buffer to Notify from\n");
        return false;
    }
    soundLog("MakeNotifier::");
    if (notifyEvent) {
        soundLog("Already made\n");
    } else {
        notifyEvent = AllocSoundEvent();
        if (!notifyEvent) {
            soundLog("Couldn't make event\n");
            return false;
        }
    }
    // Set on the buffer every time: a reloaded sample has a new buffer that must signal too.
    const int32_t size = int32_t(buffer->ByteSize());
    if (size >= 2000) {
        soundLog("Offset to buffer %d\n", size - 2000);
        buffer->SetNotificationPositions(DSBPOSITIONNOTIFY{size - 2000, notifyEvent});
    } else {
        soundLog("OFFSETSTOP\n");
        buffer->SetNotificationPositions(DSBPOSITIONNOTIFY{-1, 0});
    }
    return true;
}
