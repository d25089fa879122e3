// Game pads on SDL: axes X, Y, Z and Rz with DirectInput's range and dead zone, up to
// 32 buttons, and rumble for the constant-force and sine effects. A pad SDL knows as a
// game controller reads in the controller layout (left stick X/Y, right stick Z/Rz,
// buttons in SDL's controller order, then the two triggers as buttons); any other pad
// reads its first four axes and its buttons as numbered. Hats are not reported.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dinput/input_device.h"
#include "window/press_latch.h"

namespace {

// axes_ is indexed by a DIJOYSTATE axis offset divided by 4, but only the X, Y, Z and Rz slots are
// ever read.
constexpr int kAxisSlots = 6;  // lX, lY, lZ, lRx, lRy, lRz by offset / 4
constexpr int kButtons = 32;
// kRumbleSpanMs is the longest duration SDL_JoystickRumble takes as a Uint16; kRumbleRenewMs is
// well below it, so while Poll keeps being called a long rumble is renewed before SDL ends it.
constexpr Uint32 kRumbleSpanMs = 0xFFFF;
constexpr Uint32 kRumbleRenewMs = 30000;

// Until SetProperty changes them, every axis reads 0 to 65535 with no dead zone.
struct AxisSettings {
  LONG min = 0;
  LONG max = 65535;
  DWORD deadZone = 0;  // 0..10000 of the half range
};

// An SDL axis value in the axis's range, with the dead zone around the centre cut out
// and the rest stretched to the full half range.
LONG ScaleAxis(int raw, const AxisSettings& axis) {
  // With the default range, centre and halfRange are both 32767: raw 32767 gives 65534 and raw
  // -32768, clamped to magnitude 32767, gives 0. With deadZone 5000, deadRaw is 16383, so raw
  // 16000 reads the centre. A dead zone of 10000 makes deadRaw 32767, every magnitude falls in it,
  // and the division below is never reached; 64-bit sums keep wide ranges from overflowing.
  const std::int64_t magnitude = std::min<std::int64_t>(std::abs(raw), 32767);
  const std::int64_t deadRaw = 32767 * static_cast<std::int64_t>(axis.deadZone) / 10000;
  const std::int64_t centre = (static_cast<std::int64_t>(axis.min) + axis.max) / 2;
  if (magnitude <= deadRaw) return static_cast<LONG>(centre);
  const std::int64_t halfRange = (static_cast<std::int64_t>(axis.max) - axis.min) / 2;
  const std::int64_t scaled = (magnitude - deadRaw) * halfRange / (32767 - deadRaw);
  return static_cast<LONG>(raw < 0 ? centre - scaled : centre + scaled);
}

class PadDevice;

class PadEffect final : public IDirectInputEffect {
 public:
  PadEffect(PadDevice* device, bool periodic) : device_(device), periodic_(periodic) {}

  HRESULT SetParameters(const DIEFFECT* effect, DWORD flags) override;
  HRESULT Start(DWORD, DWORD) override;
  HRESULT Stop() override;
  ULONG Release() override;

  bool IsPeriodic() const { return periodic_; }
  // 0..10000 while running, else 0.
  int Strength() const { return running_ ? std::min(10000, magnitude_ * gain_ / 10000) : 0; }
  // The device calls this as it is destroyed, so an effect the caller still holds stops calling
  // back into it.
  void Detach() { device_ = nullptr; }

