"""The blind pass's matching rule and the rank step's dealing of difficulties by evidence."""

import unittest
from unittest import mock

import blind_pass
import build_catalogue as bc


class MatchTest(unittest.TestCase):
    def test_only_the_answer_its_plural_or_a_spelling_variant_match(self):
        cases = [
            ("CAT", "cat", "exact"),
            ("YOYO", "yo-yo", "exact"),
            ("PINATA", "piñata", "exact"),
            ("LEAF", "LEAVES", "plural"),
            ("KNIFE", "KNIVES", "plural"),
            ("CHERRY", "CHERRIES", "plural"),
            ("PEANUTS", "PEANUT", "plural"),
            ("FIREWORK", "FIREWORKS", "plural"),
            ("DONUT", "DOUGHNUT", "variant"),
            ("CLIP", "PAPERCLIP", "no"),
            ("SHIRT", "TSHIRT", "no"),
            ("BERRIES", "BLUEBERRY", "no"),
            ("FERRY", "SHIP", "no"),
            ("CAT", "CATS?", "plural"),
            ("CAT", "", "no"),
        ]
        for answer, word, expected in cases:
            with self.subTest(answer=answer, word=word):
                self.assertEqual(blind_pass.match(answer, word), expected)


def thing(answer, obviousness, blind, rarity=10, picture=1):
    t = bc.Thing(answer, answer.lower(), obviousness, "A " + answer.lower() + ".", picture)
    t.blind, t.rarity = blind, rarity
    return t


# Two of each difficulty 1 to 3; pack 1 wants one of difficulty 1 and one of difficulty 3.
SMALL_PACKS = [(1, "One", "One", (1, 0, 1, 0, 0)), (2, "Two", "Two", (1, 1, 1, 0, 0)),
               (3, "Three", "Three", (0, 1, 0, 0, 0))]


class DealTest(unittest.TestCase):
    def deal(self, things):
        with mock.patch.object(bc, "PACKS", SMALL_PACKS):
            ranked = bc.rank(things)
            bc.assign_difficulties(ranked)
            bc.deal_into_packs(ranked)
        return {(t.answer, t.picture): (t.difficulty, t.pack) for t in ranked}

    def test_missed_pictures_rank_hardest_and_pack_one_still_gets_a_named_one(self):
        dealt = self.deal([
            thing("SUN", 1, bc.NAMED), thing("CAR", 2, bc.NAMED), thing("OWL", 3, bc.NAMED),
            thing("FOX", 1, bc.DOUBTED), thing("BEE", 1, bc.MISSED), thing("ANT", 2, bc.MISSED),
        ])
        # The hardest difficulty holds the easier miss only because pack 1 needs a named picture.
        self.assertEqual(dealt[("SUN", 1)], (1, 1))
        self.assertEqual(dealt[("OWL", 1)], (3, 1))
        self.assertEqual(dealt[("ANT", 1)][0], 3)
        self.assertEqual(dealt[("BEE", 1)][0], 2)
        self.assertEqual(dealt[("FOX", 1)][0], 2)

    def test_a_rare_word_or_a_second_picture_stays_out_of_pack_one(self):
        dealt = self.deal([
            thing("SUN", 1, bc.NAMED, picture=2), thing("SUN", 1, bc.NAMED),
            thing("ZEBU", 1, bc.NAMED, rarity=80), thing("CAR", 2, bc.NAMED),
            thing("OWL", 3, bc.NAMED), thing("BEE", 4, bc.MISSED),
        ])
        pack_one = sorted(key for key, (_, pack) in dealt.items() if pack == 1)
        self.assertNotIn(("SUN", 2), pack_one)
        self.assertNotIn(("ZEBU", 1), pack_one)
        self.assertEqual(len(pack_one), 2)

    def test_two_pictures_of_one_answer_share_a_rating_unless_the_pass_told_them_apart(self):
        # Ranked together, the pair straddles the cut between difficulties 1 and 2.
        same = self.deal([
            thing("SUN", 1, bc.NAMED), thing("CAR", 1, bc.NAMED), thing("CAR", 2, bc.NAMED, picture=2),
            thing("OWL", 3, bc.NAMED), thing("BEE", 4, bc.NAMED), thing("ANT", 5, bc.NAMED),
        ])
        self.assertEqual(same[("CAR", 1)][0], 2)
        self.assertEqual(same[("CAR", 2)][0], 2)
        self.assertEqual(same[("OWL", 1)][0], 1)
        apart = self.deal([
            thing("SUN", 1, bc.NAMED), thing("OWL", 2, bc.NAMED), thing("CAR", 3, bc.NAMED),
            thing("CAR", 1, bc.MISSED, picture=2), thing("BEE", 4, bc.NAMED), thing("ANT", 5, bc.NAMED),
        ])
        self.assertLess(apart[("CAR", 1)][0], apart[("CAR", 2)][0])

    def test_too_few_named_pictures_for_pack_one_is_refused(self):
        with self.assertRaises(SystemExit):
            self.deal([thing(a, 1, bc.MISSED) for a in ("SUN", "CAR", "OWL", "FOX", "BEE")]
                      + [thing("ANT", 1, bc.NAMED)])


class CatalogueTest(unittest.TestCase):
    def test_the_catalogue_follows_the_evidence(self):
        things = bc.read_things()
        bc.read_evidence(things)
        ranked = bc.rank(things)
        bc.assign_difficulties(ranked)
        bc.deal_into_packs(ranked)
        for t in ranked:
            if t.pack == 1:
                self.assertTrue(t.welcoming, t.answer)
            if t.difficulty == 5 and t.blind != bc.MISSED:
                self.assertEqual(t.pack, 1, t.answer)
            if t.blind == bc.MISSED:
                self.assertGreaterEqual(t.difficulty, 4, t.answer)
        pictures = bc.twins(ranked)
        for group in pictures.values():
            if len(group) == 2 and bc.shares_rating(group[0], pictures):
                self.assertEqual(group[0].difficulty, group[1].difficulty, group[0].answer)


if __name__ == "__main__":
    unittest.main()
