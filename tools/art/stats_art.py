#!/usr/bin/env python3
"""Writes assets/art/stats.svg: the statistics screen (GfxStatsMenu), its six
tabs with their icons, the icon badge of each panel beside the panel's
figures, and the close button of the in-game screens. The icons are the top
bar's, drawn large. Run from the project root: python3 tools/art/stats_art.py
"""

import os

FONT = 'font-family="DejaVu Sans"'
INK = "#26323c"
PAPER = "#f5f1e8"
AMBER = "#f4b942"

# The six panels in tab order: key, tab name, caption, and the icon drawn
# around (0, 0) within about 16 units, as the top bar draws it at scale 1.
PANELS = [
    ("quenlos", "panelSurvivors", "SURVIVORS",
     '<circle cx="-4" cy="-8" r="7" fill="#3f6e8c"/><path d="M-16 14a12 12 0 0 1 24 0z" fill="#3f6e8c"/>'
     '<path d="M10-6v14M3 1h14" stroke="#3c9a4a" stroke-width="4"/>'),
    ("food", "panelFood", "FOOD",
     '<path d="M-14 0a14 11 0 0 0 28 0z" fill="#b5651d"/><rect x="-15" y="-2" width="30" height="4" rx="2" '
     'fill="#8b4a12"/><path d="M-8-4c-2-6 4-6 2-12M0-4c-2-6 4-6 2-12M8-4c-2-6 4-6 2-12" stroke="#9aa3aa" '
     'stroke-width="2" fill="none"/>'),
    ("morale", "panelMorale", "HAPPINESS",
     '<circle r="16" fill="#f4b942"/><circle cx="-5" cy="-4" r="2.2" fill="#3a2a10"/><circle cx="5" cy="-4" '
     'r="2.2" fill="#3a2a10"/><path d="M-8 4a9 8 0 0 0 16 0" stroke="#3a2a10" stroke-width="2.5" fill="none"/>'),
    ("danger", "panelDanger", "DANGER",
     '<path d="M0-15l15 26h-30z" fill="#e0604f"/><path d="M0-6v9" stroke="#ffffff" stroke-width="3.4"/>'
     '<circle cy="7.5" r="2" fill="#ffffff"/>'),
    ("equipment", "panelEquipment", "EQUIPMENT",
     '<rect x="-15" y="-4" width="30" height="18" rx="3" fill="#8c6a3f"/><path d="M-6-4v-5h12v5" '
     'stroke="#5e4526" stroke-width="3" fill="none"/><rect x="-15" y="2" width="30" height="3" fill="#5e4526"/>'
     '<rect x="-3" y="0" width="6" height="7" rx="1" fill="#d9c7a7"/>'
     '<path d="M6-15l8 8" stroke="#9aa3aa" stroke-width="4" stroke-linecap="round"/>'
     '<circle cx="5" cy="-16" r="4" fill="none" stroke="#9aa3aa" stroke-width="2.5"/>'),
    ("missions", "panelMissions", "MISSIONS",
     '<rect x="-14" y="-6" width="12" height="22" fill="#7d8a96"/><rect x="0" y="-14" width="14" height="30" '
     'fill="#5d6b78"/><path d="M-11-2h6M-11 4h6M3-10h8M3-4h8M3 2h8M3 8h8" stroke="#f4e29a" stroke-width="2"/>'),
]


def text(name, box, size, fill, content, anchor="start", extra=""):
    """A text field; one without a name is a fixed caption of the art."""
    x, y, w, h = box
    tx = x + 2 if anchor == "start" else x + w / 2 if anchor == "middle" else x + w - 2
    ty = y + 2 + 0.93 * size
    a = "" if anchor == "start" else f' text-anchor="{anchor}"'
    named = f' data-name="{name}"' if name else ""
    return (f'<text{named} data-box="{x:g} {y:g} {w:g} {h:g}"{extra} x="{tx:g}" y="{ty:.1f}"{a} '
            f'font-size="{size}" fill="{fill}">{content}</text>')


def button(name, x, y, w, h, caption, colours=("#e07a3f", "#ef9460", "#b85a28"), size=15):
    out = [f'<g data-kind="button" data-name="{name}" transform="translate({x:g} {y:g})">']
    for state, colour, dy in zip(("up", "over", "down"), colours, (0, 0, 1)):
        d = "" if state == "up" else ' display="none"'
        box = (0, (h - size * 1.3) / 2 + dy, w, size * 1.3)
        out.append(f'  <g data-state="{state}"{d}><rect width="{w}" height="{h}" rx="8" fill="{colour}"/>'
                   + text("caption", box, size, "#ffffff", caption, "middle", ' font-weight="bold"') + "</g>")
    out.append(f'  <rect data-state="hit" display="none" width="{w}" height="{h}" rx="8"/>')
    out.append("</g>")
    return "\n".join(out)


