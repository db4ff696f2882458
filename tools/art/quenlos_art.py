# Writes assets/art/quenlos.svg, the survivor screens' art: python3 tools/art/quenlos_art.py
JOBS = ["leader", "soldier", "scavenger", "builder", "scientist"]
SKILLS = ["Leading", "Soldiering", "Scavenging", "Building", "Science"]

def button(name, x, y, w, h, caption, fill="#e07a3f", over="#ef9460", down="#b85a28", size=18):
    looks = []
    for state, col, dy in (("up", fill, 0), ("over", over, 0), ("down", down, 1)):
        disp = '' if state == "up" else ' display="none"'
        ty = (h - size * 1.3) / 2
        looks.append(f'''        <g data-state="{state}"{disp}>
          <rect width="{w}" height="{h}" rx="8" fill="{col}"/>
          <text data-name="caption" data-box="0 {ty + dy:.1f} {w} {size * 1.3:.1f}" x="{w / 2}" y="{ty + dy + 2 + 0.93 * size:.1f}" text-anchor="middle" font-size="{size}" font-weight="bold" fill="#ffffff">{caption}</text>
        </g>''')
    looks.append(f'        <rect data-state="hit" display="none" width="{w}" height="{h}" rx="8"/>')
    return f'      <g data-kind="button" data-name="{name}" transform="translate({x} {y})">\n' + "\n".join(looks) + "\n      </g>"

def close_button(x, y):
    looks = []
    for state, col in (("up", "#3f5566"), ("over", "#56708a"), ("down", "#2d3e4c")):
        disp = '' if state == "up" else ' display="none"'
        looks.append(f'''        <g data-state="{state}"{disp}><circle cx="14" cy="14" r="14" fill="{col}"/><path d="M9 9l10 10M19 9L9 19" stroke="#f5f1e8" stroke-width="3" stroke-linecap="round"/></g>''')
    looks.append('        <circle data-state="hit" display="none" cx="14" cy="14" r="14"/>')
    return f'      <g data-kind="button" data-name="cancelButton" transform="translate({x} {y})">\n' + "\n".join(looks) + "\n      </g>"

def job_uses(scale=1.0, first_visible=True):
    out = []
    tr = '' if scale == 1.0 else f' transform="scale({scale})"'
    for i, j in enumerate(JOBS):
        vis = '' if (i == 0 and first_visible) else ' data-visible="0" display="none"'
        out.append(f'<use href="#draw_{j}" data-name="{j}"{tr}{vis}/>')
    return "".join(out)

def panel_back(x, y, w, h, title):
    return f'''      <rect x="{x + 4}" y="{y + 6}" width="{w}" height="{h}" rx="12" fill="#000000" opacity="0.3"/>
      <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="#2d3e4c" stroke="#3f5566" stroke-width="2"/>
      <text data-box="{x + 14} {y + 8} {w - 60} 26" x="{x + 16}" y="{y + 10 + 0.93 * 20:.1f}" font-size="20" font-weight="bold" fill="#f5f1e8">{title}</text>'''

def list_rows(x, y, rowsw, clip_id):
    return f'''        <g data-name="scrollingBox" transform="translate({x + 12} {y + 44})" clip-path="url(#{clip_id})">
          <g data-kind="group" data-name="content"/>
        </g>
        <use href="#GfxScrollbar" data-name="scrollbar" x="{x + rowsw + 20}" y="{y + 44}"/>'''

def list_panel(name, x, y, w, h, rowsw, clip_id, title):
    return f'''{panel_back(x, y, w, h, title)}
      <g data-name="{name}">
{list_rows(x, y, rowsw, clip_id)}
      </g>'''

defs = f'''    <g id="draw_leader"><circle cx="14" cy="14" r="13" fill="#f4b942"/><path d="M14 4l3 7h7l-6 4 2 8-6-5-6 5 2-8-6-4h7z" fill="#7a5410"/></g>
    <g id="draw_soldier"><circle cx="14" cy="14" r="13" fill="#a84a3a"/><circle cx="14" cy="14" r="7" fill="none" stroke="#f5f1e8" stroke-width="2.5"/><path d="M14 3v7M14 18v7M3 14h7M18 14h7" stroke="#f5f1e8" stroke-width="2.5"/></g>
    <g id="draw_scavenger"><circle cx="14" cy="14" r="13" fill="#6b8f58"/><rect x="8" y="9" width="12" height="13" rx="3" fill="#f5f1e8"/><path d="M11 9v-3h6v3" stroke="#f5f1e8" stroke-width="2" fill="none"/><rect x="10" y="14" width="8" height="3" fill="#6b8f58"/></g>
    <g id="draw_builder"><circle cx="14" cy="14" r="13" fill="#8c6a3f"/><path d="M9 21l9-9" stroke="#f5f1e8" stroke-width="3" stroke-linecap="round"/><path d="M14 7l7 7 2-2-7-7z" fill="#f5f1e8"/></g>
    <g id="draw_scientist"><circle cx="14" cy="14" r="13" fill="#4f6b88"/><path d="M11 6h6M12 6v6l-5 9h14l-5-9V6" stroke="#f5f1e8" stroke-width="2" fill="none" stroke-linejoin="round"/><path d="M9 19h10l-2-4h-6z" fill="#9fd3f0"/></g>
    <clipPath id="quenlosWindow"><rect width="360" height="480"/></clipPath>
    <clipPath id="equipmentWindow"><rect width="240" height="480"/></clipPath>'''

