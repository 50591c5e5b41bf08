#!/usr/bin/env python3
"""Writes the first draft of the level designer table, scenes/levels/design.json: one row per level.

It ran once. From then on the JSON is the source of truth: tune it by hand (one level a line) and
the game checks it when it loads its scenes. This script refuses to overwrite the table unless it
is given --force, which throws every hand-made change away.

The curve: the first dozen levels teach one idea each; after that ten-level stretches rise in
difficulty (longer shots, faster and higher patrols, dragons in the air, a second dragon, walls and
platforms between food and mouth, fewer spare throws) and end with two breathers; the theme changes
every twenty levels. A challenge's special food is one a player can have bought by then with the
coins of the levels before it, won with the fewest catches.
"""
import argparse
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenedata.common import LEVEL_COUNT, PRICES, SCENES, clone  # noqa: E402

THEMES = ["meadow", "desert", "snow", "night", "castle"]
COLOURS = ["", "Red", "Purple"]
SPAWN = [-6.4, -1.4, -5.2, -0.6]  # left, bottom, right, top
CAMERA = 6
SKY = 4.4
FLOOR_TOP = -3.4
HIGHEST_FEET = SKY - 0.6 - 2.0  # a dragon's head stays below the sky zone
FARTHEST = 7.0  # a mouth at either end stays in the view of the camera at rest
MOUTH = (1.42, 1.32)  # from the dragon's feet, facing the food; mirrored when it walks away
FOOD_RADIUS = 0.4
GRAVITY = -9.81
MAX_SPEED = 20.0  # units per second each way: a drag of 500 canvas pixels


def point(x, y):
    return [round(x, 2), round(y, 2)]


def dragon(slot, colour, a, b, speed):
    return {"slot": slot, "colour": colour, "a": point(*a), "b": point(*b), "speed": round(speed, 2)}


def block(x, height, width=0.8):
    height = round(height * 50) / 50  # even hundredths: the block stands exactly on the floor
    return {"kind": "block", "at": point(x, FLOOR_TOP + height / 2), "size": point(width, height)}


def platform(x, y, width=2.4):
    return {"kind": "platform", "at": point(x, y), "size": point(width, 0.4)}


# ---- can a throw reach every mouth? ----

def mouths(d):
    for end in (d["a"], d["b"]):
        for side in (-1, 1):
            yield end[0] + side * MOUTH[0], end[1] + MOUTH[1]


def clear(x, y, obstacles):
    if y - FOOD_RADIUS < FLOOR_TOP:
        return False
    for o in obstacles:
        (cx, cy), (w, h) = o["at"], o["size"]
        if abs(x - cx) < w / 2 + FOOD_RADIUS and abs(y - cy) < h / 2 + FOOD_RADIUS:
            return False
    return True


def reachable(start, target, obstacles):
    """Some flight from `start` that ends in `target` without touching the floor or an obstacle."""
    dx, dy = target[0] - start[0], target[1] - start[1]
    for k in range(6, 60):
        t = k * 0.05
        vx, vy = dx / t, (dy - 0.5 * GRAVITY * t * t) / t
        if abs(vx) > MAX_SPEED or abs(vy) > MAX_SPEED:
            continue
        steps = int(t / 0.01)
        if all(clear(start[0] + vx * s * 0.01, start[1] + vy * s * 0.01 + 0.5 * GRAVITY * (s * 0.01) ** 2, obstacles)
               for s in range(1, steps - 8)):
            return True
    return False


def crosses(obstacle, d):
    """Whether the box lies in the way of the dragon's patrol (its body, 2 units tall, and mouth)."""
    (cx, cy), (w, h) = obstacle["at"], obstacle["size"]
    xs, ys = (d["a"][0], d["b"][0]), (d["a"][1], d["b"][1])
    return (cx - w / 2 < max(xs) + MOUTH[0] + 0.5 and cx + w / 2 > min(xs) - MOUTH[0] - 0.5 and
            cy - h / 2 < max(ys) + 2.0 and cy + h / 2 > min(ys))


def playable(row):
    s = row["spawn"]
    start = ((s[0] + s[2]) / 2, (s[1] + s[3]) / 2)
    return all(reachable(start, m, row["obstacles"]) for d in row["dragons"] for m in mouths(d))