 private:
  PadDevice* device_;
  bool periodic_;
  bool running_ = false;
  int magnitude_ = 0;
  int gain_ = 10000;
};

class PadDevice final : public InputDevice {
 public:
  PadDevice(SDL_Joystick* joystick, SDL_GameController* controller)
      : InputDevice(sizeof(DIJOYSTATE), SDL_JoystickName(joystick)),
        joystick_(joystick),
        controller_(controller),
        id_(SDL_JoystickInstanceID(joystick)) {
    // The watch sees every SDL event from now until the destructor removes it.
    SDL_AddEventWatch(LatchButtonPress, this);
  }

  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
    if (header == nullptr) return DIERR_INVALIDPARAM;
    // Properties other than range and dead zone go to the base device.
    if (!(property == DIPROP_RANGE) && !(property == DIPROP_DEADZONE)) return InputDevice::SetProperty(property, header);
    int first = 0;
    int last = kAxisSlots - 1;
    if (header->dwHow == DIPH_BYOFFSET) {
      // By offset, dwObj must be a multiple of 4 below 24, naming one slot: DIJOFS_Z, offset 8, is
      // slot 2. DIPH_DEVICE sets all six slots.
      if (header->dwObj % 4 != 0 || header->dwObj / 4 >= kAxisSlots) return DIERR_INVALIDPARAM;
      first = last = static_cast<int>(header->dwObj / 4);
    } else if (header->dwHow != DIPH_DEVICE) {
      return DIERR_INVALIDPARAM;
    }
    if (property == DIPROP_RANGE) {
      const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
      // An equal or reversed range is refused, which keeps halfRange in ScaleAxis positive.
      if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
      for (int i = first; i <= last; ++i) {
        axes_[i].min = range->lMin;
        axes_[i].max = range->lMax;
      }
    } else {
      const DWORD deadZone = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
      // Above 10000 is refused; 10000 makes the whole axis dead, so it always reads its centre.
      if (deadZone > 10000) return DIERR_INVALIDPARAM;
      for (int i = first; i <= last; ++i) axes_[i].deadZone = deadZone;
    }
    return DI_OK;
  }

