// The gamepad layer on SDL's virtual joystick: hot-plugging, every button's
// control, the stick's dead zone, Y's second, and that the game is told only
// of changes. No window is needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_gamepad.h"

namespace {

// Everything the gamepad layer has posted since the last clear, in order. It is a global because
// Record is a plain function handed to the layer as its callback and has nowhere else to keep
// state.
std::vector<Message> gPosted;
void Record(const Message& m) { gPosted.push_back(m); }

// Turns messages into text such as "+left -bomb", so that an expectation checks kind, control and
// order at once. The names are indexed by control code and must stay in the order of the Control
// values. An unexpected kind shows as "?" and a code out of range as "bad", so either one fails
// the comparison instead of reading past the table.
std::string Describe(const std::vector<Message>& messages) {
  static const char* const kNames[kControlCount] = {
      "left", "up", "right", "down", "bomb", "turn", "self-destruct", "pause", "menu", "volume-down", "volume-up"};
  std::string out;
  for (const Message& m : messages) {
    if (!out.empty()) out += ' ';
    out += m.kind == MessageKind::ControlDown ? "+" : m.kind == MessageKind::ControlUp ? "-" : "?";
    out += m.code >= 0 && m.code < kControlCount ? kNames[m.code] : "bad";
  }
  return out;
}

class Gamepad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL can hold back joystick events from a program in the background; with this hint they
    // arrive whatever has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    gPosted.clear();
    now_ = 5000;
  }
  // SDL stays up for the whole suite, so a virtual pad left attached would still be there in the
  // next test.
  void TearDown() override {
    while (!devices_.empty()) Unplug();
    pads_.CloseAll(nullptr);
  }

  // A pad of the usual shape; SDL maps it as a game controller by itself.
  SDL_Joystick* Plug() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller enums have, Button and Axis can pass an
    // enum value straight on as the raw joystick index.
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    // Device indexes shift as pads come and go; the instance ID stays with its pad, so that is
    // what is kept.
    devices_.push_back(SDL_JoystickGetDeviceInstanceID(index));
    // The pump must come before the lookup: SDL finds a joystick by instance ID only once it is
    // open, and the layer opens it while handling the added event.
    Pump();
    SDL_Joystick* j = SDL_JoystickFromInstanceID(devices_.back());
    EXPECT_NE(j, nullptr);
    gPosted.clear();  // a new pad reports its resting axes
    return j;
  }
  // Removes the pad plugged in last, so at least one must be attached. The pump lets the layer see
  // the removal before the caller checks anything.
  void Unplug() {
    const SDL_JoystickID id = devices_.back();
    devices_.pop_back();
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    Pump();
  }
  // Setting a virtual button or axis only stores its state; the update turns changes into events,
  // and the loop hands them all to the layer at the same now_.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads_.Handle(e, now_, Record);
  }
  void Button(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
    Pump();
  }
  void Axis(SDL_Joystick* j, SDL_GameControllerAxis a, int16_t v) {
    SDL_JoystickSetVirtualAxis(j, a, v);
    Pump();
  }
  // Reading also clears, so each expectation covers only what was posted since the one before.
  std::string Posted() {
    const std::string s = Describe(gPosted);
    gPosted.clear();
    return s;
  }

  sdl::Gamepads pads_;
  std::vector<SDL_JoystickID> devices_;
  // The test's own clock in milliseconds. It moves only when a test adds to it, so no result
  // depends on real time.
  uint32_t now_ = 0;
};

TEST_F(Gamepad, PluggedInWhileTheGameRunsAndUnpluggedLetsGoOfWhatItHeld) {
  EXPECT_EQ(pads_.OpenCount(), 0);
  SDL_Joystick* j = Plug();
  EXPECT_EQ(pads_.OpenCount(), 1);
  Button(j, SDL_CONTROLLER_BUTTON_A, true);
  Button(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Posted(), "+bomb +left");
  Unplug();
  EXPECT_EQ(pads_.OpenCount(), 0);
  // Nothing stays pressed on a pad that has gone (SDL lets go of its buttons first, in their order).
  EXPECT_EQ(Posted(), "-bomb -left");
  EXPECT_FALSE(pads_.Held(Control::Left) || pads_.Held(Control::Bomb));
  Plug();
  EXPECT_EQ(pads_.OpenCount(), 1);
  EXPECT_EQ(Posted(), "");
}

