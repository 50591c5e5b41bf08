"""Each food's nature, read by the food templates (its body's mass) and by the food art (the badge
in its corner, so a player sees it in flight, in the level's selector and in the shop).

A launch gives a food the velocity force x step / mass: a light food flies far on a short drag
(and a small slip of the finger sends it wide), a heavy one needs a long pull. The apple and the
foods the first world's challenges name stay normal, so that world plays as it always has.
"""

MASS = {"light": 0.6, "normal": 1.0, "heavy": 1.6}

# By food number; the others are normal.
LIGHT = {7, 11, 14, 16, 21, 22, 23, 24, 25, 31, 38, 45, 50}   # grapes, broccoli, mushroom, croissant, sweets...
HEAVY = {6, 17, 27, 29, 32, 36, 39, 41, 42, 43, 49, 52}       # watermelon, cheese, cake, pineapple, coconut...


def nature(k):
    return "light" if k in LIGHT else "heavy" if k in HEAVY else "normal"


def mass(k):
    return MASS[nature(k)]