  HRESULT Poll() override {
    if (!IsAcquired()) return DIERR_NOTACQUIRED;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick_)) return DIERR_INPUTLOST;
    // A rumble is renewed only while a motor is nonzero and more than kRumbleRenewMs has passed
    // since the last issue; the unsigned subtraction still gives the elapsed time when the tick
    // count wraps.
    if (rumbling_ && SDL_GetTicks() - rumbleIssuedAt_ > kRumbleRenewMs) IssueRumble();
    return DI_OK;
  }

  HRESULT CreateEffect(REFGUID effectGuid, const DIEFFECT* effect, IDirectInputEffect** out, LPUNKNOWN) override {
    if (out == nullptr) return DIERR_INVALIDPARAM;
    *out = nullptr;
    const bool periodic = effectGuid == GUID_Sine;
    if (!periodic && !(effectGuid == GUID_ConstantForce)) return DIERR_UNSUPPORTED;
    // Both effect types work by the motors, so a pad without rumble supports neither.
    if (!SDL_JoystickHasRumble(joystick_)) return DIERR_UNSUPPORTED;
    auto* created = new PadEffect(this, periodic);
    if (effect != nullptr) {
      // Initial parameters are applied as type-specific ones; if they fail, Release tries to drop
      // an effect not yet in effects_, which removes nothing, and the effect is deleted.
      const HRESULT result = created->SetParameters(effect, DIEP_TYPESPECIFICPARAMS);
      if (FAILED(result)) {
        created->Release();
        return result;
      }
    }
    effects_.push_back(created);
    *out = created;
    return DI_OK;
  }

  // Sets the two motors from the running effects.
  void EffectChanged() {
    // Periodic effects drive the high motor and constant forces the low one, each motor taking its
    // strongest running effect; a Strength of 5000 gives 5000 * 65535 / 10000 = 32767.
    int low = 0;
    int high = 0;
    for (const PadEffect* effect : effects_) {
      int& motor = effect->IsPeriodic() ? high : low;
      motor = std::max(motor, effect->Strength());
    }
    low_ = static_cast<Uint16>(low * 65535 / 10000);
    high_ = static_cast<Uint16>(high * 65535 / 10000);
    // rumbling_ decides whether Poll renews; with both motors at 0, IssueRumble sends a duration
    // of 0, which stops the motors.
    rumbling_ = low_ != 0 || high_ != 0;
    IssueRumble();
  }

  void ForgetEffect(PadEffect* effect) {
    effects_.erase(std::remove(effects_.begin(), effects_.end(), effect), effects_.end());
    EffectChanged();
  }

 protected:
  HRESULT ReadState(BYTE* bytes) override {
    if (!SDL_JoystickGetAttached(joystick_)) return DIERR_INPUTLOST;
    auto* state = reinterpret_cast<DIJOYSTATE*>(bytes);
    // All POV values are set to all bits on, which DirectInput reads as a centred hat.
    for (DWORD& pov : state->rgdwPOV) pov = 0xFFFFFFFFu;
    if (controller_ != nullptr) {
      ReadController(state);
    } else {
      ReadJoystick(state);
    }
    return DI_OK;
  }

 private:
  ~PadDevice() override {
    SDL_DelEventWatch(LatchButtonPress, this);
    // The motors are stopped, then the pad is closed the way CreatePadDevice opened it: through
    // the controller if it was opened as one, else through the joystick.
    for (PadEffect* effect : effects_) effect->Detach();
    SDL_JoystickRumble(joystick_, 0, 0, 0);
    if (controller_ != nullptr) {
      SDL_GameControllerClose(controller_);
    } else {
      SDL_JoystickClose(joystick_);
    }
  }

  // Sees the pad's buttons going down as SDL takes them in: a controller's in its layout,
  // a joystick's as numbered. A button a test holds is down for as long as it holds it.
  static int SDLCALL LatchButtonPress(void* device, SDL_Event* event) {
    auto* pad = static_cast<PadDevice*>(device);
    const bool controllerLayout = pad->controller_ != nullptr;
    const Uint32 type = controllerLayout ? SDL_CONTROLLERBUTTONDOWN : SDL_JOYBUTTONDOWN;
    // Only the button-down type of this pad's layout counts; events of other pads are skipped by
    // instance id, and the 0 returned has no effect on SDL's handling of the event.
    if (event->type != type) return 0;
    const SDL_JoystickID which = controllerLayout ? event->cbutton.which : event->jbutton.which;
    const int button = controllerLayout ? event->cbutton.button : event->jbutton.button;
    // button < kButtons keeps the index inside pressed_.
    if (which == pad->id_ && button < kButtons && !IsPadButtonHeldByTest(which, button)) pad->pressed_[button].Press();
    return 0;
  }

  // Held now, or a press latched for this frame's reads.
  BYTE ButtonState(int button, bool held) { return pressed_[button].Read() || held ? 0x80 : 0; }

  void SetAxes(DIJOYSTATE* state, const int raw[4]) {
    // Slots are picked by DIJOYSTATE offset, so a range or dead zone set for DIJOFS_Z applies to
    // the third raw value.
    state->lX = ScaleAxis(raw[0], axes_[DIJOFS_X / 4]);
    state->lY = ScaleAxis(raw[1], axes_[DIJOFS_Y / 4]);
    state->lZ = ScaleAxis(raw[2], axes_[DIJOFS_Z / 4]);
    state->lRz = ScaleAxis(raw[3], axes_[DIJOFS_RZ / 4]);
  }

  void ReadController(DIJOYSTATE* state) {
    const int raw[4] = {SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                        SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY),
                        SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTX),
                        SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_RIGHTY)};
    SetAxes(state, raw);
    int button = 0;
    // Controller buttons fill rgbButtons in SDL's enum order, and the two triggers take the next
    // two indices after the last button.
    for (; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      const auto held = SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(button));
      state->rgbButtons[button] = ButtonState(button, held != 0);
    }
    for (auto trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
      // A trigger counts as down above 16384, about half its travel; triggers are read as they are
      // now and are never latched.
      if (SDL_GameControllerGetAxis(controller_, trigger) > 16384) state->rgbButtons[button] = 0x80;
      ++button;
    }
  }

  void ReadJoystick(DIJOYSTATE* state) {
    int raw[4] = {0, 0, 0, 0};
    // Axes the joystick lacks stay at 0 raw and so read the centre.
    const int axisCount = std::min(4, SDL_JoystickNumAxes(joystick_));
    for (int axis = 0; axis < axisCount; ++axis) raw[axis] = SDL_JoystickGetAxis(joystick_, axis);
    SetAxes(state, raw);
    // Buttons past the 32nd are not read.
    const int buttonCount = std::min(kButtons, SDL_JoystickNumButtons(joystick_));
    for (int button = 0; button < buttonCount; ++button) {
      state->rgbButtons[button] = ButtonState(button, SDL_JoystickGetButton(joystick_, button) != 0);
    }
  }

  // SDL ends a rumble after at most kRumbleSpanMs; Poll renews a long one. SDL takes
  // its joystick lock itself, so the message-pump thread may call this too.
  void IssueRumble() {
    // Duration 0 when no motor should run, so the same call stops them.
    SDL_JoystickRumble(joystick_, low_, high_, rumbling_ ? kRumbleSpanMs : 0);
    rumbleIssuedAt_ = SDL_GetTicks();
  }

  SDL_Joystick* joystick_;
  SDL_GameController* controller_;
  SDL_JoystickID id_;
  std::array<PressLatch, kButtons> pressed_;
  AxisSettings axes_[kAxisSlots];
  std::vector<PadEffect*> effects_;
  Uint16 low_ = 0;
  Uint16 high_ = 0;
  bool rumbling_ = false;
  Uint32 rumbleIssuedAt_ = 0;
};

