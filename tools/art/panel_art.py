#!/usr/bin/env python3
"""Writes assets/art/panel.svg: the square panel, mission planning and the
tutorial window. Run from the project root."""

ICONS = {
    "build": '<path d="M-9 8l10-10M-2-9l8 8-4 4-8-8z" stroke="#f4b942" stroke-width="3" fill="none"/>',
    "kill": '<circle r="9" fill="none" stroke="#d9534f" stroke-width="3"/><path d="M-12 0h24M0-12v24" stroke="#d9534f" stroke-width="2"/>',
    "science": '<path d="M-4-10h8M-2-10v7l-7 12h18l-7-12v-7" stroke="#7fc4e8" stroke-width="2.5" fill="none"/>',
    "scavenge": '<rect x="-9" y="-6" width="18" height="14" rx="2" fill="#b5651d"/><path d="M-5-6v-4h10v4" stroke="#b5651d" stroke-width="2" fill="none"/>',
    "scout": '<circle cx="-5" r="5" fill="none" stroke="#9fd18f" stroke-width="2.5"/><circle cx="5" r="5" fill="none" stroke="#9fd18f" stroke-width="2.5"/>',
    "recruit": '<circle cy="-4" r="5" fill="#7fa8d8"/><path d="M-9 10a9 8 0 0 1 18 0z" fill="#7fa8d8"/>',
    "recover": '<rect x="-10" y="-3" width="20" height="6" fill="#e8e8e8"/><rect x="-3" y="-10" width="6" height="20" fill="#e8e8e8"/>',
}
SYMBOLS = {
    "food": '<path d="M-10 0a10 8 0 0 0 20 0z" fill="#b5651d"/>',
    "equipment": '<rect x="-10" y="-6" width="20" height="14" rx="2" fill="#8c6a3f"/>',
    "flag": '<path d="M-6 10v-20l14 6-14 6" stroke="#d9c7a7" stroke-width="2" fill="#3c9a4a"/>',
    "zombie": '<circle r="9" fill="#7fa36b"/><rect x="-4" y="2" width="8" height="3" fill="#2a3a20"/>',
    "morale": '<circle r="9" fill="#f4b942"/><path d="M-5 2a6 5 0 0 0 10 0" stroke="#3a2a10" stroke-width="2" fill="none"/>',
    "bullseye": '<circle r="9" fill="#d9534f"/><circle r="5" fill="#f5f1e8"/><circle r="2" fill="#d9534f"/>',
    "quenlo": '<circle cy="-4" r="5" fill="#7fa8d8"/><path d="M-9 10a9 8 0 0 1 18 0z" fill="#7fa8d8"/>',
    "danger": '<path d="M0-10l10 18h-20z" fill="#f4b942"/><path d="M0-4v6" stroke="#26323c" stroke-width="2.5"/>',
    "clock": '<circle r="9" fill="#f5f1e8"/><path d="M0-6v6h5" stroke="#26323c" stroke-width="2" fill="none"/>',
}
FONT = 'font-family="DejaVu Sans"'


def hidden(first):
    return "" if first else ' data-visible="0" display="none"'


def holder(name, parts, x, y, only=None):
    out = [f'<g data-name="{name}" transform="translate({x} {y})">']
    for i, (child, draw) in enumerate(parts.items()):
        out.append(f'  <g data-name="{child}"{hidden(i == 0 if only is None else child == only)}>{draw}</g>')
    out.append("</g>")
    return "\n".join(out)


def text(name, box, size, fill, content, anchor="start", extra=""):
    x, y, w, h = box
    tx = x + 2 if anchor == "start" else x + w / 2 if anchor == "middle" else x + w - 2
    ty = y + 2 + 0.93 * size
    a = "" if anchor == "start" else f' text-anchor="{anchor}"'
    return (f'<text data-name="{name}" data-box="{x} {y} {w} {h}"{extra} x="{tx:g}" y="{ty:.1f}"{a} '
            f'font-size="{size}" fill="{fill}">{content}</text>')


def button(name, x, y, w, h, caption, colours=("#e07a3f", "#ef9460", "#b85a28"), size=18):
    out = [f'<g data-kind="button" data-name="{name}" transform="translate({x} {y})">']
    for state, colour in zip(("up", "over", "down"), colours):
        d = "" if state == "up" else ' display="none"'
        out.append(f'  <g data-state="{state}"{d}><rect width="{w}" height="{h}" rx="8" fill="{colour}"/>'
                   + text("caption", (0, (h - size * 1.3) / 2, w, size * 1.3), size, "#ffffff", caption, "middle",
                          ' font-weight="bold"') + "</g>")
    out.append(f'  <rect data-state="hit" display="none" width="{w}" height="{h}" rx="8"/>')
    out.append("</g>")
    return "\n".join(out)


