"""Where every picture lies on the five sheets, and what kind of picture it is.

Shared by the generator, the checker and the contact sheet so that the three cannot disagree.
Rectangles are (left, top, right, bottom) with right and bottom exclusive.

Kinds:
  black   all pure black (a cell the skins paint over, a black panel patch)
  solid   drawn opaque and filling its rectangle: no pure-black pixel anywhere
  sprite  keyed on black: black around it, no pure-black hole inside it
  wisps   keyed on black, see-through anywhere (smoke and embers); only not empty
  text    keyed letters: black around them; only letter counters may be enclosed
  icon    drawn opaque on the black panel column: black border, a picture inside
  frame   a menu frame piece, composed opaque and then shown keyed
"""

TILE = 40

SHEETS = {
    # name: (width, height, black is transparent)
    "SPRITES_BMP": (320, 240, True),
    "OTHER_BMP": (200, 156, False),
    "TEXTS_BMP": (404, 220, True),
    "MAINMENU_BMP": (512, 314, True),
    "SKINS_BMP": (240, 400, True),
}
SHEET_ORDER = ["SPRITES_BMP", "OTHER_BMP", "TEXTS_BMP", "MAINMENU_BMP", "SKINS_BMP"]


class Pic:
    def __init__(self, name, rect, kind):
        self.name = name
        self.rect = rect
        self.kind = kind

    @property
    def width(self):
        return self.rect[2] - self.rect[0]

    @property
    def height(self):
        return self.rect[3] - self.rect[1]

    def __repr__(self):
        return "Pic(%s, %s, %s)" % (self.name, self.rect, self.kind)


# --- SPRITES_BMP -------------------------------------------------------------------------------

TILE_COUNT = 45
SKINNED_TILES = [12, 13, 14, 16, 17, 18, 19, 20, 24, 25, 26, 27, 40, 41, 42, 43, 44]
SOLID_TILES = [21]  # the bomb box is drawn opaque straight from the sheet
WISP_TILES = [36, 37, 38, 39]  # a blast going up in smoke: the ground shows through
BLAST_FLASH = 32               # the first picture of every blast
BLAST_FIRE = [34, 35]          # fire filling the cell, joining the blasts beside it


