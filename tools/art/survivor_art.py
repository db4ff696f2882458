#!/usr/bin/env python3
"""Writes assets/art/portrait.svg (GfxBodySurvivor) and assets/art/equipment.svg
(GfxEquipment): the survivor portrait parts and the item pictures.

The parts are drawn from a few building blocks so that the many faces, hair
styles, outfits and items stay one consistent flat style. Run it from the
source root after changing a part; the SVG files are what the game reads.

Portrait coordinates: the photo window of a card is x -68..68, y -83..53;
the head is centred near (0, -28) and the shoulders fill the lower part.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ---- items ---------------------------------------------------------------------------------
# Each item is drawn around its own origin, about 100 units across, so that
# the card shows it large and the portrait shows it small in a hand or on the body.

def dog(body, dark, ear, mood):
    face = {
        "angry": '<path d="M44-14l10 4-10 4" fill="#ffffff"/><path d="M30-26l10 4" stroke="#1b1b1b" stroke-width="3"/>'
                 '<path d="M42-6h14" stroke="#1b1b1b" stroke-width="2"/>',
        "happy": '<path d="M44-6c4 10 10 10 12 0z" fill="#e0607a"/><circle cx="36" cy="-24" r="3" fill="#1b1b1b"/>',
        "small": '<circle cx="36" cy="-24" r="3" fill="#1b1b1b"/><path d="M44-8c3 3 7 3 9 0" stroke="#1b1b1b" stroke-width="2" fill="none"/>',
    }[mood]
    return (f'<path d="M-40-2c-12-8-20-22-14-30" stroke="{body}" stroke-width="8" fill="none" stroke-linecap="round"/>'
            f'<ellipse cx="-6" cy="2" rx="38" ry="18" fill="{body}"/>'
            f'<rect x="-36" y="10" width="10" height="30" rx="4" fill="{body}"/><rect x="-22" y="12" width="10" height="28" rx="4" fill="{dark}"/>'
            f'<rect x="12" y="10" width="10" height="30" rx="4" fill="{body}"/><rect x="24" y="12" width="10" height="28" rx="4" fill="{dark}"/>'
            f'<path d="M18-6c0-18 8-30 22-30 10 0 18 8 18 18 0 6-4 10-10 12-8 2-14 4-20 10z" fill="{body}"/>'
            f'<ellipse cx="52" cy="-12" rx="8" ry="6" fill="{dark}"/><circle cx="58" cy="-14" r="3.5" fill="#1b1b1b"/>'
            f'<path d="M24-30c-6-10-2-18 6-16l4 14z" fill="{ear}"/>{face}')

ITEMS = {
    "baseballbat": ('<path d="M-46 38l76-70c6-6 16 2 10 10l-72 74c-4 4-10 0-8-6z" fill="#c9955a"/>'
                    '<path d="M-44 40l10-10" stroke="#3a2a1a" stroke-width="7" stroke-linecap="round"/>', True),
    "pistol": ('<path d="M-30-14h56v14h-34l-6 30h-16l4-30h-4z" fill="#3b3f45"/><rect x="-28" y="-18" width="50" height="6" fill="#5b6068"/>'
               '<circle cx="-6" cy="6" r="5" fill="none" stroke="#3b3f45" stroke-width="3"/>', True),
    "shotgun": ('<rect x="-50" y="-8" width="90" height="8" fill="#4a4f57"/><rect x="-50" y="2" width="70" height="5" fill="#4a4f57"/>'
                '<path d="M-56-8h10l4 30h-18z" fill="#8b5a2b"/><rect x="0" y="0" width="22" height="10" rx="3" fill="#8b5a2b"/>', True),
    "huntingrifle": ('<rect x="-54" y="-4" width="108" height="6" fill="#4a4f57"/><path d="M-60-6h36v10l-10 16h-26z" fill="#9a6b3a"/>'
                     '<rect x="-14" y="-14" width="30" height="8" rx="3" fill="#2e3238"/>', False),
    "submachinegun": ('<rect x="-34" y="-12" width="60" height="16" rx="3" fill="#3b3f45"/><rect x="24" y="-8" width="22" height="5" fill="#3b3f45"/>'
                      '<rect x="-8" y="4" width="9" height="28" fill="#2e3238"/><path d="M-34-6h-20v10h16z" fill="#2e3238"/>', True),
    "assaultrifle": ('<rect x="-40" y="-10" width="84" height="12" rx="2" fill="#4a4f57"/><rect x="40" y="-7" width="20" height="5" fill="#4a4f57"/>'
                     '<path d="M-40-10h-20l-4 20h24z" fill="#3b3f45"/><path d="M0 2l6 22h10l-6-22z" fill="#2e3238"/>'
                     '<rect x="-20" y="-18" width="24" height="8" fill="#2e3238"/>', False),
    "machinegun": ('<rect x="-44" y="-12" width="96" height="16" rx="3" fill="#363a40"/><rect x="48" y="-8" width="16" height="6" fill="#363a40"/>'
                   '<rect x="-30" y="4" width="26" height="16" fill="#5a4a2a"/><path d="M-26 20l-6 12M-10 20l6 12" stroke="#363a40" stroke-width="4"/>'
                   '<path d="M-44-6h-18v14h18z" fill="#2a2d31"/>', True),
    "rocketlauncher": ('<rect x="-60" y="-12" width="120" height="22" rx="6" fill="#58703f"/><path d="M60-16l14-4v32l-14-4z" fill="#3f5230"/>'
                       '<rect x="-14" y="10" width="10" height="18" fill="#2e3238"/><rect x="-2" y="-22" width="20" height="10" fill="#3f5230"/>', False),
    "dogangry": (dog("#2b2622", "#8a5a2b", "#1b1815", "angry"), False),
    "medkit": ('<rect x="-34" y="-24" width="68" height="50" rx="6" fill="#f5f1e8" stroke="#c7c0b0" stroke-width="3"/>'
               '<path d="M-6-14h12v10h10v12h-10v10h-12v-10h-10v-12h10z" fill="#d63a3a"/><rect x="-12" y="-32" width="24" height="10" rx="3" fill="none" stroke="#c7c0b0" stroke-width="4"/>', False),
    "sciencebooks": ('<rect x="-36" y="8" width="72" height="16" fill="#3f6e8c"/><rect x="-30" y="-8" width="64" height="16" fill="#a23b2a"/>'
                     '<rect x="-34" y="-24" width="66" height="16" fill="#5a8a4a"/><path d="M-24 16h40M-20 0h40M-24-16h40" stroke="#f4e29a" stroke-width="2"/>', False),
    "sciencekit": ('<path d="M-10-34h20v22l20 34c4 8-2 14-10 14h-40c-8 0-14-6-10-14l20-34z" fill="#dfeef5" stroke="#9bb4c1" stroke-width="3"/>'
                   '<path d="M-24 14l10-18h28l10 18c2 6-2 8-6 8h-36c-4 0-8-2-6-8z" fill="#6fd18f"/><circle cx="2" cy="8" r="4" fill="#b8f0c8"/>', False),
    "binoculars": ('<rect x="-30" y="-16" width="24" height="36" rx="8" fill="#2e3238"/><rect x="6" y="-16" width="24" height="36" rx="8" fill="#2e3238"/>'
                   '<rect x="-8" y="-8" width="16" height="12" fill="#4a4f57"/><circle cx="-18" cy="14" r="8" fill="#6f9fc0"/><circle cx="18" cy="14" r="8" fill="#6f9fc0"/>', False),
    "crowbar": ('<path d="M-40 40l70-72c4-4 2-10-4-10" stroke="#b03a2e" stroke-width="8" fill="none" stroke-linecap="round"/>'
                '<path d="M-40 40l-8 0" stroke="#b03a2e" stroke-width="8" stroke-linecap="round"/>', True),
    "backpack": ('<rect x="-30" y="-30" width="60" height="66" rx="14" fill="#6b7f3a"/><rect x="-22" y="4" width="44" height="24" rx="6" fill="#586a2e"/>'
                 '<path d="M-14-30v-8a14 14 0 0 1 28 0v8" stroke="#4a5a26" stroke-width="5" fill="none"/><path d="M-22 12h44" stroke="#3f4d20" stroke-width="2"/>', False),
    "dogsmall": (dog("#f2efe8", "#a8743f", "#a8743f", "small"), False),
    "hatcowboy": ('<ellipse cx="0" cy="10" rx="58" ry="12" fill="#9a6a36"/><path d="M-30 10c0-26 8-38 30-38s30 12 30 38z" fill="#a9753e"/>'
                  '<path d="M-30 2h60" stroke="#5a3a1a" stroke-width="5"/>', False),
    "megaphone": ('<path d="M-30-10l50-22v60l-50-22z" fill="#f2c94c"/><rect x="-42" y="-12" width="14" height="20" rx="3" fill="#e0e0e0"/>'
                  '<ellipse cx="20" cy="-2" rx="6" ry="30" fill="#d9a441"/><rect x="-30" y="8" width="8" height="18" fill="#555"/>', True),
    "hattophat": ('<ellipse cx="0" cy="14" rx="44" ry="9" fill="#1f1f24"/><rect x="-26" y="-40" width="52" height="54" rx="3" fill="#26262c"/>'
                  '<rect x="-26" y="0" width="52" height="8" fill="#8e1f2a"/>', False),
    "doghappy": (dog("#d9a441", "#b5832f", "#b5832f", "happy"), False),
    "wrench": ('<path d="M-40 40l60-60" stroke="#8f9aa5" stroke-width="10" stroke-linecap="round"/>'
               '<path d="M14-40a18 18 0 1 0 26 26l-10-2-4-10 10-4z" fill="#8f9aa5"/>', False),
    "saw": ('<path d="M-50 10l80-26v30l-80 8z" fill="#c8d0d8"/><path d="M-50 22l80-8" stroke="#8f9aa5" stroke-width="2" stroke-dasharray="4 3"/>'
            '<path d="M30-18h24v36h-24z" fill="#a23b2a"/><rect x="36" y="-8" width="12" height="14" rx="3" fill="#f5f1e8"/>', False),
    "toolbox": ('<rect x="-40" y="-10" width="80" height="40" rx="4" fill="#c0392b"/><rect x="-40" y="-10" width="80" height="10" fill="#a02f24"/>'
                '<path d="M-14-10v-10h28v10" stroke="#555" stroke-width="5" fill="none"/><rect x="-6" y="-4" width="12" height="8" fill="#d9d9d9"/>', False),
    "sledgehammer": ('<path d="M-40 44l56-64" stroke="#9a6b3a" stroke-width="7" stroke-linecap="round"/>'
                     '<rect x="2" y="-46" width="40" height="24" rx="3" fill="#5b6068" transform="rotate(40 22 -34)"/>', True),
    "chainsaw": ('<rect x="-40" y="-16" width="40" height="30" rx="6" fill="#e67e22"/><path d="M0-8h56a8 8 0 0 1 0 16h-56z" fill="#c8d0d8" stroke="#555" stroke-width="2" stroke-dasharray="3 2"/>'
                 '<path d="M-40-12c-12 0-12 22 0 22" stroke="#333" stroke-width="5" fill="none"/><rect x="-30" y="-24" width="18" height="8" fill="#333"/>', True),
    "kitten": ('<path d="M24 10c16 0 20-18 10-24" stroke="#8c8c94" stroke-width="6" fill="none" stroke-linecap="round"/>'
               '<ellipse cx="0" cy="12" rx="24" ry="16" fill="#9a9aa2"/><circle cx="-16" cy="-12" r="16" fill="#9a9aa2"/>'
               '<path d="M-30-20l2-16 10 10zM-2-20l-2-16-10 10z" fill="#9a9aa2"/><circle cx="-22" cy="-14" r="2.5" fill="#2a2a2a"/>'
               '<circle cx="-10" cy="-14" r="2.5" fill="#2a2a2a"/><path d="M-16-8l-2 2h4z" fill="#e08a9a"/>'
               '<path d="M-26-6h-10M-26-4l-9 3M-6-6h10M-6-4l9 3" stroke="#555" stroke-width="1"/>', False),
}

# Where each item sits in a portrait: layer, transform. Held items put their
# handle in the hand at (40, 38).
ON_BODY = {
    # behind the body
    "huntingrifle": ("under_body", "translate(-6 0) rotate(-60) scale(0.9)"),
    "assaultrifle": ("under_body", "translate(-6 0) rotate(-58) scale(0.85)"),
    "rocketlauncher": ("under_body", "translate(-18 -22) rotate(-20) scale(0.7)"),
    "saw": ("under_body", "translate(-26 10) rotate(-70) scale(0.7)"),
    "backpack": ("under_body", "translate(-46 14) scale(0.6)"),
    # in front of the body, under the hair
    "baseballbat": ("under_hair", "translate(48 4) scale(0.75)"),
    "pistol": ("under_hair", "translate(48 30) scale(0.6)"),
    "shotgun": ("under_hair", "translate(30 28) rotate(-40) scale(0.65)"),
    "submachinegun": ("under_hair", "translate(44 26) scale(0.6)"),
    "machinegun": ("under_hair", "translate(34 30) rotate(-20) scale(0.6)"),
    "crowbar": ("under_hair", "translate(50 4) scale(0.7)"),
    "megaphone": ("under_hair", "translate(48 24) rotate(-20) scale(0.6)"),
    "sledgehammer": ("under_hair", "translate(52 4) scale(0.7)"),
    "chainsaw": ("under_hair", "translate(52 30) rotate(-30) scale(0.6)"),
    "binoculars": ("under_hair", "translate(-6 30) scale(0.5)"),
    "medkit": ("under_hair", "translate(-44 36) scale(0.5)"),
    "sciencebooks": ("under_hair", "translate(-44 36) scale(0.5)"),
    "sciencekit": ("under_hair", "translate(-46 32) scale(0.5)"),
    "wrench": ("under_hair", "translate(-30 36) scale(0.45)"),
    "toolbox": ("under_hair", "translate(-44 40) scale(0.5)"),
    "dogangry": ("under_hair", "translate(-40 38) scale(0.5)"),
    "dogsmall": ("under_hair", "translate(-40 40) scale(0.45)"),
    "doghappy": ("under_hair", "translate(-40 38) scale(0.5)"),
    # over the hair
    "hatcowboy": ("over_hair", "translate(0 -52) scale(0.62)"),
    "hattophat": ("over_hair", "translate(0 -56) scale(0.58)"),
    "kitten": ("over_hair", "translate(34 -2) scale(0.5)"),
}

# ---- faces ---------------------------------------------------------------------------------
SKINS = ["#f1c7a3", "#e0ac7e", "#c68a5c", "#9c6440", "#70452a", "#f6d5bd", "#d69a6a"]
HAIRC = {"black": "#1f1a17", "brown": "#5a3a22", "dark": "#3a2818", "auburn": "#8a3a1e", "blond": "#d9b35a",
         "grey": "#9a9a9a", "ginger": "#c0602a", "red": "#c0392b", "green": "#3c9a4a", "white": "#e8e4dc"}


def head(skin, rx=24, ry=29, jaw=0):
    """The head with ears and neck; jaw widens (positive) or narrows the chin."""
    cx, cy = 0, -28
    chin = cy + ry
    return (f'<rect x="-10" y="-6" width="20" height="20" fill="{skin}"/>'
            f'<ellipse cx="{-rx}" cy="{cy + 2}" rx="5" ry="7" fill="{skin}"/><ellipse cx="{rx}" cy="{cy + 2}" rx="5" ry="7" fill="{skin}"/>'
            f'<path d="M{-rx} {cy}a{rx} {ry * 0.9} 0 0 1 {2 * rx} 0c0 {ry * 0.6} {-4 + jaw} {ry} {-rx} {ry}s{-rx + 4 - jaw} {-ry * 0.4} {-rx} {-ry}z" fill="{skin}"/>')


def eyes(kind="normal", brow="#3a2818", y=-32):
    if kind == "squint":
        e = f'<path d="M-13 {y}h8M5 {y}h8" stroke="#1f1a17" stroke-width="2.5" stroke-linecap="round"/>'
    elif kind == "wide":
        e = (f'<circle cx="-9" cy="{y}" r="5" fill="#ffffff"/><circle cx="9" cy="{y}" r="5" fill="#ffffff"/>'
             f'<circle cx="-9" cy="{y}" r="2.5" fill="#1f1a17"/><circle cx="9" cy="{y}" r="2.5" fill="#1f1a17"/>')
    else:
        e = f'<circle cx="-9" cy="{y}" r="2.6" fill="#1f1a17"/><circle cx="9" cy="{y}" r="2.6" fill="#1f1a17"/>'
    b = f'<path d="M-15 {y - 7}l10-2M5 {y - 9}l10 2" stroke="{brow}" stroke-width="3" stroke-linecap="round"/>'
    return e + b


def nose(kind="normal", skin_dark="#00000022"):
    if kind == "big":
        return '<path d="M0-30c-4 8-8 12-6 16 2 2 10 2 12 0 2-4-2-8-6-16z" fill="#000000" opacity="0.18"/>'
    if kind == "crooked":
        return '<path d="M0-30l-5 10 7 4" stroke="#000000" stroke-opacity="0.3" stroke-width="2.5" fill="none"/>'
    return '<path d="M0-29l-3 10h6" stroke="#000000" stroke-opacity="0.25" stroke-width="2" fill="none"/>'


def mouth(kind="flat"):
    if kind == "smile":
        return '<path d="M-8-10c4 5 12 5 16 0" stroke="#5a2a22" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    if kind == "frown":
        return '<path d="M-7-7c4-4 10-4 14 0" stroke="#5a2a22" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    return '<path d="M-7-9h14" stroke="#5a2a22" stroke-width="2.5" stroke-linecap="round"/>'


def extras(name, skin):
    out = ""
    c = lambda col: HAIRC[col]
    if "beardgrey" in name:
        out += f'<path d="M-22-26c0 22 10 30 22 30s22-8 22-30c-6 10-14 12-22 12s-16-2-22-12z" fill="{c("grey")}"/>'
    elif "beard" in name:
        out += f'<path d="M-22-26c0 22 10 30 22 30s22-8 22-30c-6 10-14 12-22 12s-16-2-22-12z" fill="{c("brown")}"/>'
    if "goatee" in name:
        out += f'<path d="M-6-6h12l-2 10h-8z" fill="{c("dark")}"/>'
    if "moustache" in name:
        out += f'<path d="M-10-14c4-3 16-3 20 0-4 2-16 2-20 0z" fill="{c("dark")}" stroke="{c("dark")}" stroke-width="3"/>'
    if "handlebar" in name:
        out += f'<path d="M-14-12c4-6 24-6 28 0 4-2 4-6 2-8M-14-12c-4-2-4-6-2-8" stroke="{c("auburn")}" stroke-width="4" fill="none" stroke-linecap="round"/>'
    if "stubble" in name or "grizzled" in name:
        col = "#9a9a9a" if "grizzled" in name else "#3a2818"
        dots = "".join(f'<circle cx="{x}" cy="{y}" r="1" fill="{col}"/>' for x in range(-16, 18, 5) for y in (-8, -3, 1) if abs(x) < 18 - (y + 8))
        out += dots
    if "sideburns" in name:
        out += f'<path d="M-23-36v18l5 2v-20zM23-36v18l-5 2v-20z" fill="{c("brown")}"/>'
    if "freckles" in name:
        out += "".join(f'<circle cx="{x}" cy="{y}" r="1.2" fill="#b5651d"/>' for x, y in ((-14, -22), (-10, -20), (-16, -18), (14, -22), (10, -20), (16, -18), (-2, -24), (2, -24)))
    if "scarcheek" in name or name.endswith("scar"):
        out += '<path d="M10-26l8 12M11-20l5-2" stroke="#8e3a3a" stroke-width="2"/>'
    if "scarbrow" in name:
        out += '<path d="M-14-44l8 14" stroke="#8e3a3a" stroke-width="2.5"/>'
    if "bruised" in name:
        out += '<ellipse cx="9" cy="-31" rx="7" ry="5" fill="#6a3a7a" opacity="0.5"/>'
    if "wrinkled" in name or "oldtimer" in name or "weathered" in name:
        out += '<path d="M-12-46h24M-10-42h20M-18-26l-4 3M18-26l4 3" stroke="#000000" stroke-opacity="0.22" stroke-width="1.5"/>'
    if "dimples" in name:
        out += '<circle cx="-11" cy="-10" r="1.5" fill="#000000" opacity="0.3"/><circle cx="11" cy="-10" r="1.5" fill="#000000" opacity="0.3"/>'
    if "tired" in name:
        out += '<path d="M-13-28c2 2 6 2 8 0M5-28c2 2 6 2 8 0" stroke="#6a4a6a" stroke-opacity="0.5" stroke-width="2" fill="none"/>'
    if "pockmarked" in name:
        out += "".join(f'<circle cx="{x}" cy="{y}" r="1.6" fill="#000000" opacity="0.15"/>' for x, y in ((-15, -20), (12, -16), (16, -24), (-8, -14), (6, -40), (-12, -42)))
    if "ruddy" in name or "sunburnt" in name or "beauty" in name:
        col = "#e0504a" if "sunburnt" in name else "#e07a7a"
        out += f'<ellipse cx="-13" cy="-20" rx="5" ry="3.5" fill="{col}" opacity="0.45"/><ellipse cx="13" cy="-20" rx="5" ry="3.5" fill="{col}" opacity="0.45"/>'
    if "sunburnt" in name:
        out += '<path d="M-6-27h12" stroke="#e0504a" stroke-width="4" stroke-opacity="0.5"/>'
    if "cleft" in name:
        out += '<path d="M0 -3v4" stroke="#000000" stroke-opacity="0.3" stroke-width="1.5"/>'
    if "jowls" in name:
        out += '<path d="M-20-14c0 10 6 14 10 14M20-14c0 10-6 14-10 14" stroke="#000000" stroke-opacity="0.2" stroke-width="2" fill="none"/>'
    if "gaunt" in name:
        out += '<path d="M-16-22c2 6 2 10 0 14M16-22c-2 6-2 10 0 14" stroke="#000000" stroke-opacity="0.2" stroke-width="2.5" fill="none"/>'
    if "heart" in name or "sharp" in name:
        out += ''
    return out


def face_spec(name, i, female):
    """The drawing of one face label; every label gets its own mix of skin, shape and features."""
    key = name.replace("femaleface", "").replace("face", "")
    skin = SKINS[(i * 3) % len(SKINS)]
    if "pale" in key: skin = "#f7e3d3"
    if "tanned" in key: skin = "#b07a4a"
    if "ruddy" in key: skin = "#e8b090"
    rx, ry, jaw = 24, 29, 0
    shapes = {"angular": (22, 30, -4), "round": (27, 27, 4), "chubby": (29, 28, 6), "square": (26, 28, 8),
              "lantern": (25, 31, 10), "bigchin": (24, 31, 6), "longface": (21, 33, -2), "narrow": (20, 30, -4),
              "gaunt": (21, 31, -5), "oval": (23, 30, 0), "heart": (25, 29, -6), "sharp": (22, 30, -6),
              "young": (23, 27, -2), "jowls": (27, 29, 6)}
    for k, v in shapes.items():
        if k in key:
            rx, ry, jaw = v
    eye = "squint" if "squint" in key else "wide" if "wideeyes" in key else "normal"
    brow = "#9a9a9a" if any(k in key for k in ("oldtimer", "grizzled", "beardgrey", "older")) else ["#3a2818", "#1f1a17", "#8a3a1e", "#b08a4a"][i % 4]
    nose_kind = "big" if "bignose" in key else "crooked" if "crooked" in key else "normal"
    mouth_kind = ["flat", "smile", "frown"][i % 3]
    if any(k in key for k in ("dimples", "young", "beauty")): mouth_kind = "smile"
    if any(k in key for k in ("tired", "gaunt", "bruised")): mouth_kind = "frown"
    lips = ""
    if female:
        lips = '<path d="M-7-9c3 3 11 3 14 0" stroke="#b0444a" stroke-width="3" fill="none" stroke-linecap="round"/>'
        mouth_kind = "smile" if mouth_kind == "flat" else mouth_kind
        if "older" in key: key += "wrinkled"
    lashes = '<path d="M-13-35l-3-2M13-35l3-2" stroke="#1f1a17" stroke-width="1.5"/>' if female else ""
    return (head(skin, rx, ry, jaw) + eyes(eye, brow) + lashes + nose(nose_kind) + mouth(mouth_kind) + lips +
            extras(key, skin))


MALE_FACES = ["faceangular", "facebeard", "facebeardgrey", "facebigchin", "facebignose", "facebruised",
              "facechubby", "facecleft", "facecrooked", "facedimples", "facefreckles", "facegaunt",
              "facegoatee", "facegrizzled", "facehandlebar", "facejowls", "facelantern", "facelongface",
              "facemoustache", "facenarrow", "faceoldtimer", "facepale", "facepockmarked", "faceround",
              "faceruddy", "facescarcheek", "facescarbrow", "facesideburns", "facesquare", "facestubble",
              "facesunburnt", "facetanned", "facetired", "faceweathered", "facewideeyes", "facewrinkled",
              "faceyoung", "facesquint"]
FEMALE_FACES = ["femalefaceround", "femalefacefreckles", "femalefacesharp", "femalefaceoval", "femalefaceheart",
                "femalefacetired", "femalefaceyoung", "femalefaceolder", "femalefacescar", "femalefacebeauty",
                "femalefacedimples", "femalefacepale", "femalefacetanned", "femalefacenarrow", "femalefacebruised"]

# ---- hair ----------------------------------------------------------------------------------
CAP = "M-25-30c0-22 10-32 25-32s25 10 25 32c-4-10-10-16-25-16s-21 6-25 16z"
HAIR = {
    "hairbuzz": f'<path d="{CAP}" fill="#5a3a22" opacity="0.55"/>',
    "haircrew": f'<path d="{CAP}" fill="#1f1a17"/><path d="M-10-46l10-10 10 10" fill="#1f1a17"/>',
    "hairmullet": f'<path d="{CAP}" fill="#8a3a1e"/><path d="M-26-32c-4 20-2 34 4 40l6-6-4-30zM26-32c4 20 2 34-4 40l-6-6 4-30z" fill="#8a3a1e"/>',
    "hairlong": f'<path d="{CAP}" fill="#d9b35a"/><path d="M-27-34c-6 30-4 50 2 60h10l-6-60zM27-34c6 30 4 50-2 60h-10l6-60z" fill="#d9b35a"/>',
    "hairmohawk": '<path d="M-6-46l-2-26 8 6 8-6-2 26z" fill="#c0392b"/><path d="M-25-30c0-12 6-22 14-26" stroke="#1f1a17" stroke-opacity="0.4" stroke-width="3" fill="none"/>',
    "hairspiky": f'<path d="{CAP}" fill="#c0602a"/><path d="M-24-38l-4-16 10 8 2-16 8 12 6-16 4 16 10-10-2 16 10-2-6 14z" fill="#c0602a"/>',
    "hairslick": f'<path d="M-25-30c0-22 10-32 25-32s25 10 25 32c-2-8-8-14-14-16l-24-2c-6 2-10 8-12 18z" fill="#26262c"/><path d="M-14-52c10-4 24-2 32 8" stroke="#4a4a56" stroke-width="2" fill="none"/>',
    "haircurly": "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#3a2818"/>' for x, y in ((-20, -42), (-10, -52), (2, -56), (14, -52), (22, -42), (-24, -30), (24, -30))),
    "femalehairbob": f'<path d="{CAP}" fill="#3a2818"/><path d="M-28-34c-4 18-2 28 4 32h8l-4-34zM28-34c4 18 2 28-4 32h-8l4-34z" fill="#3a2818"/>',
    "femalehairponytail": f'<path d="{CAP}" fill="#d9b35a"/><path d="M20-50c20-4 28 20 18 40-4-14-10-22-20-28z" fill="#d9b35a"/>',
    "femalehairpixie": f'<path d="{CAP}" fill="#8a3a1e"/><path d="M-22-40c10-12 30-10 40 4-14-4-26-2-40-4z" fill="#8a3a1e"/>',
    "femalehairbraid": f'<path d="{CAP}" fill="#5a3a22"/>' + "".join(f'<ellipse cx="28" cy="{y}" rx="6" ry="7" fill="#5a3a22"/>' for y in (-24, -12, 0, 12)),
    "femalehairbun": f'<path d="{CAP}" fill="#1f1a17"/><circle cx="0" cy="-64" r="12" fill="#1f1a17"/>',
    "femalehairlong": f'<path d="{CAP}" fill="#1f1a17"/><path d="M-27-34c-8 30-6 56 0 66h12l-6-66zM27-34c8 30 6 56 0 66h-12l6-66z" fill="#1f1a17"/>',
    "femalehaircurly": "".join(f'<circle cx="{x}" cy="{y}" r="10" fill="#c0602a"/>' for x, y in ((-22, -42), (-10, -54), (4, -57), (17, -52), (25, -40), (-28, -26), (28, -26), (-28, -12), (28, -12))),
    "femalehairshaved": f'<path d="{CAP}" fill="#9a9aa2" opacity="0.5"/>',
    "femalehairpigtails": f'<path d="{CAP}" fill="#d9b35a"/><path d="M-26-40c-16 4-18 22-12 34 2-12 6-20 14-26zM26-40c16 4 18 22 12 34-2-12-6-20-14-26z" fill="#d9b35a"/>',
    "femalehairwavy": f'<path d="{CAP}" fill="#8a3a1e"/><path d="M-27-34c-8 12 0 20-6 30 6 6 0 16 6 22h10c-4-20 0-40-4-52zM27-34c8 12 0 20 6 30-6 6 0 16-6 22h-10c4-20 0-40 4-52z" fill="#8a3a1e"/>',
    "femalehairundercut": '<path d="M-25-36c0-18 10-26 25-26s25 8 25 26c-14-12-34-12-50 0z" fill="#3c6e9a"/><path d="M25-36c4 10 2 18-2 22" stroke="#3c6e9a" stroke-width="6" fill="none"/>',
    "femalehairmohawk": '<path d="M-6-46l-2-26 8 6 8-6-2 26z" fill="#8e44ad"/><path d="M-8-44c-6 4-8 10-6 20" stroke="#8e44ad" stroke-width="5" fill="none"/>',
    "femalehairafro": '<circle cx="0" cy="-42" r="36" fill="#1f1a17"/>',
}

# ---- accessories ---------------------------------------------------------------------------
GLASS = lambda fill, shape: (f'<{shape} fill="{fill}" stroke="#1f1a17" stroke-width="2.5"/>'.replace("SHAPE", ""))
ACC = {
    "accessoryglassesround": '<circle cx="-9" cy="-32" r="7" fill="#cfe3f0" fill-opacity="0.35" stroke="#3a2818" stroke-width="2.5"/><circle cx="9" cy="-32" r="7" fill="#cfe3f0" fill-opacity="0.35" stroke="#3a2818" stroke-width="2.5"/><path d="M-2-32h4M-16-32h-8M16-32h8" stroke="#3a2818" stroke-width="2"/>',
    "accessoryglassessquare": '<rect x="-17" y="-38" width="14" height="11" fill="#cfe3f0" fill-opacity="0.35" stroke="#1f1a17" stroke-width="2.5"/><rect x="3" y="-38" width="14" height="11" fill="#cfe3f0" fill-opacity="0.35" stroke="#1f1a17" stroke-width="2.5"/><path d="M-3-33h6M-17-34h-7M17-34h7" stroke="#1f1a17" stroke-width="2"/>',
    "accessoryglassessun": '<path d="M-19-37h16c0 10-4 12-8 12s-8-4-8-12zM3-37h16c0 8-4 12-8 12s-8-2-8-12z" fill="#1f1a17"/><path d="M-3-35h6M-19-36h-5M19-36h5" stroke="#1f1a17" stroke-width="2"/>',
    "accessorygasmask": '<path d="M-18-22c0-8 8-12 18-12s18 4 18 12c0 12-8 20-18 20s-18-8-18-20z" fill="#4a4f57"/><circle cx="-8" cy="-32" r="6" fill="#9fc3d8" stroke="#2e3238" stroke-width="3"/><circle cx="8" cy="-32" r="6" fill="#9fc3d8" stroke="#2e3238" stroke-width="3"/><circle cx="0" cy="-10" r="7" fill="#2e3238"/><path d="M-22-28h-4M22-28h4" stroke="#2e3238" stroke-width="4"/>',
    "accessoryskimask": f'<path d="M-25-30c0-22 10-32 25-32s25 10 25 32c0 20-10 30-25 30s-25-10-25-30z" fill="#2b2f36"/><rect x="-16" y="-37" width="32" height="10" rx="5" fill="#f1c7a3"/><circle cx="-8" cy="-32" r="2.5" fill="#1f1a17"/><circle cx="8" cy="-32" r="2.5" fill="#1f1a17"/><ellipse cx="0" cy="-12" rx="6" ry="4" fill="#8a4a3a"/>',
    "accessoryeyepatch": '<path d="M-24-42l40 16" stroke="#1f1a17" stroke-width="2"/><ellipse cx="-9" cy="-32" rx="7" ry="6" fill="#1f1a17"/>',
    "accessorycross": '<path d="M-12 2c4 10 20 10 24 0" stroke="#d9b35a" stroke-width="1.5" fill="none"/><path d="M0 8v14M-5 12h10" stroke="#d9b35a" stroke-width="3"/>',
    "accessoryhatbaseball": '<path d="M-25-38c0-18 10-26 25-26s25 8 25 26z" fill="#2c5d8a"/><path d="M-28-38h40c8 0 18 2 22 6h-62z" fill="#244a6e"/><circle cx="0" cy="-62" r="2.5" fill="#244a6e"/>',
    "accessoryhatshemagh": '<path d="M-28-30c0-24 12-34 28-34s28 10 28 34c-8-6-18-8-28-8s-20 2-28 8z" fill="#d8c8a0"/><path d="M-26-42h52M-24-50h48" stroke="#a8402a" stroke-width="2" stroke-dasharray="4 3"/><path d="M26-34c8 10 6 30-4 36" stroke="#d8c8a0" stroke-width="7" fill="none"/>',
    "accessoryhatmilitary": '<path d="M-30-36c0-22 12-32 30-32s30 10 30 32z" fill="#5a6b3a"/><path d="M-34-36h68" stroke="#46552c" stroke-width="6" stroke-linecap="round"/><path d="M-16-56c8-4 22-4 30 2" stroke="#46552c" stroke-width="2" fill="none"/>',
}
for k in ("hatshemagh", "gasmask", "glassesround", "glassessquare", "glassessun", "hatbaseball", "hatmilitary", "eyepatch"):
    src = ACC["accessory" + k]
    if k == "hatbaseball":
        src = src.replace("#2c5d8a", "#c0392b").replace("#244a6e", "#962d22")
    if k == "hatmilitary":
        src = src.replace("#5a6b3a", "#6b5a3a")
    ACC["femaleaccessory" + k] = src

# ---- bodies --------------------------------------------------------------------------------
def torso(cloth, female=False):
    if female:
        return f'<path d="M-50 60c0-30 12-48 36-52l14 6 14-6c24 4 36 22 36 52z" fill="{cloth}"/>'
    return f'<path d="M-58 60c0-32 14-50 40-54l18 8 18-8c26 4 40 22 40 54z" fill="{cloth}"/>'

def outfit(job, female):
    t = lambda c: torso(c, female)
    if job == "leader":
        return t("#2c3e5a") + '<path d="M-14 6l14 20 14-20-14 6z" fill="#f5f1e8"/><path d="M0 12l-4 6 4 30 4-30z" fill="#a23b2a"/><path d="M-18 8l10 40M18 8l-10 40" stroke="#1f2d42" stroke-width="3"/>'
    if job == "soldier":
        return t("#5a6b3a") + '<circle cx="-30" cy="30" r="7" fill="#46552c"/><circle cx="24" cy="40" r="8" fill="#3f4d28"/><circle cx="-6" cy="44" r="6" fill="#6e7f48"/><rect x="-24" y="16" width="48" height="40" rx="4" fill="#46552c" opacity="0.8"/>'
    if job == "scavenger":
        return t("#7a5230") + '<path d="M-36 16c0-10 14-14 36-14s36 4 36 14" stroke="#5e3e22" stroke-width="8" fill="none"/><path d="M0 14v46" stroke="#5e3e22" stroke-width="3"/><rect x="-30" y="34" width="14" height="10" fill="#5e3e22"/>'
    if job == "builder":
        return t("#6b7580") + '<path d="M-40 60l6-48 20-4 14 20 14-20 20 4 6 48z" fill="#f39c12"/><path d="M-36 40h72M-38 50h76" stroke="#e8e4dc" stroke-width="4"/>'
    if job == "scientist":
        return t("#f5f7f8") + '<path d="M-10 8l10 16 10-16" fill="#7fa0b8"/><path d="M0 24v36" stroke="#c9d2d8" stroke-width="2"/><rect x="14" y="30" width="14" height="12" fill="#e0e6ea" stroke="#c9d2d8"/><path d="M18 28v8" stroke="#2c5d8a" stroke-width="2"/>'
    return t("#a8433a") + '<path d="M-12 6c4 8 20 8 24 0" stroke="#7e2f28" stroke-width="4" fill="none"/><path d="M-30 40l8 6M20 30l6 8" stroke="#7e2f28" stroke-width="2"/>'

JOBS = ["leader", "soldier", "scavenger", "builder", "scientist", "survivor"]

def hands(female):
    skin = "#e0ac7e"
    g = "female" if female else ""
    return {
        g + "handgripunder": f'<circle cx="40" cy="38" r="8" fill="{skin}" opacity="0.9"/>',
        g + "handgrip": f'<path d="M32 32h14a4 4 0 0 1 4 4v6a4 4 0 0 1-4 4h-14z" fill="{skin}"/><path d="M36 33v12M41 33v12M46 34v10" stroke="#000000" stroke-opacity="0.2" stroke-width="1.2"/>',
        g + "handnogrip": f'<ellipse cx="44" cy="52" rx="8" ry="6" fill="{skin}"/>',
    }

# ---- files ---------------------------------------------------------------------------------
def g(name, body, transform=None, hidden=False):
    t = f' transform="{transform}"' if transform else ""
    h = ' data-visible="0" display="none"' if hidden else ""
    return f'      <g data-name="{name}"{t}{h}>{body}</g>'


def portrait():
    parts = []
    preview = {"facesquare", "accessorycross", "bodyleader", "handnogrip", "haircrew"}
    def add(name, body, transform=None):
        parts.append(g(name, body, transform, hidden=name not in preview))
    # faces first: the body is drawn over the neck
    for i, f in enumerate(MALE_FACES):
        add(f, face_spec(f, i, False))
    for i, f in enumerate(FEMALE_FACES):
        add(f, face_spec(f, i + 2, True))
    # drawn under the body: eyewear, masks, things on the back
    for a in ("accessoryglassesround", "accessoryglassessquare", "accessoryglassessun", "accessorygasmask",
              "accessoryskimask", "accessoryeyepatch"):
        add(a, ACC[a])
    for a in ("femaleaccessoryglassesround", "femaleaccessoryglassessquare", "femaleaccessoryglassessun",
              "femaleaccessorygasmask", "femaleaccessoryeyepatch"):
        add(a, ACC[a])
    for item, (layer, tr) in ON_BODY.items():
        if layer == "under_body":
            add("equip" + item, ITEMS[item][0], tr)
    add("femaleequipbackpack", ITEMS["backpack"][0].replace("#6b7f3a", "#8e4a7a").replace("#586a2e", "#733a62"),
        ON_BODY["backpack"][1])
    # the bodies: the first "body" part ends the layer under the body
    for j in JOBS:
        add("body" + j, outfit(j, False))
    for j in JOBS:
        add("femalebody" + j, outfit(j, True))
    # in front of the body, under the hair
    add("accessorycross", ACC["accessorycross"])
    for item, (layer, tr) in ON_BODY.items():
        if layer == "under_hair":
            add("equip" + item, ITEMS[item][0], tr)
    for female in (False, True):
        for name, body in hands(female).items():
            add(name, body)
    # the hair: the first "hair" part ends the layer under the hair
    for h, body in HAIR.items():
        add(h, body)
    # over the hair: hats and a kitten on the shoulder
    for a in ("accessoryhatbaseball", "accessoryhatshemagh", "accessoryhatmilitary",
              "femaleaccessoryhatbaseball", "femaleaccessoryhatshemagh", "femaleaccessoryhatmilitary"):
        add(a, ACC[a])
    for item, (layer, tr) in ON_BODY.items():
        if layer == "over_hair":
            add("equip" + item, ITEMS[item][0], tr)
    body = "\n".join(parts)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!--
  The survivor portrait (GfxBodySurvivor): every face, hair, accessory, outfit,
  hand and held-item part, named by the survivor's labels. Made by
  tools/art/survivor_art.py; conventions: docs/art.md.

  The parts' order is their drawing order: accessories and items before the
  first "body" part are drawn under the body, those between it and the first
  "hair" part under the hair, the rest over the hair. Coordinates are those of
  a photo card's window (x -68..68, y -83..53), the head centred near 0,-28.
  A browser shows one composed survivor.
-->
<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="-80 -95 160 160">
  <title>GfxBodySurvivor</title>
  <defs>
    <symbol id="GfxBodySurvivor" overflow="visible">
{body}
    </symbol>
  </defs>
  <use href="#GfxBodySurvivor"/>
</svg>
'''


def equipment():
    parts = []
    for i, (item, (body, _)) in enumerate(ITEMS.items()):
        parts.append(g("equip" + item, body, "translate(0 -15)", hidden=i != 0))
    body = "\n".join(parts)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<!--
  The item pictures of the photo cards (GfxEquipment): one child per item
  type, named "equip" and the type's identifier, centred in a card's photo
  window (x -68..68, y -83..53). Made by tools/art/survivor_art.py;
  conventions: docs/art.md. A browser shows the first item.
-->
<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="-80 -95 160 160">
  <title>GfxEquipment</title>
  <defs>
    <symbol id="GfxEquipment" overflow="visible">
{body}
    </symbol>
  </defs>
  <use href="#GfxEquipment"/>
</svg>
'''


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "art")
    with open(os.path.join(out, "portrait.svg"), "w") as f:
        f.write(portrait())
    with open(os.path.join(out, "equipment.svg"), "w") as f:
        f.write(equipment())


if __name__ == "__main__":
    main()
