// The sound device object: opens the SDL output (or the manual test device), creates
// and duplicates buffers, reports capabilities, and lists the output devices.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <string>

#include "com/com_object.h"
#include "dsound/sound_device_state.h"
#include "kernel/code_page.h"

const CLSID CLSID_DirectSound = {0x5A0E3C01, 0x7D21, 0x4B6E, {0x9A, 0x31, 0x10, 0x53, 0x6F, 0x75, 0x6E, 0x64}};
const IID IID_IDirectSound = {0x5A0E3C02, 0x7D21, 0x4B6E, {0x9A, 0x31, 0x10, 0x53, 0x6F, 0x75, 0x6E, 0x64}};
const IID IID_IDirectSoundBuffer = {0x5A0E3C03, 0x7D21, 0x4B6E, {0x9A, 0x31, 0x10, 0x53, 0x6F, 0x75, 0x6E, 0x64}};

namespace {

// Frames SDL is asked to fill per callback. Each frame holds kMixerChannels 16-bit samples, so a
// period is this count times channels times two bytes.
constexpr int kDevicePeriodFrames = 1024;

// A sound card shows as PCM device files; without one, the drivers that open the card
// directly (ALSA, and sndio over it) find nothing and their libraries complain on
// standard error, while the sound servers' drivers fail quietly.
bool HasSoundCard() {
  // The error_code overload keeps a missing or unreadable /dev/snd from throwing: the iteration
  // then yields nothing and the answer is false.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
    // rfind at position 0 tests for a prefix only, so pcmC0D0p matches and controlC0 does not.
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  }
  return false;
}

