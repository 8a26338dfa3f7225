#!/usr/bin/env python3
"""Writes rarity.tsv: how rare each answer of things.tsv is as an English word.

A word's rarity is the smallest size of the SCOWL word lists (Debian `scowl`, in
/usr/share/dict/scowl) that holds it: plain, capitalised (SANTA) or abbreviated (UFO) words,
American, British or Canadian spelling, variant spellings included, letters only (PIÑATA is
PINATA). Size 10 holds the commonest words, 95 the rarest; a word in no list gets 100.
The rank step of build_catalogue.py reads the result, so it needs no word lists itself.

  word_rarity.py [--lists DIR]
"""

import argparse
import os
import re

import blind_pass
import build_catalogue

RARITY_TSV = os.path.join(build_catalogue.HERE, "rarity.tsv")
UNLISTED = 100
LIST_NAME = re.compile(r"^((english|american|british|canadian)(_variant_\d)?|variant_\d)-(words|upper|abbreviations)\.(\d+)$")


def list_sizes(folder):
    """Each word (upper case) and the smallest list size holding it."""
    sizes = {}
    for name in sorted(os.listdir(folder)):
        found = LIST_NAME.match(name)
        if not found:
            continue
        size = int(found.group(5))
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for word in f:
                word = blind_pass.letters(word)
                sizes[word] = min(size, sizes.get(word, size))
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lists", default="/usr/share/dict/scowl", help="the SCOWL lists")
    args = parser.parse_args()
    if not os.path.isdir(args.lists):
        build_catalogue.fail("no word lists in %s: apt-get install scowl" % args.lists)
    sizes = list_sizes(args.lists)
    answers = sorted({t.answer for t in build_catalogue.read_things()})
    with open(RARITY_TSV, "w", encoding="utf-8") as f:
        f.write("answer\trarity\n")
        for answer in answers:
            f.write("%s\t%d\n" % (answer, sizes.get(answer, UNLISTED)))
    unlisted = [a for a in answers if a not in sizes]
    print("wrote %s: %d answers, in no list: %s" % (
        os.path.relpath(RARITY_TSV, build_catalogue.ROOT), len(answers),
        ", ".join(unlisted) or "none"))


if __name__ == "__main__":
    main()
