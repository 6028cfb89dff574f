"""scripts/check-layers on small trees: a clean tree passes; each kind of fault fails and names the
file, the line and the include (or the cycle)."""
import pathlib
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

CLEAN = {
    'CMakeLists.txt': 'set(ORVANE_GAME_ORDER common core ui gameplay)\n',
    'game/common/CMakeLists.txt': 'orvane_game_folder(common)\n',
    'game/common/Enum.h': '#pragma once\n#include "platform/data/EnumTable.h"\n',
    'game/core/CMakeLists.txt': '# state\norvane_game_folder(core USES common)\n',
    'game/core/Generic.h': '#include "game/common/Enum.h"\n#include "game/core/GameData.h"\n',
    'game/ui/CMakeLists.txt': 'orvane_game_folder(ui\n    USES common core)\n',
    'game/ui/Hud.cpp': '#include "game/core/Generic.h"\n#include <vector>\n#include "platform/ui/Text.h"\n',
    'game/gameplay/CMakeLists.txt': 'orvane_game_folder(gameplay USES common core ui)\n',
    'game/gameplay/Controller.cpp': '#include "game/ui/Hud.h"\n',
    'game/GameTypes.cpp': '#include "game/gameplay/Controller.h"\n#include "game/ui/Hud.h"\n',
    'platform/core/World.cpp': '#include "platform/core/World.h"\n',
}

# (what the case does, files replaced or added, the phrases the fault report must hold)
CASES = [
    ('the leaf includes a higher folder', {'game/common/Enum.h': '#pragma once\n#include "game/ui/Hud.h"\n'},
     ['game/common/Enum.h:2', '"game/ui/Hud.h"', 'game/common does not use game/ui']),
    ('a folder includes one it does not declare', {'game/core/Generic.h': '\n\n#include "game/gameplay/Controller.h"\n'},
     ['game/core/Generic.h:3', '"game/gameplay/Controller.h"']),
    ('the engine includes the game', {'platform/core/World.cpp': '#include "game/core/Generic.h"\n'},
     ['platform/core/World.cpp:1', '"game/core/Generic.h"', 'never uses the game']),
    ('the game includes the program layer', {'game/ui/Hud.cpp': '#include <platform/app/App.h>\n'},
     ['game/ui/Hud.cpp:1', '"platform/app/App.h"', 'program layer']),
    ('the declared uses form a cycle', {'game/core/CMakeLists.txt': 'orvane_game_folder(core USES common gameplay)\n'},
     ['cycle', 'core -> gameplay', '-> core']),
    ('a folder with sources declares nothing', {'game/meta/Achievements.cpp': '#include "game/common/Enum.h"\n'},
     ['game/meta', 'declares no']),
    ('a folder is left out of the order', {'game/meta/CMakeLists.txt': 'orvane_game_folder(meta USES common)\n',
                                           'game/meta/Achievements.cpp': '\n'},
     ['game/meta', 'ORVANE_GAME_ORDER']),
    ('a folder inside game/ uses the top of game/', {'game/ui/Hud.cpp': '#include "game/GameTypes.h"\n'},
     ['game/ui/Hud.cpp:1', '"game/GameTypes.h"']),
]


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root, *extra):
    return subprocess.run([sys.executable, CHECKER, '--root', str(root), *extra], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        clean = pathlib.Path(tmp) / 'clean'
        make_tree(clean, CLEAN)
        result = run(clean)
        if result.returncode != 0:
            failures.append(f'the clean tree fails: {result.stderr}')
        for number, (what, change, phrases) in enumerate(CASES):
            root = pathlib.Path(tmp) / f'case{number}'
            make_tree(root, {**CLEAN, **change})
            result = run(root)
            if result.returncode != 1:
                failures.append(f'{what}: exit {result.returncode}, expected 1')
            for phrase in phrases:
                if phrase not in result.stderr:
                    failures.append(f'{what}: the report lacks "{phrase}": {result.stderr!r}')
        # The build's per-folder run looks at that folder only.
        root = pathlib.Path(tmp) / 'folder'
        make_tree(root, {**CLEAN, 'game/common/Enum.h': '#include "game/ui/Hud.h"\n'})
        if run(root, '--folder', 'ui').returncode != 0:
            failures.append('--folder ui fails on a fault outside game/ui')
        if run(root, '--folder', 'common').returncode != 1:
            failures.append('--folder common passes its own fault')
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
