#!/usr/bin/env python3
"""scripts/checked-alone on a small tree of its own: a source, the header it includes, the
header that one includes, a header nobody includes, and a build folder with the alone
object's compile command."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "checked-alone")


class CheckedAlone(unittest.TestCase):
    def setUp(self):
        # In the folder it runs in (the build tree under ctest), not the host's temporary one.
        self.work = tempfile.TemporaryDirectory(dir=os.getcwd())
        self.root = os.path.join(self.work.name, "clone")
        self.build = os.path.join(self.root, "build")
        self.files = {
            "tests/unit/TWheelTest.cpp": '#include "Wheel.h"\n#include <gtest/gtest.h>\nTEST(A, B) {}\n',
            "src/vehicle/Wheel.h": '#pragma once\n#include "Units.h"\n',
            "src/common/Units.h": "#pragma once\nconstexpr int kMetre = 1;\n",
            "src/common/Unrelated.h": "#pragma once\n",
            "tests/unit/TOtherTest.cpp": '#include "Unrelated.h"\n',
        }
        for path, text in self.files.items():
            self.write(path, text)
        entries = []
        for source in ("tests/unit/TWheelTest.cpp", "tests/unit/TOtherTest.cpp"):
            name = os.path.basename(source)
            wrapper = os.path.join(self.build, "tests/unit/alone", name)
            os.makedirs(os.path.dirname(wrapper), exist_ok=True)
            with open(wrapper, "w") as f:
                f.write(f'#include "../../../../{source}"\n')
            obj = f"tests/unit/CMakeFiles/test_unit_alone.dir/alone/{name}.o"
            entries.append({"directory": self.build, "file": wrapper,
                            "command": f"/usr/bin/c++ -I{self.root}/src/vehicle -o {obj} -c {wrapper}"})
        entries.append({"directory": self.build, "file": os.path.join(self.root, "src/vehicle/Wheel.cpp"),
                        "command": "/usr/bin/c++ -o src/Wheel.cpp.o -c ../src/vehicle/Wheel.cpp"})
        self.write("build/compile_commands.json", json.dumps(entries))
        self.record = os.path.join(self.root, "tests/checked-alone.txt")

    def tearDown(self):
        self.work.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def run_script(self, root=None):
        """(the new record's lines by source, the object files left to check)"""
        root = root or self.root
        out, stale = os.path.join(self.build, "new.txt"), os.path.join(self.build, "stale.txt")
        run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--build", os.path.join(root, "build"),
                              "--record", self.record, "--out", out, "--stale", stale],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(out) as f:
            lines = {line.split()[1]: line.strip() for line in f}
        with open(stale) as f:
            return lines, [line.strip() for line in f]

    def keep_record(self, lines):
        with open(self.record, "w") as f:
            f.writelines(line + "\n" for line in lines.values())

    def test_a_source_missing_from_the_record_is_listed_to_check(self):
        lines, stale = self.run_script()
        self.assertEqual(sorted(lines), ["tests/unit/TOtherTest.cpp", "tests/unit/TWheelTest.cpp"])
        self.assertEqual(sorted(stale), ["tests/unit/CMakeFiles/test_unit_alone.dir/alone/TOtherTest.cpp.o",
                                         "tests/unit/CMakeFiles/test_unit_alone.dir/alone/TWheelTest.cpp.o"])
        self.keep_record({"tests/unit/TWheelTest.cpp": lines["tests/unit/TWheelTest.cpp"]})
        self.assertEqual(self.run_script()[1], ["tests/unit/CMakeFiles/test_unit_alone.dir/alone/TOtherTest.cpp.o"])

    def test_the_hash_follows_the_source_and_what_it_includes_however_deep(self):
        first, _ = self.run_script()
        self.keep_record(first)
        self.assertEqual(self.run_script()[1], [])
        for path in ("tests/unit/TWheelTest.cpp", "src/vehicle/Wheel.h", "src/common/Units.h"):
            with self.subTest(changed=path):
                self.write(path, self.files[path] + "// one more line\n")
                lines, stale = self.run_script()
                self.assertNotEqual(lines["tests/unit/TWheelTest.cpp"], first["tests/unit/TWheelTest.cpp"])
                self.assertEqual(stale, ["tests/unit/CMakeFiles/test_unit_alone.dir/alone/TWheelTest.cpp.o"])
                self.write(path, self.files[path])
                self.assertEqual(self.run_script(), (first, []))

    def test_an_unrelated_header_or_another_clone_changes_nothing(self):
        first, _ = self.run_script()
        self.keep_record(first)
        self.write("src/common/Unrelated.h", "#pragma once\nint changed;\n")
        lines, stale = self.run_script()
        self.assertEqual(lines["tests/unit/TWheelTest.cpp"], first["tests/unit/TWheelTest.cpp"])
        self.assertEqual(stale, ["tests/unit/CMakeFiles/test_unit_alone.dir/alone/TOtherTest.cpp.o"])
        self.write("src/common/Unrelated.h", self.files["src/common/Unrelated.h"])
        # The same tree in another folder, its commands naming that folder: the record holds.
        moved = os.path.join(self.work.name, "elsewhere")
        os.rename(self.root, moved)
        with open(os.path.join(moved, "build/compile_commands.json")) as f:
            text = f.read().replace(self.root, moved)
        self.root, self.build = moved, os.path.join(moved, "build")
        self.record = os.path.join(moved, "tests/checked-alone.txt")
        self.write("build/compile_commands.json", text)
        self.assertEqual(self.run_script(), (first, []))
        # And through a link to it, as the build then names it.
        link = os.path.join(self.work.name, "link")
        os.symlink(moved, link)
        self.write("build/compile_commands.json", text.replace(moved, link))
        self.assertEqual(self.run_script(root=link), (first, []))

    def test_a_changed_compile_command_checks_again(self):
        first, _ = self.run_script()
        self.keep_record(first)
        path = os.path.join(self.build, "compile_commands.json")
        with open(path) as f:
            text = f.read()
        self.write("build/compile_commands.json", text.replace("/usr/bin/c++ -I", "/usr/bin/c++ -O2 -I"))
        self.assertEqual(len(self.run_script()[1]), 2)


if __name__ == "__main__":
    unittest.main()
