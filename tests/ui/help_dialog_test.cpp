// The help and About dialogs on the headless platform: which page buttons are
// enabled and where the focus goes, what the text box holds, how Esc, Enter
// and the close box open and close About, the sounds in their order, and that
// no frame of the game runs while a dialog is open.
#include "ui/help_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "gfx/synthetic_sheets.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "sim.h"
#include "ui/about_dialog.h"

namespace {

using headless::DialogInput;
using headless::DialogStep;

// The index here is the page number used throughout: 0 Description, 1 Control, 2 Support, 3 Other.
// Seen::enabled and the lists of page files follow the same order, so they must change together.
constexpr int32_t kPageButtons[4] = {kHelpDescriptionButton, kHelpControlButton, kHelpSupportButton, kHelpOtherButton};

// What a dialog looked like while it waited for the user.
struct Seen {
  // 1 for Help opened by itself, 2 for About on top of it.
  int32_t depth = 0;
  std::string caption;
  bool enabled[4] = {};  // the page buttons, in page order (help only)
  int32_t focus = 0;
  std::string text;  // the text box (help only)
  int flips = 0;     // pages presented so far
  int32_t panX = 0;  // the menu's camera, which every menu frame moves
};
// One entry for each time a dialog waited for input: the first on opening, then one after each
// step. The step that closes the last dialog adds none, so a script that ends with Help's OK gives
// as many entries as it has steps.
std::vector<Seen> gSeen;

// Called by the headless platform while a dialog waits. It copies the texts, so an entry keeps
// what was shown even after the page changes.
void Record(const platform::Dialog& d, int32_t depth) {
  Seen s{depth, d.caption ? d.caption : "", {}, d.focusId, "", headless::FlipCount(), gMenu.panX};
  for (int i = 0; i < 4; ++i) {
    const platform::DialogControl* c = platform::FindDialogControl(d, kPageButtons[i]);
    // A dialog without this button counts as not enabled, so the flags mean something only for
    // Help.
    s.enabled[i] = c && c->enabled;
  }
  if (const platform::DialogControl* box = platform::FindDialogControl(d, kHelpPageText)) s.text = box->text;
  gSeen.push_back(s);
}

// Returns the events asked for since the last call, oldest first, and empties the record. Calling
// it just to drop the result therefore starts a fresh section.
std::vector<int32_t> Sounds() {
  static headless::SoundRequest requests[256];
  const size_t n = headless::TakeSoundRequests(requests, 256);
  std::vector<int32_t> events;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(requests[i].x, 0) << "dialog sounds carry no position";
    events.push_back(requests[i].event);
  }
  return events;
}

// A page as the text box must hold it: the resource file's lines joined by CR LF.
std::string PageFromFile(const char* name) {
  // Binary, so the bytes arrive as they are stored and the loop below is the only thing that
  // changes line ends.
  std::ifstream in(std::string(GRAVELORN_SOURCE_DIR) + "/resources/dialogs/" + name + ".txt", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty, and without this check it would match an empty
  // text box.
  EXPECT_FALSE(file.empty()) << name;
  std::string out;
  for (char c : file) {
    if (c == '\n') out += '\r';
    out += c;
  }
  // Only the last line end goes: "a\nb\n" becomes "a\r\nb\r\n" and then "a\r\nb". The files must
  // use bare line feeds, since a CR already there would be doubled.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

// Splits at CR LF and keeps empty lines. The text after the last line end is a line too, so
// "a\r\nb" gives two lines and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\r\n", start);
    lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return lines;
    start = at + 2;
  }
}

class HelpDialog : public ::testing::Test {
 protected:
  // Tests that loop over cases call this again by hand, so that each case starts from a reset
  // world and an empty gSeen.
  void SetUp() override {
    ResetSimWorld();
    headless::ResetDialogs();
    headless::WatchDialogs(Record);
    gSeen.clear();
  }
  void TearDown() override { headless::ResetDialogs(); }

