// The DirectInput and WinMM joystick stand-ins on injected keys and virtual pads.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "com/com.h"
#include "dinput/dinput.h"
#include "testing.h"
#include "window/press_latch.h"
#include "window/window.h"
#include "winmm/joystick.h"

namespace {

// TearDown releases the input object, clears the injected failures and detaches the virtual pads,
// so none carry over to the next test.
class DirectInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    if (input_ != nullptr) input_->Release();
    CoUninitialize();
    TestFailDirectInput(0, 0);
    TestFailKeyboardNotification(0);
    TestDetachVirtualPads();
  }

  // Created once per test on first use, initialised at version 0x700, and released in TearDown.
  IDirectInput7A* Input() {
    if (input_ == nullptr) {
      void* object = nullptr;
      EXPECT_EQ(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput7A, &object), S_OK);
      input_ = static_cast<IDirectInput7A*>(object);
      EXPECT_EQ(input_->Initialize(nullptr, 0x700), DI_OK);
    }
    return input_;
  }

  std::vector<GUID> EnumeratePads() {
    std::vector<GUID> pads;
    // The lambda captures nothing, so it converts to the callback's function pointer. The vector
    // reaches it through the reference argument.
    Input()->EnumDevices(
        DIDEVTYPE_JOYSTICK,
        [](const DIDEVICEINSTANCEA* instance, LPVOID reference) -> BOOL {
          static_cast<std::vector<GUID>*>(reference)->push_back(instance->guidInstance);
          return DIENUM_CONTINUE;
        },
        &pads, DIEDFL_ATTACHEDONLY);
    return pads;
  }

  // The first pad, set up as the library sets up its pads.
  IDirectInputDevice7A* OpenFirstPad() {
    // Returns nullptr when no pad is attached or the device cannot be created. The caller must
    // Release a returned pad.
    const std::vector<GUID> pads = EnumeratePads();
    if (pads.empty()) return nullptr;
    void* object = nullptr;
    if (Input()->CreateDeviceEx(pads[0], IID_IDirectInputDevice7A, &object, nullptr) != DI_OK) return nullptr;
    auto* pad = static_cast<IDirectInputDevice7A*>(object);
    EXPECT_EQ(pad->SetDataFormat(&c_dfDIJoystick), DI_OK);
    // X and Y get the range −1000..1000 and a dead zone of 2500 out of 10000, a quarter of each
    // half range.
    for (DWORD offset : {DIJOFS_X, DIJOFS_Y}) {
      DIPROPRANGE range{{offset, DIPH_BYOFFSET}, -1000, 1000};
      EXPECT_EQ(pad->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
      DIPROPDWORD deadZone{{offset, DIPH_BYOFFSET}, 2500};
      EXPECT_EQ(pad->SetProperty(DIPROP_DEADZONE, &deadZone.diph), DI_OK);
    }
    // Acquired here, because reading state fails until the device is acquired (see the keyboard
    // test).
    EXPECT_EQ(pad->Acquire(), DI_OK);
    return pad;
  }

  static DIJOYSTATE Read(IDirectInputDevice7A* pad) {
    DIJOYSTATE state{};
    // Poll comes first, because GetDeviceState returns what the last poll saw.
    EXPECT_EQ(pad->Poll(), DI_OK);
    EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_OK);
    return state;
  }

  IDirectInput7A* input_ = nullptr;
};

