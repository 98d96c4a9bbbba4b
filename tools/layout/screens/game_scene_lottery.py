"""The lottery overlay "Node_Lottery" of csb/GameScene.csb: the delivery skeletons' holders,
the lottery's own trainer and its two full-window and box buttons. The code centres x."""
from scene import Button, Node


def nodes():
    return [Node("Node_Lottery", (540, 0), [
        Node("spine_bg", (0, 480)),
        Node("Node_Character", (-270, 420)),
        Node("spine", (0, 480)),
        Button("Button_Lottery_Tap", (0, 650), size=(440, 440), visible=False),
        Button("Button_Skip_Lottery", (0, 0), anchor=(0.5, 0), size=(1080, 1920), visible=False),
    ], visible=False, z=50)]