# ---- the economy: foods a player can have bought ----

def owned_by(coins):
    """The last food of the buying order that `coins` pay for."""
    total, k = 0, 0
    while k + 1 < len(PRICES) and total + PRICES[k + 1] <= coins:
        k += 1
        total += PRICES[k]
    return k


def coins_of(challenge, n):
    """Coins of a level won with the fewest catches: 3 a catch of the first food, 5 of the second."""
    c1, c2 = challenge["desafioInt1Qtd"], challenge["desafioInt2Qtd"]
    if n <= 3:  # every catch counts for the first challenge; a catch of the shared food pays both
        return 8 * max(c1, c2)
    return 3 * c1 + 5 * c2


# ---- the levels ----

def challenge(n, simple, special, c1, c2, throws):
    return {"ondeEstou": n + 2, "desafio1Simples": clone(simple), "desafio2Especial": clone(special),
            "desafioInt1Qtd": c1, "desafioInt2Qtd": c2, "numeroJogadas": throws}


def row(n, dragons, c1, c2, spare, obstacles=(), spawn=None, tutorial=False, food=None):
    r = {"level": n, "theme": THEMES[(n - 1) // 20 % len(THEMES)],
         "challenge": {"c1": c1, "c2": c2, "throws": c1 + c2 + spare},
         "dragons": dragons, "spawn": spawn or SPAWN, "camera": CAMERA, "sky": SKY,
         "obstacles": list(obstacles), "tutorial": tutorial}
    if food:
        r["food"] = food
    return r


def lessons():
    """Levels 1 to 12, one idea each. Levels 1 and 2 keep the layout the game shipped with."""
    return [
        row(1, [dragon(1, "Red", (1.53, -3.4), (5.03, -3.4), 0.81)], 1, 1, 5, tutorial=True, food=[-5.8, -1.0]),
        row(2, [dragon(1, "Purple", (1.56, -3.4), (5.06, -3.4), 0.82)], 1, 1, 5, tutorial=True),
        row(3, [dragon(1, "", (4.2, -3.4), (6.4, -3.4), 0.6)], 1, 1, 4),                       # farther
        row(4, [dragon(1, "Red", (1.8, -3.4), (3.6, -3.4), 0.7)], 1, 1, 4),                    # a bought food
        row(5, [dragon(1, "Purple", (1.5, -3.4), (6.0, -3.4), 1.5)], 1, 1, 4),                 # it moves
        row(6, [dragon(1, "", (2.5, -3.4), (5.5, -1.6), 1.0)], 2, 1, 4),                       # it climbs
        row(7, [dragon(1, "Red", (2.0, -3.4), (4.5, -3.4), 0.9)], 1, 1, 4, [block(-2.5, 2.0)]),  # a wall
        row(8, [dragon(1, "Purple", (3.0, -3.4), (5.5, -3.4), 1.0)], 1, 1, 4,
            [platform(0.5, 1.2)]),                                                              # a platform in the way
        row(9, [dragon(1, "", (2.5, -1.5), (5.5, 0.5), 0.9)], 1, 1, 4),                        # it flies
        row(10, [dragon(1, "Red", (2.0, -3.4), (4.5, -3.4), 0.9),
                 dragon(2, "Purple", (4.5, -0.8), (6.8, 0.2), 0.8)], 2, 1, 4),                 # two dragons
        row(11, [dragon(1, "Purple", (5.0, -3.4), (7.0, -3.4), 1.0)], 2, 2, 3),                # a long shot
        row(12, [dragon(1, "", (2.5, -3.4), (6.0, -3.4), 1.2)], 2, 2, 2),                      # few spares
    ]


STRETCH = [0.0, 0.1, 0.2, 0.3, 0.45, 0.6, 0.75, 0.9, None, None]  # None: a breather


def stretch_level(n):
    rng = random.Random(n * 7919)
    p = (n - 13) % len(STRETCH)
    ramp = (n - 13) / (LEVEL_COUNT - 13)
    breather = STRETCH[p] is None
    t = 0.1 + 0.6 * ramp + (0.3 * STRETCH[p] if not breather else -0.05)
    t = max(0.05, min(1.0, t))

    slot = 1 + (n * 4) % 9
    colour = COLOURS[n % 3]
    length = 2.0 + 1.5 * t
    far = min(FARTHEST, 3.0 + 4.5 * t + rng.uniform(-0.5, 0.5))
    near = max(1.2, far - length)
    speed = 0.8 + 1.6 * t + rng.uniform(-0.1, 0.1)
    flying = not breather and t > 0.3 and rng.random() < t - 0.15
    if flying:
        ya = rng.uniform(-2.4, min(HIGHEST_FEET, -1.5 + 3 * t))
        yb = rng.uniform(-2.0, min(HIGHEST_FEET, -1.0 + 3 * t))
    else:  # on the floor, or climbing at the far end
        ya, yb = FLOOR_TOP, FLOOR_TOP + (rng.uniform(0, 2.4 * t) if rng.random() < t else 0)
    dragons = [dragon(slot, colour, (near, ya), (far, yb), speed)]
    if not breather and t > 0.45 and rng.random() < 0.2 + 0.4 * t:
        second = 1 + (slot - 1 + rng.randrange(1, 9)) % 9
        high = rng.uniform(-1.2, min(HIGHEST_FEET, 0.6 + t))
        dragons.append(dragon(second, COLOURS[(n + 1) % 3], (near + 1.2, high - 0.6), (FARTHEST, high),
                              speed * 0.8))

    obstacles = []
    if not breather and t > 0.3 and rng.random() < 0.2 + 0.6 * t:
        obstacles.append(block(rng.uniform(-3.2, -1.0), rng.uniform(1.2, 1.2 + 2.2 * t)))
    if not breather and t > 0.5 and rng.random() < 0.5 * t:
        for _ in range(6):  # somewhere between the food and the dragons, out of their way
            p = platform(rng.uniform(-3.0, 1.5), rng.uniform(0.8, 2.2), rng.uniform(1.6, 2.8))
            if not any(crosses(p, d) for d in dragons):
                obstacles.append(p)
                break

    c1 = 1 + int(2.0 * t + rng.uniform(0, 0.8))
    c2 = 1 + int(1.5 * t + rng.uniform(0, 0.8))
    spare = max(1, round(4.5 - 3.5 * t)) + (1 if breather else 0)
    spawn = SPAWN if rng.random() > 0.25 else [-6.6, -2.2, -5.4, -1.4]  # now and then a lower hand
    r = row(n, dragons, c1, c2, spare, obstacles, spawn)
    while not playable(r) and r["obstacles"]:
        r["obstacles"].pop()
    return r


def foods(rows):
    """Names the challenge foods: the special one rises gently and is always one the coins of the
    levels before could have bought, with a third of them to spare."""
    earned, special = 0, 0
    for r in rows:
        n, c = r["level"], r["challenge"]
        if n <= 3:
            simple, special = 0, 0
        else:
            wanted = 1 + (n - 4) * 51 // (LEVEL_COUNT - 4)
            special = max(special, min(wanted, owned_by(earned * 2 // 3)), 1)
            simple = 0 if n % 3 else max(0, special - 2)
        r["challenge"] = challenge(n, simple, special, c["c1"], c["c2"], c["throws"])
        earned += coins_of(r["challenge"], n)
    return earned


def table():
    rows = lessons() + [stretch_level(n) for n in range(13, LEVEL_COUNT + 1)]
    for r in rows:
        assert playable(r), "level %d: a mouth can't be reached" % r["level"]
    earned = foods(rows)
    return rows, earned


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--force", action="store_true", help="overwrite the hand-tuned table")
    args = parser.parse_args()
    path = os.path.relpath(os.path.join(SCENES, "levels", "design.json"))
    if os.path.exists(path) and not args.force:
        sys.exit("%s exists and is the source of truth now; edit it by hand (or --force)" % path)
    rows, earned = table()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("[\n")
        f.write(",\n".join(json.dumps(r, separators=(", ", ": ")) for r in rows))
        f.write("\n]\n")
    last = rows[-1]["challenge"]["desafio2Especial"]
    print("wrote %s: %d levels, %d coins at the fewest catches, last special food %s" %
          (path, len(rows), earned, last))


if __name__ == "__main__":
    main()
