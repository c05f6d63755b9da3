#!/usr/bin/env python3
"""The layer check on small trees of its own: a clean tree passes, and each
kind of break (an include from a higher or a side folder, the engine reaching
a game folder, a folder in no layer, a CMake link upwards) fails naming the
file, the line and what it uses."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

LAYERS = """# lowest first
engine/core
foundation
app
data
ui battle/units
app/flow
"""

CLEAN = {
    "cmake/layers.txt": LAYERS,
    "engine/core/object.h": '#include <vector>\n#include "engine/core/math.h"\n',
    "engine/core/math.h": "",
    "foundation/singleton.h": '#include "engine/core/object.h"\n',
    "app/timer.h": '#include "foundation/singleton.h"\n#include "beside.h"\n',
    "app/timer.cpp": '#include "app/timer.h"\n#include "box2d/box2d.h"\n',
    "data/data.cpp": '#include "app/timer.h"\n#include "data/data.h"\n',
    "data/data.h": "",
    "ui/screen.h": '#include "data/data.h"\n',
    "battle/units/unit.h": '#include "data/data.h"\n',
    "app/flow/start.cpp": '#include "ui/screen.h"\n#include "battle/units/unit.h"\n#include "app/timer.h"\n',
    "app/CMakeLists.txt": "qm_add_library(qm_app DEPS qm_foundation Threads::Threads)\n",
    "foundation/CMakeLists.txt": "qm_add_library(qm_foundation DEPS qm_engine_core)\n",
    "engine/core/CMakeLists.txt": "qm_add_library(qm_engine_core)\n",
    "data/CMakeLists.txt": "qm_add_library(qm_data DEPS qm_app)\n",
    "app/flow/CMakeLists.txt": "# the top\nqm_add_library(qm_app_flow DEPS\n  qm_data qm_app)\n",
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run_check(CLEAN)
        self.assertEqual((code, out), (0, ""))

    def test_each_break_fails_naming_the_file_line_and_use(self):
        cases = [
            ("an upward include", "app/timer.cpp", '#include "app/timer.h"\n#include "data/data.h"\n',
             'app/timer.cpp:2: includes "data/data.h": data is above app'),
            ("a side folder", "ui/screen.h", '#include "battle/units/unit.h"\n',
             'ui/screen.h:1: includes "battle/units/unit.h": battle/units sits beside ui, not below it'),
            ("the engine reaching the game", "engine/core/object.h", '#include "foundation/singleton.h"\n',
             'engine/core/object.h:1: includes "foundation/singleton.h": the engine never includes a game folder'),
            ("a flow header in a service", "app/timer.h", '#include "app/flow/start.h"\n',
             'app/timer.h:1: includes "app/flow/start.h": app/flow is above app'),
            ("a folder in no layer", "data/data.h", '#include "battle/flow/battle.h"\n',
             'data/data.h:1: includes "battle/flow/battle.h", which is in no layer of cmake/layers.txt'),
            ("an upward link", "app/CMakeLists.txt", "qm_add_library(qm_app DEPS qm_foundation\n  qm_data)\n",
             "app/CMakeLists.txt:1: qm_app links qm_data: data is above app"),
            ("an upward target_link_libraries", "foundation/CMakeLists.txt",
             "qm_add_library(qm_foundation)\ntarget_link_libraries(qm_foundation PUBLIC qm_app_flow)\n",
             "foundation/CMakeLists.txt:2: qm_foundation links qm_app_flow: app/flow is above foundation"),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                code, out = run_check({**CLEAN, path: text})
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(), [expected])


if __name__ == "__main__":
    unittest.main()