// An exact, case-sensitive comparison against each name; an empty list gives false.
bool IsOneOf(const char* driver, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// Starts SDL's audio; unless SDL_AUDIODRIVER names a driver, with the drivers that can
// reach a device here, in SDL's order (never the file and null outputs, which SDL takes
// only when they are named).
bool StartSdlAudio() {
  const char* named = std::getenv("SDL_AUDIODRIVER");
  // An empty SDL_AUDIODRIVER counts as unset and gets the filtered list below; a non-empty one is
  // left for SDL to use as given.
  if (named == nullptr || named[0] == '\0') {
    const bool card = HasSoundCard();
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
      const char* driver = SDL_GetAudioDriver(i);
      if (driver == nullptr || IsOneOf(driver, {"disk", "dummy"})) continue;
      // Without a PCM device file, ALSA and sndio are left out, so their libraries never get to
      // write to standard error.
      if (!card && IsOneOf(driver, {"alsa", "sndio"})) continue;
      // Drivers are comma-joined in SDL's order: with drivers x, alsa and disk and no card, the
      // hint reads just "x".
      drivers += drivers.empty() ? driver : std::string(",") + driver;
    }
    // With nothing left to try, SDL's audio is never started, so the caller has no subsystem to
    // quit.
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
  }
  // SDL_InitSubSystem returns 0 on success. Each success must be paired with one
  // SDL_QuitSubSystem, as the destructor, OpenSdlOutput's failure path and DirectSoundEnumerateA
  // do.
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

// Runs on SDL's audio thread and holds the mixer lock for the whole render. length is in bytes:
// 4096 bytes over two channels of 16-bit samples is 4096 / (2 * 2) = 1024 frames.
void SDLCALL FillAudio(void* userdata, Uint8* stream, int length) {
  SoundDeviceState* state = static_cast<SoundDeviceState*>(userdata);
  std::lock_guard<std::mutex> hold(state->mixer.lock);
  state->mixer.Render(reinterpret_cast<std::int16_t*>(stream), length / (kMixerChannels * 2));
}

// An IDirectSound over one SoundDeviceState that it hands to every buffer it creates; it also owns
// the SDL device whose callback renders that state's mixer.
class DirectSoundDevice final : public ComObject<IDirectSound, IID_IDirectSound> {
 public:
  DirectSoundDevice() { ++g_liveSoundObjects; }
  ~DirectSoundDevice() override {
    // Only an SDL output leaves a nonzero id. The manual test device opened no SDL audio, so there
    // is nothing to close or quit.
    if (sdlDevice_ != 0) {
      SDL_CloseAudioDevice(sdlDevice_);  // returns once the callback has finished
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    --g_liveSoundObjects;
  }

  HRESULT Initialize(const GUID* device) override {
    // A second Initialize fails and leaves the existing state untouched.
    if (state_ != nullptr) return DSERR_ALREADYINITIALIZED;
    // Only the default device, a null GUID, is accepted; any GUID, even one that
    // DirectSoundEnumerateA reported, gives DSERR_NODRIVER.
    if (device != nullptr || SoundFaultFires(SoundFault::Initialize)) return DSERR_NODRIVER;
    auto state = std::make_shared<SoundDeviceState>();
    // state_ is set only once an output exists, so a failed open leaves the object uninitialized
    // and Initialize can be called again.
    if (ManualSoundDeviceRequested()) {
      SetManualSoundDeviceState(state);
    } else if (!OpenSdlOutput(state.get())) {
      return DSERR_NODRIVER;
    }
    state_ = std::move(state);
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    if (state_ == nullptr) return DSERR_UNINITIALIZED;
    if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
    if (SoundFaultFires(SoundFault::SetCooperativeLevel)) return DSERR_GENERIC;
    // The mixer lock is the one FillAudio renders under, so the change never lands in the middle
    // of a render.
    std::lock_guard<std::mutex> hold(state_->mixer.lock);
    state_->cooperativeLevel = level;
    return DS_OK;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override {
    if (state_ == nullptr) return DSERR_UNINITIALIZED;
    // Aggregation is refused, and dwSize must match this DSBUFFERDESC exactly.
    if (desc == nullptr || buffer == nullptr || outer != nullptr || desc->dwSize != sizeof(DSBUFFERDESC)) {
      return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      // A primary buffer takes neither a size nor a format of its own.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr) return DSERR_INVALIDPARAM;
      if (SoundFaultFires(SoundFault::CreatePrimaryBuffer)) return DSERR_GENERIC;
      *buffer = NewPrimaryBuffer(state_);
    } else {
      if (desc->lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
      if (!IsMixablePcmFormat(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
      // A secondary buffer must lie within the DirectSound size limits and hold at least one whole
      // block of its format.
      if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
          desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign) {
        return DSERR_INVALIDPARAM;
      }
      if (SoundFaultFires(SoundFault::CreateSecondaryBuffer)) return DSERR_OUTOFMEMORY;
      *buffer = NewSecondaryBuffer(state_, desc->dwFlags, *desc->lpwfxFormat, desc->dwBufferBytes);
    }
    // A null result from either factory is reported as out of memory.
    return *buffer != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
  }

  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) override {
    if (state_ == nullptr) return DSERR_UNINITIALIZED;
    if (original == nullptr || duplicate == nullptr) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    if (SoundFaultFires(SoundFault::DuplicateBuffer)) return DSERR_OUTOFMEMORY;
    return DuplicateSecondaryBuffer(state_, original, duplicate);
  }

  // The mixer is software only: every format, any rate the buffers accept, no
  // hardware memory.
  HRESULT GetCaps(DSCAPS* caps) override {
    if (state_ == nullptr) return DSERR_UNINITIALIZED;
    if (caps == nullptr || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = ReportedCapsFlags();
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = ReportedMaxSampleRate();
    caps->dwTotalHwMemBytes = 0;
    caps->dwFreeHwMemBytes = 0;
    return DS_OK;
  }


 private:

  // The shared state is the callback's userdata. It stays alive while the device runs, because the
  // destructor closes the device before state_ is released.
  bool OpenSdlOutput(SoundDeviceState* state) {
    if (!StartSdlAudio()) return false;
    SDL_AudioSpec want{};
    want.freq = kMixerRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixerChannels;
    want.samples = kDevicePeriodFrames;
    want.callback = FillAudio;
    want.userdata = state;
    SDL_AudioSpec have{};
    sdlDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sdlDevice_ == 0) {
      // Undoes StartSdlAudio, since no device now needs it.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    // SDL opens devices paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(sdlDevice_, 0);
    return true;
  }

  std::shared_ptr<SoundDeviceState> state_;
  SDL_AudioDeviceID sdlDevice_ = 0;
};

}  // namespace

HRESULT CreateDirectSoundObject(REFIID iid, void** object) {
  if (!(iid == IID_IDirectSound)) return E_NOINTERFACE;
  if (SoundFaultFires(SoundFault::CreateDevice)) return E_OUTOFMEMORY;
  // On failure *object is set to null, not left unchanged.
  IDirectSound* device = new (std::nothrow) DirectSoundDevice();
  *object = device;
  return device != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  if (callback == nullptr) return DSERR_INVALIDPARAM;
  // The primary entry, with a null GUID, always comes first; if the callback returns FALSE,
  // enumeration stops there.
  if (!callback(nullptr, "Primary Sound Driver", "", context)) return DS_OK;
  // Audio is started here only when no one else has started it, and only what was started here is
  // quit.
  const bool ownInit = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  // When no driver can start, only the primary entry has been reported, and the result is still
  // DS_OK.
  if (ownInit && !StartSdlAudio()) return DS_OK;
  const char* driver = SDL_GetCurrentAudioDriver();
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    // Devices are numbered from 1 in the GUID's first field.
    GUID id = {static_cast<DWORD>(i + 1), 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    // SDL names it in UTF-8; the description is in the ANSI code page.
    const std::string name = Utf8ToCp932WithDefaultChar(SDL_GetAudioDeviceName(i, 0));
    // SDL's current driver name fills the module string, or an empty string when there is none.
    if (!callback(&id, name.c_str(), driver != nullptr ? driver : "", context)) break;
  }
  if (ownInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return DS_OK;
}
