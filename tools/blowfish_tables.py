#!/usr/bin/env python3
"""Writes support/BlowfishTables.inc: the initial Blowfish key state.

The P-array and the four S-boxes are the first 1042 * 8 hexadecimal digits of the fractional
part of pi, 8 digits per word, P-array first. Pi is computed here with Machin's formula
(pi = 16 atan(1/5) - 4 atan(1/239)) in integer fixed point, so the table needs no outside
source. Usage: tools/blowfish_tables.py > support/BlowfishTables.inc
"""

WORDS = 18 + 4 * 256
DIGITS = WORDS * 8
GUARD_BITS = 64
BITS = 4 * DIGITS + GUARD_BITS
ONE = 1 << BITS


def atan_inverse(x):
    """atan(1/x) scaled by ONE."""
    total, term, k = 0, ONE // x, 0
    while term:
        total += term // (2 * k + 1) if k % 2 == 0 else -(term // (2 * k + 1))
        term //= x * x
        k += 1
    return total


def main():
    pi = 16 * atan_inverse(5) - 4 * atan_inverse(239)
    fraction = (pi - 3 * ONE) >> GUARD_BITS
    digits = format(fraction, "X").zfill(DIGITS)
    words = [digits[i * 8:(i + 1) * 8] for i in range(WORDS)]
    # The first words of the published tables, as a guard against a broken computation.
    assert words[:2] == ["243F6A88", "85A308D3"] and words[18] == "D1310BA6"

    out = [
        "// Initial Blowfish key state: the first 8336 hexadecimal digits of the fractional part",
        "// of pi, 8 digits per word, P-array first and then S-boxes 0 to 3.",
        "// Written by tools/blowfish_tables.py; do not edit. Included by Blowfish.cpp only.",
    ]

    def table(name, size, chunk):
        out.append("")
        out.append(f"constexpr std::array<std::uint32_t, {size}> {name} = {{{{")
        for i in range(0, len(chunk), 6):
            out.append("    " + ", ".join("0x" + w for w in chunk[i:i + 6]) + ",")
        out.append("}};")

    table("kInitialP", 18, words[:18])
    for s in range(4):
        table(f"kInitialS{s}", 256, words[18 + 256 * s:18 + 256 * (s + 1)])
    print("\n".join(out))


if __name__ == "__main__":
    main()
