// Test controls of the input stand-ins: failure switches and virtual pads.
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "dinput/dinput_internal.h"
#include "testing.h"

namespace {

// The three switches are atomics, so a test may flip them while other threads read them through
// IsDirectInputFailing and IsKeyboardNotificationFailing.
std::atomic<bool> g_failVersion7{false};
std::atomic<bool> g_failVersion8{false};
std::atomic<bool> g_failKeyboardNotification{false};

// low and high keep the last motor values SDL asked of this virtual joystick, and bit n of held is
// set while the test holds button n down, so only buttons 0 to 31 can be held this way.
struct VirtualPad {
  SDL_Joystick* joystick = nullptr;
  int low = 0;
  int high = 0;
  std::atomic<std::uint32_t> held{0};  // buttons by bit
};

// Pads live until a test detaches them.
std::vector<VirtualPad*>& Pads() {
  static std::vector<VirtualPad*> pads;
  return pads;
}

// SDL calls this with the desc's userdata, which is the pad, and the stored values wait for
// TestGetVirtualPadRumble; returning 0 reports the rumble as done.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* pad = static_cast<VirtualPad*>(userdata);
  pad->low = low;
  pad->high = high;
  return 0;
}

// A pad number is the index TestAttachVirtualPad returned; a negative or too large number gives
// nullptr.
VirtualPad* FindPad(int pad) {
  return pad >= 0 && pad < static_cast<int>(Pads().size()) ? Pads()[pad] : nullptr;
}

}  // namespace

bool IsDirectInputFailing(int version) { return version == 7 ? g_failVersion7.load() : g_failVersion8.load(); }
bool IsKeyboardNotificationFailing() { return g_failKeyboardNotification.load(); }

bool IsPadButtonHeldByTest(int sdlInstanceId, int button) {
  for (const VirtualPad* pad : Pads()) {
    // Pads are matched by SDL instance id, not by pad number, and the first match decides; button
    // 32 or above always reads as not held.
    if (SDL_JoystickInstanceID(pad->joystick) == sdlInstanceId) return button < 32 && (pad->held.load() >> button & 1);
  }
  return false;
}

void TestFailDirectInput(int version7, int version8) {
  g_failVersion7.store(version7 != 0);
  g_failVersion8.store(version8 != 0);
}

void TestFailKeyboardNotification(int fail) { g_failKeyboardNotification.store(fail != 0); }

int TestAttachVirtualPad(int axes, int buttons, int gameController) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return -1;
  auto* pad = new VirtualPad;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = static_cast<Uint16>(axes);
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.name = gameController ? "Virtual controller" : "Virtual pad";
  desc.userdata = pad;
  desc.Rumble = RecordRumble;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  // The joystick is opened so its instance id can be asked later; if attaching or opening fails,
  // the pad is freed and -1 returned.
  pad->joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (pad->joystick == nullptr) {
    delete pad;
    return -1;
  }
  Pads().push_back(pad);
  // The pad number is its position, so the first pad attached after a detach is 0, the next 1.
  return static_cast<int>(Pads().size()) - 1;
}

void TestDetachVirtualPads() {
  for (VirtualPad* pad : Pads()) {
    SDL_JoystickClose(pad->joystick);
    delete pad;
  }
  Pads().clear();
  // The walk runs from the last index down because detaching one joystick shifts the indices above
  // it; it detaches every virtual joystick, including ones not in Pads().
  for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
    if (SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
  }
}

void TestSetVirtualPadAxis(int pad, int axis, int value) {
  if (VirtualPad* found = FindPad(pad)) SDL_JoystickSetVirtualAxis(found->joystick, axis, static_cast<Sint16>(value));
}

void TestSetVirtualPadButton(int pad, int button, int down) {
  VirtualPad* found = FindPad(pad);
  if (found == nullptr) return;
  // A button outside 0 to 31 is not recorded in held but is still passed to SDL.
  if (button >= 0 && button < 32) {
    const std::uint32_t bit = std::uint32_t{1} << button;
    if (down) {
      found->held.fetch_or(bit);
    } else {
      found->held.fetch_and(~bit);
    }
  }
  SDL_JoystickSetVirtualButton(found->joystick, button, down ? 1 : 0);
}

void TestGetVirtualPadRumble(int pad, int* low, int* high) {
  const VirtualPad* found = FindPad(pad);
  // An unknown pad reports 0 for both motors.
  if (low != nullptr) *low = found != nullptr ? found->low : 0;
  if (high != nullptr) *high = found != nullptr ? found->high : 0;
}