  // Opens Help, takes the steps, and lets an OK close whatever is still open.
  void Run(std::initializer_list<DialogStep> steps) {
    // Steps are added behind those already queued, which lets a test queue its own first and then
    // call Run({}).
    headless::QueueDialogSteps(steps);
    // Drops older sounds, so the next call of Sounds() in the test covers exactly this opening of
    // Help.
    Sounds();
    // Returns only when Help has closed, so the whole script is played inside this call.
    OpenHelp();
    // Every dialog must have closed through its own input, with none left open and none shut by
    // force.
    EXPECT_EQ(headless::OpenDialogDepth(), 0);
    EXPECT_EQ(headless::ForcedDialogCloses(), 0);
  }
};

TEST_F(HelpDialog, OpensOnTheDescriptionWithItsButtonDisabledAndTheFocusInTheText) {
  Run({});
  ASSERT_EQ(gSeen.size(), 1u);
  const Seen& s = gSeen[0];
  EXPECT_EQ(s.caption, "HELP");
  EXPECT_EQ(s.depth, 1);
  EXPECT_FALSE(s.enabled[0]);
  EXPECT_TRUE(s.enabled[1] && s.enabled[2] && s.enabled[3]);
  EXPECT_EQ(s.focus, kHelpPageText);
  EXPECT_EQ(s.text, PageFromFile("HELP_DESCRIPTION"));
  // The page on opening, then the OK that closed it.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SoundHelpPage, SoundDialogButton}));
  EXPECT_EQ(headless::DialogsOpened(), 1);
}

TEST_F(HelpDialog, EachPageButtonShowsItsPageDisablesItselfAndMovesTheFocus) {
  struct Case {
    int32_t press;
    int page;  // index of the page shown afterwards
    int32_t focus;
  };
  // After a switch the focus goes to the button of the following page: Control to Support, Support
  // to Other. After Other there is none, so it goes to the text, and Description sends it there as
  // well. The order of presses moves both forwards and backwards, so a page is reached from more
  // than one other.
  const Case cases[] = {
      {kHelpControlButton, 1, kHelpSupportButton}, {kHelpSupportButton, 2, kHelpOtherButton},
      {kHelpOtherButton, 3, kHelpPageText},        {kHelpDescriptionButton, 0, kHelpPageText},
      {kHelpOtherButton, 3, kHelpPageText},        {kHelpControlButton, 1, kHelpSupportButton},
      {kHelpDescriptionButton, 0, kHelpPageText},  {kHelpSupportButton, 2, kHelpOtherButton},
  };
  const char* files[4] = {"HELP_DESCRIPTION", "HELP_CONTROL", "HELP_SUPPORT", "HELP_OTHER"};
  for (const Case& c : cases) headless::QueueDialogSteps({{DialogInput::Press, c.press}});
  Run({});
  // The extra entry is the opening, which is why step i is found at gSeen[i + 1] below.
  ASSERT_EQ(gSeen.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Seen& s = gSeen[i + 1];
    // Exactly one button is disabled, that of the page shown, so the previous page's button must
    // have been enabled again.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(s.enabled[b], b != c.page) << "step " << i << ", button " << b;
    EXPECT_EQ(s.focus, c.focus) << "step " << i;
    EXPECT_EQ(s.text, PageFromFile(files[c.page])) << "step " << i;
  }
  // One page sound for the opening and one for each switch, then OK.
  std::vector<int32_t> expected(std::size(cases) + 1, SoundHelpPage);
  expected.push_back(SoundDialogButton);
  EXPECT_EQ(Sounds(), expected);
}

TEST_F(HelpDialog, ADisabledPageButtonCannotBePressed) {
  // The first press hits the button of the page already open. The second switches to Control and
  // so disables that button, which makes the third press a dead one too.
  Run({{DialogInput::Press, kHelpDescriptionButton},
       {DialogInput::Press, kHelpControlButton},
       {DialogInput::Press, kHelpControlButton}});
  // A press that does nothing still uses up a step and leaves an entry: the opening plus three.
  ASSERT_EQ(gSeen.size(), 4u);
  EXPECT_EQ(gSeen[1].text, gSeen[0].text);
  EXPECT_EQ(gSeen[1].focus, kHelpPageText);
  EXPECT_EQ(gSeen[3].text, gSeen[2].text);
  EXPECT_EQ(gSeen[3].focus, kHelpSupportButton);
  // Only the opening and the one real switch sound; the two dead presses are silent.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SoundHelpPage, SoundHelpPage, SoundDialogButton}));
}