def close_button(x, y):
    cross = '<path d="M-7-7l14 14M7-7l-14 14" stroke="#ffffff" stroke-width="3"/>'
    out = [f'<g data-kind="button" data-name="cancelButton" transform="translate({x} {y})">']
    for state, colour in (("up", "#8c3b2f"), ("over", "#a84a3c"), ("down", "#6e2c23")):
        d = "" if state == "up" else ' display="none"'
        out.append(f'  <g data-state="{state}"{d}><circle r="15" fill="{colour}"/>{cross}</g>')
    out.append('  <circle data-state="hit" display="none" r="16"/>')
    out.append("</g>")
    return "\n".join(out)


def inner():
    return "\n".join([
        f'<symbol id="GfxMenuButtonInner" overflow="visible" {FONT}>',
        text("missionTitle", (30, 4, 290, 24), 17, "#f5f1e8", "- Scavenge for Food", extra=' font-weight="bold"'),
        holder("icons", ICONS, 16, 16),
        '<rect data-name="strikethrough" x="32" y="15" width="200" height="3" fill="#d9534f" data-visible="0" display="none"/>',
        "</symbol>",
        f'<symbol id="GfxMenuButtonTooltip" overflow="visible" {FONT}>',
        # Two lines, so a long refusal wraps instead of shrinking to nothing.
        text("tooltip", (30, 23, 300, 26), 10.5, "#c9d3db", "Look for food and items",
             extra=' data-multiline="1" data-wordwrap="1"'),
        "</symbol>",
    ])


def mission_button(k):
    y = (k - 1) * 54
    out = [f'<g data-kind="button" data-name="button{k}" transform="translate(0 {y})">']
    for state, colour in (("up", "#34495a"), ("over", "#3f5a70"), ("down", "#26384a")):
        d = "" if state == "up" else ' display="none"'
        out.append(f'  <g data-state="{state}"{d}><rect width="336" height="50" rx="6" fill="{colour}"/>'
                   '<use href="#GfxMenuButtonInner"/><use href="#GfxMenuButtonTooltip"/></g>')
    out.append('  <rect data-state="hit" display="none" width="336" height="50" rx="6"/>')
    out.append("</g>")
    return "\n".join(out)


def square_menu():
    quenlos = {f"quenlos{i}": "".join(
        f'<circle cx="{-24 + 12 * j}" r="5" fill="{"#7fa8d8" if j < i else "#3a4a58"}"/>' for j in range(4))
        for i in range(5)}
    food = {n: f'<rect x="-24" y="-5" width="{w}" height="10" rx="3" fill="#b5651d"/>'
            for n, w in (("none", 2), ("some", 24), ("lots", 48))}
    threat = {"mob": '<circle r="10" fill="#8e0f12"/><circle cx="12" r="8" fill="#8e0f12"/>',
              "fortified": '<path d="M-10-8h20v10l-10 8-10-8z" fill="#4f6b88"/>'}
    threat.update({f"level{i}": "".join(
        f'<rect x="{-24 + 10 * j}" y="-6" width="8" height="12" fill="{"#d9534f" if j < i else "#3a4a58"}"/>'
        for j in range(5)) for i in range(1, 6)})
    out = [f'<symbol id="GfxSquareMenu" overflow="visible" {FONT}>',
           '<rect width="360" height="470" rx="12" fill="#22303c" opacity="0.95"/>',
           '<rect x="6" y="6" width="348" height="458" rx="9" fill="none" stroke="#4a6072" stroke-width="2"/>',
           text("squareName", (14, 12, 300, 32), 24, "#f5f1e8", "Big Farm", extra=' font-weight="bold"'),
           text("debug", (14, 44, 330, 16), 11, "#9fb4c3", "id:1 (5,5) z:0"),
           '<g data-name="fortified" transform="translate(300 80)"><path d="M-18-14h36v16l-18 14-18-14z" fill="#3c9a4a"/>'
           '<path d="M-8 0l6 6 10-12" stroke="#ffffff" stroke-width="3" fill="none"/></g>',
           '<g data-name="notScouted" data-visible="0" display="none">'
           + text("notScoutedText", (14, 64, 330, 22), 16, "#c9d3db", "Not scouted yet") + "</g>",
           '<g data-name="gauges">',
           text("survivorsLabel", (14, 64, 110, 20), 14, "#c9d3db", "Survivors"),
           text("foodLabel", (124, 64, 110, 20), 14, "#c9d3db", "Food"),
           text("threatLabel", (234, 64, 110, 20), 14, "#c9d3db", "Zombies"),
           '</g>',
           holder("quenlosHolder", quenlos, 56, 100),
           holder("foodHolder", food, 166, 100),
           holder("threatHolder", threat, 276, 100),
           '<g data-name="fortifiedDetails" data-visible="0" display="none">'
           + text("details", (14, 64, 270, 60), 14, "#d9e1e8", "A reclaimed building.",
                  extra=' data-multiline="1" data-wordwrap="1"') + "</g>",
           '<g data-name="missionDetails" transform="translate(12 136)">',
           '<rect width="336" height="150" rx="6" fill="#2c3e4e"/>',
           text("missionName", (30, 4, 300, 24), 17, "#f5f1e8", "Scouting", extra=' font-weight="bold"'),
           text("tooltip", (8, 32, 320, 40), 13, "#c9d3db", "Finding out what is there",
                extra=' data-multiline="1" data-wordwrap="1"'),
           holder("icons", ICONS, 16, 16),
           f'<g data-name="quenloSymbol" transform="translate(20 92)">{SYMBOLS["quenlo"]}</g>',
           text("numQuenlos", (34, 82, 60, 22), 16, "#f5f1e8", "2"),
           f'<g data-name="clockSymbol" transform="translate(120 92)">{SYMBOLS["clock"]}</g>',
           text("daysRemaining", (134, 82, 60, 22), 16, "#f5f1e8", "1"),
           button("detailsButton", 196, 106, 130, 36, "DETAILS", size=16),
           '</g>',
           '<g data-name="buttonsContainer" transform="translate(12 136)">',
           *[mission_button(k) for k in range(1, 7)],
           '</g>',
           close_button(344, 16),
           '</symbol>']
    return "\n".join(out)


