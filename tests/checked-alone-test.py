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


class SmallTree(unittest.TestCase):
    """A clone of its own with a build folder, in the folder the test runs in (the build tree
    under ctest), not the host's temporary one."""

    def setUp(self):
        self.work = tempfile.TemporaryDirectory(dir=os.getcwd())
        self.root = os.path.join(self.work.name, "clone")
        self.build = os.path.join(self.root, "build")

    def tearDown(self):
        self.work.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def alone_entry(self, source, folder, command):
        """The compile command of the source's alone object, as CMake lists it, and its wrapper."""
        name = os.path.basename(source)
        wrapper = os.path.join(self.build, os.path.dirname(source), folder, name)
        os.makedirs(os.path.dirname(wrapper), exist_ok=True)
        with open(wrapper, "w") as f:
            f.write(f'#include "../../../../{source}"\n')
        obj = f"{os.path.dirname(source)}/CMakeFiles/x_alone.dir/{folder}/{name}.o"
        return {"directory": self.build, "file": wrapper, "command": f"{command} -o {obj} -c {wrapper}"}


class CheckedAlone(SmallTree):
    def setUp(self):
        super().setUp()
        self.files = {
            "tests/unit/TWheelTest.cpp": '#include "Wheel.h"\n#include <gtest/gtest.h>\nTEST(A, B) {}\n',
            "src/vehicle/Wheel.h": '#pragma once\n#include "Units.h"\n',
            "src/common/Units.h": "#pragma once\nconstexpr int kMetre = 1;\n",
            "src/common/Unrelated.h": "#pragma once\n",
            "tests/unit/TOtherTest.cpp": '#include "Unrelated.h"\n',
        }
        for path, text in self.files.items():
            self.write(path, text)
        entries = [self.alone_entry(source, "alone", f"/usr/bin/c++ -I{self.root}/src/vehicle")
                   for source in ("tests/unit/TWheelTest.cpp", "tests/unit/TOtherTest.cpp")]
        entries.append({"directory": self.build, "file": os.path.join(self.root, "src/vehicle/Wheel.cpp"),
                        "command": "/usr/bin/c++ -o src/Wheel.cpp.o -c ../src/vehicle/Wheel.cpp"})
        self.write("build/compile_commands.json", json.dumps(entries))
        self.record = os.path.join(self.root, "tests/checked-alone.txt")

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
        self.assertEqual(sorted(stale), ["tests/unit/CMakeFiles/x_alone.dir/alone/TOtherTest.cpp.o",
                                         "tests/unit/CMakeFiles/x_alone.dir/alone/TWheelTest.cpp.o"])
        self.keep_record({"tests/unit/TWheelTest.cpp": lines["tests/unit/TWheelTest.cpp"]})
        self.assertEqual(self.run_script()[1], ["tests/unit/CMakeFiles/x_alone.dir/alone/TOtherTest.cpp.o"])

    def test_the_hash_follows_the_source_and_what_it_includes_however_deep(self):
        first, _ = self.run_script()
        self.keep_record(first)
        self.assertEqual(self.run_script()[1], [])
        for path in ("tests/unit/TWheelTest.cpp", "src/vehicle/Wheel.h", "src/common/Units.h"):
            with self.subTest(changed=path):
                self.write(path, self.files[path] + "// one more line\n")
                lines, stale = self.run_script()
                self.assertNotEqual(lines["tests/unit/TWheelTest.cpp"], first["tests/unit/TWheelTest.cpp"])
                self.assertEqual(stale, ["tests/unit/CMakeFiles/x_alone.dir/alone/TWheelTest.cpp.o"])
                self.write(path, self.files[path])
                self.assertEqual(self.run_script(), (first, []))

    def test_an_unrelated_header_or_another_clone_changes_nothing(self):
        first, _ = self.run_script()
        self.keep_record(first)
        self.write("src/common/Unrelated.h", "#pragma once\nint changed;\n")
        lines, stale = self.run_script()
        self.assertEqual(lines["tests/unit/TWheelTest.cpp"], first["tests/unit/TWheelTest.cpp"])
        self.assertEqual(stale, ["tests/unit/CMakeFiles/x_alone.dir/alone/TOtherTest.cpp.o"])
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