TEST_F(DirectInputTest, ObjectsComeThroughComWithTheirFailures) {
  void* object = nullptr;
  // A thread that never called CoInitialize gets CO_E_NOTINITIALIZED.
  std::thread other([&object] {
    EXPECT_EQ(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput7A, &object),
              CO_E_NOTINITIALIZED);
  });
  other.join();
  EXPECT_EQ(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput8A, &object),
            E_NOINTERFACE);
  // GUID_Sine names no class, so creation reports the class as unregistered.
  EXPECT_EQ(CoCreateInstance(GUID_Sine, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput7A, &object),
            REGDB_E_CLASSNOTREG);
  // With a failure injected, creating the DirectInput object fails.
  TestFailDirectInput(1, 0);
  EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_DirectInput, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput7A, &object)));
  ASSERT_EQ(CoCreateInstance(CLSID_DirectInput8, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectInput8A, &object), S_OK);
  auto* input8 = static_cast<IDirectInput8A*>(object);
  // The version 8 object rejects version 0x700 and accepts 0x800.
  EXPECT_EQ(input8->Initialize(nullptr, 0x700), DIERR_INVALIDPARAM);
  ASSERT_EQ(input8->Initialize(nullptr, 0x800), DI_OK);
  IDirectInputDevice8A* keyboard = nullptr;
  ASSERT_EQ(input8->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
  keyboard->Release();
  input8->Release();
}

TEST_F(DirectInputTest, KeyboardReportsKeysByDirectInputNumber) {
  void* object = nullptr;
  ASSERT_EQ(Input()->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &object, nullptr), DI_OK);
  auto* keyboard = static_cast<IDirectInputDevice7A*>(object);
  // The keyboard accepts only the keyboard data format.
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIJoystick), DIERR_INVALIDPARAM);
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
  // Nonexclusive access without a foreground or background flag is rejected.
  EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetEventNotification(nullptr), DI_POLLEDDEVICE);
  BYTE keys[256];
  // Reading state before Acquire fails.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);

  TestSetKey(SDL_SCANCODE_Z, 1);
  TestSetKey(SDL_SCANCODE_KP_ENTER, 1);
  TestSetKey(SDL_SCANCODE_INTERNATIONAL3, 1);  // the yen key
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(keys[DIK_Z], 0x80);
  // DirectInput numbers keypad Enter 0x9C and the yen key 0x7D. Held keys read 0x80.
  EXPECT_EQ(keys[0x9C], 0x80);
  EXPECT_EQ(keys[0x7D], 0x80);
  EXPECT_EQ(keys[DIK_X], 0);
  int down = 0;
  for (BYTE key : keys) down += key != 0;
  // Only the three keys set are down; every other byte is 0.
  EXPECT_EQ(down, 3);
  TestSetKey(SDL_SCANCODE_Z, 0);
  ASSERT_EQ(keyboard->GetDeviceState(sizeof(keys), keys), DI_OK);
  EXPECT_EQ(keys[DIK_Z], 0);

  TestFailKeyboardNotification(1);
  EXPECT_TRUE(FAILED(keyboard->SetEventNotification(nullptr)));
  keyboard->Release();
}

TEST_F(DirectInputTest, PadAxesHaveTheRangeAndDeadZoneSet) {
  // The first pad attached takes index 0. A third argument of 0 gives a plain joystick; 1 gives a
  // game controller, as in the latch test below.
  const int virtualPad = TestAttachVirtualPad(4, 32, 0);
  ASSERT_EQ(virtualPad, 0);
  IDirectInputDevice7A* pad = OpenFirstPad();
  ASSERT_NE(pad, nullptr);

  DIJOYSTATE state = Read(pad);
  EXPECT_EQ(state.lX, 0);
  // A centred POV hat reads 0xFFFFFFFF.
  EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);

  TestSetVirtualPadAxis(virtualPad, 0, -32768);
  TestSetVirtualPadAxis(virtualPad, 1, 32767);
  EXPECT_EQ(pad->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 0) << "a pad reads what its last poll saw";
  state = Read(pad);
  // The raw extremes −32768 and 32767 map to the set range's ends, −1000 and 1000.
  EXPECT_EQ(state.lX, -1000);
  EXPECT_EQ(state.lY, 1000);

  // A quarter of the half range is dead; beyond it the rest is stretched.
  TestSetVirtualPadAxis(virtualPad, 0, 8191);
  TestSetVirtualPadAxis(virtualPad, 1, -8300);
  state = Read(pad);
  // 8191 is inside the dead zone of 8192, so X reads 0. For Y, (8300 − 8192) / (32768 − 8192) ×
  // 1000 ≈ 4.4, which reads as 4.
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lY, -4);
  TestSetVirtualPadAxis(virtualPad, 0, 20000);
  // (20000 − 8192) / 24576 × 1000 ≈ 480.5, read as 480.
  EXPECT_EQ(Read(pad).lX, 480);

  TestSetVirtualPadButton(virtualPad, 0, 1);
  // Button 23 of the pad's 32.
  TestSetVirtualPadButton(virtualPad, 23, 1);
  state = Read(pad);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  EXPECT_EQ(state.rgbButtons[23], 0x80);
  EXPECT_EQ(state.rgbButtons[1], 0);
  pad->Release();
}

