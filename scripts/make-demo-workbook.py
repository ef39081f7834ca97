#!/usr/bin/python3
"""Writes the demo inspection workbook demo/workbook/shaft-check-sheet.xlsx, an Excel form as a
plant keeps it: locked labels, unlocked input cells with data validation, formulas, a part
drawing, defined names for the document and the record key, and a protected sheet.
Needs python3-xlsxwriter (Debian) and ImageMagick for the drawing. scripts/make-demo-workbook.sh
turns it into the demo package G003 and the gallery pictures."""
import os
import subprocess
import sys
import tempfile

import xlsxwriter

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "demo", "workbook", "shaft-check-sheet.xlsx")

drawing = os.path.join(tempfile.mkdtemp(), "shaft.png")
subprocess.run([
    "convert", "-size", "300x190", "xc:white", "-stroke", "#1F4E78", "-strokewidth", "3",
    "-fill", "#DDEBF7", "-draw", "rectangle 30,70 270,120",
    "-fill", "#BDD7EE", "-draw", "rectangle 10,80 30,110", "-draw", "rectangle 270,80 290,110",
    "-stroke", "#C00000", "-strokewidth", "1", "-draw", "line 30,150 270,150",
    "-draw", "line 150,40 150,70", "-fill", "#C00000", "-stroke", "none",
    "-pointsize", "16", "-draw", "text 120,172 'L 50.00'", "-draw", "text 160,52 'φ12.00'",
    drawing], check=True)

book = xlsxwriter.Workbook(out)
book.set_properties({"title": "受入検査記録 (シャフト)"})
sheet = book.add_worksheet("受入検査")
final = book.add_worksheet("出荷確認")

title = book.add_format({"bold": True, "font_size": 16, "font_color": "#FFFFFF", "bg_color": "#1F4E78",
                         "align": "center", "valign": "vcenter", "border": 1})
label = book.add_format({"bg_color": "#DDEBF7", "border": 1, "valign": "vcenter"})
head = book.add_format({"bold": True, "bg_color": "#BDD7EE", "border": 1, "align": "center", "valign": "vcenter"})
entry = book.add_format({"locked": False, "border": 1, "valign": "vcenter"})
mm3 = book.add_format({"locked": False, "border": 1, "num_format": "0.000", "valign": "vcenter"})
mm2 = book.add_format({"locked": False, "border": 1, "num_format": "0.00", "valign": "vcenter"})
day = book.add_format({"locked": False, "border": 1, "num_format": "yyyy/mm/dd", "valign": "vcenter"})
clock = book.add_format({"locked": False, "border": 1, "num_format": "h:mm", "valign": "vcenter"})
result3 = book.add_format({"border": 1, "num_format": "0.000", "bg_color": "#F2F2F2", "valign": "vcenter"})
result2 = book.add_format({"border": 1, "num_format": "0.00", "bg_color": "#F2F2F2", "valign": "vcenter"})
verdict = book.add_format({"border": 1, "bold": True, "align": "center", "bg_color": "#F2F2F2", "valign": "vcenter"})
number = book.add_format({"border": 1, "align": "center", "valign": "vcenter"})

for column, width in enumerate([9, 13, 13, 13, 9, 10, 12, 14]):
    sheet.set_column(column, column, width)
sheet.set_row(0, 30)
sheet.set_row(3, 8)
sheet.set_landscape()
sheet.protect()

sheet.merge_range("A1:H1", "受入検査記録 (シャフト φ12)", title)
for cell, text in [("A2", "品番"), ("C2", "ロット"), ("E2", "検査日"), ("G2", "検査者"),
                   ("A3", "工程"), ("C3", "開始時刻"), ("E3", "室温 ℃"), ("G3", "湿度 %")]:
    sheet.write(cell, text, label)
sheet.write_blank("B2", None, entry)
sheet.write_blank("D2", None, entry)
sheet.write_blank("F2", None, day)
sheet.write_blank("H2", None, entry)
sheet.write_blank("B3", None, entry)
sheet.write_blank("D3", None, clock)
sheet.write_blank("F3", None, mm2)
sheet.write_blank("H3", None, entry)
sheet.data_validation("D2", {"validate": "integer", "criteria": "between", "minimum": 1, "maximum": 99999})
sheet.data_validation("F2", {"validate": "date", "criteria": ">=", "value": __import__("datetime").date(2024, 1, 1)})
sheet.data_validation("H2", {"validate": "list", "source": ["佐藤", "鈴木", "高橋", "田中"]})
sheet.data_validation("B3", {"validate": "list", "source": ["受入", "工程内", "出荷"]})
sheet.data_validation("D3", {"validate": "time", "criteria": "between",
                             "minimum": __import__("datetime").time(6, 0), "maximum": __import__("datetime").time(22, 0)})
