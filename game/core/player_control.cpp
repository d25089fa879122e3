// The control routine's order of steps, and its flight and camera steps.
#include "core/player.h"

#include "core/game_state.h"
#include "core/input.h"
#include "core/player_control_steps.h"
#include "game_library.h"

namespace {

// The player's centre stays in the 6400 x 1920 world; the camera shows 1024 x 768 of it.
constexpr float kPlayerMinX = 32.0f, kPlayerMaxX = 6368.0f;
constexpr float kPlayerMinY = 32.0f, kPlayerMaxY = 1888.0f;
// The camera's limits are the world less the view: 6400 - 1024 = 5376 and 1920 - 768 = 1152.
constexpr float kCameraMaxX = 5376.0f, kCameraMaxY = 1152.0f;
// A camera past an edge is put just inside it. For example, -3 becomes 0.01 and 5400 becomes
// 5375.99; exactly 0 stays 0.
constexpr float kCameraLeftEdge = 0.01f, kCameraRightEdge = 5375.99f;
constexpr float kCameraTopEdge = 0.01f, kCameraBottomEdge = 1151.9f;
// Facing right, the camera follows once the player is 384 or more right of its left edge; facing
// left, once the player is 640 or less. It moves 2.1 per frame.
constexpr double kLeadBehindRight = 384.0, kLeadBehindLeft = 640.0, kLeadStep = 2.1;
constexpr double kGaugeScale = 321.0;
// Compared with the scaled gauge, so the ram needs a raw speed above 6000 / 321, about 18.69 per
// frame.
constexpr float kRamSpeed = 6000.0f;

bool Held(int bitHold) { return BitHold[bitHold] >= 1; }

float Clamp(float value, float below, float belowValue, float above, float aboveValue) {
  if (value < below) return belowValue;
  if (value > above) return aboveValue;
  return value;
}

}  // namespace

bool ControlSuspended() { return ScenePhase == 1 || Paused == 1; }

void ComputeMoveSpeed(ControlFrame& frame) {
  frame.speed = SpeedLevel * 1.4 + 4.0 + 2 * PowerModeB + 9 * PowerModeA + 1.6 * NoUpgradePerk;
  frame.push = frame.speed + BoostSpeed;
  frame.drift = SpeedLevel / 16 + 0.6;
}

// Facing 0 is right, since the drift adds to x. With SpeedLevel and TurboLevel both 1, the swing
// is 1.2 + 0.4 = 1.6. With both directions held, the left turn is undone by the right one in the
// same frame, leaving +swing.
void TurnByInput() {
  if (FacingLock != 0) return;
  GameObject& player = ObjectPool[kPlayerSlot];
  const double swing = 1.2 + 0.2 * (SpeedLevel + TurboLevel);
  if (Held(kHoldLeft) && player.facing == 0) {
    player.facing = 1;
    TurnSpeed = static_cast<float>(-swing);
    PlayerIdleTimer = 1;
  }
  if (Held(kHoldRight) && player.facing == 1) {
    player.facing = 0;
    TurnSpeed = static_cast<float>(swing);
    PlayerIdleTimer = 1;
  }
}

// Tested where the player stands before it moves. A facing lock widens the horizontal
// windows beyond the player's own range (in floating point: a held lock counts up).
void PushCameraByInput(const ControlFrame& frame) {
  const GameObject& player = ObjectPool[kPlayerSlot];
  const double widen = 320.0 * FacingLock;
  // Only a vertical push inside these windows moves the camera, so the view follows the player
  // away from the world's top and bottom.
  if (BitHold[kHoldUp] > 0 && player.y >= 320.0f && player.y <= 1470.0f) {
    CameraY = static_cast<float>(CameraY - frame.push);
  }
  if (BitHold[kHoldDown] > 0 && player.y >= 340.0f && player.y <= 1472.0f) {
    CameraY = static_cast<float>(CameraY + frame.push);
  }
  if (Held(kHoldLeft) && player.x >= 160.0 - widen && player.x <= 6080.0f) {
    CameraX = static_cast<float>(CameraX - frame.push);
  }
  if (Held(kHoldRight) && player.x <= 6240.0 + widen && player.x >= 320.0f) {
    CameraX = static_cast<float>(CameraX + frame.push);
  }
}

// The swing moves 0.1 per frame toward 0 and snaps to 0 at 0.5: 1.6 reaches 0 after about 11
// frames. A zero swing stays zero.
void DecayTurnSwing() {
  if (ObjectPool[kPlayerSlot].facing == 0) {
    TurnSpeed = static_cast<float>(TurnSpeed - 0.1);
    if (TurnSpeed <= 0.5f) TurnSpeed = 0.0f;
  } else {
    TurnSpeed = static_cast<float>(TurnSpeed + 0.1);
    if (TurnSpeed >= -0.5f) TurnSpeed = 0.0f;
  }
}

