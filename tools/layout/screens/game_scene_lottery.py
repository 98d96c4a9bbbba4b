"""The lottery overlay "Node_Lottery" of csb/GameScene.csb: the delivery skeletons' holders,
a dim backdrop, the lottery's own trainer and its two full-window and box buttons. The code centres x."""
from scene import Button, Node, Panel


def nodes():
    # The backdrop is wider than any screen and stays covering while delivery 2 zooms.
    return [Node("Node_Lottery", (540, 0), [
        Panel("Panel_Backdrop", (-900, -200), size=(1800, 2400), background="#3b1f7a", background_opacity=215,
              anchor=(0, 0)),
        Node("spine_bg", (0, 480)),
        Node("Node_Character", (-270, 420)),
        Node("spine", (0, 480)),
        Button("Button_Lottery_Tap", (0, 650), size=(440, 440), visible=False),
        Button("Button_Skip_Lottery", (0, 0), anchor=(0.5, 0), size=(1080, 1920), visible=False),
    ], visible=False, z=50)]