TEST_F(HelpDialog, EscAndTheCloseBoxOpenAboutWhichOnlyItsOkCloses) {
  Run({
      {DialogInput::Press, kHelpOtherButton},
      {DialogInput::Escape, 0},        // Help: About opens
      {DialogInput::Escape, 0},        // About: nothing
      {DialogInput::CloseBox, 0},      // About: nothing
      {DialogInput::Press, kAboutOk},  // back to Help
      {DialogInput::CloseBox, 0},      // Help: About again
      {DialogInput::Enter, 0},         // About: its OK has the focus
      {DialogInput::Press, kHelpAbout},
      {DialogInput::Space, 0},  // About: the focused OK
      {DialogInput::Press, kHelpOk},
  });
  // Caption and depth in one word, so "About2" also proves that About lay over an open Help. The
  // last step closes Help and leaves no entry, so ten steps give ten words with the opening.
  std::vector<std::string> where;
  for (const Seen& s : gSeen) where.push_back(s.caption + std::to_string(s.depth));
  EXPECT_EQ(where, (std::vector<std::string>{"HELP1", "HELP1", "About2", "About2", "About2", "HELP1", "About2", "HELP1",
                                             "About2", "HELP1"}));
  // Help keeps its page and its state under About.
  EXPECT_EQ(gSeen[5].text, gSeen[1].text);
  EXPECT_FALSE(gSeen[5].enabled[3]);
  EXPECT_EQ(gSeen[5].focus, kHelpPageText);
  EXPECT_EQ(gSeen[2].focus, kAboutOk);  // About opens with the focus on its OK
  // Opening About sounds as a dialog button, whether by Esc, the close box or its button, and its
  // OK sounds as a menu click. The ignored Esc and close box inside About add nothing. The last
  // sound is Help's own OK.
  EXPECT_EQ(Sounds(),
            (std::vector<int32_t>{SoundHelpPage, SoundHelpPage, SoundDialogButton, SoundMenuClick, SoundDialogButton,
                                  SoundMenuClick, SoundDialogButton, SoundMenuClick, SoundDialogButton}));
  // One Help and three times About.
  EXPECT_EQ(headless::DialogsOpened(), 4);
}

