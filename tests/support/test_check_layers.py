#!/usr/bin/env python3
"""Runs check_layers.py on small trees, each with one fault, and on a clean one: the check must
pass the clean tree and name the fault of every other. Exits 1 when it does not."""
import os, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
ORDER = ("core folder order: common < model < commands < entry\n"
         "ui folder order: controls < screens\n")
CLEAN = {
    "src/core/common/error.h": "",
    "src/core/model/cellgrid.h": '#include "core/common/error.h"\n',
    "src/core/commands/calc.h": '#include "core/model/cellgrid.h"\n',
    "src/core/commands/calc.cpp": '#include "core/commands/calc.h"\nvoid f(C &c) { if (c.Data == x) g(); }\n',
    "src/core/entry/document.h": '#include "core/commands/calc.h"\n',
    "src/core/entry/document.cpp": '#include "core/entry/document.h"\nvoid w(C &c) { c.Data = v; }\n',
    "src/ui/controls/edit.h": "",
    "src/ui/screens/entry.h": '#include "ui/controls/edit.h"\n#include "core/entry/document.h"\n',
}
CASES = [  # (what, files changed or added, text the report must contain)
    ("clean", {}, None),
    ("include against the order", {"src/core/model/cellgrid.h": '#include "core/commands/calc.h"\n'},
     "src/core/model includes src/core/commands"),
    ("folder missing from the order", {"src/core/extra/x.h": ""}, "src/core/extra is missing"),
    ("second writer", {"src/core/commands/calc.cpp": "void f(C &c) { c.DataFormatted = t; }\n"},
     "src/core/commands/calc.cpp:1: writes a cell value"),
    ("writer in a tool", {"tools/render/r.cpp": "void f(C *c) { c->Data.clear(); }\n"},
     "tools/render/r.cpp:1: writes a cell value"),
    ("widgets in the core", {"src/core/model/cellgrid.h": "#include <QWidget>\n"}, "includes QWidget"),
    ("ui order", {"src/ui/controls/edit.h": '#include "ui/screens/entry.h"\n'},
     "src/ui/controls includes src/ui/screens"),
    ("order higher than measured", {"src/core/commands/calc.h": '#include "core/common/error.h"\n'},
     'the includes give "core folder order: common < commands, model < entry"'),
    ("documented folder without sources", {"src/core/model/cellgrid.h": None,
                                           "src/core/commands/calc.h": '#include "core/common/error.h"\n'},
     "names src/core/model, which holds no source"),
]

failures = 0
for what, changes, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN, **changes, "docs/architecture.md": ORDER}.items():
            if text is None:  # the case removes the file
                continue
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            open(os.path.join(root, path), "w").write(text)
        run = subprocess.run([sys.executable, os.path.join(here, "check_layers.py"), root],
                             capture_output=True, text=True)
        ok = run.returncode == 0 if expected is None else (
            run.returncode == 1 and expected in run.stdout)
        if not ok:
            failures += 1
            print(f"FAIL {what}: exit {run.returncode}\n{run.stdout}")
print(f"check_layers: {len(CASES) - failures} of {len(CASES)} cases as expected")
sys.exit(1 if failures else 0)
