// The sound half of the seam: a mixer with static buffers that play, loop,
// stop, rewind, pan and attenuate in hundredths of a decibel.
#pragma once

#include <cstdint>

namespace platform {

struct Mixer;
struct SoundBuffer;

struct SoundFormat {
  uint16_t channels;       // 1 or 2
  uint16_t bitsPerSample;  // 8 (unsigned) or 16 (signed)
  uint32_t samplesPerSec;
};

// Status bits of a buffer.
enum : uint32_t { BufferPlaying = 1u, BufferLost = 2u, BufferLooping = 4u };

Mixer* CreateMixer();                    // the default device; null when there is none
bool SetMixerCooperation(Mixer* mixer);  // shares the device with the main window
void ReleaseMixer(Mixer* mixer);

// A static buffer of size bytes in the given format; its contents are written
// through LockBuffer/UnlockBuffer.
SoundBuffer* CreateSoundBuffer(Mixer* mixer, const SoundFormat& format, uint32_t size);
// A second buffer that shares the samples of original and plays on its own.
SoundBuffer* DuplicateSoundBuffer(Mixer* mixer, SoundBuffer* original);
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Locks size bytes from offset: one region, or two when the lock wraps.
bool LockBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t size, uint8_t** region1, uint32_t* size1,
                uint8_t** region2, uint32_t* size2);
void UnlockBuffer(SoundBuffer* buffer, uint8_t* region1, uint32_t size1, uint8_t* region2, uint32_t size2);

bool GetBufferStatus(SoundBuffer* buffer, uint32_t* status);
bool PlayBuffer(SoundBuffer* buffer, bool looping);
void StopBuffer(SoundBuffer* buffer);
void RewindBuffer(SoundBuffer* buffer);                     // back to position 0
void SetBufferPan(SoundBuffer* buffer, int32_t pan);        // hundredths of a dB, negative = left
void SetBufferVolume(SoundBuffer* buffer, int32_t volume);  // hundredths of a dB, 0 = full, -10000 = silence
bool RestoreBuffer(SoundBuffer* buffer);
// Over every buffer, before anything that works on the mix as a whole; hundredths of a dB as above.
void SetMasterAttenuation(Mixer* mixer, int32_t volume);  // gets the memory of a lost buffer back (contents to refill)

}  // namespace platform