TEST_F(HelpDialog, EnterPressesTheFocusedButtonElseOk) {
  struct Case {
    const char* what;
    std::vector<DialogStep> steps;
    std::vector<std::string> shown;  // caption and page after each step
    std::vector<int32_t> sounds;
  };
  // In the second case Control moves the focus to Support, the first Enter shows Support and moves
  // it to Other, and the second Enter shows Other and moves it to the text. The script is then
  // empty and OK closes Help, so three steps give four pages. In the third case the focus stays on
  // the About button while About is open, so Enter by turns closes and reopens it.
  const Case cases[] = {
      {"focus in the text: OK closes", {{DialogInput::Enter, 0}}, {"HELP0"}, {SoundHelpPage, SoundDialogButton}},
      {"focus on Support after Control: Support",
       {{DialogInput::Press, kHelpControlButton}, {DialogInput::Enter, 0}, {DialogInput::Enter, 0}},
       {"HELP0", "HELP1", "HELP2", "HELP3"},
       {SoundHelpPage, SoundHelpPage, SoundHelpPage, SoundHelpPage, SoundDialogButton}},
      {"focus on About after closing it: About again",
       {{DialogInput::Press, kHelpAbout},
        {DialogInput::Enter, 0},
        {DialogInput::Enter, 0},
        {DialogInput::Enter, 0},
        {DialogInput::Press, kHelpOk}},
       {"HELP0", "About", "HELP0", "About", "HELP0"},
       {SoundHelpPage, SoundDialogButton, SoundMenuClick, SoundDialogButton, SoundMenuClick, SoundDialogButton}},
  };
  const char* pages[4] = {"HELP_DESCRIPTION", "HELP_CONTROL", "HELP_SUPPORT", "HELP_OTHER"};
  for (const Case& c : cases) {
    SetUp();
    // Queued one at a time because the queue takes an initializer list, which cannot be made from
    // a vector.
    for (const DialogStep& s : c.steps) headless::QueueDialogSteps({s});
    Run({});
    std::vector<std::string> shown;
    for (const Seen& s : gSeen) {
      std::string name = s.caption;
      // Only Help has a page, so About keeps its bare caption. A Help text that matches no file
      // gets no digit either, and then the comparison below fails.
      if (s.depth == 1)
        for (int p = 0; p < 4; ++p)
          if (s.text == PageFromFile(pages[p])) name += std::to_string(p);
      shown.push_back(name);
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(Sounds(), c.sounds) << c.what;
  }
}

TEST_F(HelpDialog, TabGoesRoundTheEnabledControlsInTheirOrder) {
  Run({{DialogInput::Tab, 0},
       {DialogInput::Tab, 0},
       {DialogInput::Tab, 0},
       {DialogInput::ShiftTab, 0},
       {DialogInput::ShiftTab, 0},
       {DialogInput::ShiftTab, 0},
       {DialogInput::Space, 0}});
  // Seven steps and the opening give eight entries; the last two are equal because Space leaves
  // the focus where it was.
  std::vector<int32_t> focus;
  for (const Seen& s : gSeen) focus.push_back(s.focus);
  // Description is disabled, so the round skips it.
  EXPECT_EQ(focus, (std::vector<int32_t>{kHelpPageText, kHelpOk, kHelpAbout, kHelpControlButton, kHelpAbout, kHelpOk,
                                         kHelpPageText, kHelpPageText}));
  // Space on the text box presses nothing; the OK of the empty script closes.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SoundHelpPage, SoundDialogButton}));
}

TEST_F(HelpDialog, ThePagesReadAsTheyShould) {
  Run({{DialogInput::Press, kHelpControlButton},
       {DialogInput::Press, kHelpSupportButton},
       {DialogInput::Press, kHelpOtherButton}});
  // The opening page and three switches, so the entry's index is also the page number.
  ASSERT_EQ(gSeen.size(), 4u);
  const std::vector<std::string> description = Lines(gSeen[0].text), control = Lines(gSeen[1].text),
                                 support = Lines(gSeen[2].text), other = Lines(gSeen[3].text);
  // Fatal, because the checks below index into these lines and would read past the end of a
  // shorter page.
  ASSERT_EQ(description.size(), 13u);
  // The version is spelt out here, so a new version number must be changed in this line too.
  EXPECT_EQ(description[0], "GRAVELORN  v1.22");
  EXPECT_EQ(description[1], "");
  EXPECT_EQ(description[4], "FEATURES.");
  EXPECT_EQ(description[11], "HOW TO PLAY.");
  EXPECT_TRUE(description[12].ends_with("impenetrable and destroyable by explosions.")) << description[12];
  ASSERT_EQ(control.size(), 15u);
  EXPECT_EQ(control[0], "Arrow keys: Move the tank.");
  EXPECT_EQ(control[11], "Alt+Enter, F11: Full screen or a window.");
  // Only the start of the line is fixed; the rest may be reworded without touching this test.
  EXPECT_EQ(control[13].substr(0, 8), "Gamepad:");
  // Every key the game answers is on the Control page.
  const std::string controls = gSeen[1].text;
  for (const char* key :
       {"Arrow keys", "Shift",         "Q,A,O,P",   "8,2,4,6", "Clear",          "Space",  "Ctrl", "Insert",
        "M,",         "numeric pad 0", "T:",        "S:",      "Pause",          "Escape", "F12",  "1:",
        "F9",         "+ and -",       "Alt+Enter", "F11",     "Enter or Space", "Gamepad"})
    EXPECT_NE(controls.find(key), std::string::npos) << key << " is missing from the Control page";
  ASSERT_EQ(other.size(), 14u);
  EXPECT_EQ(other[0], "INSTALLATION.");
  EXPECT_EQ(other[3], "SYSTEM REQUIREMENTS.");
  EXPECT_NE(other[10].find("letter \"A\" on the command line"), std::string::npos);
  EXPECT_EQ(other[12], "NOTE.");
  EXPECT_EQ(other[13].substr(0, 10), "This game ");
  // Written for this game on Linux, and spelt right.
  for (const std::string& page : {gSeen[0].text, gSeen[1].text, gSeen[2].text, gSeen[3].text})
    for (const char* word : {"DirectX", "Windows", "unzip", "colorfull", "trough", "recomended", "VideoMemory"})
      EXPECT_EQ(page.find(word), std::string::npos) << word;
  // A lower bound only, so the Support page can grow or change its wording freely.
  EXPECT_GE(support.size(), 4u);
  for (const std::string& s : {gSeen[0].text, gSeen[1].text, gSeen[2].text, gSeen[3].text}) {
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n') {
        EXPECT_TRUE(i > 0 && s[i - 1] == '\r') << "a bare line feed at " << i;
      }
    }
    EXPECT_NE(s.substr(s.size() - 2), "\r\n") << "no line end after the last line";
  }
}

