#!/usr/bin/env python3
"""Writes the front end's scenes (Intro, MainMenu, CharacterSelection,
VehicleSelection, LevelSelection) into assets/scenes, and the promotion,
missile and police icons into assets/sprites. Run from the source tree: tools/menugen/menugen.py
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
SPRITES = os.path.join(ROOT, "assets", "sprites")

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.82, 0.2, 1]
FROG = [0.55, 0.85, 0.3, 1]
PANEL = [0.06, 0.07, 0.12, 0.92]
DIM = [0, 0, 0, 0.7]
BTN = [0.16, 0.55, 0.3, 1]
BTN2 = [0.18, 0.2, 0.3, 0.95]
RED = [0.75, 0.2, 0.18, 1]

# Hero outfits (shirt colours), shared with the gameplay scene's LoadPlayer.
HEROES = [("Croak", [0.95, 0.95, 0.95, 1]), ("Goldie", [0.95, 0.72, 0.12, 1]), ("Bluegill", [0.2, 0.38, 0.85, 1])]


def dumps(v, ind=0):
    """The layout of the other scene files: two-space indents, numbers in a row."""
    sp = '  ' * ind
    if isinstance(v, dict):
        if not v: return '{}'
        items = [sp + '  ' + json.dumps(k) + ': ' + dumps(x, ind + 1) for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + sp + '}'
    if isinstance(v, list):
        if not v: return '[]'
        if all(isinstance(x, (int, float, bool)) or x is None for x in v):
            return '[' + ', '.join(json.dumps(x) for x in v) + ']'
        items = [sp + '  ' + dumps(x, ind + 1) for x in v]
        return '[\n' + ',\n'.join(items) + '\n' + sp + ']'
    return json.dumps(v, ensure_ascii=False)


# ---- building blocks ---------------------------------------------------------

def obj(name, comps=None, children=None, pos=None, rot=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def rect(amin, amax, size, pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": [0.5, 0.5],
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def at(ax, ay, w, h, x=0, y=0):
    return rect((ax, ay), (ax, ay), (w, h), (x, y))


def fill():
    return rect((0, 0), (1, 1), (0, 0))


def text(name, s, size, r, color=WHITE, align=4):
    return obj(name, [r, {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}])


def image(name, color, r, children=None, sprite=None, active=True, touch=True):
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    if not touch:
        img["raycastTarget"] = False
    return obj(name, [r, img], children, active=active)


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, label, calls, r, color=BTN, size=40, active=True, sprite=None, children=None, safe=False):
    """`safe`: the panel's safe answer, where the keys' focus starts and what a bare Enter presses."""
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    kids = [text("Label", label, size, fill())] if label else []
    btn = {"type": "Button", "onClick": calls}
    if safe:
        btn = {"type": "Button", "keyDefault": True, "onClick": calls}
    return obj(name, [r, img, btn], kids + (children or []), active=active)


def panel(name, title, box, children, active=False, dim=DIM):
    """A full-screen dimmer that takes every touch, with a box in the middle."""
    w, h = box
    inner = [text("Title", title, 56, at(0.5, 1, w - 60, 90, 0, -70), GOLD)] + children
    return image(name, dim, fill(), [image("Box", PANEL, at(0.5, 0.5, w, h), inner)], active=active)


def canvas(name, children, order=0):
    return obj(name, [{"type": "Canvas", "sortOrder": order, "referenceResolution": [1920, 1080],
                       "matchWidthOrHeight": 1.0}, fill()], children)


def shape(name, pos, comp, rot=None, children=None, active=True, extra=None):
    c = {"type": "MeshShape"}
    c.update(comp)
    return obj(name, [c] + (extra or []), children, pos=pos, rot=rot or [0, 0, 0], active=active)


def camera(name, pos, rot, bg, fov=55, depth=0):
    return obj(name, [{"type": "Camera", "fieldOfView": fov, "background": bg, "depth": depth}], pos=pos, rot=rot)


def sun(color, ambient, fog, rot=(50, -30, 0), intensity=1.0, fog_start=40, fog_end=220):
    return obj("Sun", [{"type": "Light", "color": color, "intensity": intensity, "ambient": ambient,
                        "fogColor": fog, "fogStart": fog_start, "fogEnd": fog_end}], pos=[0, 20, 0], rot=list(rot))


def lamp(name, pos, color, rng=10, intensity=1.0):
    return obj(name, [{"type": "Light", "lightType": "point", "color": color, "range": rng,
                       "intensity": intensity}], pos=pos)


def turning(speed=35):
    return {"type": "AutoMover", "rotationSpeed": [0, speed, 0]}


def sound(name, clip, loop=False, on_awake=False, volume=1.0):
    return obj(name, [{"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": on_awake,
                       "volume": volume}])


def sounds():
    return obj("Sounds", [], [sound("BtnSound", "click.wav")])


def music():
    # Every menu scene carries one; the first of the run survives, the others remove themselves.
    return obj("Music", [{"type": "BgSoundController"},
                         {"type": "AudioSource", "clip": "music_loop.wav", "loop": True, "playOnAwake": True,
                          "volume": 0.7}], tag="Music")


def navigator():
    return obj("EventSystem", [{"type": "ButtonNavigator"}])


def ads_manager():
    return obj("AdsManager", [{"type": "OrvoAdsManager"}])


def street(z0=6, length=120, night=True):
    """A road with pavements and a row of buildings on each side."""
    out = [shape("Ground", [0, 0, 40], {"primitive": "plane", "size": [300, 1, 300],
                                        "color": [0.16, 0.17, 0.2, 1] if night else [0.4, 0.48, 0.34, 1]}),
           shape("Road", [0, 0.02, 40], {"primitive": "plane", "size": [9, 1, length], "pattern": "road",
                                         "color": [0.13, 0.13, 0.15, 1] if night else [0.22, 0.22, 0.24, 1]})]
    for side in (-1, 1):
        out.append(shape("Pavement" + ("L" if side < 0 else "R"), [side * 6.5, 0.06, 40],
                         {"primitive": "box", "size": [4, 0.12, length], "color": [0.32, 0.32, 0.34, 1]}))
    colours = [[0.55, 0.45, 0.4, 1], [0.4, 0.44, 0.52, 1], [0.6, 0.55, 0.45, 1], [0.35, 0.38, 0.42, 1],
               [0.5, 0.36, 0.32, 1]]
    heights = [14, 24, 10, 30, 18, 12, 26, 16]
    i = 0
    for side in (-1, 1):
        z = z0
        for k in range(7):
            w = 9 + (k * 3 % 4)
            out.append(shape("Building%d" % i, [side * (14 + (k % 2)), 0, z + w / 2],
                             {"model": "building", "size": [10, heights[(i + k) % len(heights)], w],
                              "color": colours[(i + k) % len(colours)], "emission": 0.35 if night else 0.0}))
            z += w + 2
            i += 1
    return out


def street_lamps(zs, night=True):
    out = []
    for n, z in enumerate(zs):
        for side in (-1, 1):
            name = "Lamp%d%s" % (n, "L" if side < 0 else "R")
            pole = shape("Pole", [0, 2.5, 0], {"primitive": "cylinder", "size": [0.15, 5, 0.15],
                                              "color": [0.2, 0.2, 0.22, 1]})
            bulb = shape("Bulb", [-side * 0.6, 5, 0], {"primitive": "sphere", "size": [0.45, 0.35, 0.45],
                                                      "color": [1, 0.85, 0.5, 1], "emission": 1.0,
                                                      "castShadows": False})
            kids = [pole, bulb]
            if night:
                kids.append(lamp("Glow", [-side * 0.6, 4.6, 0], [1, 0.8, 0.45], 12, 1.4))
            out.append(obj(name, [], kids, pos=[side * 5, 0, z], rot=[0, 0, 0]))
    return out


def write_scene(name, objects):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        f.write(dumps({"name": name, "objects": objects}) + "\n")
    return path


# ---- icons --------------------------------------------------------------------

def png(path, w, h, pixel):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded(x, y, n, r):
    cx = min(max(x, r), n - 1 - r)
    cy = min(max(y, r), n - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def icon_racer(x, y, n=64):
    if not rounded(x, y, n, 12):
        return (0, 0, 0, 0)
    if 36 <= y <= 44 and 10 <= x <= 54:
        return (250, 210, 40, 255)  # a car body
    if 28 <= y <= 36 and 20 <= x <= 42:
        return (250, 210, 40, 255)
    if (y - 46) ** 2 + (x - 20) ** 2 <= 25 or (y - 46) ** 2 + (x - 44) ** 2 <= 25:
        return (20, 20, 20, 255)  # wheels
    return (40, 150, 70, 255) if (x // 8 + y // 8) % 2 else (30, 120, 60, 255)


def icon_pond(x, y, n=64):
    if not rounded(x, y, n, 12):
        return (0, 0, 0, 0)
    d = (x - 32) ** 2 + (y - 34) ** 2
    if d <= 14 ** 2:
        return (120, 210, 80, 255) if (x - 32) ** 2 + (y - 26) ** 2 > 40 else (240, 240, 240, 255)
    return (30, 90, 170, 255) if (d // 90) % 2 else (40, 120, 200, 255)


def icon_city(x, y, n=64):
    if not rounded(x, y, n, 12):
        return (0, 0, 0, 0)
    towers = [(8, 20, 22), (22, 34, 10), (36, 46, 30), (48, 58, 16)]
    for x0, x1, top in towers:
        if x0 <= x <= x1 and y >= top:
            return (250, 230, 120, 255) if (x % 4 == 1 and y % 5 == 2) else (60, 50, 80, 255)
    return (200, 80, 60, 255) if y < 40 else (230, 120, 70, 255)


def icon_missile(x, y, n=64):
    # The HUD's missile button: a rocket flying up to the right, red nose, flame behind.
    u, v = (x + (n - 1 - y)) / 2.0, (x - (n - 1 - y)) / 2.0  # along and across the diagonal
    if abs(v) <= 5 and 12 <= u <= 44:
        return (235, 235, 230, 255) if abs(v) <= 3.5 else (150, 150, 145, 255)
    if 44 < u <= 54 and abs(v) <= 5 - (u - 44) / 2.0:
        return (220, 40, 40, 255)
    if 12 <= u <= 20 and 5 < abs(v) <= 10 - (u - 12) / 2.0:
        return (200, 50, 40, 255)  # fins
    if 2 <= u < 12 and abs(v) <= (u - 2) / 2.0:
        return (255, 170, 40, 255) if abs(v) <= (u - 2) / 4.0 else (255, 110, 30, 255)
    return (0, 0, 0, 0)


def icon_police(x, y, n=64):
    # The minimap's officers and police cars: a badge, white so the marker's colour tints it,
    # ringed dark so it reads on the streets, with a dark star on its face.
    cx, cy = (n - 1) / 2.0, (n - 1) / 2.0
    u, v = (x - cx) / (n / 2.0), (y - cy) / (n / 2.0)  # -1..1, v down
    half = 0.8 if v < 0.2 else 0.8 - (v - 0.2) * 1.0  # straight sides, then narrowing to a point
    inside = -0.85 <= v <= 1.0 and abs(u) <= half
    if not inside:
        return (0, 0, 0, 0)
    edge = -0.85 + 0.14 > v or abs(u) > half - 0.14 or v > 0.86
    if edge:
        return (20, 20, 30, 255)
    a = math.atan2(u, -(v + 0.05))
    r = math.hypot(u, v + 0.05)
    spike = 0.2 + 0.25 * (0.5 + 0.5 * math.cos(5 * a))  # a five-pointed star
    if r <= spike:
        return (20, 20, 30, 255)
    return (255, 255, 255, 255)


PROMOS = [("promo_racer", icon_racer, "Frog Racer"), ("promo_pond", icon_pond, "Pond Jump"),
          ("promo_city", icon_city, "Toad City")]


# ---- the scenes -----------------------------------------------------------------

def intro():
    night_sky = [0.02, 0.03, 0.08, 1]
    meteor = shape("Meteor", [-16, 44, 80], {"primitive": "sphere", "size": [3.0, 3.0, 3.0],
                                               "color": [1, 0.55, 0.15, 1], "emission": 1.0, "castShadows": False},
                   children=[shape("Trail%d" % k, [-1.3 * k, 1.6 * k, 0.3 * k],
                                   {"primitive": "sphere", "size": [2.6 - 0.4 * k] * 3,
                                    "color": [1, 0.35 + 0.1 * k, 0.1, 1], "emission": 1.0, "castShadows": False})
                             for k in range(1, 6)] + [lamp("Glow", [0, 0, 0], [1, 0.5, 0.2], 40, 2.5)],
                   extra=[{"type": "AutoMover", "moveSpeed": [3.2, -4.6, -1.0], "worldSpace": True}])
    gangster = shape("Gangster", [0.8, 0.12, 8], {"model": "gangster", "color": [0.6, 0.1, 0.1, 1]},
                     rot=[0, 200, 0])
    potion = shape("Potion", [-0.6, 0.12, 8.6], {"primitive": "cylinder", "size": [0.25, 0.45, 0.25],
                                                  "color": [0.3, 1, 0.4, 1], "emission": 0.8, "castShadows": False})
    shot1 = obj("FirstShot", [], [camera("ShotCamera", [0, 1.8, -4], [-14, 0, 0], night_sky)] +
                street(night=True) + street_lamps([4, 20, 36, 52]) + [meteor, gangster, potion,
                canvas("Caption", [text("Line", "Croaktown, midnight. Something falls out of the sky...", 44,
                                        rect((0, 0), (1, 0), (0, 120), (0, 90)), [0.9, 0.9, 1, 1])], order=1)])

    sparks = obj("Sparks", [turning(90)], [shape("Spark%d" % k, [1.3 * math.cos(k * 0.785), 0.4 + 0.22 * k,
                                                                  1.3 * math.sin(k * 0.785)],
                                                {"primitive": "sphere", "size": [0.16, 0.16, 0.16],
                                                 "color": [0.5, 1, 0.45, 1], "emission": 1.0, "castShadows": False})
                                          for k in range(8)])
    flash = obj("Flash", [], [sparks,
                              shape("Burst", [0, 1.2, 1.4], {"primitive": "sphere", "size": [1.8, 1.8, 0.2],
                                                              "color": [0.75, 1, 0.6, 1], "emission": 1.0,
                                                              "castShadows": False}),
                              lamp("GreenLight", [0, 1.4, -1.0], [0.4, 1, 0.35], 14, 3.0)], pos=[0, 0, 8])
    hero = shape("FrogMan", [0, 0.12, 8], {"model": "hero", "color": HEROES[0][1]}, rot=[0, 180, 0],
                 extra=[turning(25)])
    shards = [shape("Shard%d" % k, [-0.9 + 0.35 * k, 0.15, 7.2 + 0.2 * (k % 2)],
                    {"primitive": "box", "size": [0.18, 0.05, 0.12], "color": [0.3, 1, 0.4, 1], "emission": 0.6},
                    rot=[0, 30 * k, 0]) for k in range(5)]
    crater = shape("Crater", [3.5, 0.05, 12], {"primitive": "cylinder", "size": [4, 0.1, 4],
                                               "color": [0.08, 0.06, 0.05, 1]})
    rock = shape("MeteorRock", [3.5, 0.5, 12], {"primitive": "sphere", "size": [1.4, 1.1, 1.4],
                                                "color": [0.45, 0.25, 0.12, 1], "emission": 0.5})
    shot2 = obj("SecondShot", [], [camera("ShotCamera", [0, 1.7, 3.2], [4, 0, 0], [0.03, 0.06, 0.05, 1])] +
                street(night=True) + street_lamps([4, 20, 36]) + [hero, flash, crater, rock] + shards +
                [canvas("Caption", [text("Line", "...a potion bursts, and a gangster wakes up a frog-man.", 44,
                                         rect((0, 0), (1, 0), (0, 120), (0, 90)), [0.85, 1, 0.85, 1])], order=1)],
                active=False)

    loading = image("Loading", [0.02, 0.03, 0.06, 1], fill(), [
        text("Title", "CROAKTOWN", 110, at(0.5, 0.5, 1400, 160, 0, 80), FROG),
        text("Label", "Loading...", 44, at(0.5, 0.5, 800, 80, 0, -60)),
    ], active=False)
    return [
        ads_manager(),
        obj("CutScene", [{"type": "CutSceneScript", "firstScene": "/FirstShot", "secondScene": "/SecondShot",
                          "loading": "/IntroCanvas/Loading",
                          "meteorSound": ["/Sounds/Thunder", "/Sounds/Bubble", "/Sounds/Whoosh"]}]),
        obj("Sounds", [], [sound("Thunder", "thunder.wav"), sound("Bubble", "potion_bubble.wav"),
                           sound("Whoosh", "transform_whoosh.wav")]),
        sun([0.35, 0.4, 0.7], [0.1, 0.11, 0.18], [0.02, 0.03, 0.08], rot=(40, 30, 0), intensity=0.35),
        shot1, shot2,
        canvas("IntroCanvas", [loading], order=5),
    ]


def backdrop(sky, night=True):
    return [sun([0.9, 0.75, 0.6] if not night else [0.5, 0.5, 0.8], [0.25, 0.22, 0.3] if night else [0.45, 0.45, 0.5],
                sky[:3], rot=(30, -40, 0), intensity=0.7 if night else 1.0)] + street(z0=10, night=night) + \
        street_lamps([8, 24, 40], night=night)


def back_button(target, method):
    return button("BackBtn", "Back", [call(target, method)], at(0, 1, 220, 90, 150, -80), BTN2, 36)


# The settings page's rows: the game's settings (GameSettings), then one key row per action
# (KeyBindings); the page writes every label and value itself, from what is in force.
SETTINGS = [("musicVolume", False), ("effectsVolume", False), ("mouseSensitivity", False),
            ("invertLook", True), ("fullscreen", True), ("windowSize", False), ("hudScale", False)]
KEY_ACTIONS = ["walkForward", "walkBack", "walkLeft", "walkRight", "attack", "car", "aim", "grenade",
               "missile", "prevGun", "nextGun", "ok", "pause"]


def settings_page(script):
    """The settings page: `script` is the path of the object with the SettingsPage on it."""
    rows = []
    for i, (name, switch) in enumerate(SETTINGS):
        parts = [text("Label", "", 30, at(0, 0.5, 400, 70, 200, 0), WHITE, 3)]
        if switch:
            parts += [button("ToggleBtn", None, [call(script, "toggle", name)], at(1, 0.5, 300, 70, -160, 0), BTN2),
                      text("Value", "", 32, at(1, 0.5, 300, 70, -160, 0))]
        else:
            parts += [button("LowerBtn", "-", [call(script, "lower", name)], at(1, 0.5, 70, 70, -275, 0), BTN2, 40),
                      text("Value", "", 30, at(1, 0.5, 160, 70, -160, 0)),
                      button("RaiseBtn", "+", [call(script, "raise", name)], at(1, 0.5, 70, 70, -45, 0), BTN2, 40)]
        rows.append(obj(name, [at(0.5, 1, 760, 80, -420, -190 - 92 * i)], parts))
    keys = [obj("Key_" + a, [at(0.5, 1, 760, 52, 420, -170 - 56 * i)], [
        text("Label", "", 26, at(0, 0.5, 500, 52, 250, 0), WHITE, 3),
        button("KeyBtn", "-", [call(script, "captureKey", a)], at(1, 0.5, 240, 50, -120, 0), BTN2, 26),
    ]) for i, a in enumerate(KEY_ACTIONS)]
    box = image("Box", PANEL, at(0.5, 0.5, 1800, 1040), [
        text("Title", "Settings", 56, at(0.5, 1, 1700, 80, 0, -60), GOLD),
        text("KeysHead", "Keys: press a key's button, then the new key", 28, at(0.5, 1, 760, 50, 420, -125), GOLD),
    ] + rows + keys + [
        text("Message", "", 30, at(0.5, 0, 1700, 60, 0, 150), GOLD),
        button("ResetBtn", "Reset keys", [call(script, "resetKeys")], at(0.5, 0, 320, 90, -200, 70), BTN2, 32),
        button("BackBtn", "Back", [call(script, "closeSettings")], at(0.5, 0, 320, 90, 200, 70), BTN, 36),
    ])
    return image("SettingsPanel", DIM, fill(), [box], active=False)


def settings_script(panel_path, controls_text=None, gun_hint=None):
    comp = {"type": "SettingsPage", "panel": panel_path}
    if controls_text:
        comp["controlsText"] = controls_text
    if gun_hint:
        comp["gunHint"] = gun_hint
    return obj("Settings", [comp])


def main_menu():
    sky = [0.1, 0.08, 0.2, 1]
    menu = "/MainMenu"
    left = [("PlayBtn", "Play", "toLevelSelection"), ("HeroesBtn", "Heroes", "toCharacterSelection"),
            ("CarsBtn", "Cars", "toVehicleSelection"), ("RateBtn", "Rate Us", "RateUs"),
            ("MoreBtn", "More Games", "MoreApps")]
    buttons = [button(n, label, [call(menu, m)], at(0, 0.5, 460, 100, 330, 120 - 125 * i),
                      BTN if i == 0 else BTN2, 46 if i == 0 else 38) for i, (n, label, m) in enumerate(left)]
    promos = [button("Promo%d" % (k + 1), None, [call("/Marketing", "marketingLink", k + 1)],
                     at(1, 0, 130, 130, -520 + 170 * k, 150), [1, 1, 1, 1],
                     children=[text("Name", p[2], 24, rect((0, 0), (1, 0), (40, 40), (0, -30)))])
              for k, p in enumerate(PROMOS)]
    privacy = panel("PrivacyPanel", "Your privacy", (1200, 640), [
        text("Body", "Croaktown shows ads and counts how the game is played, to keep it free.\n"
                     "Accept to agree to our privacy policy.", 34, at(0.5, 0.5, 1080, 220, 0, 70)),
        button("AcceptBtn", "Accept", [call("/PrivacyPolicy", "acceptPolicy")], at(0.5, 0, 320, 100, -360, 110)),
        button("DeclineBtn", "Decline", [call("/PrivacyPolicy", "declinePolicy")], at(0.5, 0, 320, 100, 0, 110),
               BTN2),
        button("PolicyBtn", "Read Policy", [call("/PrivacyPolicy", "visitWebsite")], at(0.5, 0, 320, 100, 360, 110),
               BTN2),
        button("CloseBtn", "X", [call("/PrivacyPolicy", "togglePrivacyPanel", 0)], at(1, 1, 80, 80, -50, -50), RED),
    ], active=True)
    exit_panel = panel("ExitPanel", "Leave Croaktown?", (900, 460), [
        button("YesBtn", "Yes", [call(menu, "YesExit")], at(0.5, 0, 300, 100, -180, 110), RED),
        button("NoBtn", "No", [call(menu, "NoResumePlay")], at(0.5, 0, 300, 100, 180, 110), safe=True),
    ])
    ui = canvas("Canvas", [
        text("Title", "CROAKTOWN", 150, at(0, 1, 1100, 190, 600, -150), FROG, 3),
        text("Subtitle", "The frog-man of the city", 46, at(0, 1, 1100, 70, 600, -270), GOLD, 3),
    ] + buttons + [
        text("AlsoTry", "Also try", 30, at(1, 0, 300, 50, -350, 260)),
    ] + promos + [
        button("PrivacyBtn", "Privacy", [call("/PrivacyPolicy", "togglePrivacyPanel", 1)],
               at(1, 1, 200, 70, -380, -60), BTN2, 28),
        button("QuitBtn", "Quit", [call(menu, "toggleExitScreen", 1)], at(1, 1, 160, 70, -170, -60), BTN2, 28),
        button("SettingsBtn", "Settings", [call("/Settings", "openSettings")], at(1, 1, 200, 70, -600, -60), BTN2,
               28),
        exit_panel, privacy, settings_page("/Settings"),
    ])
    hero = shape("Hero", [1.9, 0, 1.5], {"model": "hero", "color": HEROES[0][1], "size": [1.1, 1.1, 1.1]},
                 rot=[0, 200, 0], extra=[turning(30)])
    return [
        ads_manager(), music(), navigator(), sounds(), settings_script("/Canvas/SettingsPanel"),
        obj("MainMenu", [{"type": "MainMenu", "btnSound": "/Sounds/BtnSound", "exitPanel": "/Canvas/ExitPanel"}]),
        obj("PrivacyPolicy", [{"type": "PrivacyPolicy", "privacyPanel": "/Canvas/PrivacyPanel",
                               "privacyLink": "https://croaktown.example/privacy"}]),
        obj("Marketing", [{"type": "Marketing",
                           "buttons": ["/Canvas/Promo%d" % (k + 1) for k in range(len(PROMOS))],
                           "icons": [p[0] for p in PROMOS],
                           "links": ["com.croaktown.frogracer", "com.croaktown.pondjump", "com.croaktown.toadcity"]}]),
        camera("Main Camera", [0, 1.5, -3.2], [6, 0, 0], sky),
        hero, lamp("HeroLight", [1, 2.5, -0.5], [0.7, 0.9, 0.6], 8, 1.5),
    ] + backdrop(sky) + [ui]


def character_selection():
    sky = [0.08, 0.1, 0.16, 1]
    cs = "/CharacterSelection"
    heroes = [shape("Hero%d" % (k + 1), [0, 0.3, 0], {"model": "hero", "color": c, "size": [1.2, 1.2, 1.2]},
                    rot=[0, 180, 0], extra=[turning(35)]) for k, (_, c) in enumerate(HEROES)]
    stand = shape("Stand", [0, 0.15, 0], {"primitive": "cylinder", "size": [2.4, 0.3, 2.4],
                                          "color": [0.25, 0.3, 0.4, 1]})
    lock_panel = panel("LockPanel", "Hero locked", (1100, 560), [
        text("Body", "Finish level 5 to free him,\nor watch a short video to unlock him now.", 36,
             at(0.5, 0.5, 1000, 160, 0, 50)),
        button("VideoBtn", "Watch Video", [call(cs, "toggleLockPanel", 0), call(cs, "toggleConfirmationPanel", 1)],
               at(0.5, 0, 360, 100, -210, 100)),
        button("CloseBtn", "Close", [call(cs, "toggleLockPanel", 0)], at(0.5, 0, 300, 100, 210, 100), BTN2),
    ])
    confirm = panel("ConfirmationPanel", "Unlock with a video?", (1100, 560), [
        text("DialogTxt", "", 32, at(0.5, 0.5, 1000, 80, 0, 60), [1, 0.7, 0.6, 1]),
        button("YesBtn", "Watch", [call(cs, "ShowRewardedAd")], at(0.5, 0, 300, 100, -200, 100)),
        button("NoBtn", "Not now", [call(cs, "toggleConfirmationPanel", 0)], at(0.5, 0, 300, 100, 200, 100), BTN2),
    ])
    ui = canvas("Canvas", [
        text("Title", "Choose your hero", 80, at(0.5, 1, 1200, 120, 0, -90), GOLD),
        back_button(cs, "toMainMenu"),
        button("PrevBtn", "<", [call(cs, "prevCar")], at(0.5, 0.5, 130, 130, -520, 0), BTN2, 70),
        button("NextBtn", ">", [call(cs, "nextCar")], at(0.5, 0.5, 130, 130, 520, 0), BTN2, 70),
        image("LockImg", [0.08, 0.08, 0.1, 0.85], at(0.5, 0.5, 360, 110, 0, -40),
              [text("Label", "LOCKED", 54, fill(), [1, 0.4, 0.35, 1])], touch=False),
        button("SelectBtn", "Select", [call(cs, "toLevelSelection")], at(0.5, 0, 400, 110, 0, 120), BTN, 48),
        button("UnlockBtn", "Unlock", [call(cs, "unlockCharacter")], at(0.5, 0, 400, 110, 0, 120), GOLD, 48,
               active=False),
        lock_panel, confirm,
    ])
    return [
        music(), navigator(), sounds(),
        obj("CharacterSelection", [{"type": "CharacterSelection", "btnSound": "/Sounds/BtnSound",
                                    "characters": ["/Stage/Hero1", "/Stage/Hero2", "/Stage/Hero3"],
                                    "lockImg": "/Canvas/LockImg", "selectBtn": "/Canvas/SelectBtn",
                                    "unlockBtn": "/Canvas/UnlockBtn", "levelLockedPanel": "/Canvas/LockPanel",
                                    "confirmationPanel": "/Canvas/ConfirmationPanel",
                                    "dialogTxt": "/Canvas/ConfirmationPanel/Box/DialogTxt"}]),
        camera("Main Camera", [0, 1.9, -6.2], [8, 0, 0], sky),
        obj("Stage", [], [stand] + heroes + [lamp("Spot", [0, 3, -1.5], [1, 0.95, 0.85], 8, 1.6)], pos=[0, 0, 0]),
    ] + backdrop(sky) + [ui]


def vehicle_selection():
    sky = [0.5, 0.62, 0.78, 1]
    vs = "/VehicleSelection"
    large = shape("LargeCar", [0, 0.3, 0], {"model": "car", "color": [0.55, 0.58, 0.64, 1],
                                            "size": [1.15, 1.1, 1.2]}, rot=[0, 150, 0], extra=[turning(30)])
    small = shape("SmallCar", [0, 0.3, 0], {"model": "car", "color": [0.95, 0.75, 0.1, 1],
                                            "size": [0.92, 0.9, 0.85]}, rot=[0, 150, 0], extra=[turning(30)],
                  active=False)
    stand = shape("Stand", [0, 0.15, 0], {"primitive": "cylinder", "size": [6, 0.3, 6], "color": [0.3, 0.32, 0.36, 1]})
    ui = canvas("Canvas", [
        text("Title", "Choose your car", 80, at(0.5, 1, 1200, 120, 0, -90), GOLD),
        text("CarName", "", 56, at(0.5, 0, 1000, 90, 0, 270)),
        back_button(vs, "toMainMenu"),
        button("PrevBtn", "<", [call(vs, "prevCar")], at(0.5, 0.5, 130, 130, -620, 0), BTN2, 70),
        button("NextBtn", ">", [call(vs, "nextCar")], at(0.5, 0.5, 130, 130, 620, 0), BTN2, 70),
        button("SelectBtn", "Select", [call(vs, "toLevelSelection")], at(0.5, 0, 400, 110, 0, 120), BTN, 48),
    ])
    return [
        music(), navigator(), sounds(),
        obj("VehicleSelection", [{"type": "VehicleSelection", "btnSound": "/Sounds/BtnSound",
                                  "largeCar": "/Stage/LargeCar", "smallCar": "/Stage/SmallCar",
                                  "carName": "/Canvas/CarName"}]),
        camera("Main Camera", [0, 2.6, -7.5], [12, 0, 0], sky),
        obj("Stage", [], [stand, large, small]),
    ] + backdrop(sky, night=False) + [ui]


# The level choice's pages, as the LevelSelection script knows them.
PAGES = ["FirstLevels", "SecondLevels", "ThirdLevels"]


def level_definitions():
    """The levels the game defines, in order; each names the page that offers it."""
    path = os.path.join(ROOT, "assets", "levels.json")
    with open(path) as f:
        levels = sorted(json.load(f)["levels"], key=lambda d: d["level"])
    for d in levels:
        if not 1 <= d["menuPage"] <= len(PAGES):
            sys.exit("%s: level %d: menuPage: %d is outside 1 to %d" % (path, d["level"], d["menuPage"], len(PAGES)))
    return levels


# The level buttons stand in one strip of slots, a slot per level, and a page shows
# only its own: paging never puts another level where the pointer rests.
SLOT_W, SLOT_H, SLOT_STEP = 164, 300, 176


def level_button(ls, n, caption, slot, count):
    x = SLOT_STEP * (slot - (count - 1) / 2)
    return button("Level%d" % n, None, [call(ls, "selectLevel", n)], at(0.5, 0.5, SLOT_W, SLOT_H, x, 20),
                  [0.2, 0.45, 0.3, 1], children=[
        text("Number", str(n), 110, at(0.5, 0.5, SLOT_W - 20, 150, 0, 30)),
        text("Caption", caption, 30, at(0.5, 0, SLOT_W - 8, 50, 0, 40)),
        image("Complete", [0.1, 0.1, 0.1, 0.0], at(1, 1, 70, 70, -30, -30),
              [image("Mark", GOLD, fill(), sprite="star", touch=False)], active=False, touch=False),
        image("Skipped", [0.1, 0.1, 0.12, 0.85], at(0.5, 1, SLOT_W - 16, 44, 0, -30),
              [text("Label", "SKIPPED", 26, fill(), [0.8, 0.8, 0.85, 1])], active=False, touch=False),
        image("Lock", [0.05, 0.05, 0.08, 0.78], fill(),
              [text("Label", "LOCKED", 30, at(0.5, 0.5, SLOT_W, 60, 0, -20), [1, 0.45, 0.4, 1])],
              touch=False),
    ])


def level_selection():
    sky = [0.1, 0.12, 0.2, 1]
    ls = "/LevelSelection"
    pages = []
    levels = level_definitions()
    page_levels = [[d["level"] for d in levels if d["menuPage"] == p + 1] for p in range(len(PAGES))]
    captions = {d["level"]: d.get("name", "Level %d" % d["level"]) for d in levels}
    order = [n for page in page_levels for n in page]  # the slots, left to right
    for p, pname in enumerate(PAGES):
        btns = [level_button(ls, n, captions[n], order.index(n), len(order)) for n in page_levels[p]]
        pages.append(obj(pname, [fill()], btns, active=p == 0))
    locked = panel("LevelLockedPanel", "Level locked", (1000, 480), [
        text("Body", "Finish the level before it to open this one.", 36, at(0.5, 0.5, 900, 100, 0, 40)),
        button("OkBtn", "OK", [call(ls, "toggleLockPanel", 0)], at(0.5, 0, 300, 100, 0, 100)),
    ])
    load_failed = panel("LoadFailedPanel", "Level not loaded", (1500, 560), [
        text("Body", "", 30, at(0.5, 0.5, 1400, 240, 0, 20)),
        button("OkBtn", "OK", [call(ls, "toggleLoadFailedPanel", 0)], at(0.5, 0, 300, 100, 0, 90)),
    ])
    loading = image("Loading", [0.02, 0.03, 0.06, 1], fill(), [
        text("Title", "CROAKTOWN", 110, at(0.5, 0.5, 1400, 160, 0, 120), FROG),
        text("Label", "Loading...", 44, at(0.5, 0.5, 800, 70, 0, 10)),
        obj("Bar", [at(0.5, 0.5, 1000, 40, 0, -80), {"type": "Slider", "value": 0}]),
        text("Tip", "Tip: park a stolen car in a garage to lose the police.", 32, at(0.5, 0, 1600, 60, 0, 100),
             [0.7, 0.75, 0.8, 1]),
    ], active=False)
    locks = ["/Canvas/%s/Level%d/Lock" % (PAGES[d["menuPage"] - 1], d["level"]) for d in levels]
    marks = [l.replace("/Lock", "/Complete") for l in locks]
    skips = [l.replace("/Lock", "/Skipped") for l in locks]
    ui = canvas("Canvas", [
        text("Title", "Choose a level", 80, at(0.5, 1, 1200, 120, 0, -90), GOLD),
        button("MenuBtn", "Menu", [call(ls, "toMainMenu")], at(0, 1, 220, 90, 150, -80), BTN2, 36),
        button("CarsBtn", "Cars", [call(ls, "toVehicleSelection")], at(0, 1, 220, 90, 390, -80), BTN2, 36),
    ] + pages + [
        # The page buttons flank Play, clear of every slot.
        button("PrevBtn", "<", [call(ls, "prevLevel")], at(0.5, 0, 120, 120, -340, 110), BTN2, 70),
        button("NextBtn", ">", [call(ls, "nextLevels")], at(0.5, 0, 120, 120, 340, 110), BTN2, 70),
        button("SelectBtn", "Play", [call(ls, "startLoading")], at(0.5, 0, 420, 120, 0, 110), BTN, 52),
        locked, load_failed, loading,
    ])
    return [
        music(), navigator(), sounds(),
        obj("LevelSelection", [{"type": "LevelSelection", "btnSound": "/Sounds/BtnSound", "locks": locks,
                                "completeImages": marks, "skippedImages": skips, "firstLevels": "/Canvas/FirstLevels",
                                "secondLevels": "/Canvas/SecondLevels", "thirdLevels": "/Canvas/ThirdLevels",
                                "loading": "/Canvas/Loading", "loadingSlider": "/Canvas/Loading/Bar",
                                "levelLockedPanel": "/Canvas/LevelLockedPanel", "selectBtn": "/Canvas/SelectBtn",
                                "loadFailedPanel": "/Canvas/LoadFailedPanel",
                                "loadFailedText": "/Canvas/LoadFailedPanel/Box/Body"}]),
        camera("Main Camera", [0, 6, -6], [20, 0, 0], sky),
    ] + backdrop(sky) + [ui]


def gameplay_settings():
    """Puts the settings page over the gameplay HUD and its button on the pause panel, and lets the
    HUD follow the player's HUD scale; the rest of
    GamePlay.json (the city, written by citygen, and the HUD) is left as it is."""
    path = os.path.join(SCENES, "GamePlay.json")
    with open(path) as f:
        scene = json.load(f)
    roots = scene["objects"]
    roots[:] = [o for o in roots if o["name"] != "Settings"]
    roots.append(settings_script("/HUD/SettingsPanel", "/HUD/Tutorial/Keyboard",
                                 "/HUD/MainCanvas/PlayerControls/GunRow/Hint"))
    hud = next(o for o in roots if o["name"] == "HUD")
    next(c for c in hud["components"] if c["type"] == "Canvas")["hudScaled"] = True
    hud["children"] = [o for o in hud["children"] if o["name"] != "SettingsPanel"] + [settings_page("/Settings")]
    pause = next(o for o in hud["children"] if o["name"] == "PausePanel")
    kids = [o for o in pause["children"] if o["name"] != "SettingsBtn"]
    controls = next(o for o in kids if o["name"] == "ControlsBtn")
    controls["components"][0]["anchoredPosition"] = [-160, -200]
    settings = json.loads(json.dumps(controls))
    settings["name"] = "SettingsBtn"
    settings["components"][0]["anchoredPosition"] = [160, -200]
    settings["components"][2]["onClick"] = [call("/Settings", "openSettings")]
    settings["children"][0]["components"][1]["text"] = "Settings"
    kids.insert(kids.index(controls) + 1, settings)
    pause["children"] = kids
    with open(path, "w") as f:
        f.write(dumps(scene) + "\n")
    return path


def main():
    os.makedirs(SPRITES, exist_ok=True)
    for name, fn, _ in PROMOS:
        png(os.path.join(SPRITES, name + ".png"), 64, 64, fn)
    png(os.path.join(SPRITES, "missile.png"), 64, 64, icon_missile)
    png(os.path.join(SPRITES, "police.png"), 64, 64, icon_police)
    for name, build in [("Intro", intro), ("MainMenu", main_menu), ("CharacterSelection", character_selection),
                        ("VehicleSelection", vehicle_selection), ("LevelSelection", level_selection)]:
        print(write_scene(name, build()))
    print(gameplay_settings())


if __name__ == "__main__":
    sys.exit(main())
