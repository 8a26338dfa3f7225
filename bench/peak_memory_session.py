#!/usr/bin/env python3
# The session the peak memory is measured over, through the automation protocol: from start
# through the first-play tips to the solved first puzzle of pack 1. Prints the maximum resident
# size. usage: bench/peak_memory_session.py build/glimmerlo DATA_DIR
import json
import subprocess
import sys

game = subprocess.Popen(['/usr/bin/time', '-f', 'maxrss=%M KB', sys.argv[1], '--automation',
                         '--data-dir', sys.argv[2]], stdin=subprocess.PIPE,
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def cmd(command):
    game.stdin.write(json.dumps(command) + '\n')
    game.stdin.flush()
    while True:
        line = game.stdout.readline()
        if not line:
            raise SystemExit('the game ended')
        if line.startswith('{'):
            return json.loads(line)


def tree():
    return cmd({'cmd': 'tree'})['objects']


def find(name):
    return next((o for o in reversed(tree()) if name in (o['name'], o['text'])), None)


def touch(phase, x, y, ms):
    cmd({'cmd': 'touch', 'phase': phase, 'x': x, 'y': y})
    cmd({'cmd': 'advance', 'ms': ms})


def tap(obj):
    x, y = obj['x'] + obj['width'] / 2, obj['y'] + obj['height'] / 2
    touch('began', x, y, 50)
    touch('ended', x, y, 600)


cmd({'cmd': 'advance', 'ms': 4500})
tap(find('Play!'))
cmd({'cmd': 'advance', 'ms': 1500})
tap(find('pack 1'))
cmd({'cmd': 'advance', 'ms': 1500})
tips = 0
while cmd({'cmd': 'state'}).get('popup') == 'tip' and tips < 10:
    tap([o for o in tree() if o['kind'] == 'button'][-1])
    cmd({'cmd': 'advance', 'ms': 1000})
    tips += 1
cover = find('cover')
y = cover['y'] + cover['height'] / 2
touch('began', cover['x'] + 5, y, 17)
for i in range(40):
    touch('moved', cover['x'] + 5 + i * 5, y, 17)
touch('ended', cover['x'] + 200, y, 500)
state = cmd({'cmd': 'state'})
used = set()
for letter in state['thing'].upper().replace(' ', ''):
    tile = next(t for t in state['tiles'] if t['letter'].upper() == letter and t['index'] not in used)
    used.add(tile['index'])
    tap(find('tile %d' % tile['index']))
cmd({'cmd': 'advance', 'ms': 3000})
state = cmd({'cmd': 'state'})
print('tips', tips, 'scratched', state['scratched'], 'solved', state['solved'])
cmd({'cmd': 'quit'})
game.wait()
print(game.stderr.read().strip().splitlines()[-1])