scrollbar = '''    <!-- The scroll bar: the track keeps 45 units free at each end, where
         the arrows sit; the slider is drawn around its origin. -->
    <symbol id="GfxScrollbar" overflow="visible">
      <g data-kind="clip" data-name="track">
        <rect width="24" height="480" rx="12" fill="#22303c"/>
        <path d="M12 14l-7 10h14zM12 466l-7-10h14z" fill="#56708a"/>
      </g>
      <g data-kind="clip" data-name="slider" transform="translate(0 45)">
        <rect x="2" y="-22" width="20" height="44" rx="10" fill="#e07a3f"/>
        <path d="M7-6h10M7 0h10M7 6h10" stroke="#fbe3d2" stroke-width="2"/>
      </g>
    </symbol>'''

badge = f'''    <!-- A job badge of a survivor row: one job icon shown, its level below. -->
    <symbol id="GfxJobBadge" overflow="visible" font-family="DejaVu Sans">
      {job_uses()}
      <text data-name="level" data-box="-2 28 32 22" x="14" y="{30 + 0.93 * 16:.1f}" text-anchor="middle" font-size="16" font-weight="bold" fill="#f5f1e8">3</text>
    </symbol>
    <!-- A bonus badge of an item row: a small job icon and the bonus, room
         for "+1.0" up to the next badge. -->
    <symbol id="GfxBonusBadge" overflow="visible" font-family="DejaVu Sans">
      {job_uses(0.72)}
      <text data-name="level" data-box="20 1 37 20" x="22" y="{3 + 0.93 * 12.5:.1f}" font-size="12.5" font-weight="bold" fill="#f5f1e8">+0.5</text>
    </symbol>'''

row = f'''    <!-- A survivor row, 360 x 64 on a pitch of 68. -->
    <symbol id="GfxQuenloListItem" overflow="visible" font-family="DejaVu Sans">
      <rect data-name="highlight" x="-3" y="-3" width="366" height="70" rx="10" fill="#f4b942"/>
      <rect width="360" height="64" rx="8" fill="#3f5566"/>
      <text data-name="quenloName" data-box="10 18 200 26" x="12" y="{20 + 0.93 * 18:.1f}" font-size="18" fill="#f5f1e8">Robin "Doc" Hale</text>
      <g data-name="status" transform="translate(206 18)">
        <g data-name="dead" data-visible="0" display="none"><path d="M4 2h16v14l-4 4H8l-4-4z" fill="#d9e1e8"/><circle cx="9" cy="9" r="2.5" fill="#26323c"/><circle cx="15" cy="9" r="2.5" fill="#26323c"/></g>
        <g data-name="mission" data-visible="0" display="none"><circle cx="12" cy="12" r="11" fill="#e07a3f"/><path d="M12 5v7l5 3" stroke="#ffffff" stroke-width="2.5" fill="none" stroke-linecap="round"/>
          <text data-name="days" data-box="0 24 24 14" x="12" y="{26 + 0.93 * 10:.1f}" text-anchor="middle" font-size="10" fill="#f5f1e8">3</text></g>
      </g>
      <use href="#GfxJobBadge" data-name="job1" x="240" y="4"/>
      <use href="#GfxJobBadge" data-name="job2" x="278" y="4"/>
      <use href="#GfxJobBadge" data-name="job3" x="316" y="4"/>
    </symbol>
    <!-- An item row, 240 x 51 on a pitch of 55. -->
    <symbol id="GfxEquipmentListItem" overflow="visible" font-family="DejaVu Sans">
      <rect data-name="highlight" x="-3" y="-3" width="246" height="57" rx="10" fill="#f4b942"/>
      <rect width="240" height="51" rx="8" fill="#3f5566"/>
      <text data-name="equipmentName" data-box="8 2 190 22" x="10" y="{4 + 0.93 * 16:.1f}" font-size="16" fill="#f5f1e8">Scruffy the dog</text>
      <g data-name="equipped" data-visible="0" display="none"><rect x="196" y="5" width="38" height="16" rx="4" fill="#e07a3f"/><path d="M203 13l4 4 8-8" stroke="#ffffff" stroke-width="2.5" fill="none"/></g>
      <use href="#GfxBonusBadge" data-name="skill1" x="8" y="27"/>
      <use href="#GfxBonusBadge" data-name="skill2" x="66" y="27"/>
      <use href="#GfxBonusBadge" data-name="skill3" x="124" y="27"/>
      <use href="#GfxBonusBadge" data-name="skill4" x="182" y="27"/>
    </symbol>'''

