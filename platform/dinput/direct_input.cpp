// The DirectInput object: pads found through SDL's joystick list, devices made by GUID.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "dinput/dinput_internal.h"
#include "kernel/code_page.h"

// Identifiers of this stand-in's own numbering; nothing outside the process sees them.
#define VANTOREL_GUID(n) {0x5641'4E00u + (n), 0x4449, 0x4E50, {0x55, 0x54, 0, 0, 0, 0, 0, 0}}
// Each identifier differs from the others only in Data1, offset by the macro's argument, so all
// twelve are distinct.
const GUID CLSID_DirectInput = VANTOREL_GUID(1);
const GUID CLSID_DirectInput8 = VANTOREL_GUID(2);
const GUID IID_IDirectInput7A = VANTOREL_GUID(3);
const GUID IID_IDirectInput8A = VANTOREL_GUID(4);
const GUID IID_IDirectInputDevice7A = VANTOREL_GUID(5);
const GUID GUID_SysMouse = VANTOREL_GUID(6);
const GUID GUID_SysKeyboard = VANTOREL_GUID(7);
const GUID GUID_Sine = VANTOREL_GUID(8);
const GUID GUID_ConstantForce = VANTOREL_GUID(9);
const GUID DIPROP_BUFFERSIZE = VANTOREL_GUID(10);
const GUID DIPROP_RANGE = VANTOREL_GUID(11);
const GUID DIPROP_DEADZONE = VANTOREL_GUID(12);

const DIDATAFORMAT c_dfDIKeyboard{256};
const DIDATAFORMAT c_dfDIMouse{16};
const DIDATAFORMAT c_dfDIJoystick{sizeof(DIJOYSTATE)};

// Data1 carries the SDL instance id and the last Data4 byte is set to a nonzero value, so a pad's
// GUID never equals one of the fixed identifiers, whose last byte is 0; for instance id 3 Data1 is
// 3. CreatePadDevice recomputes this for each joystick index to find the pad.
GUID PadInstanceGuid(int sdlInstanceId) {
  GUID guid = VANTOREL_GUID(0x100);
  guid.Data1 = static_cast<DWORD>(sdlInstanceId);
  guid.Data4[7] = 0x4A;
  return guid;
}

namespace {

// One object serves both interface versions; `version` says which one it was made as.
class DirectInputObject final : public IDirectInput7A, public IDirectInput8A {
 public:
  // version_ is 0x700 or 0x800 as CreateObject chose, and Initialize must be given the same value.
  explicit DirectInputObject(DWORD version) : version_(version) {}

  HRESULT Initialize(HINSTANCE, DWORD version) override {
    if (version != version_) return DIERR_INVALIDPARAM;
    // Pads read whatever window has the focus; the cooperative levels' focus rules
    // are not emulated.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Once started the subsystem is not started again by a later Initialize, and Release quits it
    // only when this object started it.
    if (!joysticksStarted_) joysticksStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!joysticksStarted_) return E_FAIL;
    // Pads are polled when read; SDL sends only their buttons going down, which the pads
    // latch (window/press_latch.h), and the window's pump drops.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    // The two state calls above turn off every joystick and controller event, so the button-down
    // types must be turned back on after them, not before.
    SDL_EventState(SDL_JOYBUTTONDOWN, SDL_ENABLE);
    SDL_EventState(SDL_CONTROLLERBUTTONDOWN, SDL_ENABLE);
    initialised_ = true;
    return DI_OK;
  }

  // Only joysticks can be enumerated; keyboard and mouse are reached by their fixed GUIDs. Names
  // longer than the buffers are cut by snprintf, and DIENUM_STOP ends the walk early with DI_OK
  // all the same.
  HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID reference, DWORD) override {
    if (!initialised_) return DIERR_NOTINITIALIZED;
    if (callback == nullptr || deviceType != DIDEVTYPE_JOYSTICK) return DIERR_INVALIDPARAM;
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
      DIDEVICEINSTANCEA instance{};
      instance.guidInstance = PadInstanceGuid(SDL_JoystickGetDeviceInstanceID(index));
      // SDL names it in UTF-8; these names are in the ANSI code page.
      const std::string name = Utf8ToCp932WithDefaultChar(SDL_JoystickNameForIndex(index));
      std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s", name.c_str());
      std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", name.c_str());
      if (callback(&instance, reference) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  // Only the version 7 device interface is offered; the work and the result come from
  // CreateDevice, and a null device is passed out as it is.
  HRESULT CreateDeviceEx(REFGUID deviceGuid, REFIID interfaceId, LPVOID* device, LPUNKNOWN outer) override {
    if (device == nullptr) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (!(interfaceId == IID_IDirectInputDevice7A)) return E_NOINTERFACE;
    IDirectInputDevice7A* created = nullptr;
    const HRESULT result = CreateDevice(deviceGuid, &created, outer);
    *device = created;
    return result;
  }

  HRESULT CreateDevice(REFGUID deviceGuid, IDirectInputDevice8A** device, LPUNKNOWN) override {
    if (device == nullptr) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (!initialised_) return DIERR_NOTINITIALIZED;
    // Any GUID other than the keyboard's and the mouse's is taken as a pad instance GUID; one that
    // matches no joystick gives nullptr and so DIERR_DEVICENOTREG.
    if (deviceGuid == GUID_SysKeyboard) {
      *device = CreateKeyboardDevice();
    } else if (deviceGuid == GUID_SysMouse) {
      *device = CreateMouseDevice();
    } else {
      *device = CreatePadDevice(deviceGuid);
    }
    return *device != nullptr ? DI_OK : DIERR_DEVICENOTREG;
  }

  // references_ starts at 1 for the creator; when it reaches 0 the subsystem start is balanced
  // before the object deletes itself.
  ULONG Release() override {
    if (--references_ > 0) return references_;
    if (joysticksStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    delete this;
    return 0;
  }

 private:
  DWORD version_;
  ULONG references_ = 1;
  bool initialised_ = false;
  bool joysticksStarted_ = false;
};

// The interface asked for must be the one of that version, and the test switch is checked before
// anything is allocated; the static_cast picks the matching base, so the returned pointer carries
// that interface's table.
HRESULT CreateObject(int version, REFIID wantedInterface, REFIID interfaceId, LPVOID* object) {
  if (!(interfaceId == wantedInterface)) return E_NOINTERFACE;
  if (IsDirectInputFailing(version)) return DIERR_DEVICENOTREG;
  auto* created = new DirectInputObject(version == 7 ? 0x700 : 0x800);
  if (version == 7) {
    *object = static_cast<IDirectInput7A*>(created);
  } else {
    *object = static_cast<IDirectInput8A*>(created);
  }
  return DI_OK;
}

}  // namespace

HRESULT CreateDirectInput7Object(REFIID interfaceId, LPVOID* object) {
  return CreateObject(7, IID_IDirectInput7A, interfaceId, object);
}

HRESULT CreateDirectInput8Object(REFIID interfaceId, LPVOID* object) {
  return CreateObject(8, IID_IDirectInput8A, interfaceId, object);
}