def tile_rect(i):
    x, y = (i % 8) * TILE, (i // 8) * TILE
    return (x, y, x + TILE, y + TILE)


TILE_NAMES = {
    0: "tank L", 1: "tank U", 2: "tank R", 3: "tank D",
    4: "yellow L", 5: "yellow U", 6: "yellow R", 7: "yellow D",
    8: "purple L", 9: "purple U", 10: "purple R", 11: "purple D",
    12: "hard wall", 13: "brick wall", 14: "ground", 15: "extra tank",
    16: "earth a", 17: "earth b", 18: "earth c", 19: "earth d",
    20: "bomb+ground", 21: "BOMBS box", 22: "FUEL barrel", 23: "mushroom >1",
    24: "stone 0", 25: "stone 1", 26: "stone 2", 27: "stone 3",
    28: "mush green", 29: "mush yellow", 30: "mush orange", 31: "mush red",
    40: "stone 0 key", 41: "stone 1 key", 42: "stone 2 key", 43: "stone 3 key", 44: "bomb key",
}
for _i in range(32, 40):
    TILE_NAMES[_i] = "blast %d" % (_i - 32)


def sprites_pics():
    pics = []
    for i in range(TILE_COUNT):
        kind = ("black" if i in SKINNED_TILES else "solid" if i in SOLID_TILES
                else "wisps" if i in WISP_TILES else "sprite")
        pics.append(Pic("tile %d" % i, tile_rect(i), kind))
    # The three cells after tile 44 hold nothing.
    for i in range(TILE_COUNT, 48):
        pics.append(Pic("unused %d" % i, tile_rect(i), "black"))
    return pics


# --- SKINS_BMP ---------------------------------------------------------------------------------

SKIN_COUNT = 5
SKIN_EARTH = [0, 1, 6, 7]      # in the order of tiles 16, 17, 18, 19
SKIN_STONES = [2, 3, 8, 9]     # stone looks 0..3
SKIN_HARD_WALL = 4
SKIN_BRICK_WALL = 10
SKIN_GROUND = 5
SKIN_BOMB = 11

SKIN_CELL_NAMES = {0: "earth a", 1: "earth b", 6: "earth c", 7: "earth d",
                   2: "stone 0", 3: "stone 1", 8: "stone 2", 9: "stone 3",
                   4: "hard wall", 10: "brick wall", 5: "ground", 11: "bomb"}


def skin_cell_rect(skin, cell):
    top = 80 * skin
    if cell < 6:
        x, y = 40 * cell, top
    else:
        x, y = 40 * (cell - 6), top + 40
    return (x, y, x + TILE, y + TILE)


def skins_pics():
    pics = []
    for s in range(SKIN_COUNT):
        for c in range(12):
            kind = "sprite" if c in SKIN_STONES or c == SKIN_BOMB else "solid"
            pics.append(Pic("skin %d cell %d" % (s, c), skin_cell_rect(s, c), kind))
    return pics


# ApplySkin: (skin cell, tile, overlay?) in the order the game applies them.
APPLY_SKIN_STEPS = (
    [(0, 16, False), (1, 17, False), (6, 18, False), (7, 19, False)]
    + [(5, t, False) for t in (24, 25, 26, 27)]
    + [(2, 24, True), (3, 25, True), (8, 26, True), (9, 27, True)]
    + [(2, 40, False), (3, 41, False), (8, 42, False), (9, 43, False)]
    + [(5, 20, False), (11, 20, True), (11, 44, False)]
    + [(4, 12, False), (10, 13, False), (5, 14, False)]
)

# --- OTHER_BMP ---------------------------------------------------------------------------------

SMALL_DIGIT_EDGES = [0, 25, 39, 59, 76, 99, 116, 137, 157, 178, 199]
SMALL_DIGIT_HEIGHT = 25


def other_pics():
    pics = []
    for d in range(10):
        pics.append(Pic("SmallDigit %d" % d, (SMALL_DIGIT_EDGES[d], 0, SMALL_DIGIT_EDGES[d + 1], 25), "icon"))
    pics += [
        Pic("PanelClock", (0, 25, 50, 75), "icon"),
        Pic("PanelFuel", (50, 25, 95, 75), "icon"),
        Pic("PanelBomb", (95, 25, 135, 75), "icon"),
        Pic("PanelPurpleMutant", (135, 25, 185, 69), "icon"),
        Pic("PanelYellowMutant", (0, 75, 50, 115), "icon"),
        Pic("PanelTank", (50, 75, 100, 113), "icon"),
        Pic("PanelBackground", (0, 116, 120, 156), "black"),
        Pic("PanelBlank", (0, 116, 24, 141), "black"),
    ]
    return pics


# --- TEXTS_BMP ---------------------------------------------------------------------------------

def texts_pics():
    return [
        Pic("MsgDroidTerminated", (0, 0, 403, 31), "text"),
        Pic("MsgEnemiesDestroyed", (0, 32, 403, 62), "text"),
        Pic("MsgOutOfTime", (0, 63, 265, 93), "text"),
        Pic("MsgGameOver", (0, 94, 343, 136), "text"),
        Pic("MsgGame", (0, 94, 174, 136), "text"),
        Pic("MsgPause", (0, 137, 168, 178), "text"),
        Pic("MsgComplete", (0, 179, 289, 219), "text"),
    ]


MESSAGE_WORDS = {
    "MsgDroidTerminated": "DROID TERMINATED",
    "MsgEnemiesDestroyed": "ENEMIES DESTROYED",
    "MsgOutOfTime": "OUT OF TIME",
    "MsgGameOver": "GAME OVER!",
    "MsgGame": "GAME",
    "MsgPause": "PAUSE",
    "MsgComplete": "COMPLETE!",
}

# A picture whose left part is also used alone: the columns around the cut must stay empty.
WORD_SPLITS = [("TEXTS_BMP", "MsgGameOver", 174), ("MAINMENU_BMP", "StartLevelLabel", 148)]

# --- MAINMENU_BMP ------------------------------------------------------------------------------

MENU_DIGIT_EDGES = [269, 301, 319, 343, 363, 390, 411, 436, 460, 486, 510]


def frame_piece_rect(k):
    return (10 * k, 199, 10 * k + 10, 209)


def mainmenu_pics():
    pics = [
        Pic("StartButton", (1, 1, 170, 61), "sprite"),
        Pic("StartButtonLit", (1, 63, 170, 123), "sprite"),
        Pic("HelpButton", (171, 1, 339, 61), "sprite"),
        Pic("HelpButtonLit", (171, 63, 339, 123), "sprite"),
        Pic("ExitButton", (341, 1, 509, 61), "sprite"),
        Pic("ExitButtonLit", (341, 63, 509, 123), "sprite"),
        Pic("PointerRed", (0, 126, 34, 162), "sprite"),
        Pic("PointerGreen", (0, 162, 34, 198), "sprite"),
        Pic("TitleLogo", (44, 135, 474, 177), "text"),
    ]
    for k in range(9):
        pics.append(Pic("FramePiece %d" % k, frame_piece_rect(k), "frame"))
    pics += [
        Pic("StartLevelLabel", (2, 219, 257, 250), "text"),
        Pic("LevelWord", (148, 219, 256, 249), "text"),
    ]
    for d in range(10):
        pics.append(Pic("MenuDigit %d" % d, (MENU_DIGIT_EDGES[d], 219, MENU_DIGIT_EDGES[d + 1], 249), "text"))
    pics += [
        Pic("ArrowLeft", (1, 251, 27, 277), "sprite"),
        Pic("ArrowLeftLit", (57, 251, 83, 277), "sprite"),
        Pic("ArrowRight", (29, 251, 56, 277), "sprite"),
        Pic("ArrowRightLit", (85, 251, 112, 277), "sprite"),
        Pic("GameSpeedLabel", (113, 251, 356, 281), "text"),
        Pic("TimesSign", (357, 251, 387, 282), "text"),
        Pic("PercentSign", (388, 251, 423, 282), "text"),
        Pic("ResolutionLabel", (1, 282, 248, 311), "text"),
    ]
    return pics


def sheet_pics(sheet):
    return {
        "SPRITES_BMP": sprites_pics,
        "OTHER_BMP": other_pics,
        "TEXTS_BMP": texts_pics,
        "MAINMENU_BMP": mainmenu_pics,
        "SKINS_BMP": skins_pics,
    }[sheet]()


def find_pic(sheet, name):
    for p in sheet_pics(sheet):
        if p.name == name:
            return p
    raise KeyError(name)
