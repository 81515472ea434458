// Gamepads on the desktop, through SDL's game controller API with SDL's own virtual
// controllers: plugged in while the game runs, its d-pad steers and its A button starts a
// game, holding is holding, several pads each work, and a pad unplugged lets go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "builtin/builtin.h"
#include "engine/desktop/gamepads.h"
#include "lib/assets.h"
#include "lib/game.h"

namespace {

using engine::Key;

// A virtual controller that SDL maps as a game controller: its buttons in SDL's order.
struct VirtualPad {
  int device = -1;
  SDL_Joystick* joystick = nullptr;

  VirtualPad() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device >= 0) joystick = SDL_JoystickOpen(device);
  }
  ~VirtualPad() { Unplug(); }
  void Unplug() {
    if (joystick == nullptr) return;
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    joystick = nullptr;
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
  }
  void Stick(double x) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
  }
};

class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  // The pads are closed before SDL ends: closing one after SDL_Quit reads what SDL has freed,
  // which Windows' heap, unlike glibc's, does not forgive.
  void TearDown() override {
    pads.reset();
    SDL_Quit();
  }

  // The events so far, as the loop takes them.
  void takeEvents() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_CONTROLLERDEVICEADDED) {
        pads->Added(e.cdevice.which);
        ++added;
      }
      if (e.type == SDL_CONTROLLERDEVICEREMOVED) pads->Removed(e.cdevice.which, input);
    }
  }
  // The events so far, then the pads read once, as each frame does.
  void Frame() {
    takeEvents();
    pads->Sample(input);
    input.keys.BeginTick();
  }
  // Waits, for two seconds at the most, until `count` pads have been plugged in: some systems
  // tell of a new pad from a thread of their own, a moment later.
  void PluggedIn(int count) {
    for (int tries = 0; tries < 400 && added < count; ++tries) {
      takeEvents();
      if (added < count) SDL_Delay(5);
    }
    ASSERT_GE(added, count) << "the pads were never plugged in";
  }

  engine::Input input;
  std::optional<engine::Gamepads> pads{std::in_place};
  int added = 0;  // pads SDL has told of
};

TEST_F(Gamepads, TheDpadAndTheStickSteerAndAStartsAGame) {
  const engine::MemoryFS fs = pomalune::BuiltInAssets();
  auto assets = pomalune::LoadAssets(fs);
  ASSERT_TRUE(assets);
  pomalune::Game game = pomalune::NewGame(*assets);
  VirtualPad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  PluggedIn(1);
  const auto tick = [&] {
    Frame();
    ASSERT_TRUE(game.Update(input.keys));
  };
  tick();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  tick();
  EXPECT_EQ(game.state, pomalune::StatePlay);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  tick();
  EXPECT_EQ(game.playerLane, 1);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  tick();
  pad.Stick(1);
  tick();
  EXPECT_EQ(game.playerLane, 2);
}

TEST_F(Gamepads, HeldIsHeldSeveralPadsEachWorkAndAnUnpluggedPadLetsGo) {
  VirtualPad first, second;
  ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
  PluggedIn(2);
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame();
  Frame();
  EXPECT_EQ(input.keys.Duration(Key::Right), 2);
  second.Button(SDL_CONTROLLER_BUTTON_START, true);
  Frame();
  EXPECT_TRUE(input.keys.JustPressed(Key::Space));
  first.Unplug();
  Frame();
  EXPECT_EQ(input.keys.Duration(Key::Right), 0);
  EXPECT_EQ(input.keys.Duration(Key::Space), 2);
}

}  // namespace
