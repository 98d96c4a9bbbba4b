"""csb/GameScene.csb: the one tree that holds the stage, the menu, the play screen and the
lottery. Its root children come from the modules below, drawn in this order; a module that
does not exist yet is skipped, so each screen's layout lands on its own."""
import importlib

from scene import Node

# (module in screens/, what it provides at the root)
PROVIDERS = [
    ("game_scene_stage", "stage holders, bg_ingame, BG_Down with Node_Character"),
    ("game_scene_menu", "Node_OutGame, Panel_New_BG, Node_Level, Node_Album, Node_Setting"),
    ("game_scene_play", "Node_InGame (with the in-play panels of game_scene_play_panels)"),
    ("game_scene_lottery", "Node_Lottery"),
]


def optional_nodes(module_name):
    """The nodes() of a layout module, or [] while it does not exist."""
    try:
        module = importlib.import_module(module_name)
    except ModuleNotFoundError as e:
        if e.name != module_name:
            raise
        return []
    return module.nodes()


def root():
    children = []
    for module_name, _ in PROVIDERS:
        children.extend(optional_nodes(module_name))
    return Node("GameScene", (0, 0), children, size=(1080, 1920))


FILES = {"csb/GameScene.csb": root()}