// Magnitudes and gain are capped at 10000, and a constant force's sign is dropped, so -7000 drives
// the motor like 7000. Gain changes only with DIEP_TYPESPECIFICPARAMS; every call, even with no
// flags, makes the device recompute its motors.
HRESULT PadEffect::SetParameters(const DIEFFECT* effect, DWORD flags) {
  if (effect == nullptr) return DIERR_INVALIDPARAM;
  if (flags & DIEP_TYPESPECIFICPARAMS) {
    if (effect->lpvTypeSpecificParams == nullptr) return DIERR_INVALIDPARAM;
    if (periodic_) {
      if (effect->cbTypeSpecificParams != sizeof(DIPERIODIC)) return DIERR_INVALIDPARAM;
      magnitude_ = static_cast<int>(
          std::min<DWORD>(static_cast<const DIPERIODIC*>(effect->lpvTypeSpecificParams)->dwMagnitude, 10000));
    } else {
      if (effect->cbTypeSpecificParams != sizeof(DICONSTANTFORCE)) return DIERR_INVALIDPARAM;
      const LONG magnitude = static_cast<const DICONSTANTFORCE*>(effect->lpvTypeSpecificParams)->lMagnitude;
      magnitude_ = static_cast<int>(std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(magnitude)), 10000));
    }
    gain_ = static_cast<int>(std::min<DWORD>(effect->dwGain, 10000));
  }
  if (flags & DIEP_START) running_ = true;
  if (device_ != nullptr) device_->EffectChanged();
  return DI_OK;
}

HRESULT PadEffect::Start(DWORD, DWORD) {
  running_ = true;
  if (device_ != nullptr) device_->EffectChanged();
  return DI_OK;
}

HRESULT PadEffect::Stop() {
  running_ = false;
  if (device_ != nullptr) device_->EffectChanged();
  return DI_OK;
}

// There is no count here: the first Release removes the effect from its device, which recomputes
// the motors, and deletes it.
ULONG PadEffect::Release() {
  if (device_ != nullptr) device_->ForgetEffect(this);
  delete this;
  return 0;
}

}  // namespace

// The pad is found by recomputing each index's instance GUID; one SDL knows as a game controller
// is opened as one so it reads in the controller layout, and a GUID that matches nothing, or a pad
// that fails to open, gives nullptr.
IDirectInputDevice7A* CreatePadDevice(REFGUID instanceGuid) {
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    if (!(PadInstanceGuid(SDL_JoystickGetDeviceInstanceID(index)) == instanceGuid)) continue;
    if (SDL_IsGameController(index)) {
      SDL_GameController* controller = SDL_GameControllerOpen(index);
      if (controller == nullptr) return nullptr;
      return new PadDevice(SDL_GameControllerGetJoystick(controller), controller);
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    return joystick != nullptr ? new PadDevice(joystick, nullptr) : nullptr;
  }
  return nullptr;
}