status = f'''    <!-- The card's status: the mark of the dead, or the mission clock with
         its days. -->
    <symbol id="GfxQuenloStatus" overflow="visible" font-family="DejaVu Sans">
      <rect width="64" height="56" rx="8" fill="#22303c"/>
      <g data-name="dead" data-visible="0" display="none"><path d="M20 8h24v22l-6 6H26l-6-6z" fill="#d9e1e8"/><circle cx="27" cy="19" r="4" fill="#26323c"/><circle cx="37" cy="19" r="4" fill="#26323c"/><path d="M28 30h8" stroke="#26323c" stroke-width="2"/></g>
      <g data-name="mission" data-visible="0" display="none">
        <g data-name="symbol"><circle cx="20" cy="28" r="14" fill="#e07a3f"/><path d="M20 19v9l6 4" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round"/></g>
        <text data-name="days" data-box="36 16 26 24" x="49" y="{18 + 0.93 * 18:.1f}" text-anchor="middle" font-size="18" font-weight="bold" fill="#f5f1e8">3</text>
      </g>
    </symbol>
    <!-- A tip that opens to the left of its origin. -->
    <symbol id="GfxTooltipLeft" overflow="visible" font-family="DejaVu Sans">
      <rect x="-190" y="0" width="184" height="56" rx="6" fill="#26323c" opacity="0.94"/>
      <path d="M-6 20l6 8-6 8z" fill="#26323c" opacity="0.94"/>
      <text data-name="tooltipText" data-box="-186 4 176 48" data-multiline="1" data-wordwrap="1" x="-184" y="{6 + 0.93 * 14:.1f}" font-size="14" fill="#f5f1e8">Scavenging</text>
    </symbol>'''

def status_button(x, y):
    looks = []
    for state in ("up", "over", "down"):
        disp = '' if state == "up" else ' display="none"'
        tip_vis = ' data-visible="0" display="none"' if state == "up" else ''
        looks.append(f'''        <g data-state="{state}"{disp}><use href="#GfxQuenloStatus"/><use href="#GfxTooltipLeft"{tip_vis}/></g>''')
    looks.append('        <rect data-state="hit" display="none" width="64" height="56" rx="8"/>')
    return f'      <g data-kind="button" data-name="status" transform="translate({x} {y})">\n' + "\n".join(looks) + "\n      </g>"

def symbol_button(skill, job, x, y):
    looks = []
    for state, extra in (("up", ""), ("down", '<circle cx="14" cy="14" r="13" fill="#ffffff" opacity="0.25"/>')):
        disp = '' if state == "up" else ' display="none"'
        looks.append(f'        <g data-state="{state}"{disp}><use href="#draw_{job}"/>{extra}</g>')
    looks.append('        <circle data-state="hit" display="none" cx="14" cy="14" r="14"/>')
    return f'      <g data-kind="button" data-name="symbol{skill}" transform="translate({x} {y})">\n' + "\n".join(looks) + "\n      </g>"

cx, cy, cw, ch = 428, 64, 290, 520
card_skills = []
for i, (skill, job) in enumerate(zip(SKILLS, JOBS)):
    yy = cy + 228 + i * 40
    card_skills.append(symbol_button(skill, job, cx + 20, yy))
    card_skills.append(f'      <text data-box="{cx + 56} {yy + 3} 110 22" x="{cx + 58}" y="{yy + 5 + 0.93 * 16:.1f}" font-size="16" fill="#d9e1e8">{skill}</text>')
    card_skills.append(f'      <text data-name="skill{skill}" data-box="{cx + 160} {yy + 1} 50 26" x="{cx + 208}" y="{yy + 3 + 0.93 * 20:.1f}" text-anchor="end" font-size="20" font-weight="bold" fill="#f5f1e8">3.5</text>')

