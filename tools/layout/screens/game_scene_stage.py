"""The stage of csb/GameScene.csb: the play backdrop, the holders of the three stage
skeletons (the game adds BG_BACK, BG_FRONT and BG_JUDGE at run time) and BG_Down, the
lower stage that carries the member and the trainer in Node_Character.

Drawing order across the whole tree is set with z: the backdrop and the stage skeletons
sit behind the menu's gym room (z -10 .. -6), the gym room behind the characters (z -5,
game_scene_menu.py), the characters (BG_Down, z 0) behind the play screen and the menu's
full-screen overlays.
"""
from scene import Node, Panel, Sprite

# The stage's horizontal centre; the game moves every holder to screenWidth / 2.
CENTRE_X = 540


def nodes():
    return [
        # A 10-pixel strip the game stretches across the screen (scale x = screenWidth / 10).
        Sprite("bg_ingame", "ui/stage/bg_ingame.png", (0, 0), anchor=(0, 0), z=-10, visible=False),
        Node("Node_BG_Back", (CENTRE_X, 0), z=-9),
        Node("Node_BG_Front", (CENTRE_X, 0), z=-8),
        Node("Node_BG_Judge", (CENTRE_X, 0), z=-7),
        # Moves to y 342 when play starts and back to 492 on the menu.
        Panel("BG_Down", (CENTRE_X, 492), size=(1080, 0), anchor=(0.5, 0), children=[
            Node("Node_Character", (540, 0), children=[
                # The full-window flash behind the member; the character layer sizes it.
                Panel("blue_on", (-540, -492), size=(1080, 1920), anchor=(0, 0), background="#86b6ff",
                      background_opacity=150, visible=False),
            ]),
        ]),
    ]
