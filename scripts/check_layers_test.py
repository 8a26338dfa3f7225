"""The layer check on copies of the real tree, each with one include planted."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SRC = HERE.parent / "src"


def run(src):
    """The exit code and the faults named."""
    done = subprocess.run([sys.executable, str(HERE / "check_layers.py"), str(src)],
                          capture_output=True, text=True)
    return done.returncode, set(done.stdout.splitlines()) if done.returncode else set()


class PlantedInclude(unittest.TestCase):
    def setUp(self):
        self.baseline = run(SRC)[1]
        self.fresh()

    def fresh(self):
        """A new copy of the tree to plant in."""
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.src = pathlib.Path(temp.name) / "src"
        shutil.copytree(SRC, self.src)

    def plant(self, folder, line):
        """Appends the line to the folder's first source file; returns that file's place."""
        path = sorted((self.src / folder).glob("*.cpp"))[0]
        lines = path.read_text().splitlines()
        path.write_text("\n".join(lines + [line]) + "\n")
        return f"{path.relative_to(self.src)}:{len(lines) + 1}:"

    def test_against_the_order_fails_naming_the_file(self):
        cases = [
            ("toolkit", '#include "menus/scene_title.hpp"', "above it"),
            ("toolkit", "#include <SDL2/SDL.h>", "only engine/sdl"),
            ("gameplay", '#include <SDL.h>', "only engine/sdl"),
            ("gameplay", '#include "rewards/rating.hpp"', "same layer"),
            ("state", '#include "engine/sdl/texture.hpp"', "only the engine"),
            ("content", '#include "app.hpp"', "above it"),
        ]
        for folder, line, why in cases:
            with self.subTest(line=line, folder=folder):
                self.fresh()
                place = self.plant(folder, line)
                code, out = run(self.src)
                self.assertEqual(code, 1)
                added = out - self.baseline
                self.assertEqual(len(added), 1, added)
                (fault,) = added
                self.assertTrue(fault.startswith(place), fault)
                self.assertIn(why, fault)

    def test_with_the_order_adds_nothing(self):
        self.plant("menus", '#include "gameplay/letter_board.hpp"')
        self.plant("engine", '#include "engine/sdl/texture.hpp"')
        self.plant("toolkit", "#include <vector>")
        self.assertEqual(run(self.src)[1], self.baseline)

    def test_a_folder_with_no_layer_fails(self):
        (self.src / "extras").mkdir()
        (self.src / "extras" / "thing.cpp").write_text("int x;\n")
        code, out = run(self.src)
        self.assertEqual(code, 1)
        self.assertIn("extras/thing.cpp: folder 'extras' has no layer", out)


if __name__ == "__main__":
    unittest.main()
