"""Game flow in the game scene: the fade-in from black of the camera's "Fade" quad."""


def objects():
    # Placed after the player, so the main camera is awake when the fade looks for its quad.
    return [{"name": "SceneFade", "components": [{"type": "Fade"}]}]