TEST_F(DirectInputTest, GameControllersReadInTheControllerLayout) {
  const int virtualPad = TestAttachVirtualPad(6, 15, 1);
  ASSERT_EQ(virtualPad, 0);
  IDirectInputDevice7A* pad = OpenFirstPad();
  ASSERT_NE(pad, nullptr);
  // A controller's axes and buttons keep SDL's controller order. The two triggers read as the
  // buttons just after the last controller button.
  TestSetVirtualPadAxis(virtualPad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  TestSetVirtualPadAxis(virtualPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  TestSetVirtualPadButton(virtualPad, SDL_CONTROLLER_BUTTON_B, 1);
  const DIJOYSTATE state = Read(pad);
  EXPECT_EQ(state.lX, 1000);
  EXPECT_EQ(state.lY, 0);
  EXPECT_EQ(state.rgbButtons[SDL_CONTROLLER_BUTTON_B], 0x80);
  EXPECT_EQ(state.rgbButtons[SDL_CONTROLLER_BUTTON_MAX], 0) << "left trigger";
  EXPECT_EQ(state.rgbButtons[SDL_CONTROLLER_BUTTON_MAX + 1], 0x80) << "right trigger";
  pad->Release();
}

// A device read by a script: 't' a press and release that SDL takes in between two reads,
// 'd' and 'u' a pad's button pressed and released, 'p' a frame presented, 'r' a read,
// which writes 1 when it finds the key or button down.
struct LatchDevice {
  IDirectInputDevice7A* device;
  // The event type for a press. The release type is always downEvent + 1, which holds for SDL's
  // key, joystick and controller events.
  Uint32 downEvent;
  int button;  // or the keyboard's scancode
};

std::string ReadScript(const LatchDevice& latch, const char* script) {
  // The instance id of device 0, the one pad attached in these tests.
  const SDL_JoystickID pad = SDL_JoystickGetDeviceInstanceID(0);
  const bool keyboard = latch.downEvent == SDL_KEYDOWN;
  std::string reads;
  for (const char* step = script; *step != '\0'; ++step) {
    for (Uint32 type : {latch.downEvent, latch.downEvent + 1}) {
      // For keys, the scancode is what is read. For pads, the jbutton fields overwrite the same
      // union with the pad and button.
      SDL_Event event{type};
      event.key.keysym.scancode = static_cast<SDL_Scancode>(latch.button);
      if (!keyboard) {  // a controller's button event is laid out as a joystick's
        event.jbutton.which = pad;
        event.jbutton.button = static_cast<Uint8>(latch.button);
      }
      if (*step == 't') SDL_PushEvent(&event);
    }
    // 'd' and 'u' change the virtual button's held state, which the next poll picks up; they push
    // no event.
    if (*step == 'd' || *step == 'u') SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad), latch.button, *step == 'd');
    // Marks a frame boundary for the press latch.
    if (*step == 'p') FramePresented();
    if (*step != 'r') continue;
    // Large enough for either the 256-byte keyboard state or a DIJOYSTATE.
    BYTE state[sizeof(DIJOYSTATE) + 256]{};
    latch.device->Poll();
    EXPECT_EQ(latch.device->GetDeviceState(keyboard ? 256 : sizeof(DIJOYSTATE), state), DI_OK);
    // The keyboard checks DIK_X, the key the keyboard script uses.
    reads += (keyboard ? state[DIK_X] : reinterpret_cast<DIJOYSTATE*>(state)->rgbButtons[latch.button]) ? '1' : '0';
  }
  // Leftover events are dropped, so the next script starts with an empty queue. The range covers
  // key, joystick and controller button events.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_CONTROLLERBUTTONUP);
  return reads;
}