def tab(name, x, y, w, h, caption, icon):
    """A tab: the panel's icon and caption. Its down look is the selected
    look (a selected tab shows it as its up look): paper, dark caption and an
    amber rule, plainly apart from the slate of the others."""
    looks = (("up", "#3f5566", "#f5f1e8", None), ("over", "#4f6b88", "#ffffff", None),
             ("down", PAPER, INK, AMBER))
    out = [f'<g data-kind="button" data-name="{name}" transform="translate({x:g} {y:g})">']
    size = 12
    for state, fill, ink, rule in looks:
        d = "" if state == "up" else ' display="none"'
        parts = [f'<rect width="{w}" height="{h}" rx="8" fill="{fill}"/>']
        if rule:
            parts.append(f'<rect x="10" y="{h - 6}" width="{w - 20}" height="4" rx="2" fill="{rule}"/>')
        parts.append(f'<g transform="translate(19 {h / 2 - 1:g}) scale(0.62)">{icon}</g>')
        parts.append(text("caption", (32, (h - size * 1.3) / 2 - 1, w - 36, size * 1.3), size, ink, caption,
                          "middle", ' font-weight="bold"'))
        out.append(f'  <g data-state="{state}"{d}>' + "".join(parts) + "</g>")
    out.append(f'  <rect data-state="hit" display="none" width="{w}" height="{h}" rx="8"/>')
    out.append("</g>")
    return "\n".join(out)


def close_button(x, y):
    """The close button of the in-game screens (the square panel's and
    mission planning's)."""
    cross = '<path d="M-7-7l14 14M7-7l-14 14" stroke="#ffffff" stroke-width="3"/>'
    out = [f'<g data-kind="button" data-name="cancelButton" transform="translate({x} {y})">']
    for state, colour in (("up", "#8c3b2f"), ("over", "#a84a3c"), ("down", "#6e2c23")):
        d = "" if state == "up" else ' display="none"'
        out.append(f'  <g data-state="{state}"{d}><circle r="15" fill="{colour}"/>{cross}</g>')
    out.append('  <circle data-state="hit" display="none" r="16"/>')
    out.append("</g>")
    return "\n".join(out)


def badges(cx, cy):
    """The panel's icon, large on a round badge; code shows the child named
    by the panel's key."""
    out = [f'<g data-name="panelIcons" transform="translate({cx} {cy})">']
    for key, _, caption, icon in PANELS:
        hidden = "" if key == "food" else ' data-visible="0" display="none"'
        out.append(f'  <g data-name="{key}"{hidden}><circle r="58" fill="#3f5566"/>'
                   f'<circle r="58" fill="none" stroke="{AMBER}" stroke-width="3"/>'
                   f'<circle r="50" fill="none" stroke="#2d3e4c" stroke-width="2"/>'
                   f'<g transform="scale(2.7)">{icon}</g>'
                   + text("", (-78, 72, 156, 24), 15, INK, caption.capitalize(), "middle", ' font-weight="bold"')
                   + "</g>")
    out.append("</g>")
    return "\n".join(out)


def stats_menu():
    x0, y0, w0, h0 = 112, 60, 800, 500
    tab_w, tab_h, tab_y, gap = 122, 44, 118, (760 - 6 * 122) / 5
    parts = [
        f'<symbol id="GfxStatsMenu" overflow="visible" {FONT}>',
        # The sheet and its shadow, as the other in-game screens.
        f'<rect x="{x0 + 4}" y="{y0 + 6}" width="{w0}" height="{h0}" rx="14" fill="#000000" opacity="0.3"/>',
        f'<rect x="{x0}" y="{y0}" width="{w0}" height="{h0}" rx="14" fill="#2d3e4c" stroke="#3f5566" '
        'stroke-width="2"/>',
        # The city's name, which the player may change: a field on a
        # darker strip with a pencil.
        '<rect x="130" y="72" width="420" height="38" rx="8" fill="#26323c"/>',
        '<g transform="translate(530 91) rotate(45)"><rect x="-3" y="-12" width="6" height="18" fill="#f4b942"/>'
        '<path d="M-3 6l3 6 3-6z" fill="#d9c7a7"/><rect x="-3" y="-14" width="6" height="3" fill="#d9534f"/></g>',
        text("cityName", (132, 73, 380, 36), 24, AMBER, "Richmond",
             extra=' data-input="1" data-maxchars="15" data-restrict="a-zA-Z " font-weight="bold"'),
    ]
    for i, (_, name, caption, icon) in enumerate(PANELS):
        parts.append(tab(name, 132 + i * (tab_w + gap), tab_y, tab_w, tab_h, caption, icon))
    parts += [
        # The panel: a sheet of paper with the badge on the left and the
        # figures beside it.
        '<rect x="132" y="174" width="760" height="314" rx="10" fill="#f5f1e8"/>',
        '<rect x="132" y="174" width="160" height="314" rx="10" fill="#e9e1cf"/>',
        '<path d="M292 186v290" stroke="#d6cbb3" stroke-width="2"/>',
        badges(212, 256),
        text("stats", (308, 182, 576, 300), 18, INK,
             '<tspan font-weight="bold" fill="#a4541a">Food:</tspan>',
             extra=' data-html="1" data-multiline="1" data-wordwrap="1" data-leading="2"'),
        button("panelResults", 132, 500, 260, 44, "TODAY&#x27;S RESULTS"),
        button("actionButton", 632, 500, 260, 44, "VIEW SURVIVORS"),
        close_button(884, 90),
        "</symbol>",
    ]
    return "\n".join(parts)


def main():
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- The statistics screen. Written by tools/art/stats_art.py. -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">\n'
           '<defs>\n' + stats_menu() + '\n</defs>\n'
           '<use href="#GfxStatsMenu"/>\n</svg>\n')
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "stats.svg")
    with open(out, "w") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
