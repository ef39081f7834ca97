#!/usr/bin/env python3
"""Writes the bundled demo document packages into demo/VelmoraDataV4/.

Each group folder gets header.txt (one line per screen) and data.txt (one line per cell).
G001 is a landscape inspection sheet stored in cp932, G002 a portrait assembly record stored in
UTF-8 with a byte-order mark. Run it after changing a layout here; the output is committed.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "VelmoraDataV4")

# Colours of the demo sheets.
LABEL_BG, LABEL_FG = "#3A4250", "#FFFFFF"
TITLE_BG = "#22303F"
INPUT_BG, INPUT_FG = "#FFFFFF", "#000000"
FOCUS_BG, FOCUS_FG = "#FFF2A8", "#000000"
ENTERED_BG, ENTERED_FG = "#E3F1FF", "#0A2A6B"
OUT1_BG, OUT1_FG = "#FFD6D6", "#A00000"
OUT2_BG, OUT2_FG = "#FFC890", "#703000"
BUTTON_BG, BUTTON_FG = "#4D6A8C", "#FFFFFF"
PANEL_BG = "#F4F4F0"
TOGGLE_ON_BG, TOGGLE_ON_FG = "#2E8B57", "#FFFFFF"

# The record key of the inspection sheet is its part number and lot. Both screens set it, bring
# the key values over from the other screen and read the record back; leaving keeps them.
KEY_ON_LOAD = ('setkey("@HINBAN,@LOT");getextra("%HINBAN","@HINBAN","show");'
               'getextra("%LOT","@LOT","show");read()')
KEY_ON_CLOSE = 'putextra("%HINBAN","@HINBAN");putextra("%LOT","@LOT")'

# The thickness charts: 1.200 mm ± 0.050 in micrometres, the times as labels.
CHART = ('showchart("{mode}","ブラケット厚さ","測定時刻","厚さ (μm)","thickum","ptime",'
         '"1250","1150","1200","1300","1100")')

# Averages are shown in millimetres with three decimals.
MM3 = '"N","#,##0.000","3","R"'


def recalc(row, group_average):
    """A measurement re-runs its row's average, its group's average and the judgement."""
    return f'docalc("onEnter.AVG{row},onEnter.{group_average},onEnter.HT")'


# Measurements are range checked after their calculations: outside the warning limits the worker
# accepts the value himself, outside the approval limits a supervisor of the inspection job
# approves it on the example server (emplist.php lists who may, approve.php checks the password).
APPROVAL_SCRIPTS = 'approval:"emplist.php","approve.php"'


def range_checked(lower1, upper1, lower2, upper2):
    """Warning and approval limits of a measurement (limit first: lower "<=", upper ">=")."""
    return {"Data1Lower": lower1, "Data1LowerCheck": "<=", "Data1Upper": upper1,
            "Data1UpperCheck": ">=", "Data2Lower": lower2, "Data2LowerCheck": "<=",
            "Data2Upper": upper2, "Data2UpperCheck": ">=", "Params": APPROVAL_SCRIPTS}


def check_range(address):
    return (f';checkdatarange("{address}","規格値より外れております。受領しますか？",'
            f'"承認規格値より外れております。","検査")')


RECALC_ALL = ('docalc("' + ",".join(f"onEnter.AVG{i}" for i in range(1, 6)) +
              ',onEnter.MA,onEnter.MB,onEnter.HT")')

COLUMNS = {
    "DocID": 0, "DocVer": 1, "ScreenID": 2, "RowType": 3, "Row": 4, "Column": 5, "PrtType": 6,
    "CellType": 7, "Desc": 8, "Address": 9, "AddressNextPos": 10, "TagID": 11,
    "TagIDNextPos": 12, "X": 13, "Y": 14, "Width": 15, "Height": 16,
    "TextArrangeHorizontal": 21, "TextArrangeVertical": 22, "TextAngle": 23, "RulerType": 24,
    "FontSize": 25, "Color": 26, "FontColor": 27, "KbdShowFocused": 28, "ColorFocused": 29,
    "FontColorFocused": 30, "ColorEntered": 31, "FontColorEntered": 32, "ColorOutRange1": 33,
    "FontColorOutRange1": 34, "ColorOutRange2": 35, "FontColorOutRange2": 36, "Margins": 37,
    "InputMaxLength": 38, "Format": 39, "DataDefault": 40, "Data1Lower": 41,
    "Data1LowerCheck": 42, "Data1Upper": 43, "Data1UpperCheck": 44, "Data2Lower": 45,
    "Data2LowerCheck": 46, "Data2Upper": 47, "Data2UpperCheck": 48, "DaFieldName": 49,
    "DaFieldType": 50, "DaGroupID": 51, "onClick": 52, "onLoad": 53, "onClose": 54,
    "CheckBoxGroupID": 55, "CndInp": 56, "CndCan": 57, "Params": 58, "AutoScroll": 59,
}


class Screen:
    def __init__(self, doc, ver, screen):
        self.doc, self.ver, self.screen = doc, ver, screen
        self.cells = []
        self.row = -1
        self.col = 0
        self.tag = 0

    def new_row(self):
        self.row += 1
        self.col = 0

    def cell(self, kind, x, y, w, h, address="", rowtype="D", **fields):
        values = {"DocID": self.doc, "DocVer": self.ver, "ScreenID": self.screen,
                  "RowType": rowtype, "Row": self.row, "Column": self.col, "PrtType": "0",
                  "CellType": kind, "Address": address, "X": x, "Y": y, "Width": w,
                  "Height": h, "TagID": -1, "TagIDNextPos": -1, "RulerType": "F",
                  "FontSize": 20, "Margins": 4}
        if kind in ("S",):
            values.update(Color=LABEL_BG, FontColor=LABEL_FG, TextArrangeHorizontal="C")
        elif kind == "B":
            values.update(Color=BUTTON_BG, FontColor=BUTTON_FG, ColorFocused=FOCUS_BG,
                          FontColorFocused=FOCUS_FG)
        elif kind == "G":
            values.update(Color=BUTTON_BG, FontColor=BUTTON_FG, ColorFocused=FOCUS_BG,
                          FontColorFocused=FOCUS_FG, ColorEntered=TOGGLE_ON_BG,
                          FontColorEntered=TOGGLE_ON_FG)
        elif kind == "A":
            values.update(Color=PANEL_BG, FontColor=INPUT_FG, TextArrangeHorizontal="R")
        else:
            values.update(Color=INPUT_BG, FontColor=INPUT_FG, ColorFocused=FOCUS_BG,
                          FontColorFocused=FOCUS_FG, ColorEntered=ENTERED_BG,
                          FontColorEntered=ENTERED_FG, ColorOutRange1=OUT1_BG,
                          FontColorOutRange1=OUT1_FG, ColorOutRange2=OUT2_BG,
                          FontColorOutRange2=OUT2_FG, InputMaxLength=20)
        if kind not in ("S", "A"):
            self.tag += 1
            values["TagID"] = self.tag
        values.update(fields)
        self.cells.append(values)
        self.col += 1
        return values

    def chain_focus(self):
        """Each input cell hands the focus to the next one in definition order."""
        inputs = [c for c in self.cells if c["TagID"] != -1]
        for current, following in zip(inputs, inputs[1:]):
            current.setdefault("TagIDNextPos", following["TagID"])
            if current["TagIDNextPos"] == -1:
                current["TagIDNextPos"] = following["TagID"]
            current["AddressNextPos"] = following["Address"]

    def lines(self):
        out = []
        for c in self.cells:
            fields = [""] * 60
            for name, value in c.items():
                fields[COLUMNS[name]] = str(value)
            out.append('"' + '"\t"'.join(fields) + '"')
        return out


def header_line(doc, ver, name, released, long_side, short_side, screen, screen_name, start,
                orientation, keypad="show", inp="C"):
    fields = [""] * 21
    fields[0], fields[1], fields[2], fields[5] = doc, ver, name, released
    fields[6], fields[7] = str(long_side), str(short_side)
    fields[9], fields[10], fields[11], fields[12] = screen, screen_name, start, keypad
    fields[13], fields[15], fields[16], fields[20] = orientation, "#1E2630", "#5A6470", inp
    return "\t".join('"' + f.replace('"', '""') + '"' for f in fields)


def bracket_drawing(width=540, height=360):
    """The part drawing of the inspection sheet: an angle bracket in front view, drawn as a PNG
    without any imaging library (white paper, dark blue lines, two holes, dimension lines)."""
    paper, ink, dim = (250, 250, 246), (20, 40, 110), (180, 40, 40)
    pixels = [[paper] * width for _ in range(height)]

    def dot(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            pixels[y][x] = colour

    def rect(x0, y0, x1, y1, colour, thick=3):
        for t in range(thick):
            for x in range(x0, x1 + 1):
                dot(x, y0 + t, colour)
                dot(x, y1 - t, colour)
            for y in range(y0, y1 + 1):
                dot(x0 + t, y, colour)
                dot(x1 - t, y, colour)

    def circle(cx, cy, r, colour, thick=3):
        for y in range(cy - r - thick, cy + r + thick + 1):
            for x in range(cx - r - thick, cx + r + thick + 1):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if r - thick / 2 <= d <= r + thick / 2:
                    dot(x, y, colour)

    def hline(x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            dot(x, y, colour)
        for k in range(1, 8):  # arrow heads
            for t in range(-k // 2, k // 2 + 1):
                dot(x0 + k, y + t, colour)
                dot(x1 - k, y + t, colour)

    def vline(x, y0, y1, colour):
        for y in range(y0, y1 + 1):
            dot(x, y, colour)
        for k in range(1, 8):
            for t in range(-k // 2, k // 2 + 1):
                dot(x + t, y0 + k, colour)
                dot(x + t, y1 - k, colour)

    # The bracket: a long foot and an upright leg, with two mounting holes in the foot.
    rect(60, 200, 460, 280, ink)
    rect(60, 60, 140, 203, ink)
    circle(250, 240, 18, ink)
    circle(380, 240, 18, ink)
    circle(100, 110, 14, ink)
    # Dimension A along the foot, dimension B across the leg.
    hline(60, 460, 315, dim)
    for y in range(285, 325):
        dot(60, y, dim)
        dot(460, y, dim)
    vline(25, 60, 280, dim)
    for x in range(20, 58):
        dot(x, 60, dim)
        dot(x, 280, dim)

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def inspection_sheet():
    """G001: landscape inspection record of machined brackets, two screens."""
    doc, ver = "KS-1021", "3.2"
    s1 = Screen(doc, ver, "S01")
    # Header rows: who, what, when.
    s1.new_row()
    s1.cell("S", 8, 6, 96, 44, rowtype="H", DataDefault="品番", FontSize=22)
    s1.cell("C", 104, 6, 190, 44, "@HINBAN", rowtype="H", Desc="品番を入力してください",
            InputMaxLength=12, onLoad=KEY_ON_LOAD, onClick="read()", onClose=KEY_ON_CLOSE)
    s1.cell("S", 304, 6, 96, 44, rowtype="H", DataDefault="ロット", FontSize=22)
    s1.cell("N", 400, 6, 150, 44, "@LOT", rowtype="H", Desc="ロット番号", InputMaxLength=8,
            TextArrangeHorizontal="R", onClick="read()", CndCan="@A1")
    s1.cell("S", 560, 6, 96, 44, rowtype="H", DataDefault="検査日", FontSize=22)
    s1.cell("D", 656, 6, 180, 44, "@KENSABI", rowtype="H", Desc="検査日 (年月日8桁)",
            Format='"D","yyyy/mm/dd"', InputMaxLength=8, TextArrangeHorizontal="C")
    s1.cell("S", 846, 6, 96, 44, rowtype="H", DataDefault="検査者", FontSize=22)
    s1.cell("J", 942, 6, 320, 44, "@KENSASHA", rowtype="H", Desc="検査者の氏名")
    s1.new_row()
    s1.cell("S", 8, 56, 96, 44, rowtype="H", DataDefault="工程", FontSize=22)
    s1.cell("L", 104, 56, 190, 44, "@KOTEI", rowtype="H", Desc="検査工程を選んでください",
            Params='"受入検査","工程内検査","出荷検査"')
    s1.cell("S", 304, 56, 96, 44, rowtype="H", DataDefault="開始", FontSize=22)
    s1.cell("T", 400, 56, 150, 44, "@START", rowtype="H", Desc="開始時刻 (時分4桁)",
            Format='"T","hh:nn"', InputMaxLength=4, TextArrangeHorizontal="C")
    s1.cell("S", 560, 56, 96, 44, rowtype="H", DataDefault="ライン", FontSize=22)
    s1.cell("K", 656, 56, 180, 44, "@LINE", rowtype="H", Desc="ラインを選んでください",
            Params="button:1:A1,2:A2,3:B1,4:B2", InputMaxLength=2, TextArrangeHorizontal="C")
    s1.cell("S", 846, 56, 96, 44, rowtype="H", DataDefault="備考", FontSize=22)
    s1.cell("M", 942, 56, 320, 44, "@BIKO", rowtype="H", Desc="備考", InputMaxLength=30)
    # Data rows: a measurement table.
    widths = [("No", 60), ("寸法A (mm)", 170), ("寸法B (mm)", 170), ("外観", 90),
              ("判定", 170), ("再検", 110), ("平均 (mm)", 170), ("コード", 150), ("担当印", 120)]
    s1.new_row()
    x = 8
    for title, w in widths:
        s1.cell("S", x, 4, w, 40, DataDefault=title, FontSize=20, Color=TITLE_BG)
        x += w + 4
    for i in range(1, 6):
        s1.new_row()
        y = 4 + 48 * i
        x = 8
        s1.cell("S", x, y, 60, 44, DataDefault=str(i), FontSize=22)
        x += 64
        s1.cell("N", x, y, 170, 44, f"@A{i}", Desc=f"寸法A 試料{i} (規格 25.00±0.05)",
                Format='"N","#,##0.00","2","R"', TextArrangeHorizontal="R",
                CheckBoxGroupID="dimA", InputMaxLength=7, CndInp="@HINBAN,@LOT",
                onClick=recalc(i, "MA") + check_range(f"@A{i}"),
                **range_checked("24.95", "25.05", "24.90", "25.10"))
        x += 174
        s1.cell("N", x, y, 170, 44, f"@B{i}", Desc=f"寸法B 試料{i} (規格 12.50±0.03)",
                Format='"N","0.00","2","R"', TextArrangeHorizontal="R",
                CheckBoxGroupID="dimB", InputMaxLength=7, CndInp="@HINBAN,@LOT",
                onClick=recalc(i, "MB") + check_range(f"@B{i}"),
                **range_checked("12.47", "12.53", "12.44", "12.56"))
        x += 174
        s1.cell("X", x + 24, y + 4, 40, 36, f"@X{i}", Desc=f"外観 試料{i}: 傷・打痕なし",
                Color=INPUT_BG, Params='"green"')
        x += 94
        # A branch: a rejected sample asks for a defect code.
        s1.cell("L", x, y, 170, 44, f"@J{i}", Desc=f"判定 試料{i}", Params='"合格","不合格","保留"',
                onClick=(f"if(\"'[@J{i}]'=='不合格'\",\"settext(\"@CODE{i}\",\"要入力\")\","
                         f"\"settext(\"@CODE{i}\",\"\")\")"))
        x += 174
        s1.cell("G", x, y, 110, 44, f"@G{i}", Desc=f"再検査 試料{i}", DataDefault="再検",
                CheckBoxGroupID=f"re{i}")
        x += 114
        # The row average, once both measurements are in.
        s1.cell("A", x, y, 170, 44, f"@AVG{i}", Desc=f"平均 試料{i}", FontSize=22,
                RulerType="F", Format=MM3,
                onClick=(f'calc("@AVG{i}","CASE WHEN \'[@A{i}]\'=\'0\' OR \'[@B{i}]\'=\'0\' '
                         f'THEN NULL ELSE round(([@A{i}]+[@B{i}])/2.0,3) END","AVG{i}")'))
        x += 174
        s1.cell("E", x, y, 150, 44, f"@CODE{i}", Desc=f"不良コード 試料{i}", InputMaxLength=6)
        x += 154
        s1.cell("S", x, y, 120, 44, DataDefault="", Color=PANEL_BG, RulerType="F")
    # The group averages and the judgement; a measurement re-runs them through docalc.
    s1.new_row()
    s1.cell("S", 8, 292, 60, 44, DataDefault="平均", FontSize=20, Color=TITLE_BG)
    s1.cell("A", 72, 292, 170, 44, "@MEANA", Desc="寸法A の平均", FontSize=22, Format=MM3,
            onClick='average("@MEANA","dimA","","MA")')
    s1.cell("A", 246, 292, 170, 44, "@MEANB", Desc="寸法B の平均", FontSize=22, Format=MM3,
            onClick='average("@MEANB","dimB","","MB")')
    s1.cell("A", 420, 292, 834, 44, "@HANTEI", Desc="寸法の判定", FontSize=20,
            TextArrangeHorizontal="L",
            onClick=('calc("%MEANA","round([@MEANA],3)","HT");'
                     'calc("%MEANB","round([@MEANB],3)","HT");'
                     'calc("%HANTEI","CASE WHEN [@MEANA] BETWEEN 24.95 AND 25.05 AND [@MEANB] '
                     'BETWEEN 12.47 AND 12.53 THEN \'規格内\' ELSE \'規格外\' END","HT");'
                     'str("@HANTEI","寸法A 平均 [%MEANA] mm / 寸法B 平均 [%MEANB] mm : [%HANTEI]",'
                     '"HT","I")'))
    s1.new_row()
    s1.cell("B", 8, 344, 180, 50, "@CLEAR", Desc="入力を消去します", DataDefault="クリア",
            FontSize=22, onClick="clear()")
    s1.cell("B", 196, 344, 180, 50, "@NEXT", Desc="測定値の画面へ", DataDefault="測定値へ",
            FontSize=22, onClick='changescreen("S02")')
    s1.cell("B", 384, 344, 180, 50, "@RECALC", Desc="平均と判定を計算し直します",
            DataDefault="再計算", FontSize=22, onClick=RECALC_ALL)
    s1.cell("S", 572, 344, 682, 50, DataDefault="規格外の値は赤で表示されます。\\n保留の試料は班長に報告してください。",
            Color=PANEL_BG, FontColor="#333333", FontSize=18, TextArrangeHorizontal="L",
            RulerType="0")
    s1.chain_focus()

    s2 = Screen(doc, ver, "S02")
    s2.new_row()
    s2.cell("S", 8, 6, 96, 44, rowtype="H", DataDefault="品番", FontSize=22)
    s2.cell("A", 104, 6, 190, 44, "@HINBAN", rowtype="H", Desc="品番", onLoad=KEY_ON_LOAD,
            onClose=KEY_ON_CLOSE)
    s2.cell("S", 304, 6, 96, 44, rowtype="H", DataDefault="ロット", FontSize=22)
    s2.cell("A", 400, 6, 150, 44, "@LOT", rowtype="H", Desc="ロット番号")
    s2.new_row()
    s2.cell("S", 8, 56, 200, 44, rowtype="H", DataDefault="測定条件", FontSize=22)
    s2.cell("N", 212, 56, 150, 44, "@TEMP", rowtype="H", Desc="室温 (℃)",
            Format='"N","0.0","1","R"', TextArrangeHorizontal="R", InputMaxLength=5)
    s2.cell("N", 366, 56, 150, 44, "@HUMID", rowtype="H", Desc="湿度 (%)",
            Format='"N","0","0","D"', TextArrangeHorizontal="R", InputMaxLength=3)
    # The keypad covers the bottom 170 pixels: every cell stays above it.
    micrometres = []
    for i in range(1, 9):
        s2.new_row()
        y = 4 + 46 * (i - 1)
        s2.cell("S", 8, y, 200, 42, DataDefault=f"測定点 {i}", FontSize=20)
        s2.cell("N", 212, y, 200, 42, f"@P{i}", Desc=f"測定点{i} 厚さ (mm)",
                Format='"N","0.000","3","R"', TextArrangeHorizontal="R",
                CheckBoxGroupID="thick", InputMaxLength=7,
                onClick=f'calc("@UM{i}","CAST(round([@P{i}]*1000) AS INTEGER)","UM{i}")' +
                check_range(f"@P{i}"),
                **range_checked("1.160", "1.240", "1.150", "1.250"))
        s2.cell("T", 416, y, 150, 42, f"@PT{i}", Desc=f"測定点{i} 時刻",
                Format='"T","hh:nn"', InputMaxLength=4, TextArrangeHorizontal="C",
                CheckBoxGroupID="ptime")
        # The thickness in micrometres: the whole numbers the charts are drawn from.
        micrometres.append(s2.cell("A", 570, y, 120, 42, f"@UM{i}", Desc=f"測定点{i} 厚さ (μm)", FontSize=20,
                TextArrangeHorizontal="R", CheckBoxGroupID="thickum"))
        if i == 1:
            # The part drawing from the package, in place of its panel.
            s2.cell("A", 700, 4, 560, 240, "@DRAWING", Desc="部品図", Color=PANEL_BG,
                    onLoad='drawimage("@DRAWING","sd","G001\\img\\bracket.png")')
            # A photo of the part and a handwritten note, kept with the record under a photo ID
            # made of its part number and lot: a read shows them again in their panels.
            for address, x, desc in (("@PHOTO", 700, "写真"), ("@NOTE", 984, "手書きメモ")):
                s2.cell("A", x, 250, 276, 118, address, Desc=desc, Color=PANEL_BG,
                        ColorEntered=PANEL_BG, FontColorEntered=ENTERED_FG,
                        TextArrangeHorizontal="C")
    s2.new_row()
    s2.cell("B", 8, 374, 200, 50, "@BACK", Desc="検査記録の画面へ", DataDefault="検査記録へ",
            FontSize=22, onClick='sync("rw");changescreen("S01")')
    s2.cell("B", 216, 374, 200, 50, "@QCCHART", Desc="厚さの管理図を表示します", DataDefault="管理図",
            FontSize=22, onClick=CHART.format(mode="QC"))
    s2.cell("B", 424, 374, 200, 50, "@TREND", Desc="厚さの傾向を表示します", DataDefault="傾向図",
            FontSize=22, onClick=CHART.format(mode="trend"))
    s2.cell("B", 700, 374, 276, 50, "@SHOOT", Desc="部品の写真を撮ります (画面をタップ)",
            DataDefault="写真を撮る", FontSize=22, onClick='camerapreview("@PHOTO","KS1021_PHOTO_[@HINBAN]_[@LOT]")')
    s2.cell("B", 984, 374, 276, 50, "@MEMO", Desc="手書きのメモを書きます (Ctrl+S で保存)",
            DataDefault="手書きメモ", FontSize=22,
            onClick='drawnote("@NOTE","photo","KS1021_NOTE_[@HINBAN]_[@LOT]")')
    s2.chain_focus()
    # The charts order their values by TagID: the computed cells get theirs in measuring order,
    # outside the focus chain.
    for i, cell in enumerate(micrometres, start=1):
        cell["TagID"] = 900 + i

    headers = [
        header_line(doc, ver, "外観・寸法検査記録 (ブラケット)", "2026.11.20", 1274, 739, "S01",
                    "検査記録", "@HINBAN", "L"),
        header_line(doc, ver, "外観・寸法検査記録 (ブラケット)", "2026.11.20", 1274, 739, "S02",
                    "測定値", "@TEMP", "L"),
    ]
    return headers, s1.lines() + s2.lines()


def assembly_record():
    """G002: portrait assembly record of a pump unit."""
    doc, ver = "KM-2040", "1.4"
    s = Screen(doc, ver, "P1")
    s.new_row()
    s.cell("S", 8, 6, 120, 44, rowtype="H", DataDefault="作業者", FontSize=22)
    s.cell("J", 132, 6, 250, 44, "@SAGYOSHA", rowtype="H", Desc="作業者の氏名")
    s.cell("S", 392, 6, 100, 44, rowtype="H", DataDefault="日付", FontSize=22)
    s.cell("D", 496, 6, 290, 44, "@HIZUKE", rowtype="H", Desc="作業日 (年月日8桁)",
           Format='"D","yyyy年m月d日"', InputMaxLength=8, TextArrangeHorizontal="C")
    s.new_row()
    s.cell("S", 8, 56, 120, 44, rowtype="H", DataDefault="製番", FontSize=22)
    s.cell("C", 132, 56, 250, 44, "@SEIBAN", rowtype="H", Desc="製造番号", InputMaxLength=10,
           onLoad='setkey("@SEIBAN")', onClick="read()", DaGroupID="ASM", DaFieldType="K",
           DaFieldName="lot_no")
    s.cell("S", 392, 56, 100, 44, rowtype="H", DataDefault="機種", FontSize=22)
    # The model's part data come from the server's parts master when it is picked.
    s.cell("K", 496, 56, 290, 44, "@KISHU", rowtype="H", Desc="機種を選んでください",
           Params="button:1:P-100,2:P-200,3:P-300", InputMaxLength=5,
           DaGroupID="PART,ASM", DaFieldType="K", DaFieldName="part_code",
           onClick='da.execphp("read","PART","parts_read.php")')
    items = ["ボルト締付 M8 (N·m)", "ボルト締付 M10 (N·m)", "ナット締付 M12 (N·m)",
             "ホース締付 (N·m)"]
    for i, title in enumerate(items, 1):
        s.new_row()
        y = 6 + 52 * (i - 1)
        s.cell("S", 8, y, 380, 46, DataDefault=title, FontSize=20, TextArrangeHorizontal="L")
        s.cell("N", 392, y, 180, 46, f"@TQ{i}", Desc=f"{title} 規格 20.0〜24.0",
               Format='"N","0.0","1","R"', TextArrangeHorizontal="R", Data1Lower="20.0",
               Data1LowerCheck=">=", Data1Upper="24.0", Data1UpperCheck="<=",
               CheckBoxGroupID="torque", InputMaxLength=5, CndInp="@SEIBAN")
        s.cell("X", 600, y + 5, 40, 36, f"@OK{i}", Desc=f"{title} マーキング済み",
               Color=INPUT_BG, ColorEntered="#C8F0C8", Params='"red"', CndInp=f"@TQ{i}")
        s.cell("T", 660, y, 126, 46, f"@TM{i}", Desc="締付時刻", Format='"T","hh:nn"',
               InputMaxLength=4, TextArrangeHorizontal="C")
    s.new_row()
    s.cell("S", 8, 220, 380, 46, DataDefault="工程", FontSize=20, TextArrangeHorizontal="L")
    s.cell("L", 392, 220, 394, 46, "@KOUTEI", Desc="工程", Params='"組立","調整","最終確認"')
    s.new_row()
    s.cell("S", 8, 272, 380, 46, DataDefault="締付トルク 平均", FontSize=20,
           TextArrangeHorizontal="L")
    s.cell("A", 392, 272, 180, 46, "@TQAVG", Desc="平均トルク", FontSize=22)
    s.cell("G", 600, 272, 186, 46, "@DONE", Desc="作業完了", DataDefault="完了")
    s.new_row()
    s.cell("S", 8, 324, 380, 46, DataDefault="塗装 (良 / 可 / 不可)", FontSize=20,
           TextArrangeHorizontal="L")
    for j, grade in enumerate(("良", "可", "不可")):
        s.cell("X", 400 + 90 * j, 329, 40, 36, f"@PAINT{j + 1}", Desc=f"塗装 {grade}",
               Color=INPUT_BG, ColorEntered="#C8F0C8", Params='"green"', CheckBoxGroupID="paint")
    s.new_row()
    s.cell("S", 8, 376, 380, 46, DataDefault="勤務", FontSize=20, TextArrangeHorizontal="L")
    s.cell("G", 392, 376, 190, 46, "@DAY", Desc="昼勤", DataDefault="昼勤", CheckBoxGroupID="shift")
    s.cell("G", 596, 376, 190, 46, "@NIGHT", Desc="夜勤", DataDefault="夜勤",
           CheckBoxGroupID="shift")
    s.new_row()
    s.cell("S", 8, 428, 380, 46, DataDefault="特記事項", FontSize=20, TextArrangeHorizontal="L")
    s.cell("M", 392, 428, 394, 46, "@MEMO", Desc="特記事項", InputMaxLength=40,
           DaGroupID="ASM", DaFieldType="D", DaFieldName="note")
    s.new_row()
    s.cell("B", 8, 486, 250, 56, "@SAVE", Desc="記録を確定し、サーバーへ送ります",
           DataDefault="記録確定", FontSize=22, CndInp="@TQ1,@TQ2,@TQ3,@TQ4",
           onClick='settext("@MEMO","締付記録 確定済み");da.execphp("write","ASM","write.php")')
    s.new_row()
    s.cell("S", 8, 552, 120, 46, DataDefault="部品名", FontSize=20)
    s.cell("A", 132, 552, 330, 46, "@PARTNAME", Desc="部品名 (部品マスタ)",
           DaGroupID="PART,ASM", DaFieldType="D", DaFieldName="part_name")
    s.cell("S", 470, 552, 100, 46, DataDefault="材質", FontSize=20)
    s.cell("A", 574, 552, 212, 46, "@MATERIAL", Desc="材質 (部品マスタ)",
           DaGroupID="PART,ASM", DaFieldType="D", DaFieldName="material")
    s.new_row()
    s.cell("S", 8, 604, 120, 46, DataDefault="ライン", FontSize=20)
    s.cell("L", 132, 604, 330, 46, "@LINE", Desc="ライン (サーバーの一覧)",
           Params='php:"LINES","list.php"', DaGroupID="ASM", DaFieldType="D",
           DaFieldName="line_name")
    s.chain_focus()
    headers = [header_line(doc, ver, "ポンプユニット組立記録", "2026.10.02", 1280, 800, "P1",
                           "組立記録", "@SAGYOSHA", "P", inp="K")]
    return headers, s.lines()


def write(group, headers, data, encoding):
    folder = os.path.join(ROOT, group)
    os.makedirs(folder, exist_ok=True)
    for name, lines in (("header.txt", headers), ("data.txt", data)):
        text = "\r\n".join(lines) + "\r\n"
        with open(os.path.join(folder, name), "wb") as f:
            if encoding == "utf-8-sig":
                f.write(text.encode("utf-8-sig"))
            else:
                f.write(text.encode(encoding))


if __name__ == "__main__":
    write("G001", *inspection_sheet(), "cp932")
    write("G002", *assembly_record(), "utf-8-sig")
    os.makedirs(os.path.join(ROOT, "G001", "img"), exist_ok=True)
    with open(os.path.join(ROOT, "G001", "img", "bracket.png"), "wb") as f:
        f.write(bracket_drawing())
    print("demo packages written to", os.path.normpath(ROOT))