// A press too short for any read to see it held reads as down at every read of one frame
// (the game reads more than once a frame): the first frame whose reads begin after it.
TEST_F(DirectInputTest, APressBetweenTwoReadsIsReadAsDownForOneFrame) {
  const auto expectLatched = [](const LatchDevice& latch) {
    SCOPED_TRACE(latch.downEvent);
    // The tap is read as down at both reads of the frame after it, and as up at both reads of the
    // frame after that.
    EXPECT_EQ(ReadScript(latch, "ptrrprr"), "1100");
    // The tap arrives after the first frame's reads began, so that frame's third read still sees
    // 0. The next frame's two reads see 1, and the frame after reads 0.
    EXPECT_EQ(ReadScript(latch, "prrtrprrpr"), "000110") << "a press once the frame's reads began";
    // Two frames pass with no read, yet the tap is still read once, then 0.
    EXPECT_EQ(ReadScript(latch, "ptpprpr"), "10") << "a press no read saw yet is kept";
    // The keyboard stops here because held states are set only on virtual pad buttons. The caller
    // releases the keyboard after it returns.
    if (latch.downEvent == SDL_KEYDOWN) return;
    // A press read while held is not read once more after its release.
    EXPECT_EQ(ReadScript(latch, "pdrprpruprpr"), "11100");
    // Released after the frame's first read, the button still reads 1 at that frame's second read,
    // then 0 in the next frame.
    EXPECT_EQ(ReadScript(latch, "pdrurpr"), "110") << "let go before the frame's next read";
    latch.device->Release();
  };
  ASSERT_TRUE(EnsureVideoStarted());
  void* keyboard = nullptr;
  ASSERT_EQ(Input()->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &keyboard, nullptr), DI_OK);
  const LatchDevice keys{static_cast<IDirectInputDevice7A*>(keyboard), SDL_KEYDOWN, SDL_SCANCODE_X};
  ASSERT_EQ(keys.device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ASSERT_EQ(keys.device->Acquire(), DI_OK);
  expectLatched(keys);
  keys.device->Release();
  // The controller runs first, then the plain joystick. Each attaches at index 0, because the
  // previous pad is detached at the end of the loop.
  for (int controller : {1, 0}) {
    ASSERT_EQ(TestAttachVirtualPad(6, 15, controller), 0);
    const LatchDevice pad{OpenFirstPad(), controller ? Uint32{SDL_CONTROLLERBUTTONDOWN} : Uint32{SDL_JOYBUTTONDOWN}, 3};
    ASSERT_NE(pad.device, nullptr);
    expectLatched(pad);
    TestDetachVirtualPads();
  }
}