// Y posts nothing here because now_ stands still between its press and release.
TEST_F(Gamepad, EveryButtonFeedsItsControls) {
  const struct {
    SDL_GameControllerButton button;
    const char* down;
    const char* up;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "+left", "-left"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "+up", "-up"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "+right", "-right"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "+down", "-down"},
      {SDL_CONTROLLER_BUTTON_A, "+bomb", "-bomb"},
      {SDL_CONTROLLER_BUTTON_B, "+turn", "-turn"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "+turn +volume-down", "-turn -volume-down"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "+turn +volume-up", "-turn -volume-up"},
      {SDL_CONTROLLER_BUTTON_START, "+pause", "-pause"},
      {SDL_CONTROLLER_BUTTON_BACK, "+menu", "-menu"},
      {SDL_CONTROLLER_BUTTON_X, "", ""},
      {SDL_CONTROLLER_BUTTON_Y, "", ""},  // only once held for a second
  };
  SDL_Joystick* j = Plug();
  for (const auto& c : cases) {
    Button(j, c.button, true);
    EXPECT_EQ(Posted(), c.down) << SDL_GameControllerGetStringForButton(c.button);
    Button(j, c.button, false);
    EXPECT_EQ(Posted(), c.up) << SDL_GameControllerGetStringForButton(c.button);
  }
}

// Pushing takes more deflection than staying pushed: 12000 keeps a direction that 16001 began, and
// 9999 ends it. A stick trembling around one value therefore can't flicker between pressed and
// released.
TEST_F(Gamepad, TheLeftStickMovesOnlyPastItsDeadZone) {
  SDL_Joystick* j = Plug();
  // The rows build on each other, since the stick keeps its position between them. A swing from
  // one end to the other must release the old direction before pressing the new one, and -32768 is
  // tested because it has no positive counterpart in 16 bits.
  const struct {
    SDL_GameControllerAxis axis;
    int16_t value;
    const char* posted;
  } steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 9000, ""},         // a stick at rest drifts
      {SDL_CONTROLLER_AXIS_LEFTX, 16001, "+right"},  // pushed
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, ""},        // held a little less: still pushed
      {SDL_CONTROLLER_AXIS_LEFTX, 9999, "-right"},   // let go
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, "+left"},    {SDL_CONTROLLER_AXIS_LEFTX, 32767, "-left +right"},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, "-right"},        {SDL_CONTROLLER_AXIS_LEFTY, -20000, "+up"},
      {SDL_CONTROLLER_AXIS_LEFTY, 20000, "-up +down"}, {SDL_CONTROLLER_AXIS_LEFTY, 0, "-down"},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, ""},  // the other stick and the triggers do nothing
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, ""},
  };
  for (const auto& s : steps) {
    Axis(j, s.axis, s.value);
    EXPECT_EQ(Posted(), s.posted) << SDL_GameControllerGetStringForAxis(s.axis) << " " << s.value;
  }
}

// A control goes down with its first holder and up with its last, whether the holders are two
// inputs of one pad or two pads.
TEST_F(Gamepad, TheDpadAndTheStickTogetherAreOneHeldDirection) {
  SDL_Joystick* j = Plug();
  Button(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Axis(j, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(Posted(), "+left");
  Button(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(Posted(), "");  // the stick still holds it
  Axis(j, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(Posted(), "-left");
  // Two pads hold one control between them.
  SDL_Joystick* k = Plug();
  Button(j, SDL_CONTROLLER_BUTTON_B, true);
  Button(k, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  // B already holds turn, so the second pad's shoulder adds only volume-down.
  EXPECT_EQ(Posted(), "+turn +volume-down");
  Button(j, SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(Posted(), "");
  Button(k, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_EQ(Posted(), "-turn -volume-down");
}

TEST_F(Gamepad, APressAndReleaseBetweenTwoLooksStillArrive) {
  SDL_Joystick* j = Plug();
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  // Makes the press an event before the state is overwritten. Without this update SDL would find
  // the button up, as it was before, and report nothing.
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
  Pump();
  EXPECT_EQ(Posted(), "+bomb -bomb");
}

TEST_F(Gamepad, YSelfDestructsOnlyWhenHeldForASecond) {
  SDL_Joystick* j = Plug();
  Button(j, SDL_CONTROLLER_BUTTON_Y, true);
  now_ += 999;
  // Time passing creates no SDL event, so a long hold is noticed only through Tick.
  pads_.Tick(now_, Record);
  EXPECT_EQ(Posted(), "");
  Button(j, SDL_CONTROLLER_BUTTON_Y, false);  // let go just before the second: nothing
  now_ += 5;
  pads_.Tick(now_, Record);
  EXPECT_EQ(Posted(), "");
  Button(j, SDL_CONTROLLER_BUTTON_Y, true);  // a new press counts from its own start
  now_ += 600;
  pads_.Tick(now_, Record);
  // The clock is now 1604 ms past the first press but only 600 past the second, so a count that
  // wasn't restarted would fire here.
  EXPECT_EQ(Posted(), "");
  now_ += 400;
  // 600 + 400 is exactly 1000 ms, which already counts as a full second.
  pads_.Tick(now_, Record);
  EXPECT_EQ(Posted(), "+self-destruct");
  now_ += 3000;
  pads_.Tick(now_, Record);
  EXPECT_EQ(Posted(), "");  // told once
  Button(j, SDL_CONTROLLER_BUTTON_Y, false);
  // The release is posted this time because the press was; the short hold above posted neither.
  EXPECT_EQ(Posted(), "-self-destruct");
}

}  // namespace
