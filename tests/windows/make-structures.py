#!/usr/bin/env python3
"""Writes a table of structures for vantorel-batch, the same every time for the same
seed: every shape, dimensions from tiny to beyond their limits, both flash density
lists, every option of every factor, and rows that must be refused (blank or unknown
values, options that do not exist, dimensions that are not numbers, a shape that is
not in the list), with names that need quoting and names in other scripts.

    make-structures.py [--rows N] [--seed S] > structures.csv
"""
import argparse
import random

UK = ["0.02", "0.04", "0.06", "0.08", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7",
      "0.8", "0.9", "1.0", "1.2", "1.4"]
WORLD = ["5", "10", "20", "30", "40", "50", "60", "80", "100"]
# How many options each factor's page has (A to E).
OPTIONS = [6, 7, 5, 3, 4]
NAMES = ["Barn", "Gebäude", "Chapel, north", 'The "Old" Mill', "倉庫", "Tower", "Café",
         "Water tower", "Mast", "Hall; east", "Terrace 1-6", " Lodge "]
# Texts a dimension box may be given: numbers in the forms the program reads, and
# others it refuses (a comma as a thousands separator among them: the table
# itself shows decimal points).
ODD_DIMENSIONS = ["", "0", "-5", "abc", "1D2", "&H10", "12/5", " 7", "1e3", "1000.00001",
                  "1000", "0.0001", "3,500", "٣"]


def dimension(rng):
    roll = rng.random()
    if roll < 0.08:
        return rng.choice(ODD_DIMENSIONS)
    if roll < 0.5:
        return str(rng.randint(1, 200))
    if roll < 0.9:
        return f"{rng.uniform(0.5, 300):.{rng.randint(1, 4)}f}"
    return f"{rng.uniform(300, 30000):.2f}"


def field(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def row(rng, number):
    shape = rng.choice([0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4]) if rng.random() > 0.02 else rng.choice(["5", "-1", "x", ""])
    dims = [dimension(rng) for _ in range(4)]
    if shape == 3:
        dims[2] = dims[3] = ""
    elif shape == 4:
        dims[1] = dims[2] = dims[3] = ""
    elif shape == 0:
        dims[3] = ""
    roll = rng.random()
    if roll < 0.55:
        place, entry = "uk", rng.choice(UK)
    elif roll < 0.97:
        place, entry = "world", rng.choice(WORLD)
    else:
        place, entry = rng.choice([("uk", "0.55"), ("world", "7"), ("mars", "1"), ("uk", "")])
    options = [str(rng.randint(1, count)) for count in OPTIONS]
    if rng.random() < 0.03:
        options[rng.randrange(5)] = rng.choice(["", "0", "8", "x", "2.5"])
    name = f"{rng.choice(NAMES)} {number}"
    return ",".join(field(v) for v in [name, str(shape), *dims, place, entry, *options])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rows", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=6651)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = ["id,shape,dim1,dim2,dim3,dim4,list,entry,A,B,C,D,E"]
    lines += [row(rng, n) for n in range(1, args.rows + 1)]
    with open(1, "w", encoding="utf-8", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