editor = f'''    <!-- The survivor card, beside the list. -->
    <symbol id="GfxQuenloEditorScreen" overflow="visible" font-family="DejaVu Sans">
      <rect x="{cx + 4}" y="{cy + 6}" width="{cw}" height="{ch}" rx="12" fill="#000000" opacity="0.3"/>
      <rect x="{cx}" y="{cy}" width="{cw}" height="{ch}" rx="12" fill="#2d3e4c" stroke="#3f5566" stroke-width="2"/>
      <rect x="{cx + 16}" y="{cy + 14}" width="{cw - 64}" height="34" rx="4" fill="#f5f1e8"/>
      <text data-name="quenloName" data-box="{cx + 18} {cy + 16} {cw - 68} 30" data-input="1" data-maxchars="25" data-restrict="a-zA-Z \\-'.&quot;" x="{cx + 20}" y="{cy + 18 + 0.93 * 20:.1f}" font-size="20" fill="#26323c">Robin Hale</text>
      <rect x="{cx + 73}" y="{cy + 62}" width="144" height="144" fill="#fbf8f1"/>
      <g data-name="bodyContainer" transform="translate({cx + 75} {cy + 64})"/>
      <rect data-name="bodyMask" x="{cx + 75}" y="{cy + 64}" width="140" height="140" fill="#9fb4c3"/>
{chr(10).join(card_skills)}
{status_button(cx + 220, cy + 142)}
{button("faceButton", cx + 222, cy + 64, 60, 22, "FACE", size=11)}
{button("hairButton", cx + 222, cy + 90, 60, 22, "HAIR", size=11)}
{button("accessoryButton", cx + 222, cy + 116, 60, 22, "EXTRA", size=11)}
{button("equipButton", cx + 25, cy + ch - 62, cw - 50, 46, "EQUIP")}
{close_button(cx + cw - 40, cy + 17)}
    </symbol>'''

quenlos_screen = f'''    <!-- The survivors screen: the roster's list on the left. -->
    <symbol id="GfxQuenlosScreen" overflow="visible" font-family="DejaVu Sans">
{list_panel("quenlosList", 16, 64, 404, 530, 360, "quenlosWindow", "SURVIVORS")}
{close_button(16 + 404 - 40, 64 + 8)}
    </symbol>'''

# Mission planning keeps an empty quenlosList for this class to fill: the
# list sits where the survivors screen has its own, left of the card.
mission_list = f'''    <!-- The survivor list of mission planning. -->
    <symbol id="GfxMissionQuenlosList" overflow="visible" font-family="DejaVu Sans">
{panel_back(16, 64, 404, 530, "SURVIVORS")}
{list_rows(16, 64, 360, "quenlosWindow")}
    </symbol>'''

equipment_screen = f'''    <!-- The equipment screen, right of the survivor card. -->
    <symbol id="GfxEquipmentScreen" overflow="visible" font-family="DejaVu Sans">
{list_panel("equipmentList", 728, 64, 284, 530, 240, "equipmentWindow", "EQUIPMENT")}
{close_button(728 + 284 - 40, 64 + 8)}
    </symbol>'''

svg = f'''<?xml version="1.0" encoding="UTF-8"?>
<!--
  The survivor screens: the survivors screen (GfxQuenlosScreen), the
  survivor card (GfxQuenloEditorScreen), the equipment screen
  (GfxEquipmentScreen), mission planning's survivor list
  (GfxMissionQuenlosList), their rows, the scroll bar and the card's status.
  The in-game art keeps an empty clip per screen, which these classes fill.
  Conventions: docs/art.md.

  Design coordinates (1024 x 600):
    survivors list  panel 16 64 404 x 530; window 28 108 360 x 480; scroll
                    bar 392 108, track 24 x 480 (gutters of 45); mission
                    planning's list (GfxMissionQuenlosList) the same
    survivor card   panel 428 64 290 x 520; portrait window 503 128 140 x 140
    equipment list  panel 728 64 284 x 530; window 740 108 240 x 480
    survivor row    360 x 64, pitch 68; item row 240 x 51, pitch 55
-->
<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="600" viewBox="0 0 1024 600">
  <title>GfxQuenlosScreen</title>
  <defs>
{defs}
{scrollbar}
{badge}
{row}
{status}
{editor}
{quenlos_screen}
{mission_list}
{equipment_screen}
  </defs>
  <rect width="1024" height="600" fill="#1b2630"/>
  <use href="#GfxQuenlosScreen"/>
  <use href="#GfxQuenloListItem" x="28" y="108"/>
  <use href="#GfxQuenloEditorScreen"/>
  <use href="#GfxEquipmentScreen"/>
  <use href="#GfxEquipmentListItem" x="740" y="108"/>
</svg>
'''
open(__import__("os").path.join(__import__("os").path.dirname(__file__), "..", "..", "assets", "art", "quenlos.svg"), "w").write(svg)