def mission_menu():
    # The survivor list (16..420, filled from GfxMissionQuenlosList) and the
    # survivor card (428..718) take the left of the screen; the mission's
    # own column stands right of the card, where nothing covers it.
    x, y, w, h = 728, 64, 284, 530
    out = [f'<symbol id="GfxMissionMenu" overflow="visible" {FONT}>',
           '<g data-name="quenlosList"/>',
           f'<rect x="{x + 4}" y="{y + 6}" width="{w}" height="{h}" rx="12" fill="#000000" opacity="0.3"/>',
           f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="#2d3e4c" stroke="#3f5566" stroke-width="2"/>',
           text("missionTitle", (x + 14, y + 10, 226, 52), 20, "#f5f1e8", "Scavenge For Food",
                extra=' font-weight="bold" data-multiline="1" data-wordwrap="1"'),
           text("tipDetails", (x + 14, y + 68, 258, 118), 14, "#c9d3db", "Send the best scavengers.",
                extra=' data-multiline="1" data-wordwrap="1"'),
           f'<rect x="{x + 12}" y="{y + 192}" width="{w - 24}" height="176" rx="8" fill="#22303c"/>']
    for n in range(1, 5):
        sy = y + 200 + (n - 1) * 42
        out.append(holder(f"infoSymbols{n}", SYMBOLS, x + 34, sy + 16))
        out.append(text(f"infoValue{n}", (x + 54, sy + 2, w - 70, 26), 18, "#f5f1e8", "1"))
    out += [button("cancelMissionButton", x + 12, y + 400, w - 24, 46, "CANCEL", ("#6b6f75", "#7d8288", "#55595e")),
            button("startButton", x + 12, y + 458, w - 24, 58, "START"),
            close_button(x + w - 24, y + 26),
            '</symbol>']
    return "\n".join(out)


def tutorial_menu():
    return "\n".join([
        f'<symbol id="GfxTutorialMenu" overflow="visible" {FONT}>',
        '<rect x="212" y="150" width="600" height="300" rx="14" fill="#f5f1e8" stroke="#26323c" stroke-width="3"/>',
        text("tutorialTextWide", (236, 170, 552, 200), 17, "#26323c", "Welcome to the city.",
             extra=' data-multiline="1" data-wordwrap="1"'),
        text("tutorialTextNarrow", (420, 170, 368, 200), 17, "#26323c", "",
             extra=' data-multiline="1" data-wordwrap="1" data-visible="0" display="none"'),
        # Where the photo card of a message's picture sits; the game puts the
        # shared card art (GfxPolaroid) in it and shows it only with a picture.
        '<g data-name="polaroid" transform="translate(316 263)" data-visible="0" display="none"/>',
        button("closeButton", 636, 386, 150, 46, "OKAY"),
        button("backButton", 476, 386, 140, 46, "BACK", ("#6b6f75", "#7d8288", "#55595e")),
        button("disableTutorialButton", 236, 386, 220, 46, "TURN OFF TUTORIAL", ("#6b6f75", "#7d8288", "#55595e"),
               size=15),
        "</symbol>",
    ])


def main():
    body = "\n".join([inner(), square_menu(), mission_menu(), tutorial_menu()])
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- The square panel, mission planning and the tutorial window.\n'
           '     Written by tools/art/panel_art.py. -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">\n'
           '<defs>\n' + body + '\n</defs>\n'
           '<use href="#GfxMissionMenu"/>\n<use href="#GfxSquareMenu" x="72" y="70"/>\n</svg>\n')
    with open("assets/art/panel.svg", "w") as f:
        f.write(svg)


main()