TEST_F(DirectInputTest, EffectsDriveTheRumbleMotors) {
  const int virtualPad = TestAttachVirtualPad(4, 8, 0);
  IDirectInputDevice7A* pad = OpenFirstPad();
  ASSERT_NE(pad, nullptr);
  DWORD axes[2] = {DIJOFS_X, DIJOFS_Y};
  LONG direction[2] = {0, 0};
  // The constant force starts at full magnitude; the effect is infinite with no trigger button.
  DICONSTANTFORCE constant{10000};
  DIEFFECT effect{};
  effect.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
  effect.dwDuration = INFINITE;
  effect.dwGain = 10000;
  effect.dwTriggerButton = DIEB_NOTRIGGER;
  effect.cAxes = 2;
  effect.rgdwAxes = axes;
  effect.rglDirection = direction;
  effect.cbTypeSpecificParams = sizeof(constant);
  effect.lpvTypeSpecificParams = &constant;
  IDirectInputEffect* constantEffect = nullptr;
  ASSERT_EQ(pad->CreateEffect(GUID_ConstantForce, &effect, &constantEffect, nullptr), DI_OK);
  // Full magnitude, no offset, no phase, and a period of 1.5 seconds.
  DIPERIODIC sine{10000, 0, 0, DI_SECONDS * 3 / 2};
  effect.cbTypeSpecificParams = sizeof(sine);
  effect.lpvTypeSpecificParams = &sine;
  IDirectInputEffect* sineEffect = nullptr;
  ASSERT_EQ(pad->CreateEffect(GUID_Sine, &effect, &sineEffect, nullptr), DI_OK);

  int low = -1;
  int high = -1;
  constant.lMagnitude = -5000;
  effect.cbTypeSpecificParams = sizeof(constant);
  effect.lpvTypeSpecificParams = &constant;
  // |−5000| / 10000 × 65535 ≈ 32767 goes to the low motor, and the high motor stays 0. The sign of
  // the magnitude does not matter.
  ASSERT_EQ(constantEffect->SetParameters(&effect, DIEP_TYPESPECIFICPARAMS | DIEP_START), DI_OK);
  TestGetVirtualPadRumble(virtualPad, &low, &high);
  EXPECT_EQ(low, 32767);
  EXPECT_EQ(high, 0);
  // The sine effect drives the high motor at full strength.
  ASSERT_EQ(sineEffect->Start(1, 0), DI_OK);
  TestGetVirtualPadRumble(virtualPad, &low, &high);
  EXPECT_EQ(high, 65535);
  // Stopping the constant force clears only the low motor; the sine keeps the high one running.
  ASSERT_EQ(constantEffect->Stop(), DI_OK);
  TestGetVirtualPadRumble(virtualPad, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 65535);
  // Releasing the pad ends every rumble.
  constantEffect->Release();
  pad->Release();
  TestGetVirtualPadRumble(virtualPad, &low, &high);
  // The high motor stops once the pad is released, even though the sine effect is released only
  // afterwards.
  EXPECT_EQ(high, 0);
  sineEffect->Release();
}

using JoystickFallbackTest = DirectInputTest;

// The WinMM joystick calls read the same virtual pad with raw axes and buttons.
TEST_F(JoystickFallbackTest, RawAxesAndButtons) {
  const int virtualPad = TestAttachVirtualPad(4, 24, 0);
  ASSERT_EQ(virtualPad, 0);
  JOYCAPSA caps{};
  ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof(caps)), JOYERR_NOERROR);
  EXPECT_EQ(caps.wCaps, JOYCAPS_HASZ | JOYCAPS_HASR);
  // Id 1 has no pad attached.
  EXPECT_NE(joyGetDevCapsA(1, &caps, sizeof(caps)), JOYERR_NOERROR);

  TestSetVirtualPadAxis(virtualPad, 0, -32768);
  TestSetVirtualPadAxis(virtualPad, 1, 32767);
  TestSetVirtualPadButton(virtualPad, 23, 1);
  JOYINFOEX info{};
  info.dwSize = sizeof(info);
  info.dwFlags = JOY_RETURNALL;
  ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
  // Raw axes run 0..65535, shifted by 32768: −32768 reads 0, 32767 reads 65535, and the untouched
  // Z at 0 reads 32768.
  EXPECT_EQ(info.dwXpos, 0u);
  EXPECT_EQ(info.dwYpos, 65535u);
  EXPECT_EQ(info.dwZpos, 32768u);
  // Button n sets bit n, so only bit 23 is set.
  EXPECT_EQ(info.dwButtons, 1u << 23);
  // An id with no pad reports JOYERR_UNPLUGGED.
  EXPECT_EQ(joyGetPosEx(3, &info), JOYERR_UNPLUGGED);

  // Unplugged, the pad leaves its id.
  TestDetachVirtualPads();
  EXPECT_NE(joyGetDevCapsA(0, &caps, sizeof(caps)), JOYERR_NOERROR);
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
}

}  // namespace
