"""The game's one palette: every picture takes its colours from here (docs/art.md).

Flat cartoon colours with one dark ink for outlines; each hue has a base, a light and a
shade so shapes read as lit from the top left without gradients.
"""

INK = "#2b2340"          # outlines, text on light ground
INK_SOFT = "#4a4460"     # secondary lines, shadows under text
WHITE = "#ffffff"
CREAM = "#fff4e0"
PAPER = "#f4f1fa"        # panels and cards
MIST = "#e3def0"         # panel borders, disabled fills
STONE = "#a7a3b8"        # locked and idle
SHADOW = "#2b2340"       # drop shadows, drawn at low opacity

# Hues: base, light, shade.
ORANGE = ("#ff8a3d", "#ffb27a", "#e06a1f")   # the brand colour: play button, highlights
SUN = ("#ffd23f", "#ffe68a", "#e8b020")      # coins, stars, rewards
TEAL = ("#2ec4b6", "#7ee0d6", "#1f9c90")     # positive, confirm
SKY = ("#3a86ff", "#86b6ff", "#2563d6")      # trainer, note 1
BERRY = ("#ff5d8f", "#ff9ab8", "#d63c6e")    # note 2, hearts
LEAF = ("#6bcb77", "#a3e3aa", "#46a553")     # note 3, progress
GRAPE = ("#8e5cf7", "#b99af9", "#6a3fd0")    # note 4, night neon
CHERRY = ("#ef476f", "#f68aa3", "#c92f55")   # wrong, warnings

# Skin tones: base, shade.
SKINS = [("#f6c8a0", "#e0a878"), ("#e8b48a", "#cc905f"), ("#c58a5c", "#a56c40"), ("#8a5434", "#6c3e22")]
HAIRS = ["#3b2a22", "#7a4a2a", "#e0b050", "#d8573a", "#2b2340", "#9a9aa8"]

# The gym: warm wood floor, soft walls per room.
FLOOR = ("#e9b872", "#f3cf95", "#c9924d")
WALL_ROOM1 = ("#9fd3ff", "#c8e6ff", "#78b6ea")
WALL_ROOM2 = ("#ffc7d9", "#ffe0ea", "#e9a0b9")
METAL = ("#9aa3b5", "#cfd5e0", "#6d7588")
RUBBER = ("#3d3a4f", "#5a566e", "#25232f")

# The four notes: colour and shape go together, so they read without colour too.
NOTE_COLORS = {1: SKY, 2: BERRY, 3: LEAF, 4: SUN}
NOTE_SHAPES = {1: "circle", 2: "triangle", 3: "square", 4: "star"}

OUTLINE = 6  # outline width in design units at full size (pictures drawn 1:1)