TEST_F(HelpDialog, PageResourcesAreJoinedWithCrLfAndCutToTheBox) {
  // The resource as stored and the text the box must show for it. A line feed that already has its
  // CR gets no second one, one line end at the very end is dropped, and a CR by itself is left
  // alone. An empty page and a missing one both show an empty box, and Help still opens.
  const struct {
    const char* what;
    std::string resource;
    bool hidden;
    std::string text;
  } cases[] = {
      {"plain lines", "one\ntwo\n\nthree\n", false, "one\r\ntwo\r\n\r\nthree"},
      {"already CR LF", "one\r\ntwo\r\n", false, "one\r\ntwo"},
      {"no line end at the end", "one\ntwo", false, "one\r\ntwo"},
      {"a lone CR stays", "a\rb", false, "a\rb"},
      {"empty", "", false, ""},
      {"missing", "", true, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    // A hidden resource cannot be found at all, which is a different path from one that is found
    // with no bytes in it.
    if (c.hidden)
      headless::HideResource("TEXT", "HELP_DESCRIPTION");
    else
      headless::OverrideResource("TEXT", "HELP_DESCRIPTION",
                                 std::vector<uint8_t>(c.resource.begin(), c.resource.end()));
    Run({});
    ASSERT_EQ(gSeen.size(), 1u) << c.what;
    EXPECT_EQ(gSeen[0].text, c.text) << c.what;
  }
  // A page longer than the box's room is cut at a whole line end or character, never past it.
  SetUp();
  std::string lines;
  // 5000 bytes, which would be 5998 once joined with CR LF and without the last line end, well
  // past the limit checked below.
  for (int i = 0; i < 1000; ++i) lines += "line\n";
  headless::OverrideResource("TEXT", "HELP_DESCRIPTION", std::vector<uint8_t>(lines.begin(), lines.end()));
  Run({});
  ASSERT_EQ(gSeen.size(), 1u);
  const std::string& cut = gSeen[0].text;
  EXPECT_LT(cut.size(), 4096u);
  // The lower bound makes sure the page is filled nearly to the limit and not dropped or cut far
  // too early.
  EXPECT_GT(cut.size(), 4000u);
  EXPECT_EQ(cut.substr(0, 12), "line\r\nline\r\n");
  // Each line feed that was kept must still have its CR before it.
  for (size_t i = 0; i < cut.size(); ++i) {
    if (cut[i] == '\n') {
      EXPECT_TRUE(i > 0 && cut[i - 1] == '\r') << "at " << i;
    }
  }
}

TEST_F(HelpDialog, TheMenuOpensItAfterItsSoundAndTheDesktopAndRunsNoFrameMeanwhile) {
  synthetic::InstallSheets();
  synthetic::InstallBoards();
  EnterMenu();
  headless::AdvanceTick(20);
  // One ordinary frame first, so that the counts taken next describe a menu already running.
  MenuFrame();
  const int flips = headless::FlipCount();
  const int32_t panX = gMenu.panX;
  // The trace only grows, so what is added later is the part after this length.
  const size_t traceBefore = headless::Trace().size();
  // Esc on Help opens About, and the empty script then closes both with their OK. That gives four
  // entries: Help on opening, Help on Control, About, and Help again.
  headless::QueueDialogSteps({{DialogInput::Press, kHelpControlButton}, {DialogInput::Escape, 0}});
  Sounds();
  gControls.helpRequest = true;  // a click on HELP
  headless::AdvanceTick(20);
  MenuFrame();
  // The request is used up; left set, it would open Help again in the next frame.
  EXPECT_FALSE(gControls.helpRequest);
  EXPECT_EQ(headless::DialogsOpened(), 2);
  std::string added = headless::Trace().substr(traceBefore);
  // Entries in the trace are parted by a space, so the added part starts with one when something
  // was there before.
  if (!added.empty() && added[0] == ' ') added.erase(0, 1);
  EXPECT_EQ(added, "desktop");  // shown before the dialog opened, and nothing else happened to the display
  ASSERT_EQ(gSeen.size(), 4u);
  for (const Seen& s : gSeen) {
    EXPECT_EQ(s.flips, flips) << "no page was presented while " << s.caption << " was open";
    EXPECT_EQ(s.panX, panX) << "no menu frame ran while " << s.caption << " was open";
  }
  // One page sound more than Help makes when opened directly: the first is the menu's own, then
  // come the opening and the switch to Control. After them come About opening, About's OK and
  // Help's OK.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SoundHelpPage, SoundHelpPage, SoundHelpPage, SoundDialogButton,
                                            SoundMenuClick, SoundDialogButton}));
  // The frame that opened Help ends there; the next one shows the menu again.
  EXPECT_EQ(headless::FlipCount(), flips);
  EXPECT_EQ(gMenu.panX, panX);
  headless::AdvanceTick(20);
  MenuFrame();
  // Exactly one page and one camera step more, so the menu does not catch up on frames for the
  // time the dialogs were open.
  EXPECT_EQ(headless::FlipCount(), flips + 1);
  EXPECT_EQ(gMenu.panX, panX + 1);
  EXPECT_EQ(headless::DialogsOpened(), 2);
}

