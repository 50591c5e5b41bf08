"""The hints a level row may name ("hint": "<key>"): the level starts with the hint's picture and
its one sentence over the challenge panel, until the player taps its button. A mechanic adds one
entry here and draws its picture, assets/ui/hints/<key>.svg."""

HINTS = {
    # Level 5: the third star, after the first levels taught the throw and the two challenges.
    "skystar": "Throw through the star ring, then feed the dragon: a third star!",
    # The first level of each world after the meadow: the world's own idea.
    "weight": "The watermelon is heavy: pull back farther to throw it as far.",
    "bank": "Bounce the food off the surfboard to reach the dragon under the roof!",
    "mover": "The stone block slides up and down: throw when it leaves a gap!",
    "gate": "Wait for the rock door to open, then throw before it glows and shuts.",
    "ledge": "Hit the cracked rock shelf to break it, then throw the next food in!",
    "flying_dragon": "This dragon flies up and down: throw when its mouth comes to your food's height!",
    "sleeping_dragon": "When the dragon yawns it falls asleep and can't eat: throw while it's awake!",
    "wind": "The wind pushes your food: watch the windsock and follow the dots.",
    "lowgravity": "Up here things fall slowly: a gentle pull flies far.",
}


def hint_table():
    return [{"key": key, "sentence": sentence, "picture": "ui/hints/%s.svg" % key} for key, sentence in HINTS.items()]
