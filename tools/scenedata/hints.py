"""The hints a level row may name ("hint": "<key>"): the level starts with the hint's picture and
its one sentence over the challenge panel, until the player taps its button. A mechanic adds one
entry here and draws its picture, assets/ui/hints/<key>.svg."""

HINTS = {
    # Level 5: the third star, after the first levels taught the throw and the two challenges.
    "skystar": "Throw through the star ring, then feed the dragon: a third star!",
}


def hint_table():
    return [{"key": key, "sentence": sentence, "picture": "ui/hints/%s.svg" % key} for key, sentence in HINTS.items()]