TEST(DialogUnits, RoundToTheNearestPixelOfTheClassicFont) {
  // The expected values are units * 3 / 2 across and units * 13 / 8 down, with halves rounded up:
  // 3 units across are 4.5 and give 5, 4 units down are 6.5 and give 7, and 196 down are 318.5 and
  // give 319. Cutting the fraction off would already fail at 1 unit.
  const struct {
    int32_t units, x, y;
  } cases[] = {
      {0, 0, 0},    {1, 2, 2},    {2, 3, 3},       {3, 5, 5},       {4, 6, 7},       {7, 11, 11},
      {14, 21, 23}, {42, 63, 68}, {153, 230, 249}, {196, 294, 319}, {230, 345, 374}, {244, 366, 397},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DialogUnitsToPixelsX(c.units), c.x) << c.units;
    EXPECT_EQ(platform::DialogUnitsToPixelsY(c.units), c.y) << c.units;
  }
}

}  // namespace

TEST(Version, ReadsTheSameEverywhere) {
  // --version prints GRAVELORN_VERSION; About, the Description page, the
  // metainfo and the man page must say the same.
  const std::string version = GRAVELORN_VERSION;
  // This test has no fixture, so it does the resets itself and sets its own watcher in place of
  // Record.
  ResetSimWorld();
  headless::ResetDialogs();
  gSeen.clear();
  headless::WatchDialogs([](const platform::Dialog& d, int32_t) {
    for (int32_t i = 0; i < d.controlCount; ++i)
      if (d.controls[i].kind == platform::DialogControlKind::GroupBox) {
        // Only the caption field is used, here for the text of a group box and not for the
        // dialog's title.
        Seen s{};
        s.caption = d.controls[i].text;
        gSeen.push_back(s);
      }
  });
  // Nothing is queued, so About is closed at once by its OK.
  OpenAbout(nullptr);
  headless::ResetDialogs();
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen[0].caption, "Gravelorn " + version);
  // The page writes the name in capitals with two spaces before the v, so it needs its own
  // spelling of the version.
  EXPECT_EQ(Lines(PageFromFile("HELP_DESCRIPTION"))[0], "GRAVELORN  v" + version);
  // A file that cannot be opened reads as empty, so the searches below find nothing and fail.
  auto read = [](const char* path) {
    std::ifstream in(std::string(GRAVELORN_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The closing quote is part of what is searched for, so a version 1.2 would not be satisfied by
  // an entry for 1.22.
  EXPECT_NE(read("data/io.github.gravelorn.Gravelorn.metainfo.xml").find("<release version=\"" + version + "\""),
            std::string::npos);
  EXPECT_NE(read("data/gravelorn.6").find("\"Gravelorn " + version + "\""), std::string::npos);
}
