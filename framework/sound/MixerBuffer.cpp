/*
 * Implements one mixer voice: a buffer of 16-bit PCM or IMA ADPCM data with a play position in
 * samples. That position is also kept as 24.8 fixed point in position24, together with an end
 * point and a step per output sample. The constructor takes the caller's memory or allocates an
 * owned, zeroed block, then derives length, end, step and gains. It sets the format before
 * SetFrequency because the step depends on the channel count. Play enters the voice into HXSound's
 * table and Stop and the destructor take it out. Volume and channel mask are turned into left and
 * right gains by UpdateGains.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "SoundMixer.h"

DIRECTSOUNDBUFFER::DIRECTSOUNDBUFFER(const DSBUFFERDESC &desc, uint8_t *given) {
    if (desc.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        primary = true; // no format and no data; it is played but never mixed
        return;
    }
    if (desc.lpwfxFormat)
        format = *desc.lpwfxFormat;
    // Rounded up to whole 16-bit words: 5 bytes becomes 6.
    byteSize = (desc.dwBufferBytes + 1) & ~1u;
    if (given) {
        data = given;
    } else {
        // A zero size still gets 2 bytes. With nothrow, a failed allocation leaves data null,
        // which CreateBuffer checks through Data().
        owned.reset(new (std::nothrow) uint8_t[byteSize ? byteSize : 2]());
        data = owned.get();
    }
    // Counts 16-bit words; an ADPCM word holds four codes, so 1000 bytes give 500 words and 2000
    // samples.
    lengthSamples = int32_t((desc.dwBufferBytes + 1) / 2);
    if (format.wFormatTag == WAVE_FORMAT_IMA_ADPCM)
        lengthSamples *= 4;
    // A stereo source ends after its last whole frame, so a frame's right sample is always inside.
    const int32_t usable = format.nChannels == 2 ? lengthSamples & ~1 : lengthSamples;
    // 24.8 fixed point: 2001 mono samples end at 2001 << 8, while 2001 stereo samples end at 2000
    // << 8.
    end = uint32_t(usable) << 8;
    SetFrequency(int32_t(format.nSamplesPerSec));
    UpdateGains();
    ResetDecoder();
}

DIRECTSOUNDBUFFER::~DIRECTSOUNDBUFFER() {
    // A voice must never outlive its buffer in the mixer's table.
    if (status & DSBSTATUS_INTABLE)
        HXSound::RemoveVoice(this);
}

void DIRECTSOUNDBUFFER::UpdateGains() {
    // 256 * 10^(volume / 2000); volumes above 0 would amplify and are held at full.
    const int32_t v = std::clamp(volume, -10000, 0);
    // The factor is log2(10) / 2000, so the gain is 2^(8 + v·log2(10)/2000). At 0 this gives 256,
    // at -2000 it gives 25 and at -10000 it gives 0. Bit 0 of the mask enables the left gain and
    // bit 1 the right.
    const float product = float(v) * 0.001660964f;
    gain = int32_t(std::pow(2.0, double(product) + 8.0));
    leftGain = (channelMask & 1) ? gain : 0;
    rightGain = (channelMask & 2) ? gain : 0;
}

int32_t DIRECTSOUNDBUFFER::SetVolume(int32_t v) {
    mixerTrace("SetVolume", this, v);
    volume = v;
    UpdateGains();
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::GetVolume(int32_t *v) const {
    if (v)
        *v = volume;
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetChannelMask(int32_t mask) {
    mixerTrace("SetChannelMask", this, mask);
    channelMask = mask;
    UpdateGains();
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetFrequency(int32_t hz) {
    // A step of 0 would hold the voice at one sample for ever.
    if (hz < 1)
        return DSERR_INVALIDPARAM;
    if (data)
        mixerTrace("SetFrequency", this, hz);
    frequency = float(hz);
    const int channels = format.nChannels == 2 ? 2 : 1;
    // In 24.8 input samples per 44.1 kHz output sample, doubled for interleaved stereo. 22050 Hz
    // mono gives 128 and 44100 Hz stereo gives 512. The result is capped at 65536, and a rate too
    // low to reach 1, such as 100 Hz, is raised to 1.
    step =
        std::clamp<uint32_t>(uint32_t(std::min(double(hz) / 44100.0 * channels * 256.0, 65536.0)), 1, 65536);
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::Play(uint32_t flags) {
    mixerTrace("Play", this, int32_t(flags));
    playFlags = flags;
    // The primary buffer only records its flags and never enters the voice table.
    if (primary)
        return DS_OK;
    // If the table is full AddVoice refuses, INTABLE stays clear and the buffer does not report as
    // playing.
    if (!(status & DSBSTATUS_INTABLE))
        HXSound::AddVoice(this);
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::Stop() {
    if (status & DSBSTATUS_INTABLE)
        mixerTrace("Stop", this, 0);
    // Removes unconditionally and leaves the position as it was; only the trace depends on being
    // in the table.
    HXSound::RemoveVoice(this);
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::GetStatus(uint32_t *s) const {
    // Any nonzero play flags are reported as looping.
    if (s)
        *s = status | (playFlags ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetCurrentPosition(uint32_t samples) {
    mixerTrace("SetCurrentPosition", this, int32_t(samples));
    // Clamped to 24 bits so the 24.8 shift stays within 32 bits. The ADPCM decoder is reset
    // because its state belongs to the old position.
    samples = std::min<uint32_t>(samples, 0xFFFFFF);
    position = samples;
    position24 = samples << 8;
    ResetDecoder();
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::GetCurrentPosition(uint32_t *play, uint32_t *write) const {
    // Positions are reported in bytes of 16-bit samples, and the play and write cursors are always
    // equal.
    if (play)
        *play = position * 2;
    if (write)
        *write = position * 2;
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::Lock(uint32_t offset, uint32_t bytes, void **part1, uint32_t *bytes1, void **part2,
                                uint32_t *bytes2) {
    // The offset is rounded down to a 16-bit boundary. The lock is one direct span of the data
    // with no second part: with 100 bytes, offset 96 and 10 requested, it gives 4. An offset equal
    // to the size gives 0 bytes.
    offset &= ~1u;
    if (!data || offset > byteSize)
        return DSERR_INVALIDPARAM;
    if (part1)
        *part1 = data + offset;
    if (bytes1)
        *bytes1 = std::min(bytes, byteSize - offset); // a lock never reaches past the buffer
    if (part2)
        *part2 = nullptr;
    if (bytes2)
        *bytes2 = 0;
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::GetFormat(WAVEFORMATEX *out, uint32_t *size) const {
    if (out)
        *out = format;
    if (size)
        *size = sizeof(WAVEFORMATEX);
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetFormat(const WAVEFORMATEX &f) {
    format = f;
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetNotificationPositions(const DSBPOSITIONNOTIFY &notify) {
    // An offset of -1 turns the notification off.
    if (notify.dwOffset == -1) {
        notifyEvent = 0;
        return DS_OK;
    }
    const int channels = format.nChannels == 2 ? 2 : 1;
    notifyEvent = notify.hEventNotify;
    // Converts bytes to frames: 4000 bytes of stereo is frame 1000. It is held in 24 bits before
    // the 24.8 shift.
    notifyPosition = notify.dwOffset / (channels * 2);
    notifyPosition24 = uint32_t(std::min(notifyPosition, 0xFFFFFF)) << 8;
    return DS_OK;
}

int32_t DIRECTSOUNDBUFFER::SetStreamCallback(StreamCallback fn, void *user) {
    streamCallback = fn;
    streamUser = user;
    return DS_OK;
}

// Starts the ADPCM decoder over with predictor 0 and step index 0, and sets lastDecoded to -1.
void DIRECTSOUNDBUFFER::ResetDecoder() {
    adpcm = ImaAdpcmDecoder{};
    lastDecoded = -1;
    decodedSample = 0;
}