sheet.data_validation("F3", {"validate": "decimal", "criteria": "between", "minimum": 10, "maximum": 35,
                             "error_message": "室温が管理範囲 (10〜35℃) を外れています"})
sheet.data_validation("H3", {"validate": "integer", "criteria": "between", "minimum": 20, "maximum": 80})

for column, text in enumerate(["No", "外径 mm", "長さ mm", "振れ mm", "外観", "判定"]):
    sheet.write(4, column, text, head)
for i in range(5):
    row = 5 + i
    excel = row + 1
    sheet.write_number(row, 0, i + 1, number)
    sheet.write_blank(row, 1, None, mm3)
    sheet.write_blank(row, 2, None, mm2)
    sheet.write_blank(row, 3, None, mm3)
    sheet.write_blank(row, 4, None, entry)
    sheet.write_formula(row, 5, f'=IF(AND(B{excel}>=11.98,B{excel}<=12.02,C{excel}>=49.9,C{excel}<=50.1,'
                                 f'D{excel}<=0.02,E{excel}="良"),"合格","不合格")', verdict, "")
sheet.data_validation("B6:B10", {"validate": "decimal", "criteria": "between", "minimum": 11.98,
                                 "maximum": 12.02, "error_message": "外径が規格 12.00±0.02 を外れています"})
sheet.data_validation("C6:C10", {"validate": "decimal", "criteria": "between", "minimum": 49.9,
                                 "maximum": 50.1, "error_message": "長さが規格 50.00±0.10 を外れています"})
sheet.data_validation("D6:D10", {"validate": "decimal", "criteria": "<=", "value": 0.02})
sheet.data_validation("E6:E10", {"validate": "list", "source": ["良", "否"]})
sheet.write("A11", "平均", label)
sheet.write_formula("B11", "=AVERAGE(B6:B10)", result3, "")
sheet.write_formula("C11", "=AVERAGE(C6:C10)", result2, "")
sheet.write_formula("D11", "=MAX(D6:D10)", result3, "")
sheet.write("A12", "範囲", label)
sheet.write_formula("B12", "=ROUND(MAX(B6:B10)-MIN(B6:B10),3)", result3, "")
sheet.write_formula("C12", "=ROUND(MAX(C6:C10)-MIN(C6:C10),2)", result2, "")
sheet.write("E11", "合格数", label)
sheet.write_formula("F11", '=COUNTIF(F6:F10,"合格")', verdict, 0)
sheet.write("A13", "備考", label)
sheet.merge_range("B13:H13", "", entry)
sheet.data_validation("B13", {"validate": "length", "criteria": "<=", "value": 60})
sheet.insert_image("G5", drawing, {"x_scale": 0.62, "y_scale": 0.62, "x_offset": 6, "y_offset": 4})

book.define_name("VM_KEY", "=受入検査!$B$2,受入検査!$D$2")
book.define_name("VM_DOCID", '="KS-3050"')
book.define_name("VM_VERSION", '="1.0"')

final.set_portrait()
final.protect()
final.set_column(0, 0, 16)
final.set_column(1, 1, 18)
final.merge_range("A1:B1", "出荷確認", title)
final.set_row(0, 30)
for row, text in enumerate(["梱包状態", "数量 (本)", "単価 (円)", "金額 (円)", "出荷可否", "確認者"], start=1):
    final.write(row, 0, text, label)
final.write_blank("B2", None, entry)
final.write_blank("B3", None, entry)
final.write_number("B4", 380, label)
final.write_formula("B5", "=B3*B4", result2, 0)
final.write_blank("B6", None, entry)
final.write_blank("B7", None, entry)
final.data_validation("B2", {"validate": "list", "source": ["良", "要再梱包"]})
final.data_validation("B3", {"validate": "integer", "criteria": "between", "minimum": 1, "maximum": 1000})
final.data_validation("B6", {"validate": "list", "source": ["可", "保留", "否"]})
final.data_validation("B7", {"validate": "length", "criteria": "<=", "value": 20})
book.close()
print(out)
