#!/usr/bin/env python3
"""Keeps the blind naming pass's record and measures how well it agrees with the catalogue.

Steps:
  record     KEY NAMES [--doubts FILE] -> blind_pass.tsv: each picture's answer, the word the
             namer wrote and whether it matches
  agreement  blind_pass.tsv -> share of pictures named right, overall and by difficulty: the
             difficulty the pictures had when they were named, and the catalogue's now

KEY is the key blind_sheets.py wrote (number, answer, pack, difficulty, image), NAMES the namer's
sheet (number, word), DOUBTS the namer's notes (number, other word they thought of).

A word matches its answer when, letters only and ignoring case, it is the answer, its plural or
singular (S, ES, Y/IES, F or FE/VES), or one of the spelling variants of VARIANTS. Nothing else
counts: a longer name holding the answer (PAPERCLIP for CLIP) or a near synonym is a miss.
"""

import argparse
import os
import sys
import unicodedata

import build_catalogue

BLIND_PASS_TSV = os.path.join(build_catalogue.HERE, "blind_pass.tsv")
COLUMNS = ["number", "image", "icon", "answer", "difficulty", "word", "match", "doubt"]

# Other spellings of an answer that name the same thing.
VARIANTS = {
    "DOUGHNUT": "DONUT",
    "CHILLI": "CHILI",
    "AX": "AXE",
    "PICKAX": "PICKAXE",
}


def letters(word):
    """Upper-case letters only: accents, spaces and hyphens dropped (PIÑATA, YO-YO, HOT DOG)."""
    plain = unicodedata.normalize("NFKD", word).encode("ascii", "ignore").decode()
    return "".join(c for c in plain.upper() if "A" <= c <= "Z")


def plurals(word):
    forms = {word + "S", word + "ES"}
    if word.endswith("Y"):
        forms.add(word[:-1] + "IES")
    if word.endswith("F"):
        forms.add(word[:-1] + "VES")
    if word.endswith("FE"):
        forms.add(word[:-2] + "VES")
    return forms


def match(answer, word):
    """'exact', 'plural', 'variant' or 'no' for the word written for a picture of answer."""
    word = letters(word)
    if word == answer:
        return "exact"
    if word in plurals(answer) or answer in plurals(word):
        return "plural"
    if VARIANTS.get(word) == answer:
        return "variant"
    return "no"


def read_numbered(path, columns):
    rows = build_catalogue.read_tsv(path, columns)
    return {row["number"]: row for row in rows}


def record(key_path, names_path, doubts_path):
    key = read_numbered(key_path, ["number", "answer", "pack", "difficulty", "image"])
    names = read_numbered(names_path, ["number", "word"])
    doubts = read_numbered(doubts_path, ["number", "word"]) if doubts_path else {}
    if set(key) != set(names):
        build_catalogue.fail("the names do not cover the key's numbers")
    icons = {row["image"]: row["icon"] for row in build_catalogue.read_catalogue()}
    with open(BLIND_PASS_TSV, "w", encoding="utf-8") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for number in sorted(key, key=int):
            row = key[number]
            if row["image"] not in icons:
                build_catalogue.fail("%s is not a picture of the catalogue" % row["image"])
            word = letters(names[number]["word"])
            doubt = letters(doubts[number]["word"]) if number in doubts else ""
            f.write("\t".join([number, row["image"], icons[row["image"]], row["answer"],
                               row["difficulty"], word, match(row["answer"], word), doubt]) + "\n")
    print("wrote", os.path.relpath(BLIND_PASS_TSV, build_catalogue.ROOT))


def read_record():
    return build_catalogue.read_tsv(BLIND_PASS_TSV, COLUMNS)


def named_right(row):
    return row["match"] != "no"


def agreement_line(title, rows, difficulty_of):
    right = sum(1 for r in rows if named_right(r))
    parts = []
    for difficulty in range(1, 6):
        group = [r for r in rows if difficulty_of(r) == difficulty]
        hits = sum(1 for r in group if named_right(r))
        parts.append("%d: %d/%d (%.0f %%)" % (difficulty, hits, len(group),
                                             100 * hits / max(1, len(group))))
    return "%s: %d/%d named right (%.1f %%); by difficulty %s" % (
        title, right, len(rows), 100 * right / max(1, len(rows)), ", ".join(parts))


def agreement():
    rows = read_record()
    kinds = {}
    for r in rows:
        kinds[r["match"]] = kinds.get(r["match"], 0) + 1
    print("matches: " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())))
    print(agreement_line("as named", rows, lambda r: int(r["difficulty"])))
    # The catalogue's pictures are found by icon: a renamed puzzle keeps its icon.
    now = {r["icon"]: int(r["difficulty"]) for r in build_catalogue.read_catalogue()}
    kept = [r for r in rows if r["icon"] in now]
    print(agreement_line("catalogue now (%d pictures named blind)" % len(kept), kept,
                         lambda r: now[r["icon"]]))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("step", choices=["record", "agreement"])
    parser.add_argument("key", nargs="?", help="with record: the key of the sheets")
    parser.add_argument("names", nargs="?", help="with record: the namer's words")
    parser.add_argument("--doubts", help="with record: the namer's second thoughts")
    args = parser.parse_args()
    if args.step == "record":
        if not (args.key and args.names):
            parser.error("record needs KEY and NAMES")
        record(args.key, args.names, args.doubts)
    else:
        agreement()


if __name__ == "__main__":
    sys.exit(main())