class LinkedAlone(SmallTree):
    """The console's sources compiled alone and linked: a class split over two sources, the
    second calling a member the first defines, and a library built of both in one batch."""

    HEADER = "#pragma once\nstruct Raster { int Level(int v) const; int Get(int v) const; };\n"
    DEFINED = {"ordinary": "int Raster::Level(int v) const { return v / 2; }\n",
               "inline": "inline int Raster::Level(int v) const { return v / 2; }\n"}

    def setUp(self):
        super().setUp()
        self.write("src/raster/Raster.h", self.HEADER)
        self.write("src/raster/RasterTiles.cpp",
                   '#include "Raster.h"\nint Tile(const Raster &r) { return r.Level(4); }\n')
        self.define("ordinary")
        entries = [self.alone_entry(f"src/raster/{name}", "alone-linked", f"c++ -O0 -I{self.root}/src/raster")
                   for name in ("Raster.cpp", "RasterTiles.cpp")]
        self.entries = entries
        self.write("build/compile_commands.json", json.dumps(entries))
        self.record = os.path.join(self.root, "src/checked-alone.txt")

    def define(self, how):
        self.write("src/raster/Raster.cpp", '#include "Raster.h"\n' + self.DEFINED[how] +
                   "int Raster::Get(int v) const { return Level(v); }\n")

    def script(self, *arguments):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root, "--build", self.build, *arguments],
                              capture_output=True, text=True)

    def check(self):
        """(exit code, output) of the record's check, the stale sources' compile and the link."""
        pending, stale = os.path.join(self.build, "pending.txt"), os.path.join(self.build, "stale.txt")
        run = self.script("--record", self.record, "--folder", "alone-linked", "--out", pending, "--stale", stale)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(stale) as f:
            objects = {line.strip() for line in f if line.strip()}
        for entry in self.entries:
            arguments = entry["command"].split()
            if arguments[arguments.index("-o") + 1] in objects:
                os.makedirs(os.path.dirname(os.path.join(self.build, arguments[arguments.index("-o") + 1])),
                            exist_ok=True)
                subprocess.run(arguments, cwd=self.build, check=True)
        # The library as the batched tree builds it: both sources in one object.
        batch = os.path.join(self.build, "batch.cpp")
        with open(batch, "w") as f:
            f.write('#include "../src/raster/Raster.cpp"\n#include "../src/raster/RasterTiles.cpp"\n')
        subprocess.run(["c++", "-O0", "-I", os.path.join(self.root, "src/raster"), "-c", batch, "-o",
                        os.path.join(self.build, "batch.o")], check=True)
        library = os.path.join(self.build, "libraster.a")
        if os.path.exists(library):
            os.remove(library)
        subprocess.run(["ar", "rcs", library, os.path.join(self.build, "batch.o")], check=True)
        out = os.path.join(self.build, "record.txt")
        run = self.script("--link", "--pending", pending, "--program", sys.executable,
                          "--libraries", library, "--out", out)
        if run.returncode == 0:
            with open(out) as f:
                self.last_record = f.read()
        return run.returncode, run.stdout + run.stderr, sorted(objects)

    def keep_record(self):
        with open(self.record, "w") as f:
            f.write(self.last_record)

    def test_an_inline_member_defined_in_another_source_fails_the_link_naming_its_user(self):
        status, out, _ = self.check()
        self.assertEqual(status, 0, out)
        self.define("inline")
        status, out, _ = self.check()
        self.assertEqual(status, 1, out)
        self.assertIn("src/raster/RasterTiles.cpp: needs Raster::Level(int) const", out)
        self.assertNotIn("src/raster/Raster.cpp:", out)

    def test_the_record_keeps_what_an_unchanged_source_needs(self):
        status, out, compiled = self.check()
        self.assertEqual((status, len(compiled)), (0, 2), out)
        self.keep_record()
        # Nothing changed: nothing compiled, the record checked as it is.
        status, out, compiled = self.check()
        self.assertEqual((status, compiled), (0, []), out)
        # The definition made inline: only its own source is compiled again, and the user the
        # record vouches for is named all the same.
        self.define("inline")
        status, out, compiled = self.check()
        self.assertEqual(compiled, ["src/raster/CMakeFiles/x_alone.dir/alone-linked/Raster.cpp.o"])
        self.assertEqual(status, 1, out)
        self.assertIn("src/raster/RasterTiles.cpp: needs Raster::Level(int) const", out)


if __name__ == "__main__":
    unittest.main()
