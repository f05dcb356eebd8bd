// Which key does what: the defaults are the old key table, the settings file
// may bind others by name, and a bad value is told and changes nothing.
#include "app/key_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "platform/headless/headless.h"
#include "platform/key_map.h"
#include "platform/messages.h"
#include "sim.h"

namespace {

// Follows key names on their way to player actions at three depths. ParseKeyList and FormatKeyList
// are tried on text alone, BindKeys on a whole set of values at once, and the last two tests go
// from a stored setting through LoadSettings to MainWindowProc and the flags in gControls. Those
// last two share the global world, so they reset it first and must store their values before
// LoadSettings reads them. The others work on local KeyBindings objects and touch no stored
// setting.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The rows are checked in both directions: every row must match KeysOf exactly, and the total must
// leave no key over that the table fails to mention.
TEST(KeyBindings, TheDefaultsAreTheKeyTable) {
  const KeyBindings b = DefaultKeyBindings();
  const struct {
    KeyAction action;
    std::vector<int32_t> keys;
  } table[] = {
      {KeyAction::Left, {VkLeft, 'O', VkNumpad0 + 4}},
      {KeyAction::Up, {VkUp, 'Q', VkNumpad0 + 8}},
      {KeyAction::Right, {VkRight, 'P', VkNumpad0 + 6}},
      {KeyAction::Down, {VkDown, 'A', VkNumpad0 + 2}},
      {KeyAction::Bomb, {VkControl, VkSpace, VkInsert, 'M', VkNumpad0}},
      {KeyAction::Turn, {VkClear, VkShift, VkNumpad0 + 5}},
      {KeyAction::SelfDestruct, {'T'}},
      {KeyAction::Pause, {VkPause}},
      {KeyAction::Sound, {'S'}},
      {KeyAction::Menu, {VkEscape, VkF12}},
      {KeyAction::VolumeDown, {VkSubtract, VkMinus}},
      {KeyAction::VolumeUp, {VkAdd, VkEquals}},
  };
  // The rows add up to 29 keys, so the last check wants exactly 256 - 29 = 227 codes under
  // KeyAction::None. A stray extra binding would make that number smaller.
  size_t bound = 0;
  for (const auto& row : table) {
    std::vector<int32_t> want = row.keys;
    // KeysOf is expected to give its codes in ascending order, so the rows may be written in
    // whatever order reads best.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(b.KeysOf(row.action), want) << KeySettingName(row.action);
    bound += want.size();
  }
  EXPECT_EQ(bound, 256 - b.KeysOf(KeyAction::None).size());  // and no other key does anything
}

// The comma is both the separator and a key of its own, and most of the odd cases pin down how the
// two are told apart. "A,,,B" reads as A, separator, comma key, separator, B, while "Left,,Up" has
// one comma too few for that and is refused. Letter case and blanks around a name do not matter,
// and codes come back in the order of the text, not sorted.
TEST(KeyBindings, AListOfKeyNames) {
  const struct {
    const char* text;
    bool ok;
    std::vector<int32_t> codes;
    const char* why;
  } cases[] = {
      {"Left,O,Keypad 4", true, {VkLeft, 'O', VkNumpad0 + 4}, ""},
      {"  left , o ,KEYPAD 4 ", true, {VkLeft, 'O', VkNumpad0 + 4}, ""},
      {"Right Ctrl", true, {VkControl}, ""},
      {"Keypad Enter", true, {VkReturn}, ""},
      {"=,-", true, {VkEquals, VkMinus}, ""},
      {",", true, {VkComma}, ""},                // the comma key alone
      {"A,,,B", true, {'A', VkComma, 'B'}, ""},  // ... or between two commas
      {"A,,", true, {'A', VkComma}, ""},
      {"", false, {}, "it names no key"},
      {"   ", false, {}, "it names no key"},
      {"Left,", false, {}, "a name is missing after the last comma"},
      {"Left,,Up", false, {}, "a name is missing between two commas"},  // a comma key needs commas both sides
      {",A", false, {}, "a name is missing between two commas"},
      {"Lefty", false, {}, "no key is named \"Lefty\""},
      {"Left Alt", false, {}, "no key is named \"Left Alt\""},  // Alt belongs to the system
      {"F11", false, {}, "no key is named \"F11\""},            // full screen
  };
  for (const auto& c : cases) {
    std::vector<int32_t> codes;
    std::string why;
    EXPECT_EQ(ParseKeyList(c.text, &codes, &why), c.ok) << "\"" << c.text << "\"";
    // Only one of the two results is compared. An accepted list leaves why unchecked, and a
    // refused one says nothing about what codes holds.
    if (c.ok)
      EXPECT_EQ(codes, c.codes) << "\"" << c.text << "\"";
    else
      EXPECT_EQ(why, c.why) << "\"" << c.text << "\"";
  }
}

// Bomb has five codes but six names, because VkControl is written out as both Left Ctrl and Right
// Ctrl.
TEST(KeyBindings, EveryKeyListFormatsToNamesThatReadBack) {
  const KeyBindings b = DefaultKeyBindings();
  EXPECT_EQ(FormatKeyList(b, KeyAction::Bomb), "Left Ctrl,Right Ctrl,Space,Insert,M,Keypad 0");
  // Actions are numbered from 1 to kKeyActionCount - 1 here; value 0 takes no part in the round
  // trip.
  for (int a = 1; a < kKeyActionCount; ++a) {
    const KeyAction action = static_cast<KeyAction>(a);
    std::vector<int32_t> codes;
    std::string why;
    ASSERT_TRUE(ParseKeyList(FormatKeyList(b, action), &codes, &why)) << KeySettingName(action) << ": " << why;
    std::sort(codes.begin(), codes.end());
    // Reading both Ctrl names back gives VkControl twice, so bomb's six codes must shrink to five
    // before the comparison. std::unique drops only neighbours that are equal, hence the sort
    // first.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes, b.KeysOf(action)) << KeySettingName(action);
  }
}

// BindKeys has to judge all values together, not one after another. Swapping S and Pause works
// only because neither is measured against the other's old default. Dropping a value can also
// topple a second one: bomb asks for Right, which "key right" keeps, so bomb falls back to its
// defaults; these include Space, so left, which asked for Space, is dropped as well. The problems
// are compared in their exact order.
TEST(KeyBindings, BadValuesAreToldAndKeepTheirDefaults) {
  struct Value {
    KeyAction action;
    const char* text;
  };
  const struct {
    const char* what;
    std::vector<Value> values;
    std::vector<std::string> problems;
    std::vector<std::pair<int32_t, KeyAction>> expect;  // key -> what it does afterwards
  } cases[] = {
      {"a new key for up; the old ones go",
       {{KeyAction::Up, "W,Up"}},
       {},
       {{'W', KeyAction::Up}, {VkUp, KeyAction::Up}, {'Q', KeyAction::None}, {VkNumpad0 + 8, KeyAction::None}}},
      {"an unknown name",
       {{KeyAction::Bomb, "Space,Spacebar"}},
       {"\"key bomb\" is ignored: no key is named \"Spacebar\""},
       {{'M', KeyAction::Bomb}, {VkControl, KeyAction::Bomb}}},
      {"a key another action keeps",
       {{KeyAction::Turn, "Space"}},
       {"\"key turn\" is ignored: Space is a key of \"key bomb\" already"},
       {{VkSpace, KeyAction::Bomb}, {VkShift, KeyAction::Turn}}},
      {"two actions swap their keys",
       {{KeyAction::Pause, "S"}, {KeyAction::Sound, "Pause"}},
       {},
       {{'S', KeyAction::Pause}, {VkPause, KeyAction::Sound}}},
      {"two values take one key: neither counts",
       {{KeyAction::Left, "X"}, {KeyAction::Right, "X"}},
       {"\"key left\" is ignored: X is a key of \"key right\" already",
        "\"key right\" is ignored: X is a key of \"key left\" already"},
       {{'X', KeyAction::None}, {VkLeft, KeyAction::Left}, {VkRight, KeyAction::Right}}},
      {"a dropped value brings back defaults that clash with a kept one",
       {{KeyAction::Left, "Space"}, {KeyAction::Bomb, "Left,Right"}},
       {"\"key bomb\" is ignored: Right is a key of \"key right\" already",
        "\"key left\" is ignored: Space is a key of \"key bomb\" already"},
       {{VkSpace, KeyAction::Bomb}, {VkLeft, KeyAction::Left}}},
      {"the volume keys are keys like the others",
       {{KeyAction::VolumeUp, "Keypad +,PageUp"}, {KeyAction::Down, "-"}},
       {"\"key down\" is ignored: - is a key of \"key volume down\" already"},
       {{0x21, KeyAction::VolumeUp}, {VkEquals, KeyAction::None}, {VkMinus, KeyAction::VolumeDown}}},
  };
  for (const auto& c : cases) {
    // Both arrays are indexed by the action's number. The given flag marks which settings were
    // present, so an absent one keeps its default instead of being read as an empty list, which
    // ParseKeyList would refuse.
    std::string text[kKeyActionCount];
    bool given[kKeyActionCount] = {};
    for (const Value& v : c.values) {
      text[static_cast<int>(v.action)] = v.text;
      given[static_cast<int>(v.action)] = true;
    }
    std::vector<std::string> problems;
    const KeyBindings b = BindKeys(text, given, &problems);
    EXPECT_EQ(problems, c.problems) << c.what;
    for (const auto& [code, action] : c.expect)
      EXPECT_EQ(static_cast<int>(b.Of(code)), static_cast<int>(action)) << c.what << ": key " << code;
    // Whatever the file says, no key ever does two things and every action keeps a key.
    for (int a = 1; a < kKeyActionCount; ++a) EXPECT_FALSE(b.KeysOf(static_cast<KeyAction>(a)).empty()) << c.what;
  }
}

// Matches any part of a line, so the caller may give just the telling piece of a message.
bool HasLine(const std::string& text) {
  for (const std::string& l : headless::DebugLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// One good value and two bad ones are loaded together, so this also shows that a bad value does
// not take a good one down with it. Saving writes the bindings in effect, which is how the bad
// texts vanish from the store.
TEST(KeyBindings, TheSettingsFileBindsKeysAndIsNeverWrittenBackWithABadValue) {
  ResetSimWorld();
  headless::SetStoredValue("key bomb", Bytes("B"));
  headless::SetStoredValue("key turn", Bytes("NoSuchKey"));
  // The length is judged before the names: the message expected below is about length, not about
  // an unknown key.
  headless::SetStoredValue("key pause", Bytes(std::string(600, 'P')));  // longer than any list of keys
  LoadSettings();
  EXPECT_TRUE(HasLine("gravelorn: settings: \"key turn\" is ignored: no key is named \"NoSuchKey\""));
  EXPECT_TRUE(HasLine("gravelorn: settings: \"key pause\" is ignored: it is too long"));
  // The new bomb key puts bombs, the old ones do not; turning is as it was.
  MainWindowProc(Message{MessageKind::KeyDown, 'B'});
  EXPECT_TRUE(gControls.bombHeld);
  SeeControls(gControls);  // as a frame does; a release before it would wait for one
  MainWindowProc(Message{MessageKind::KeyUp, 'B'});
  EXPECT_FALSE(gControls.bombHeld);
  // Space is a bomb key by default, but a stored list replaces the whole default list instead of
  // adding to it.
  MainWindowProc(Message{MessageKind::KeyDown, VkSpace});
  EXPECT_FALSE(gControls.bombHeld);
  MainWindowProc(Message{MessageKind::KeyDown, VkShift});
  EXPECT_TRUE(gControls.turnHeld);
  SaveSettings();
  std::vector<uint8_t> v;
  ASSERT_TRUE(headless::StoredValue("key bomb", &v));
  EXPECT_EQ(std::string(v.begin(), v.end()), "B");
  // Turn's three codes come out as four names, since VkShift is written as both Left Shift and
  // Right Shift.
  ASSERT_TRUE(headless::StoredValue("key turn", &v));
  EXPECT_EQ(std::string(v.begin(), v.end()), "Clear,Left Shift,Right Shift,Keypad 5");
  ASSERT_TRUE(headless::StoredValue("key pause", &v));
  EXPECT_EQ(std::string(v.begin(), v.end()), "Pause");
}

TEST(KeyBindings, RemappedKeysDriveTheSameFlagsAsTheOldOnes) {
  const struct {
    KeyAction action;
    const char* setting;
    // A pointer to member, so that one loop can check a different flag of gControls in each case.
    bool ControlFlags::*flag;
  } cases[] = {
      {KeyAction::Left, "key left", &ControlFlags::leftHeld},
      {KeyAction::Up, "key up", &ControlFlags::upHeld},
      {KeyAction::Right, "key right", &ControlFlags::rightHeld},
      {KeyAction::Down, "key down", &ControlFlags::downHeld},
      {KeyAction::Bomb, "key bomb", &ControlFlags::bombHeld},
      {KeyAction::Turn, "key turn", &ControlFlags::turnHeld},
      {KeyAction::SelfDestruct, "key self-destruct", &ControlFlags::selfDestructKey},
  };
  for (const auto& c : cases) {
    // The reset has to clear the previous case's stored value too. F5 left under "key left" would
    // clash with F5 under "key up", and BindKeys would then ignore both.
    ResetSimWorld();
    headless::SetStoredValue(c.setting, Bytes("F5"));
    LoadSettings();
    MainWindowProc(Message{MessageKind::KeyDown, 0x74});  // F5
    EXPECT_TRUE(gControls.*c.flag) << c.setting;
    EXPECT_TRUE(gControls.anyKey) << c.setting;
    SeeControls(gControls);
    MainWindowProc(Message{MessageKind::KeyUp, 0x74});
    EXPECT_FALSE(gControls.*c.flag) << c.setting;
  }
  // Return still lets go of a self-destruct, whatever key started it.
  ResetSimWorld();
  // No SeeControls stands between press and release here, unlike in the loop above: letting go of
  // Return must clear the flag at once, while F5 itself is still down.
  headless::SetStoredValue("key self-destruct", Bytes("F5"));
  LoadSettings();
  MainWindowProc(Message{MessageKind::KeyDown, 0x74});
  MainWindowProc(Message{MessageKind::KeyUp, VkReturn});
  EXPECT_FALSE(gControls.selfDestructKey);
}

}  // namespace