// The turn swing is added here, so after a turn the camera sweeps faster toward the new side until
// the swing decays.
void LeadCamera() {
  const GameObject& player = ObjectPool[kPlayerSlot];
  if (player.facing == 0 && player.x >= CameraX + kLeadBehindRight) {
    CameraX = static_cast<float>(CameraX + kLeadStep);
    CameraX += TurnSpeed;
  } else if (player.facing == 1 && player.x <= CameraX + kLeadBehindLeft) {
    CameraX = static_cast<float>(CameraX - kLeadStep);
    CameraX += TurnSpeed;
  }
}

void ClampCamera() {
  CameraX = Clamp(CameraX, 0.0f, kCameraLeftEdge, kCameraMaxX, kCameraRightEdge);
  CameraY = Clamp(CameraY, 0.0f, kCameraTopEdge, kCameraMaxY, kCameraBottomEdge);
}

void AutoScrollPlayer(const ControlFrame& frame) {
  GameObject& player = ObjectPool[kPlayerSlot];
  player.x = static_cast<float>(player.facing == 0 ? player.x + frame.drift : player.x - frame.drift);
}

// Each held direction adds the push on its axis. Opposite directions held together cancel, yet
// still count as moved, so the trail records instead of sliding.
void MovePlayerByInput(ControlFrame& frame) {
  GameObject& player = ObjectPool[kPlayerSlot];
  frame.moved = false;
  const struct {
    int hold;
    float* axis;
    double sign;
  } kDirections[] = {{kHoldUp, &player.y, -1.0}, {kHoldDown, &player.y, 1.0},
                     {kHoldLeft, &player.x, -1.0}, {kHoldRight, &player.x, 1.0}};
  for (const auto& direction : kDirections) {
    if (!Held(direction.hold)) continue;
    *direction.axis = static_cast<float>(*direction.axis + direction.sign * frame.push);
    frame.moved = true;
  }
}

void ClampPlayer() {
  GameObject& player = ObjectPool[kPlayerSlot];
  // The player's centre stays 32 inside each world edge, half its 64-pixel size.
  player.x = Clamp(player.x, kPlayerMinX, kPlayerMinX, kPlayerMaxX, kPlayerMaxX);
  player.y = Clamp(player.y, kPlayerMinY, kPlayerMinY, kPlayerMaxY, kPlayerMaxY);
}

// While the player steers, the trail records its path; while it only drifts, the
// whole trail slides with the scroll.
void UpdatePlayerTrail(const ControlFrame& frame) {
  const GameObject& player = ObjectPool[kPlayerSlot];
  PlayerTrailX[0] = player.x;
  PlayerTrailY[0] = player.y;
  const double slide = player.facing == 0 ? frame.drift : -frame.drift;
  // Walks from the tail down, so each entry takes its neighbour's value before that neighbour is
  // overwritten.
  for (int i = kTrailLength - 1; i >= 1; --i) {
    if (frame.moved) {
      PlayerTrailX[i] = PlayerTrailX[i - 1];
      PlayerTrailY[i] = PlayerTrailY[i - 1];
    } else {
      PlayerTrailX[i] = static_cast<float>(PlayerTrailX[i] + slide);
    }
  }
}

void UpdateSpeedGauge(const ControlFrame& frame) {
  const bool moving = Held(kHoldUp) || Held(kHoldDown) || Held(kHoldLeft) || Held(kHoldRight);
  // The gauge counts the steering speed only while a direction is held; the drift and boost always
  // count.
  SpeedGauge = static_cast<float>(((moving ? frame.speed : 0.0) + 0.6 + SpeedLevel / 16 + BoostSpeed) * kGaugeScale);
  if (SpeedGauge > static_cast<float>(MaxSpeed)) MaxSpeed = FloatToInt(SpeedGauge);
}

// Above ram speed the dragon's body hurts what it touches.
void UpdateRamObject() { ObjectPool[kRamSlot].state = SpeedGauge > kRamSpeed ? kStateActive : kStateFree; }

// Pause handling comes first; a served pause page or a suspended control ends the frame, the
// latter after RunOutDeath. The camera is pushed from the player's position before it moves, and
// clamped after its lead. The player is clamped before the trail records it. The gauge is updated
// before the ram object reads it.
void UpdatePlayerControl() {
  PauseOnPress();
  RefusePause();
  if (ServePausePage()) return;
  if (ControlSuspended()) {
    RunOutDeath();
    return;
  }
  ControlFrame frame;
  ComputeMoveSpeed(frame);
  TurnByInput();
  PushCameraByInput(frame);
  DecayTurnSwing();
  LeadCamera();
  ClampCamera();
  AutoScrollPlayer(frame);
  MovePlayerByInput(frame);
  ClampPlayer();
  UpdatePlayerTrail(frame);
  UpdateDash();
  ChargeTurbo();
  FastGuardRecharge();
  UpdateFacingLock();
  FullUpgradeTrickle();
  TriggerPlayerShots();
  UpdateCoinMagnet();
  SpendLevelUp();
  RechargeGuard();
  CountDownVibration();
  CoinPullTrickle();
  UpdateSpeedGauge(frame);
  UpdateRamObject();
  BlinkWhileInvulnerable();
  UpdateSlowdowns();
  CheckPlayerDeath();
  ReadPlaybackSpeedKeys();
}
