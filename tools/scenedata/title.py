"""The title scene."""
from scenedata.common import *  # noqa: F401,F403


def title_scene():
    managers = [
        obj("OndeEstou", components=[{"type": "OndeEstou_Script", "UiManagerGO": "UiManagerGO",
                                      "GameManagerGO": "GameManagerGO"}]),
        obj("ScoreManager", components=[{"type": "ScoreManager_Script"}]),
        obj("AudioManager", components=[{
            "type": "AudioManager_Script",
            "clips": ["sound/music/meadow.wav", "sound/music/castle.wav", "sound/music/night.wav"],
            "musicaBG": "AudioManager/Music", "clickSound": "AudioManager/Effects",
            "fxClickButton": "sound/click.wav", "fxClickComprar": "sound/buy.wav",
            "fxClickPerdeu": "sound/lost.wav", "fxAvancar": "sound/next.wav", "fxBateuBoca": "sound/bump.wav",
            "fxComer": "sound/eat.wav", "fxBolaKick": "sound/floor.wav", "fxError": "sound/error.wav"}],
            children=[obj("Music", components=[{"type": "AudioSource", "loop": True, "volume": 0.6}]),
                      obj("Effects", components=[{"type": "AudioSource"}])]),
    ]
    ui = canvas([
        text("Title", [640, 560], "Drakefeast", size=(900, 140), font=110, color=WHITE),
        button("Play", [640, 300], "PLAY", size=(300, 110), font=48,
               onclick=[call("Play", "Load", "Menu_Fases")], children=[]),
    ])
    ui["children"][1]["components"].append({"type": "SceneLoader"})
    return {"objects": managers + [camera()] + backdrop() + [ui]}
