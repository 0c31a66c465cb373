#!/usr/bin/env python3
"""The folder check on small trees: each rule fails on the include that breaks it."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import folder_arrows  # noqa: E402


class FolderArrowsTest(unittest.TestCase):
    def check(self, files):
        """--check on a tree of {path: text}; returns (exit code, output)."""
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, 'w', encoding='utf-8') as out:
                    out.write(text)
            out = io.StringIO()
            argv, sys.argv = sys.argv, ['folder_arrows.py', '--check', '--root', root]
            try:
                with contextlib.redirect_stdout(out):
                    code = folder_arrows.main()
            finally:
                sys.argv = argv
            return code, out.getvalue()

    # Every case gives each arrow it makes in a README, so only the floors or a loop can fail it.
    CASES = [
        ('an arrow down passes', {
            'board/Ball.h': '#include "app/SharedMembers.h"\n', 'app/SharedMembers.h': '',
            'board/README.md': '- `board` → `app`: shared state\n'}, None),
        ('an arrow up fails', {
            'app/SharedMembers.h': '#include "board/Ball.h"\n', 'board/Ball.h': '',
            'app/README.md': '- `app` → `board`: why\n'}, 'board stands above app'),
        ('an arrow beside fails', {
            'services/Wallet.h': '#include "board/Boost.h"\n', 'board/Boost.h': '',
            'services/README.md': '- `services` → `board`: why\n'}, 'board stands beside services'),
        ('a folder on no floor fails', {
            'extra/Thing.h': '#include "app/SharedMembers.h"\n', 'app/SharedMembers.h': '',
            'extra/README.md': '- `extra` → `app`: why\n'}, 'extra stands on no floor'),
        ('a level scene that includes the map fails', {
            'scenes/level/LevelLayer.cpp': '#include "scenes/frontend/LevelsMapLayer.h"\n',
            'scenes/frontend/LevelsMapLayer.h': '',
            'scenes/README.md': '- `scenes/level` → `scenes/frontend`: why\n'}, 'never include the map'),
        ('classes in a loop fail', {
            'services/Wallet.cpp': '#include "services/Store.h"\n', 'services/Wallet.h': '',
            'services/Store.cpp': '#include "services/Wallet.h"\n', 'services/Store.h': ''},
         'loop no one gives: services/Store, services/Wallet'),
    ]

    def test_cases(self):
        for name, files, failure in self.CASES:
            with self.subTest(name):
                code, out = self.check(files)
                if failure is None:
                    self.assertEqual((code, out), (0, ''))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(failure, out)


if __name__ == '__main__':
    unittest.main()
